#!/usr/bin/env bash
# Runs a test program against a real X server (Xvfb, 1024x768 or XVFB_SCREEN) and a headless
# sound daemon, as the program runs on a learner's desktop: QT_QPA_PLATFORM=xcb, sound through
# PulseAudio into a pipe sink. The configuration folder is a fresh one, so no display factor
# chosen on this computer applies.
# Usage: [XVFB_SCREEN=WIDTHxHEIGHT] under_xvfb.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/vandorel-e2e.XXXXXX)
xpid=
cleanup() {
  audio_down 2>/dev/null || true
  [[ -n "$xpid" ]] && kill "$xpid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768}x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 200); do [[ -s "$work/display" ]] && break; sleep 0.05; done
[[ -s "$work/display" ]] || { echo "Xvfb did not start" >&2; exit 1; }

# shellcheck source=../../scripts/headless-audio
source "$root/scripts/headless-audio"
# The sound helpers wait on pipes that end by time limits: run them without -e and pipefail.
set +eo pipefail
audio_up "$work/audio" >/dev/null || { echo "the sound daemon did not start" >&2; exit 1; }
set -eo pipefail

XDG_CONFIG_HOME="$work/config" DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb QT_MEDIA_BACKEND=gstreamer "$@"
