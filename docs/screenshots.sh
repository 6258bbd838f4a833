#!/usr/bin/env bash
# Takes the README's screenshots with the client itself, headless, against the
# stand-in server.
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${BIN:-build/default}
shoot() {  # scenario script port
  "$BIN/standin/empire-standin" --scenario "standin/scenarios/$1" --port "$3" >/dev/null &
  local pid=$! status=0
  sleep 0.5
  XDG_DATA_HOME="$(mktemp -d)" "$BIN/app/empire" --headless --server "http://127.0.0.1:$3" --script "$2" || status=$?
  kill "$pid"
  return "$status"
}
shoot demo docs/login.script 8791
shoot demo docs/game.script 8792
