#!/usr/bin/env bash
# Starts the real program on a real X server (Xvfb) with a small and with a large screen.
# Below 800x600 the learner is told the resolution the program needs; at 1024x768 start-up
# goes through on a minimal course.
set -euo pipefail
program=$1
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A minimal installation.
mkdir -p "$work/course/cd" "$work/course/Lang_r/0"
printf '[vandorel]\r\n' >"$work/course/vr55.ini"
printf 'Kurs na ekranie\r\n1\r\n' >"$work/course/vand_r.txt"
printf 'h\r\n' >"$work/course/cd/p.txt"

# Starts Xvfb with one screen of the given size and sets display to its number.
start_x() {
  local fdfile="$work/display.$1"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do [[ -s "$fdfile" ]] && break; sleep 0.05; done
  [[ -s "$fdfile" ]] || { echo "Xvfb did not start" >&2; exit 1; }
  display=$(cat "$fdfile")
}

failures=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi; }

# 640x480: the resolution message. The message box waits for the learner, so read what the
# program says on stderr and then close it.
start_x 640x480
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$program" --course "$work/course" >"$work/small.out" 2>"$work/small.err" &
pid=$!
pids+=($pid)
for _ in $(seq 200); do grep -q 'rozdzielczości 800x600' "$work/small.err" && break; sleep 0.05; done
check "640x480 shows the resolution message" \
  "grep -qF 'Program należy uruchamiać minimalnej w rozdzielczości 800x600.' '$work/small.err'"
check "640x480 does not go on to start" "! grep -q 'local mode' '$work/small.out'"
kill "$pid" 2>/dev/null || true

# 1024x768: start-up goes through.
start_x 1024x768
status=0
DISPLAY=":$display" QT_QPA_PLATFORM=xcb timeout 60 "$program" --course "$work/course" \
  >"$work/large.out" 2>"$work/large.err" || status=$?
check "1024x768 starts without a message (exit $status)" "[[ $status -eq 0 ]] && ! grep -q 'rozdzielczości' '$work/large.err'"
check "1024x768 reads the installation" "grep -q 'Kurs na ekranie, edition 1 (lwa2_55), local mode' '$work/large.out'"

if ((failures)); then
  echo "$failures failed"; exit 1
fi
