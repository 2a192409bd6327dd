#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets the heat, clock, power and GPU readers' figures beside Debian's
# node_exporter's on one tree of sysfs and procfs (the hand-written fixture
# tree unless told): node_exporter runs with --path.sysfs/--path.procfs on a
# free port of 127.0.0.1, heat_probe prints the readers' figures, and each
# node_exporter figure is matched to the reader's by chip and label (or
# supply, processor, zone, card) and compared in the kernel's own unit
# (m°C, RPM, kHz, µW, µA, µV, µWh, µAh, bytes), where the two must agree to
# the last digit. Prints the table; exits 1 when a figure disagrees or one
# side lacks a figure that the other has, other than the differences that
# are meant (a value that cannot be true, a thermal zone read through its
# hwmon twin), which the table names.
#
# Then the monitor's own figures, local and remote, on the same tree:
# monitor_probe reads the tree's sys/ in place of /sys and, beside it,
# node_exporter's reply through the remote reader; the heat, clock, power
# and GPU parts of their lines must hold the same figures (in any order).
#
#   bench/Platform/heat-check.sh <build-dir> [tree]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${1:?build dir with bench/Platform/heat_probe}
TREE=$(realpath "${2:-tests/Platform/Linux/fixtures/heat-tree}")
PROBE="$(realpath "$BUILD_DIR")/bench/Platform/heat_probe"
[ -x "$PROBE" ] || { echo "no $PROBE: build the heat_probe target" >&2; exit 2; }
command -v prometheus-node-exporter >/dev/null || { echo "prometheus-node-exporter is not installed" >&2; exit 77; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vantora-heat.XXXXXX")
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
timeout 60 prometheus-node-exporter --path.sysfs="$TREE/sys" --path.procfs="$TREE/proc" \
    --web.listen-address="127.0.0.1:$PORT" --collector.disable-defaults \
    --collector.hwmon --collector.thermal_zone --collector.cpufreq \
    --collector.powersupplyclass --collector.drm >"$WORK/node_exporter.log" 2>&1 &
pid=$!
for _ in $(seq 100); do curl -fs "http://127.0.0.1:$PORT/metrics" >"$WORK/metrics" && break; sleep 0.1; done
[ -s "$WORK/metrics" ] || { echo "no answer from node_exporter" >&2; cat "$WORK/node_exporter.log" >&2; exit 2; }
"$PROBE" "$TREE/sys" "$TREE/proc" >"$WORK/probe"

status=0
python3 - "$WORK/metrics" "$WORK/probe" <<'PY' || status=$?
import re, sys
from decimal import Decimal

metrics, probe = open(sys.argv[1]).read(), open(sys.argv[2]).read()
series = []
for line in metrics.splitlines():
    m = re.match(r'^(node_\w+)\{(.*)\} (\S+)$', line)
    if m:
        labels = dict(re.findall(r'(\w+)="((?:[^"\\]|\\.)*)"', m.group(2)))
        series.append((m.group(1), labels, m.group(3)))
ours = {}
for line in probe.splitlines():
    f = line.split('\t')
    ours[tuple(f[:-1])] = f[-1]

chip = {l['chip']: l['chip_name'] for n, l, v in series if n == 'node_hwmon_chip_names'}
label = {(l['chip'], l['sensor']): l['label'] for n, l, v in series if n == 'node_hwmon_sensor_label'}
hwmon_names = set(chip.values())
rows, bad = [], 0

def compare(kind, name, node_value, scale, key):
    global bad
    node_units = (Decimal(node_value) * scale).to_integral_value()
    mine = ours.pop(key, None)
    if mine is None:
        result = 'MISSING in Vantora'
        bad += 1
    elif mine.startswith('!cannot be true'):
        result = 'kept out: cannot be true'
    elif mine.startswith('!'):
        result = 'FAILED: ' + mine[1:]
        bad += 1
    elif Decimal(mine) == node_units:
        result = 'agree'
    else:
        result = 'DIFFER'
        bad += 1
    rows.append((kind, name, node_value, mine or '', result))

for n, l, v in series:
    if n in ('node_hwmon_temp_celsius', 'node_hwmon_temp_crit_celsius', 'node_hwmon_fan_rpm'):
        c = chip.get(l['chip'], l['chip'])
        name = c + ' ' + label.get((l['chip'], l['sensor']), l['sensor'])
        kind = {'node_hwmon_temp_celsius': 'temp', 'node_hwmon_temp_crit_celsius': 'crit',
                'node_hwmon_fan_rpm': 'fan'}[n]
        if l['chip'].startswith('thermal_') and l['sensor'] == 'temp0':
            # node_exporter reads the zone's own "temp" beside its hwmon's.
            rows.append((kind, name, v, '', "node_exporter's reading of the zone's temp"))
            continue
        compare(kind, name, v, 1000 if kind != 'fan' else 1, (kind, name))
    elif n == 'node_thermal_zone_temp':
        key = ('zone', l['type'], l['zone'])
        if key not in ours and l['type'].replace('-', '_') in hwmon_names:
            rows.append(('zone', l['type'] + ' ' + l['zone'], v, '', 'read through its hwmon twin'))
            continue
        compare('zone', l['type'] + ' ' + l['zone'], v, 1000, key)
    elif n == 'node_cpu_scaling_frequency_hertz':
        compare('freq', 'cpu' + l['cpu'], v, Decimal('0.001'), ('freq', l['cpu']))
    elif n.startswith('node_power_supply_'):
        field = {'capacity': ('capacity', 1), 'power_watt': ('power_now', 10**6),
                 'current_ampere': ('current_now', 10**6), 'voltage_volt': ('voltage_now', 10**6),
                 'energy_watthour': ('energy_now', 10**6), 'energy_full': ('energy_full', 10**6),
                 'charge_ampere': ('charge_now', 10**6), 'charge_full': ('charge_full', 10**6),
                 'online': ('online', 1)}.get(n[len('node_power_supply_'):])
        if field:
            compare('supply', l['power_supply'] + ' ' + field[0], v, field[1],
                    ('supply', l['power_supply'], field[0]))
    elif n in ('node_drm_gpu_busy_percent', 'node_drm_memory_vram_used_bytes',
               'node_drm_memory_vram_size_bytes'):
        field = {'node_drm_gpu_busy_percent': 'busy_percent',
                 'node_drm_memory_vram_used_bytes': 'vram_used',
                 'node_drm_memory_vram_size_bytes': 'vram_total'}[n]
        key = ('gpu', l['card'], field)
        if ours.get(('gpu', l['card'], 'driver')) not in (None, 'amdgpu'):
            rows.append(('gpu', l['card'] + ' ' + field, v, ours.pop(key, ''),
                         'node_exporter reads every card as amdgpu; the driver is ' +
                         ours[('gpu', l['card'], 'driver')]))
            continue
        compare('gpu', l['card'] + ' ' + field, v, 1, key)

# Figures of the readers that node_exporter has not.
for key, value in ours.items():
    if key[0] in ('temp', 'crit', 'fan', 'zone', 'freq') and len(key) == 2 and not key[1].endswith('MHz'):
        rows.append((key[0], key[1], '', value, 'MISSING in node_exporter'))
        bad += 1

width = [max(len(str(r[i])) for r in rows + [('kind', 'figure', 'node_exporter', 'Vantora', '')])
         for i in range(5)]
for r in [('kind', 'figure', 'node_exporter', 'Vantora (kernel units)', 'result')] + rows:
    print('  '.join(str(c).ljust(w) for c, w in zip(r, width)).rstrip())
agree = sum(1 for r in rows if r[4] == 'agree')
print(f'\n{agree} figures agree to the last digit, {bad} do not; '
      f'{len(rows) - agree - bad} differ as meant.')
for key in (('hottest',), ('freq', 'average MHz'), ('freq', 'highest MHz'), ('supply', 'mains only')):
    for k, v in ours.items():
        if k[:len(key)] == key:
            print('Vantora', ' '.join(k), v)
sys.exit(1 if bad else 0)
PY

MONITOR="$(realpath "$BUILD_DIR")/bench/Monitor/monitor_probe"
if [ -x "$MONITOR" ]; then
    "$MONITOR" 2 --sys "$TREE/sys" 2>"$WORK/local" >/dev/null
    "$MONITOR" 3 --source "http://127.0.0.1:$PORT/metrics" 2>"$WORK/remote" >/dev/null
    python3 - "$WORK/local" "$WORK/remote" <<'PY' || status=1
import sys

def parts(path):
    lines = [l for l in open(path).read().splitlines() if l.startswith('t ')]
    if not lines:
        sys.exit(f'no pass in {path}')
    # The last five parts of the last line: temps, fans, freq, battery, gpu.
    fields = [p.strip() for p in lines[-1].split(' | ')[-5:]]
    temps = fields[0].split(' hottest ')
    items = lambda text: sorted(i for i in text.split(' ')[1:] if i)
    return {'temps': items(temps[0].replace('zone ', 'zone_').replace('Sensor ', 'Sensor_')),
            'hottest': temps[1] if len(temps) > 1 else '',
            'fans': items(fields[1]), 'freq': fields[2], 'battery': fields[3], 'gpu': fields[4]}

local, remote = parts(sys.argv[1]), parts(sys.argv[2])
bad = [k for k in local if local[k] != remote[k]]
for k in local:
    print(f"monitor {k:8} {'agree' if k not in bad else 'DIFFER'}: "
          f"{' '.join(local[k]) if isinstance(local[k], list) else local[k]}")
    if k in bad:
        print(f"  remote: {remote[k]}")
print(f"\nmonitor_probe: local and remote {'agree' if not bad else 'differ'} on "
      f"{len(local['temps'])} temperatures, {len(local['fans'])} fans, the clock, battery and GPU")
sys.exit(1 if bad else 0)
PY
fi
exit $status
