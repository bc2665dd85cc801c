#!/usr/bin/env bash
# Installs the build into a temporary root (DESTDIR, prefix /usr), then starts the installed
# program on the installed English course under Xvfb as an unprivileged user (nobody when the
# test runs as root), for whom the installed tree is read-only. A new learner is added and
# logs in; the learner's files must appear under $XDG_DATA_HOME/vandorel/en and nowhere in the
# installed tree. A screenshot of the main menu that follows is kept in the build folder.
# Usage: installed_program.sh BUILD_DIR SCREENSHOT_DIR
set -euo pipefail
export LC_ALL=C.UTF-8
build=$1
shots=$2
mkdir -p "$shots"
work=$(mktemp -d)
chmod 755 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/x_session.sh"

root="$work/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$work/install.log"
program="$root/usr/bin/vandorel"
course="$root/usr/share/vandorel/courses/en"
check "the program is installed" "[[ -x '$program' ]]"
check "the English course is installed" "[[ -f '$course/vr55.ini' ]]"
touch "$work/installed.stamp"

# The learner: nobody when this runs as root, else the user running it. Either way the
# installed tree is not theirs to write (as root made it, or made read-only here).
home="$work/home"
mkdir -p "$home"
run_as=()
if [[ $(id -u) -eq 0 ]]; then
  chown nobody "$home"
  run_as=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
else
  chmod -R a-w "$root"
fi
data="$home/data"

# Xvfb without access control, so that the other user may connect.
start_x 1024x768 -ac

caption=$(head -n 1 "$course/vand_r.txt" | iconv -f cp1250 -t utf-8 | tr -d '\r')
"${run_as[@]}" env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$data" DISPLAY=":$display" \
  QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 "$program" --course "$course" >"$work/out" 2>"$work/err" &
pids+=($!)
wait_for_window "$caption" "the login window is up"
sleep 1 # let it paint

# The login window (300x200) is centred on the 1024x768 screen; its new-learner button is at
# (21, 152) in it. The new learner's window takes the name and Enter.
DISPLAY=":$display" xdotool mousemove $((362 + 21 + 12)) $((284 + 152 + 12)) click 1
sleep 1
DISPLAY=":$display" xdotool type --delay 30 "Ola"
DISPLAY=":$display" xdotool key Return
learner="$data/vandorel/en"
for _ in $(seq 200); do
  [[ -s "$learner/1/lwa2_55" && -f "$learner/1/ustaw_lwa2_55.txt" ]] && break
  sleep 0.05
done
check "the learners list is in the user's data folder" "grep -q '^1=Ola' '$learner/usr.t'"
check "the learner's results and settings are there too" \
  "[[ -s '$learner/1/lwa2_55' && -f '$learner/1/ustaw_lwa2_55.txt' ]]"
check "nothing was written in the installed tree" \
  "[[ -z \$(find '$root' -newer '$work/installed.stamp' -print -quit) ]]"
check "the installed course has no learners list" "[[ ! -e '$course/usr.t' ]]"
shoot_main_menu "$caption" "$shots/installed_main_menu_1024x768.png"
check "no message was shown" "! grep -q 'Nie można' '$work/err'"

if ((failures)); then
  echo "--- the program's standard error:"
  cat "$work/err"
  exit 1
fi
