#!/usr/bin/env bash
# Navigation and message boxes on the demo: docs/navigation.script run
# headless against the stand-in, with what it logs. The run stops with exit
# code 1 at the first step whose object is not shown or not reachable: after
# home, a tap on the laboratory opens its ring again over no research list;
# after the chat and after home, the mailbox's next compose is the only one,
# and empty; a tap on the bar while the settings' warning shows lands on the
# box, and Enter closes it.
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${BIN:-build/default}
PORT=${PORT:-8799}
"$BIN/standin/empire-standin" --scenario standin/scenarios/demo --port "$PORT" >/dev/null &
pid=$!
trap 'kill "$pid"' EXIT
sleep 0.5
XDG_DATA_HOME="$(mktemp -d)" "$BIN/app/empire" --headless --server "http://127.0.0.1:$PORT" \
    --script docs/navigation.script 2>&1 | grep 'script: \|script line' | sed 's/^script: //'
