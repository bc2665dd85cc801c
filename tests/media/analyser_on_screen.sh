#!/usr/bin/env bash
# Runs the voice analyser on a recording of the demo course on a real X server (Xvfb) and
# keeps its screenshot: SCREENSHOT_DIR/analyser.png (and analyser_curve.png with the model's
# curve on). Usage: analyser_on_screen.sh PROGRAM COURSE RECORDING SCREENSHOT_DIR
set -euo pipefail
program=$1
course=$2
recording=$3
shots=$4
mkdir -p "$shots"
work=$(mktemp -d)
xvfb=""
cleanup() {
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

[[ -f "$course/$recording" ]] || { echo "no recording $course/$recording" >&2; exit 1; }
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 200); do [[ -s "$work/display" ]] && break; sleep 0.05; done
[[ -s "$work/display" ]] || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb timeout 60 "$program" "$course" "$recording" "$shots/analyser.png"
[[ -s "$shots/analyser.png" ]]
echo "screenshot: $shots/analyser.png"
