#!/usr/bin/env bash
# Starts the real window program on a virtual X server, waits for its window by title, takes a
# screenshot and closes the window with its "退出" button: smoke_test.sh PROGRAM SCREENSHOT.PNG
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  # A random first display number: xvfb-run -a alone starts at :99 and races with any other
  # virtual X server starting at the same time.
  # -noreset: when the closing window was the server's last client, a reset would refuse the
  # next connection.
  exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x768x24 -noreset" \
    "$0" --inside "$@"
fi
program=$2
screenshot=$3
title='^TessavoParvenelV1\.0$'

"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

if ! window=$(timeout 20 xdotool search --sync --onlyvisible --name "$title" | head -n 1) ||
  [ -z "$window" ]; then
  echo "no window titled TessavoParvenelV1.0 within 20 s" >&2
  exit 1
fi
# Mapped is not yet painted: give the first paint a moment before the picture is taken.
sleep 1
import -window root "$screenshot"
echo "screenshot: $screenshot"

# "退出" lies at 2,211 in the strip, which lies at 1,1 in the panel at 0,52.
xdotool mousemove --window "$window" 33 279 click 1
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the window did not close after 退出" >&2
  exit 1
fi
trap - EXIT
wait "$pid"
