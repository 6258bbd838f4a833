#!/usr/bin/env bash
# Installs what is missing, builds, starts the stand-in game server with the
# demo scenario and runs the client against it: in a window when there is a
# display, otherwise headless with a screenshot of the last frame.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target empire empire-standin
BIN=build/default
PORT="${PORT:-8765}"
LOGDIR=build/run
mkdir -p "$LOGDIR"
"$BIN/standin/empire-standin" --port "$PORT" --scenario standin/scenarios/demo --log "$LOGDIR/standin-requests.log" &
STANDIN=$!
trap 'kill $STANDIN 2>/dev/null || true' EXIT
sleep 0.5
ARGS=(--server "http://127.0.0.1:$PORT" --resources resources)
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "$BIN/app/empire" "${ARGS[@]}" "$@"
else
  echo "no display: running headless for 20 seconds"
  "$BIN/app/empire" "${ARGS[@]}" --headless --seconds 20 --screenshot "$LOGDIR/last-frame.png" "$@"
fi
echo "requests the stand-in received: $LOGDIR/standin-requests.log"
