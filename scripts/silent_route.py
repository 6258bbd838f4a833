#!/usr/bin/env python3
"""The client against a server whose chosen routes fall silent or answer late.

Starts the stand-in with the demo scenario and, in front of it, a proxy that
passes every request on and passes back its answer, except on the routes it is
told of: a held route ("--hold /empire=1") has its first N requests answered
and every later one held open without an answer for the rest of the run; a
late route ("--delay /connexion/Accueil=15") has each answer passed back that
many seconds after the request came, and so has a request with a late query
key ("--delay-query nom=30", the map's target popups). With "--fields" the town snapshot's open
fields are all built and show produce, so that a script can harvest them. Runs the headless
client through the proxy, logged in as the demo player (then the steps of
"--script", if given), and reports when the header's home poll
("/connexion/Accueil") reached the proxy between two times of the run, the
requests each route sent, the client's failure lines, and the most sockets
the client held open (read from /proc every half second).

    scripts/silent_route.py [--build build/default] [--seconds 80]
                            [--from 40] [--to 75] [--hold ROUTE[=N]]...
                            [--delay ROUTE=SECONDS]... [--delay-query KEY=SECONDS]...
                            [--fields]
                            [--script FILE] [--min-home N] [--max-gap S]
                            [--max-sockets N]

Without --hold or --delay it holds the town snapshot after its first answer.
Exit code 0 when the home poll reached the proxy at least --min-home times in
the window with no gap longer than --max-gap seconds (12 by default: the
poll's 10 s and some slack), no request was refused ("not sent"), and the
client never held more than --max-sockets sockets (16); 1 otherwise.
"""
import argparse
import http.client
import http.server
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

LOGIN = """frames 30
press CanvasLogin/LoginParent/LoginPanel/connexionButton
type CanvasLogin/LoginParent/LoginPanel/Loginss/LoginUsernameInput demo
type CanvasLogin/LoginParent/LoginPanel/Loginss/LoginPasswordInput demo
press CanvasLogin/LoginParent/LoginPanel/Loginss/LoginLoginButton
wait {wait}
press Canvas/Header/MessagePrediction/fermerMessagePrediction
press Canvas/Header/MessageDeSofas/fermerSofas
press Canvas/Header/MessageZimor/FermerBataille
"""


class Proxy(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, upstream_port, holds, delays, fields, query_delays):
        super().__init__(("127.0.0.1", 0), Handler)
        self.upstream_port = upstream_port
        self.holds = holds      # route: requests answered before the silence
        self.delays = delays    # route: seconds before its answers go back
        self.fields = fields
        self.query_delays = query_delays  # query key: seconds before answers with it go back
        self.lock = threading.Lock()
        self.seen = []  # (monotonic time, path)
        self.counts = {}
        self.targets = []
        self.held = []
        self.release = threading.Event()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.forward("GET")

    def do_POST(self):
        self.forward("POST")

    def forward(self, method):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        path = self.path.split("?", 1)[0]
        server = self.server
        came = time.monotonic()
        with server.lock:
            server.seen.append((came, path))
            server.targets.append(self.path)
            server.counts[path] = server.counts.get(path, 0) + 1
            hold = path in server.holds and server.counts[path] > server.holds[path]
            if hold:
                server.held.append(self.connection)
        if hold:
            # Silent until the run ends: the connection stays open, unanswered.
            server.release.wait()
            return
        upstream = http.client.HTTPConnection("127.0.0.1", server.upstream_port)
        headers = {"Content-Type": self.headers.get("Content-Type", "")} if method == "POST" else {}
        upstream.request(method, self.path, body=body, headers=headers)
        reply = upstream.getresponse()
        data = reply.read()
        if server.fields and path == "/empire":
            data = with_produce(data)
        query = "&" + self.path.partition("?")[2]
        wait = max([server.delays.get(path, 0)] +
                   [d for key, d in server.query_delays.items() if f"&{key}=" in query])
        late = wait - (time.monotonic() - came)
        if late > 0:
            time.sleep(late)
        self.send_response(reply.status, reply.reason)
        self.send_header("Content-Type", reply.getheader("Content-Type", "application/json"))
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(data)
        upstream.close()
        self.close_connection = True


def with_produce(data):
    """The snapshot with every open field of the four kinds built, with produce."""
    try:
        town = json.loads(data)
        for kind in ("cauris", "or", "fer", "nourriture"):
            for field in town.get(kind, {}).values():
                if field.get("possible") == 1:
                    field["executer"] = 1
                    field["ressource_trouve"] = 5
        return json.dumps(town).encode()
    except (ValueError, AttributeError):
        return data


def route_value(text, default):
    route, _, value = text.partition("=")
    return route, float(value) if value else default


def sockets_of(pid):
    n = 0
    try:
        for fd in os.listdir(f"/proc/{pid}/fd"):
            try:
                if os.readlink(f"/proc/{pid}/fd/{fd}").startswith("socket:"):
                    n += 1
            except OSError:
                pass
    except OSError:
        return -1
    return n


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(root, "build", "default"))
    parser.add_argument("--seconds", type=float, default=80)
    parser.add_argument("--from", dest="start", type=float, default=40)
    parser.add_argument("--to", dest="end", type=float, default=75)
    parser.add_argument("--hold", action="append", default=[], metavar="ROUTE[=N]")
    parser.add_argument("--delay", action="append", default=[], metavar="ROUTE=SECONDS")
    parser.add_argument("--delay-query", action="append", default=[], metavar="KEY=SECONDS")
    parser.add_argument("--fields", action="store_true")
    parser.add_argument("--script")
    parser.add_argument("--min-home", type=int, default=1)
    parser.add_argument("--max-gap", type=float, default=12.0)
    parser.add_argument("--max-sockets", type=int, default=16)
    args = parser.parse_args()
    holds = dict(route_value(h, 0) for h in args.hold)
    delays = dict(route_value(d, 0) for d in args.delay)
    query_delays = dict(route_value(d, 0) for d in args.delay_query)
    if not holds and not delays and not query_delays:
        holds = {"/empire": 1}

    client = os.path.join(args.build, "app", "empire")
    standin = os.path.join(args.build, "standin", "empire-standin")
    for program in (client, standin):
        if not os.access(program, os.X_OK):
            sys.exit(f"{program} is not built")

    scratch = tempfile.mkdtemp(prefix="empire-silent-route-")
    server = subprocess.Popen(
        [standin, "--scenario", os.path.join(root, "standin", "scenarios", "demo"), "--port", "0"],
        stdout=subprocess.PIPE, text=True)
    try:
        first = server.stdout.readline()
        match = re.search(r"127\.0\.0\.1:(\d+)", first)
        if not match:
            sys.exit(f"the stand-in did not start: {first.strip()}")
        proxy = Proxy(int(match.group(1)), holds, delays, args.fields, query_delays)
        threading.Thread(target=proxy.serve_forever, daemon=True).start()
        proxy_url = f"http://127.0.0.1:{proxy.server_address[1]}"

        script = os.path.join(scratch, "login.script")
        with open(script, "w") as f:
            # The prompts come with the first home reply.
            f.write(LOGIN.format(wait=4 + delays.get("/connexion/Accueil", 0)))
            if args.script:
                with open(args.script) as steps:
                    f.write(steps.read())
        data = os.path.join(scratch, "data")
        os.makedirs(data)
        env = dict(os.environ, XDG_DATA_HOME=data)
        output = open(os.path.join(scratch, "client.log"), "w")
        began = time.monotonic()
        run = subprocess.Popen(
            [client, "--server", proxy_url, "--headless", "--verbose", "--script", script,
             "--seconds", str(args.seconds)],
            stdout=output, stderr=subprocess.STDOUT, env=env)
        most_sockets = 0
        while run.poll() is None:
            most_sockets = max(most_sockets, sockets_of(run.pid))
            time.sleep(0.5)
        output.close()
        proxy.release.set()
        failures = {}
        with open(os.path.join(scratch, "client.log")) as f:
            lines = f.readlines()
        if run.returncode != 0:
            print("the client's last lines:\n" + "".join(lines[-8:]), end="")
        if True:
            for line in lines:
                if "Error downloading" in line or "not sent" in line:
                    text = line.strip()
                    failures[text] = failures.get(text, 0) + 1
    finally:
        server.terminate()
        server.wait()

    with proxy.lock:
        seen = [(t - began, p) for t, p in proxy.seen]
    home = [t for t, p in seen if p == "/connexion/Accueil"]
    window = [t for t in home if args.start <= t <= args.end]
    edges = [args.start] + window + [args.end]
    gap = max(b - a for a, b in zip(edges, edges[1:]))
    others = sorted({p for t, p in seen if t > args.start and p not in holds and p != "/connexion/Accueil"})
    print(f"client exit code {run.returncode}, {args.seconds:g} s")
    print("held routes: " + (", ".join(f"{r} after {n:g}" for r, n in holds.items()) or "none")
          + f"; held unanswered: {len(proxy.held)}")
    print("late routes: " + (", ".join(f"{r} by {d:g} s" for r, d in delays.items()) or "none"))
    for route in sorted(set(holds) | set(delays) | {"/ressources/recolteressources"}):
        times = [t for t, p in seen if p == route]
        if times:
            print(f"  {route}: {len(times)} received, at " + ", ".join(f"{t:.1f}" for t in times[:40]))
    harvests = [t.split("&", 1)[1] for t in proxy.targets if t.startswith("/ressources/recolteressources?")]
    if harvests:
        print("harvests received: " + ", ".join(harvests))
    for key in query_delays:
        timed = [f"{t - began:.1f} {p.partition('?')[2]}" for (t, _), p in zip(proxy.seen, proxy.targets)
                 if f"&{key}=" in "&" + p.partition("?")[2]]
        print(f"requests with {key}: " + ", ".join(timed))
    print(f"home polls received: {len(home)}; from {args.start:g} to {args.end:g} s: {len(window)}, at "
          + ", ".join(f"{t:.1f}" for t in window))
    print(f"longest time without a home poll in the window: {gap:.1f} s")
    all_gaps = [b - a for a, b in zip(home, home[1:])]
    if all_gaps:
        print(f"home poll gaps over the run: longest {max(all_gaps):.2f} s, mean {sum(all_gaps) / len(all_gaps):.2f} s")
    counts = {}
    for _, p in seen:
        counts[p] = counts.get(p, 0) + 1
    print("requests received by route: " + ", ".join(f"{p} {n}" for p, n in sorted(counts.items())))
    print(f"other routes received after {args.start:g} s: {', '.join(others) or 'none'}")
    refused = sum(n for text, n in failures.items() if "not sent" in text)
    print(f"failure lines in the client's log: {sum(failures.values())}, of which not sent: {refused}")
    for text, count in sorted(failures.items()):
        print(f"  {count} x {text}")
    print(f"most sockets the client held: {most_sockets}")
    shutil.rmtree(scratch, ignore_errors=True)
    ok = (run.returncode == 0 and len(window) >= args.min_home and gap <= args.max_gap and refused == 0
          and most_sockets <= args.max_sockets)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
