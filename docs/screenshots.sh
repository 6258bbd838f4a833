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
shoot demo docs/ville.script 8793
shoot demo docs/armee.script 8794
shoot demo docs/boutique.script 8795
shoot demo docs/alliances.script 8796
shoot demo docs/parametres.script 8797
