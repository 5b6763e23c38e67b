#!/usr/bin/env bash
# Starts the built program on an X server (Xvfb, the xcb platform) twice: on a new label, and on a
# label file named on the command line. Each run must bring up the main window, reach an idle
# event loop and end cleanly; the X server must show the main window meanwhile.
set -euo pipefail
program=$1
label=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZELMARK_HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb ZELMARK_MESSAGES=stderr
cp "$label" "$work/label.sav"

# Both starts share one X server: each must bring up the main window, then run to an idle loop.
"$(dirname "$0")/../../../tests/with-xvfb" bash -c '
  set -u
  start() {
    ZELMARK_EXIT_WHEN_IDLE=0 "$@" &
    pid=$!
    seen=0
    for _ in $(seq 1 150); do
      if xwininfo -root -tree | grep -q "\"Zelmark\""; then seen=1; break; fi
      kill -0 $pid 2>/dev/null || break
      sleep 0.2
    done
    kill -TERM $pid 2>/dev/null; wait $pid 2>/dev/null
    [ $seen = 1 ] || { echo "the main window did not appear" >&2; exit 1; }
    ZELMARK_EXIT_WHEN_IDLE=1 timeout 60 "$@" || exit 1
  }
  start "$1"
  start "$1" "$2"
' run "$program" "$work/label.sav"
echo "started twice on the X server"
