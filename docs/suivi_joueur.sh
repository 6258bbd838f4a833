#!/usr/bin/env bash
# The demo follows the player: docs/suivi_joueur.script run headless against
# the stand-in (the stocks before and after an upgrade and at the next home
# poll, the price its panel showed, the running constructions counting down,
# a chat line sent and listed, the renamed empire in the header), then 20,000
# requests of a 7,000-byte value sent to the same stand-in, whose resident
# memory is read before the run and after the flood.
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${BIN:-build/default}
PORT=${PORT:-8798}
"$BIN/standin/empire-standin" --scenario standin/scenarios/demo --port "$PORT" >/dev/null &
pid=$!
trap 'kill "$pid"' EXIT
sleep 0.5
memoire() { awk '/^VmRSS/ {print $2}' "/proc/$pid/status"; }
debut=$(memoire)
XDG_DATA_HOME="$(mktemp -d)" "$BIN/app/empire" --headless --server "http://127.0.0.1:$PORT" \
    --script docs/suivi_joueur.script 2>&1 | grep '^script: ' | sed 's/^script: //'
python3 - "$PORT" <<'PY'
import http.client, socket, sys
port = int(sys.argv[1])
x = 'x' * 7000
cibles = ['/connexion/Accueil?id=demo&x=' + x,
          '/batiments/detailbatiments?id=demo&action=construction&emplacement=35&x=' + x,
          '/tchat?id=demo&send&message=' + x,
          '/Empire/RenommerEmpire?id=demo&rename&nom=' + x,
          '/espionner?id=demo&colonie=' + x + '&envoyer&nombre=1',
          '/territoire?id=demo&combien_vont_chasser=1&temps=1&x=' + x,
          '/sans-route?x=' + x]
c = None
for i in range(20000):
    for essai in range(2):
        try:
            if c is None:
                c = http.client.HTTPConnection('127.0.0.1', port)
                c.connect()
                c.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            c.request('POST', cibles[i % len(cibles)], body='',
                      headers={'Content-Type': 'application/x-www-form-urlencoded'})
            r = c.getresponse()
            r.read()
            if r.getheader('Connection', '').lower() == 'close':
                c.close(); c = None
            break
        except (http.client.HTTPException, OSError):
            c = None
PY
fin=$(memoire)
echo "stand-in resident memory: ${debut} kB at its start, ${fin} kB after the run and 20,000 requests of 7,000 bytes ($(( (fin - debut) / 1024 )) MB more)"
