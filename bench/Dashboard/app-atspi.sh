#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints what a screen reader gets from the real app: it runs Vantora in a
# private Xvfb display on a private session bus (dbus-run-session) with the
# accessibility bus up and Qt's accessibility on
# (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1), waits ATSPI_SECONDS (default 5) for
# a few readings, and walks the app's AT-SPI tree with python3-pyatspi:
# one line per object, indented by depth, as "role 'name': description"
# (with the text of text objects). Exits non-zero when the app is not on
# the accessibility bus or a section, figure line, graph or processor
# column is missing, listed twice or unnamed.
#
#   bench/Dashboard/app-atspi.sh
#   APP=path/to/vantora bench/Dashboard/app-atspi.sh   # no build
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/packages.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${RUNTIME_PACKAGES[@]}" \
    "${RELIABILITY_PACKAGES[@]}" "${ATSPI_PACKAGES[@]}"

source bench/Reliability/xvfb-session.sh
build_app
seconds=${ATSPI_SECONDS:-5}

cat >"$SCRATCH/walk.py" <<'PY'
import sys
import time

import pyatspi

def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "Vantora":
            return app
    return None

app = None
for _ in range(100):
    app = find_app()
    if app is not None:
        break
    time.sleep(0.1)
if app is None:
    print("Vantora is not on the accessibility bus", file=sys.stderr)
    sys.exit(1)

counts = {}
unnamed = []
cores = []
groups = []

def walk(node, depth):
    role = node.getRoleName()
    name = node.name or ""
    line = "  " * depth + role + (" '" + name + "'" if name else "")
    if node.description:
        line += ": " + node.description
    print(line)
    counts[role] = counts.get(role, 0) + 1
    if role == "chart" and name.startswith("Processor "):
        cores.append(name)
    # A row of Apps and Services: "Firefox, CPU 38%, memory 1.2 GiB".
    if role == "chart" and ", CPU " in name:
        groups.append(name)
    if role in ("panel", "heading", "static", "label", "chart") and not name:
        unnamed.append("  " * depth + role)
    for child in node:
        if child is not None:
            walk(child, depth + 1)

walk(app, 0)
print()
print("counts: " + ", ".join(f"{role} {n}" for role, n in sorted(counts.items())))
processors = int(sys.argv[1])
charts = counts.get("chart", 0)
ok = True
# Every processor is there once: those in view as their columns' graphs,
# "Processor N: value", the others (which have no column) as stand-ins,
# "Processor N".
import re
numbers = sorted(int(c.split(" ")[1].rstrip(":")) for c in cores)
valued = [c for c in cores if ":" in c]
if numbers != list(range(processors)) or not valued \
        or any(not re.fullmatch(r"Processor \d+(: .+)?", c) for c in cores):
    print(f"MISSING: processors {numbers} of {processors}, each once, named 'Processor N[: value]'")
    ok = False
else:
    print(f"processors: 0-{processors - 1} of {processors}, each once, {len(valued)} in view with values")
# CPU, memory, disk, download, upload; swap, disk read and write, and the
# three pressures; one per processor; one per row of Apps and Services (at
# most five); one per box of the hardware the machine has.
expected = 11 + len(numbers) + len(groups)
if len(groups) > 5 or charts < expected:
    print(f"MISSING: {charts} graphs, expected {expected} and more for hardware boxes, "
          f"{len(groups)} rows of apps and services")
    ok = False
if unnamed:
    print("UNNAMED: " + ", ".join(x.strip() for x in unnamed))
    ok = False
print("every section, figure line, graph and processor column named" if ok else "incomplete")
sys.exit(0 if ok else 1)
PY

processors=$(grep -c '^cpu[0-9]' /proc/stat)
export APP SCRATCH seconds processors
dbus-run-session -- bash -c '
    set -euo pipefail
    /usr/libexec/at-spi-bus-launcher --launch-immediately 2>/dev/null &
    launcher=$!
    # The bus daemon itself would outlive dbus-run-session here; it goes too.
    bus=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.DBus |
        awk "/uint32/ { print \$2 }")
    trap "kill \$app 2>/dev/null; kill \$launcher 2>/dev/null; wait; kill \$bus 2>/dev/null" EXIT
    sleep 0.5
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$APP" >"$SCRATCH/app.log" 2>&1 &
    app=$!
    sleep "$seconds"
    /usr/bin/python3 "$SCRATCH/walk.py" "$processors"
'
