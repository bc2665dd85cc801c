# Steps the shell runs of the real program share; sourced, with $work (a scratch folder) and
# an array pids (processes to end) set by the caller.

failures=0
# check DESCRIPTION CONDITION: prints ok or FAILED and counts the failures.
check() { if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi; }

# start_x SIZE [XVFB_OPTION...]: starts Xvfb with one screen of the size and sets display to
# its number.
start_x() {
  local size=$1
  shift
  local fdfile="$work/display.$size"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "$@" 3>"$fdfile" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do [[ -s "$fdfile" ]] && break; sleep 0.05; done
  [[ -s "$fdfile" ]] || { echo "Xvfb did not start" >&2; exit 1; }
  display=$(cat "$fdfile")
}

# wait_for_window CAPTION DESCRIPTION: waits up to 20 s for a window of the caption, then checks
# it is there.
wait_for_window() {
  for _ in $(seq 400); do
    DISPLAY=":$display" xwininfo -root -tree 2>/dev/null | grep -qF "\"$1\"" && break
    sleep 0.05
  done
  check "$2" "DISPLAY=:$display xwininfo -root -tree | grep -qF '\"$1\"'"
}

# shoot_main_menu CAPTION FILE [SIZE]: once the main menu has shown and painted, keeps a
# screenshot of the screen and checks that the menu's window is up at SIZE on the X server
# (800x600, the design size, unless told).
shoot_main_menu() {
  sleep 2 # the main menu shows and paints
  DISPLAY=":$display" xdotool mousemove 0 0
  sleep 0.5
  DISPLAY=":$display" import -window root "$2"
  check "the main menu window is up" \
    "DISPLAY=:$display xwininfo -root -tree | grep -F '\"$1\"' | grep -q ' ${3:-800x600}+'"
}
