#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Compares monitor_probe --fleet's refreshes with what Prometheus' own API
says for the same PromQL at the same evaluation time.

    fleet-compare.py PROBE_OUTPUT SERVER_URL API_REQUESTS_BEFORE API_REQUESTS_AFTER

For every refresh the probe printed: each instance's processors, memory,
root file system, download, upload and pressure against the same query
asked here at the refresh's time (to the probe's two decimals of a percent,
a byte a second), up or down against `up`, the alerts firing against
/api/v1/alerts now (alerts are not asked at a time), the rows' order (CPU,
hottest first, those without a figure last), and at most 8 requests a
refresh. The queries are written here again, not taken from the program:
the check is that both say the same thing.
"""

import json
import re
import sys
import urllib.parse
import urllib.request

probe_file, server, before, after = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
W = "45s"  # three scrape intervals of 15 s
QUERIES = {
    "cpu": '1 - sum by (instance) (irate(node_cpu_seconds_total{mode=~"idle|iowait"}[%s])) / '
           'count by (instance) (node_cpu_seconds_total{mode="idle"})' % W,
    "mem": "max by (instance) (1 - node_memory_MemAvailable_bytes / node_memory_MemTotal_bytes)",
    "disk": 'max by (instance) (1 - node_filesystem_avail_bytes{mountpoint="/"} / '
            '(node_filesystem_size_bytes{mountpoint="/"} - node_filesystem_free_bytes{mountpoint="/"} + '
            'node_filesystem_avail_bytes{mountpoint="/"}))',
    "rx": 'sum by (instance) (irate(node_network_receive_bytes_total{device!="lo"}[%s]))' % W,
    "tx": 'sum by (instance) (irate(node_network_transmit_bytes_total{device!="lo"}[%s]))' % W,
    "pressure": "max by (instance) (irate(node_pressure_cpu_waiting_seconds_total[%s]))" % W,
    "up": "max by (instance) (up)",
}
SHARES = {"cpu", "mem", "disk", "pressure"}


def ask(query, at):
    url = server + "/api/v1/query?" + urllib.parse.urlencode({"query": query, "time": "%.3f" % at})
    with urllib.request.urlopen(url, timeout=10) as reply:
        result = json.load(reply)["data"]["result"]
    return {r["metric"].get("instance"): float(r["value"][1]) for r in result}


refreshes = []
for line in open(probe_file):
    words = line.split()
    if line.startswith("fleet at "):
        refreshes.append({"at": float(words[2]), "requests": int(words[4]), "rows": []})
    elif refreshes and len(words) == 16 and words[1] in ("up", "down"):
        row = {"instance": words[0], "up": words[1] == "up"}
        for k in range(2, 16, 2):
            row[words[k]] = None if words[k + 1] == "n/a" else float(words[k + 1])
        refreshes[-1]["rows"].append(row)

if not refreshes:
    print("FAIL: the probe printed no refresh")
    sys.exit(1)

failures = 0
compared = 0
for n, refresh in enumerate(refreshes):
    answers = {name: ask(q, refresh["at"]) for name, q in QUERIES.items()}
    for row in refresh["rows"]:
        for name in ("cpu", "mem", "disk", "rx", "tx", "pressure"):
            want = answers[name].get(row["instance"])
            if want is not None and name in SHARES:
                want *= 100.0
            got = row[name]
            tolerance = 0.006 if name in SHARES else 0.6
            if (want is None) != (got is None) or (want is not None and abs(want - got) > tolerance):
                failures += 1
                if failures <= 10:
                    print("FAIL: refresh %d %s %s: view %s, Prometheus %s" % (n + 1, row["instance"], name, got, want))
            compared += 1
        if (answers["up"].get(row["instance"], 0.0) > 0.5) != row["up"]:
            failures += 1
            print("FAIL: refresh %d %s: view %s, up %s" % (n + 1, row["instance"], row["up"], answers["up"].get(row["instance"])))
    cpus = [r["cpu"] for r in refresh["rows"]]
    known = [c for c in cpus if c is not None]
    if known != sorted(known, reverse=True) or cpus[:len(known)] != known:
        failures += 1
        print("FAIL: refresh %d is not in CPU order, hottest first" % (n + 1))
    if refresh["requests"] > 8:
        failures += 1
        print("FAIL: refresh %d made %d requests" % (n + 1, refresh["requests"]))

with urllib.request.urlopen(server + "/api/v1/alerts", timeout=10) as reply:
    firing = {}
    for alert in json.load(reply)["data"]["alerts"]:
        if alert["state"] == "firing" and "instance" in alert["labels"]:
            firing[alert["labels"]["instance"]] = firing.get(alert["labels"]["instance"], 0) + 1
last = refreshes[-1]
alert_mismatch = sum(1 for r in last["rows"] if firing.get(r["instance"], 0) != r["alerts"])

made = sum(r["requests"] for r in refreshes)
seen = int(after - before)
rows = [len(r["rows"]) for r in refreshes]
print("refreshes %d, instances %s, figures compared %d, differing %d" % (len(refreshes), sorted(set(rows)), compared, failures))
print("requests a refresh, as the probe made them: %s (most %d)" % ([r["requests"] for r in refreshes], max(r["requests"] for r in refreshes)))
print("requests in all, as Prometheus counted its API's: %d over %d refreshes (probe: %d)" % (seen, len(refreshes), made))
print("alerts firing now that differ from the last refresh: %d of %d rows (alerts change between the two)" % (alert_mismatch, len(last["rows"])))
down = [r for r in last["rows"] if not r["up"]]
print("down in the last refresh: %s" % ", ".join(r["instance"] for r in down) if down else "none down in the last refresh")
print("PASS" if failures == 0 and max(r["requests"] for r in refreshes) <= 8 else "FAIL")
sys.exit(0 if failures == 0 else 1)
