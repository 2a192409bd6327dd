#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A small HTTP server on 127.0.0.1 that answers the way a host's metrics
endpoint may, well or badly, for the remote reader's tests.

    metrics_server.py FIXTURE [QUERY_ANSWER]

Prints one line, "ports MAIN OTHER CLOSED TLS", and serves until killed:
MAIN answers by path (below), OTHER is a second server (another origin)
that serves the fixture, CLOSED is a port held bound but not listening,
where a connection is refused, and TLS serves the same as MAIN over https
with a self-signed certificate (fixtures/test-tls-*.pem, "vantora-test-server")
that no system trusts.
"""

import base64
import gzip
import json
import os
import socket
import ssl
import sys
import threading
import time
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

FIXTURE = open(sys.argv[1], "rb").read()
# A Prometheus server's answer to the instant query, served under /prom.
QUERY_ANSWER = open(sys.argv[2], "rb").read() if len(sys.argv) > 2 else b"{}"
# Its answers about a machine's past, captured from Prometheus 2.42 as
# well: the times of its scrapes, and a range of every series read (the
# same one for every range asked). /norange has the scrapes but fails the
# range queries.
HERE = os.path.dirname(os.path.abspath(__file__))
SCRAPE_TIMES = open(os.path.join(HERE, "fixtures", "prometheus-2.42-scrapes-captured"),
                    "rb").read()
RANGE = open(os.path.join(HERE, "fixtures", "prometheus-2.42-range-captured"), "rb").read()
# Its alerts, captured from Prometheus 2.42 as well: two of them (one
# firing, one pending) for the instance that /prom serves.
ALERTS = open(os.path.join(HERE, "fixtures", "prometheus-2.42-alerts-captured"),
              "rb").read().replace(b"127.0.0.1:57333", b"127.0.0.1:38871")
# Its targets: one up, three down (refused, 404, no answer in time).
TARGETS = open(os.path.join(HERE, "fixtures", "prometheus-2.42-targets-captured"), "rb").read()


def cpu(n, user, idle="100"):
    modes = {"idle": idle, "iowait": "0", "irq": "0", "nice": "0",
             "softirq": "0", "steal": "0", "system": "0", "user": user}
    return "".join('node_cpu_seconds_total{cpu="%d",mode="%s"} %s\n' % (n, m, v)
                   for m, v in modes.items())


def net(rx, tx):
    return ('node_network_receive_bytes_total{device="eth0"} %s\n'
            'node_network_transmit_bytes_total{device="eth0"} %s\n' % (rx, tx))


MEMORY = ("node_memory_MemTotal_bytes 8e+09\nnode_memory_MemFree_bytes 2e+09\n"
          "node_memory_MemAvailable_bytes 4e+09\n")

# Replies given one after the other, the last one again and again.
SEQUENCES = {
    # A host that reboots: every counter starts again from near zero.
    "reboot": [cpu(0, "1000", "1000") + MEMORY + net(5e9, 5e9),
               cpu(0, "1050", "1050") + MEMORY + net(5.001e9, 5.001e9),
               cpu(0, "1", "1") + MEMORY + net(1000, 1000)],
    # A processor comes online.
    "cpus": [cpu(0, "10") + cpu(1, "10") + MEMORY,
             cpu(0, "20") + cpu(1, "20") + MEMORY,
             cpu(0, "30") + cpu(1, "30") + cpu(2, "0") + MEMORY],
    "nocpu": [MEMORY + net(0, 0), MEMORY + net(1000, 0)],
    # A host's mounts as node_exporter lists them: data file systems, a
    # bind mount of one of them, and virtual ones.
    "mounts": [cpu(0, "10") + MEMORY + "".join(
        'node_filesystem_%s_bytes{device="%s",fstype="%s",mountpoint="%s"} %s\n'
        % (field, device, fstype, mount, value)
        for device, fstype, mount, sizes in [
            ("/dev/vda1", "ext4", "/", (100e9, 40e9, 35e9)),
            ("/dev/vda2", "vfat", "/boot/efi", (5e8, 4e8, 4e8)),
            ("/dev/vdb", "xfs", "/srv/data", (2e12, 1.5e12, 1.5e12)),
            ("/dev/vdb", "xfs", "/srv/data/mirror", (2e12, 1.5e12, 1.5e12)),
            ("tmpfs", "tmpfs", "/run", (1e9, 9e8, 9e8)),
            ("overlay", "overlay", "/var/lib/docker/overlay2/ab/merged", (100e9, 40e9, 35e9)),
            ("/dev/loop3", "squashfs", "/snap/core22/864", (7.7e7, 0, 0)),
            ("nsfs", "nsfs", "/run/netns/blue", (0, 0, 0))]
        for field, value in zip(("size", "free", "avail"), sizes))],
    # Values no counter can take, and one series twice with two values.
    "badvalues": [cpu(0, "NaN") + "node_memory_MemTotal_bytes +Inf\n"
                  "node_memory_MemFree_bytes 1\n" + net("-5", "1") +
                  'node_filesystem_size_bytes{mountpoint="/"} 100\n'
                  'node_filesystem_size_bytes{mountpoint="/"} 200\n'
                  'node_filesystem_free_bytes{mountpoint="/"} 50\n'
                  'node_filesystem_avail_bytes{mountpoint="/"} 40\n'],
}


def vector(scraped, user):
    """A Prometheus instant-query answer of one processor scraped at time
    scraped, as a real server gives it: every sample stamped with the time
    the query ran, and the scrape's own time as the one element without
    labels (what the reader's query asks for besides the series)."""
    now = time.time()
    modes = {"idle": "100", "nice": "0", "system": "0", "user": user}
    return json.dumps({"status": "success", "data": {"resultType": "vector", "result": [
        {"metric": {"__name__": "node_cpu_seconds_total", "cpu": "0", "mode": m,
                    "instance": "db-1:9100"}, "value": [now, v]}
        for m, v in modes.items()] + [{"metric": {}, "value": [now, repr(scraped)]}]}})


# A server that scrapes every 15 s, asked five times: a scrape, the next one
# twice, one the reader missed (30 s later) and the next. (scrape, user).
# A process exporter's series through the same server, captured from
# Prometheus 2.42 scraping prometheus-process-exporter 0.7.10 beside
# node_exporter on 127.0.0.1, two scrapes 2 s apart: /groups answers its
# node query with a new scrape each time, and its groups query with these
# in turn (as does /groups-monitor, counted apart); /nogroups has no
# exporter's series.
GROUPS = [open(os.path.join(HERE, "fixtures", name), "rb").read()
          for name in ("prometheus-2.42-groups-captured", "prometheus-2.42-groups-next-captured")]
NO_GROUPS = b'{"status":"success","data":{"resultType":"vector","result":[]}}'
SCRAPES = [(1000.0, "10"), (1015.0, "20"), (1015.0, "20"), (1045.0, "40"), (1060.0, "50")]
# Two scrapes, for a reader whose past went up to the first.
SEQUENCES["seam"] = [vector(1000.0, "10"), vector(1015.0, "20")]
served = {}
lock = threading.Lock()


def many_interfaces(count):
    """A reply that names count interfaces, each with both counters."""
    lines = [cpu(0, "10"), MEMORY]
    for i in range(count):
        lines.append('node_network_receive_bytes_total{device="v%d"} 1\n'
                     'node_network_transmit_bytes_total{device="v%d"} 1\n' % (i, i))
    return "".join(lines).encode()


INTERFACES = {}


def many_series_answer(size):
    """An instant query's answer of about size bytes: one interface's
    receive counter after another, each of its own device."""
    now = time.time()
    head = '{"status":"success","data":{"resultType":"vector","result":['
    parts = [head]
    total = len(head)
    i = 0
    while True:
        item = json.dumps({"metric": {"__name__": "node_network_receive_bytes_total",
                                      "device": "veth%08d" % i, "instance": "db-1:9100",
                                      "job": "node"}, "value": [now, "1"]})
        if total + len(item) + 3 > size:
            break
        parts.append(("," if i else "") + item)
        total += len(item) + 1
        i += 1
    parts.append("]}}")
    return "".join(parts).encode()


def gzip_bomb(unpacked):
    """gzip of unpacked bytes of comment lines, a few hundred times
    smaller."""
    packer = zlib.compressobj(9, zlib.DEFLATED, 31)
    line = b"#" + b" " * 1022 + b"\n"
    block = line * 1024
    parts = [packer.compress(block) for _ in range(unpacked // len(block))]
    parts.append(packer.flush())
    return b"".join(parts)


BOMBS = {}

# What the paths under /auth/ let in: a web config's user "alice" with the
# password "pa:ss wörd", and the bearer token "tok-123".
BASIC = "Basic " + base64.b64encode("alice:pa:ss wörd".encode()).decode()
BEARER = "Bearer tok-123"
# Set once /together/api/v1/series has been asked.
asked_as_server = threading.Event()

# The Authorization header of every request, by the port it came to.
authorizations = {}


# What the last request for /collectors asked of node_exporter's collectors.
asked_collectors = []


def strip_collect(path):
    """The path without its collect[] parameters, and their values."""
    base, _, query = path.partition("?")
    if not query:
        return path, []
    kept, collect = [], []
    for item in query.split("&"):
        name, _, value = item.partition("=")
        if name in ("collect[]", "collect%5B%5D"):
            collect.append(value)
        else:
            kept.append(item)
    return (base + "?" + "&".join(kept)) if kept else base, collect


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    other_port = 0

    def log_message(self, *args):
        pass

    def reply(self, body, content_type="text/plain; version=0.0.4", extra=()):
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def let_in(self, expected):
        """Whether the request carries the expected credentials; if not,
        answers as node_exporter's web config does: 401 asking for them, or
        403 for a token it does not know."""
        given = self.headers.get("Authorization")
        if given == expected:
            return True
        if given and expected.startswith("Bearer"):
            self.send_error(403)
            return False
        self.send_response(401)
        self.send_header("WWW-Authenticate", 'Basic realm="node"')
        self.send_header("Content-Length", "0")
        self.end_headers()
        return False

    def do_GET(self):
        port = self.server.server_address[1]
        with lock:
            authorizations.setdefault(port, []).append(self.headers.get("Authorization"))
        # node_exporter's collect[] parameters are taken off the path, which
        # is matched as the reader would ask without them; /picky and
        # /collectors answer by them.
        path, collect = strip_collect(self.path)
        if path == "/nodrm" and "drm" in collect:
            # A node_exporter as it starts by default: its drm collector off.
            body = b"Couldn't create filtered metrics handler: couldn't create collector: " \
                   b"disabled collector: drm\n"
            self.send_response(400)
            self.send_header("Content-Type", "text/plain; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        elif path == "/picky" and collect:
            # A node_exporter without one of the collectors asked for.
            body = b"Couldn't create filtered metrics handler: couldn't create collector: " \
                   b"missing collector: " + collect[-1].encode() + b"\n"
            self.send_response(400)
            self.send_header("Content-Type", "text/plain; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        elif path in ("/picky", "/collectors", "/nodrm"):
            with lock:
                asked_collectors[:] = collect
            self.reply(FIXTURE)
        elif path == "/asked":
            # The collectors the last request for /collectors named.
            with lock:
                self.reply((" ".join(asked_collectors) + "\n").encode())
        elif path.startswith("/auth/"):
            self.authenticated(path[5:])
        elif path == "/authorizations":
            # What the other server was sent, one line a request ("-" for
            # no header), for a test to see where credentials went.
            with lock:
                seen = list(authorizations.get(Handler.other_port, []))
            self.reply("".join((a or "-") + "\n" for a in seen).encode())
        elif path == "/metrics":
            self.reply(FIXTURE)
        elif path == "/gzip":
            if "gzip" not in self.headers.get("Accept-Encoding", ""):
                self.send_error(406)
                return
            self.reply(gzip.compress(FIXTURE), extra=[("Content-Encoding", "gzip")])
        elif path == "/silent":
            time.sleep(3600)
        elif path.startswith("/down/api/v1/query"):
            # A server that reads every node_exporter it scrapes down: no
            # series, and its targets as captured from Prometheus 2.42.
            self.reply(b'{"status":"success","data":{"resultType":"vector","result":[]}}',
                       "application/json")
        elif path == "/down/api/v1/targets?state=active":
            self.reply(TARGETS, "application/json")
        elif path == "/expects-https":
            # What a Go server serving TLS answers plain http.
            body = b"Client sent an HTTP request to an HTTPS server.\n"
            self.send_response(400)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        elif path == "/together":
            # An HTML page, once the same host has been asked as a
            # Prometheus server (or after 10 s): for a check that asks both
            # at once.
            asked_as_server.wait(10)
            self.reply(b"<html></html>\n", "text/html")
        elif path.startswith("/together/api/v1/series?"):
            asked_as_server.set()
            self.send_error(404)
        elif path == "/trickle":
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(FIXTURE)))
            self.end_headers()
            for byte in FIXTURE:
                self.wfile.write(bytes([byte]))
                self.wfile.flush()
                time.sleep(1)
        elif path == "/huge":
            chunk = b"# " + b"x" * 1021 + b"\n"
            count = 100 * 1024
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(chunk) * count))
            self.end_headers()
            for _ in range(count):
                self.wfile.write(chunk)
        elif path == "/html":
            self.reply(b"<!DOCTYPE html>\n<html><body><h1>Welcome</h1></body></html>\n",
                       "text/html")
        elif path == "/redirect-other":
            self.redirect("http://127.0.0.1:%d/metrics" % Handler.other_port)
        elif path == "/redirect-same":
            self.redirect("/metrics")
        elif path == "/redirect-https":
            self.redirect("https://127.0.0.1:%d/metrics" % Handler.other_port)
        elif path == "/prom/api/v1/series?match%5B%5D=node_uname_info":
            self.reply(b'{"status":"success","data":[{"__name__":"node_uname_info",'
                       b'"instance":"127.0.0.1:38871","job":"node","nodename":"db-1"}]}',
                       "application/json")
        elif path.startswith(("/prom/api/v1/query?query=node_uname_info",
                               "/norange/api/v1/query?query=node_uname_info")):
            self.reply(SCRAPE_TIMES, "application/json")
        elif path.startswith("/prom/api/v1/query_range?"):
            self.reply(RANGE, "application/json")
        elif path.startswith("/norange/api/v1/query_range?"):
            self.send_error(503)
        elif path.startswith("/scrapes/api/v1/query?query="):
            with lock:
                i = served.get("scrapes", 0)
                served["scrapes"] = i + 1
            self.reply(vector(*SCRAPES[min(i, len(SCRAPES) - 1)]).encode(), "application/json")
        elif path.startswith("/seam/api/v1/query?query="):
            with lock:
                i = served.get("seam", 0)
                served["seam"] = i + 1
            bodies = SEQUENCES["seam"]
            self.reply(bodies[min(i, len(bodies) - 1)].encode(), "application/json")
        elif path.startswith(("/groups/api/v1/query?query=", "/groups-monitor/api/v1/query?query=",
                              "/nogroups/api/v1/query?query=")):
            node = "namedprocess" not in path
            which = (path.split("/")[1], node)
            with lock:
                i = served.get(which, 0)
                served[which] = i + 1
            if node:
                self.reply(vector(1000.0 + 2 * i, str(10 + i)).encode(), "application/json")
            elif path.startswith("/groups"):
                self.reply(GROUPS[min(i, len(GROUPS) - 1)], "application/json")
            else:
                self.reply(NO_GROUPS, "application/json")
        elif path.startswith("/prom/api/v1/query?query="):
            self.reply(QUERY_ANSWER, "application/json")
        elif path == "/prom/api/v1/alerts":
            self.reply(ALERTS, "application/json")
        elif path == "/flaky":
            # Answers twice, then fails twice, then answers again.
            with lock:
                i = served.get(path, 0)
                served[path] = i + 1
            if i in (2, 3):
                self.send_error(503)
            else:
                self.reply(FIXTURE)
        elif path == "/outage":
            # Answers twice, then closes six connections without a word
            # (an exporter gone), then answers again.
            with lock:
                i = served.get(path, 0)
                served[path] = i + 1
            if 2 <= i < 8:
                self.close_connection = True
            else:
                self.reply(FIXTURE)
        elif path == "/silence":
            # Answers once, then closes every connection without a word.
            with lock:
                i = served.get(path, 0)
                served[path] = i + 1
            if i >= 1:
                self.close_connection = True
            else:
                self.reply(FIXTURE)
        elif path == "/relapse":
            # Fails twice, answers, fails twice more, then answers.
            with lock:
                i = served.get(path, 0)
                served[path] = i + 1
            if i in (0, 1, 3, 4):
                self.send_error(503)
            else:
                self.reply(FIXTURE)
        elif path.startswith("/hostile/"):
            self.hostile(path[9:])
        elif path.startswith("/seq/") and path[5:] in SEQUENCES:
            name = path[5:]
            with lock:
                i = served.get(name, 0)
                served[name] = i + 1
            bodies = SEQUENCES[name]
            self.reply(bodies[min(i, len(bodies) - 1)].encode())
        else:
            self.send_error(404)


    def stream(self, headers, chunked):
        """200 with the headers given, then comment lines for as long as
        the client reads them."""
        self.send_response(200)
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        line = b"# " + b"x" * 1021 + b"\n"
        block = line * 64
        if chunked:
            block = b"%x\r\n%s\r\n" % (len(block), block)
        while True:
            self.wfile.write(block)

    def hostile(self, path):
        """Replies meant to make a client use more memory or time than it
        should: /hostile/endless (chunked, never ending), /hostile/length
        (says 2 GB, sends for as long as it is read), /hostile/headers
        (20,000 headers of 1 KB), /hostile/interfaces/N (N interfaces, 125,000
        by default: 8.9 MB), /hostile/bomb/MIB (gzip that unpacks to MIB MiB,
        1024 by default), /hostile/loop (redirects to itself),
        /hostile/file (redirects to file:///etc/passwd), /hostile/port
        (redirects to the other server's port), /hostile/prometheus/...
        (a Prometheus server's answer of almost 16 MiB)."""
        name, _, argument = path.partition("/")
        if name == "endless":
            self.stream([("Content-Type", "text/plain"), ("Transfer-Encoding", "chunked")],
                        True)
        elif name == "length":
            self.stream([("Content-Type", "text/plain"), ("Content-Length", str(2 << 30))],
                        False)
        elif name == "headers":
            self.send_response(200)
            value = "x" * 1000
            for i in range(20000):
                self.send_header("X-Filler-%d" % i, value)
            self.send_header("Content-Length", str(len(FIXTURE)))
            self.end_headers()
            self.wfile.write(FIXTURE)
        elif name == "interfaces":
            count = int(argument or 125000)
            with lock:
                if count not in INTERFACES:
                    INTERFACES[count] = many_interfaces(count)
                body = INTERFACES[count]
            self.reply(body)
        elif name == "bomb":
            if "gzip" not in self.headers.get("Accept-Encoding", ""):
                self.send_error(406)
                return
            mib = int(argument or 1024)
            with lock:
                if mib not in BOMBS:
                    BOMBS[mib] = gzip_bomb(mib << 20)
                body = BOMBS[mib]
            self.reply(body, extra=[("Content-Encoding", "gzip")])
        elif name == "prometheus":
            # A Prometheus server's answer of 16 MiB less a little: 50,000
            # interfaces' counters, for a reader asking for an instance.
            with lock:
                if "prometheus" not in INTERFACES:
                    INTERFACES["prometheus"] = many_series_answer(16 * 1024 * 1024 - 4096)
                body = INTERFACES["prometheus"]
            self.reply(body, "application/json")
        elif name == "loop":
            self.redirect("/hostile/loop")
        elif name == "file":
            self.redirect("file:///etc/passwd")
        elif name == "port":
            self.redirect("http://127.0.0.1:%d/metrics" % Handler.other_port)
        else:
            self.send_error(404)

    def authenticated(self, path):
        """/auth/basic, /auth/bearer: the fixture behind credentials;
        /auth/redirect-same and /auth/redirect-other: a redirect, once let
        in, to /auth/basic here or to another server; /auth/prom/...: the
        Prometheus answers of /prom/..., behind a password."""
        bearer = path == "/bearer"
        if not self.let_in(BEARER if bearer else BASIC):
            return
        if path in ("/basic", "/bearer"):
            self.reply(FIXTURE)
        elif path == "/redirect-same":
            self.redirect("http://127.0.0.1:%d/auth/basic" % self.server.server_address[1])
        elif path == "/redirect-other":
            self.redirect("http://127.0.0.1:%d/metrics" % Handler.other_port)
        elif path.startswith("/prom/"):
            self.path = path
            self.do_GET()
        else:
            self.send_error(404)


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that hangs up early (a reply cut off) is what the tests
        # make happen.
        pass


def main():
    other = Server(("127.0.0.1", 0), Handler)
    Handler.other_port = other.server_address[1]
    main_server = Server(("127.0.0.1", 0), Handler)
    tls = Server(("127.0.0.1", 0), Handler)
    here = os.path.dirname(os.path.abspath(__file__))
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(here, "fixtures", "test-tls-cert.pem"),
                            os.path.join(here, "fixtures", "test-tls-key.pem"))
    tls.socket = context.wrap_socket(tls.socket, server_side=True)
    threading.Thread(target=tls.serve_forever, daemon=True).start()
    closed = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    closed.bind(("127.0.0.1", 0))
    threading.Thread(target=other.serve_forever, daemon=True).start()
    # Ends with the test that started it, however that ends: its stdin
    # closes.
    threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()
    print("ports %d %d %d %d" % (main_server.server_address[1], Handler.other_port,
                                 closed.getsockname()[1], tls.server_address[1]), flush=True)
    main_server.serve_forever()


if __name__ == "__main__":
    main()
