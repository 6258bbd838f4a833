#!/usr/bin/env bash
# Installs what is missing, builds, starts the stand-in game server with the
# demo scenario and runs the client against it: in a window when there is a
# display, otherwise headless for 30 seconds with a screenshot of the last
# frame. Extra arguments go to the client (for example --script FILE).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target empire empire-standin
BIN=build/default
PORT="${PORT:-8765}"
OUT=build/run
mkdir -p "$OUT"
"$BIN/standin/empire-standin" --port "$PORT" --scenario standin/scenarios/demo --log "$OUT/standin-requests.log" &
STANDIN=$!
trap 'kill $STANDIN 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null && break
  sleep 0.1
done
ARGS=(--server "http://127.0.0.1:$PORT")
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "$BIN/app/empire" "${ARGS[@]}" "$@"
else
  echo "no display: running headless for 30 seconds"
  "$BIN/app/empire" "${ARGS[@]}" --headless --seconds 30 --screenshot "$OUT/last-frame.png" "$@"
fi
echo
echo "The road the client took, as the stand-in saw it ($OUT/standin-requests.log):"
sed -E 's/.*"method":"([A-Z]+)","target":"([^"]*)".*/  \1 \2/' "$OUT/standin-requests.log"
