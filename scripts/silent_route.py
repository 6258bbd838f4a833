#!/usr/bin/env python3
"""The client against a server whose town snapshot falls silent.

Starts the stand-in with the demo scenario and, in front of it, a proxy that
passes every request on and passes back its answer, except the town snapshot
("/empire"): the first is answered, every later one is held open without an
answer for the rest of the run. Runs the headless client through the proxy,
logged in as the demo player, and reports when the header's home poll
("/connexion/Accueil") reached the proxy between two times of the run, and
the most sockets the client held open (read from /proc every half second).

    scripts/silent_route.py [--build build/default] [--seconds 80]
                            [--from 40] [--to 75]

Exit code 0 when the home poll reached the proxy at every interval of the
window (no gap longer than 12 s, the poll's 10 s and some slack) and the
client never held more than 8 sockets; 1 otherwise.
"""
import argparse
import http.client
import http.server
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
wait 4
press Canvas/Header/MessagePrediction/fermerMessagePrediction
press Canvas/Header/MessageDeSofas/fermerSofas
press Canvas/Header/MessageZimor/FermerBataille
"""


class Proxy(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, upstream_port):
        super().__init__(("127.0.0.1", 0), Handler)
        self.upstream_port = upstream_port
        self.lock = threading.Lock()
        self.seen = []  # (monotonic time, path)
        self.snapshots = 0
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
        with server.lock:
            server.seen.append((time.monotonic(), path))
            hold = False
            if path == "/empire":
                server.snapshots += 1
                hold = server.snapshots > 1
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
        self.send_response(reply.status, reply.reason)
        self.send_header("Content-Type", reply.getheader("Content-Type", "application/json"))
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(data)
        upstream.close()
        self.close_connection = True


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
    args = parser.parse_args()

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
        proxy = Proxy(int(match.group(1)))
        threading.Thread(target=proxy.serve_forever, daemon=True).start()
        proxy_url = f"http://127.0.0.1:{proxy.server_address[1]}"

        script = os.path.join(scratch, "login.script")
        with open(script, "w") as f:
            f.write(LOGIN)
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
            for line in f:
                if "Error downloading" in line:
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
    others = sorted({p for t, p in seen if t > args.start and p not in ("/empire", "/connexion/Accueil")})
    print(f"client exit code {run.returncode}, {args.seconds:g} s")
    print(f"town snapshots received: {sum(p == '/empire' for _, p in seen)}, "
          f"held unanswered: {len(proxy.held)}")
    print(f"home polls received: {len(home)}; from {args.start:g} to {args.end:g} s: {len(window)}, at "
          + ", ".join(f"{t:.1f}" for t in window))
    print(f"longest time without a home poll in the window: {gap:.1f} s")
    print(f"other routes received after {args.start:g} s: {', '.join(others) or 'none'}")
    print(f"failure lines in the client's log: {sum(failures.values())}")
    for text, count in sorted(failures.items()):
        print(f"  {count} x {text}")
    print(f"most sockets the client held: {most_sockets}")
    shutil.rmtree(scratch, ignore_errors=True)
    ok = run.returncode == 0 and window and gap <= 12.0 and most_sockets <= 8
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
