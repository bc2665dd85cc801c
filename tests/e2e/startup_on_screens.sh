#!/usr/bin/env bash
# Starts the real program on the English demo course on a real X server (Xvfb), once with a
# screen below 800x600, where the learner is told the resolution the program needs, at
# 1024x768, where the main menu shows at its design size, and at 1920x1080, where every window
# is drawn at factor 1.5, or at the factor chosen on the computer (screenshots of the main
# menu are kept in the build folder).
# Usage: startup_on_screens.sh PROGRAM COURSE SCREENSHOT_DIR
set -euo pipefail
# xwininfo prints window names in the locale's encoding; the caption has Polish letters.
export LC_ALL=C.UTF-8
program=$1
course=$2
shots=$3
mkdir -p "$shots"
work=$(mktemp -d)
# A configuration folder of its own: no display factor chosen on this computer applies.
export XDG_CONFIG_HOME="$work/config"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

[[ -f "$course/vr55.ini" ]] || { echo "no demo course at $course" >&2; exit 1; }
caption=$(head -n 1 "$course/vand_r.txt" | iconv -f cp1250 -t utf-8 | tr -d '\r')

source "$(dirname "$0")/x_session.sh"

# 640x480: the resolution message. It waits for the learner in its box, so read what the
# program says on stderr and then end it.
start_x 640x480
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$program" --course "$course" >"$work/small.out" 2>"$work/small.err" &
pid=$!
pids+=($pid)
for _ in $(seq 400); do grep -q 'rozdzielczości 800x600' "$work/small.err" && break; sleep 0.05; done
check "640x480 shows the resolution message" \
  "grep -qF 'Program należy uruchamiać minimalnej w rozdzielczości 800x600.' '$work/small.err'"
check "640x480 shows no main menu" "! DISPLAY=:$display xwininfo -root -tree | grep -qF '\"$caption\"'"
kill "$pid" 2>/dev/null || true

# 1024x768: the local login comes up; the learner of a copy of the course presses Enter and
# the main menu follows. The copy keeps the demo course free of learners.
cp -r "$course" "$work/course"
printf '1=Demo\r\n' >"$work/course/usr.t"
start_x 1024x768
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$program" --course "$work/course" >"$work/large.out" 2>"$work/large.err" &
pid=$!
pids+=($pid)
wait_for_window "$caption" "1024x768 shows the login"
sleep 1 # let it paint
DISPLAY=":$display" import -window root "$shots/login_1024x768.png"
# The login window is centred: the pointer over it gives it the keys.
DISPLAY=":$display" xdotool mousemove 512 384 key Return
# The results file is written first and the settings file after it.
for _ in $(seq 200); do
  [[ -s "$work/course/1/lwa2_55" && -f "$work/course/1/ustaw_lwa2_55.txt" ]] && break
  sleep 0.05
done
check "Enter logs the learner in and builds the results" "[[ -s '$work/course/1/lwa2_55' && -f '$work/course/1/ustaw_lwa2_55.txt' ]]"
shoot_main_menu "$caption" "$shots/main_menu_1024x768.png"
check "the main menu is painted" \
  "[[ \$(convert '$shots/main_menu_1024x768.png' -crop 800x600+112+84 -format '%[fx:standard_deviation>0.05]' info:) == 1 ]]"
check "no message was shown" "! grep -q 'Brak\|rozdzielczości' '$work/large.err'"
kill "$pid" 2>/dev/null || true

# 1920x1080: the largest step of 0.25 that keeps the main menu within 90 % of the screen's
# height is 1.5, so the 800x600 windows are 1200x900 on the X server; then a factor chosen on
# the computer (1.25) is used instead.
large_screen() { # FACTOR_NAME SIZE
  start_x 1920x1080
  DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$program" --course "$work/course" >"$work/$1.out" 2>"$work/$1.err" &
  pid=$!
  pids+=($pid)
  wait_for_window "$caption" "1920x1080 ($1) shows the login"
  sleep 1
  DISPLAY=":$display" xdotool mousemove 960 540 key Return
  shoot_main_menu "$caption" "$shots/main_menu_1920x1080_$1.png" "$2"
  check "no message was shown ($1)" "! grep -q 'Brak\|rozdzielczości' '$work/$1.err'"
  kill "$pid" 2>/dev/null || true
}
large_screen fitted 1200x900
mkdir -p "$XDG_CONFIG_HOME/Vandorel"
printf '[display]\nscale=1.25\n' >"$XDG_CONFIG_HOME/Vandorel/Vandorel.conf"
large_screen chosen_1.25 1000x750

if ((failures)); then
  echo "--- stderr at 1024x768:"; cat "$work/large.err"
  echo "$failures failed"; exit 1
fi
