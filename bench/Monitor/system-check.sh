#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the swap, disk activity and pressure figures against the system
# under load that this script makes and then removes:
#   1. swap: a 256 MiB swap file, switched on and filled by a memory hog
#      held in a memory cgroup with a low limit (or, without one, pushed out
#      with MADV_PAGEOUT); the monitor's swap figures against `free -b`
#      taken as each of its lines arrives;
#   2. disk: dd of a known size to and from a file on the root disk with
#      oflag=direct and iflag=direct; the monitor's read and write rates of
#      the root disk, summed over the seconds, against /proc/diskstats over
#      the same seconds and against the bytes dd moved;
#   3. pressure: twice as many busy loops as processors; the monitor's CPU
#      pressure against 50 %.
# Needs root. Usage: bench/Monitor/system-check.sh <build-dir> [dd-megabytes]
# Everything it makes (swap file, cgroup, data file, processes) goes on exit,
# whether the checks pass or not. Exits non-zero when a check fails.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../../scripts/packages.sh"
read -r -a SYSTEM_CHECK_PACKAGES <<<"$(vantora_package_group system-check)"
"$HERE/../../scripts/ensure-packages.sh" "${SYSTEM_CHECK_PACKAGES[@]}"
BUILD_DIR=${1:?build dir with bench/Monitor/monitor_probe}
DD_MB=${2:-512}
PROBE="$(realpath "$BUILD_DIR")/bench/Monitor/monitor_probe"
[ "$(id -u)" -eq 0 ] || { echo "needs root" >&2; exit 2; }
[ -x "$PROBE" ] || { echo "no $PROBE: build the monitor_probe target" >&2; exit 2; }

# On the root file system, so that dd's bytes go to the root disk.
WORK=$(mktemp -d /var/tmp/vantora-check.XXXXXX)
[ "$(stat -c %d "$WORK")" = "$(stat -c %d /)" ] || WORK=$(mktemp -d /vantora-check.XXXXXX)
SWAPFILE=$WORK/swapfile
DATAFILE=$WORK/data
CGROUP=
PIDS=()
SWAP_ON=0

cleanup() {
    local status=$?
    set +e
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null; done
    [ "$SWAP_ON" -eq 1 ] && swapoff "$SWAPFILE"
    if [ -n "$CGROUP" ] && [ -d "$CGROUP" ]; then
        # Anything left in it moves back to the root group first.
        while read -r pid; do echo "$pid" >"$(dirname "$CGROUP")/cgroup.procs"; done \
            <"$CGROUP/cgroup.procs" 2>/dev/null
        rmdir "$CGROUP"
    fi
    rm -rf "$WORK"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The whole disk under "/": the partition's parent, or the device itself.
ROOT_SOURCE=$(findmnt -no SOURCE /)
ROOT_DISK=$(lsblk -ndo PKNAME "$ROOT_SOURCE" 2>/dev/null || true)
[ -n "$ROOT_DISK" ] || ROOT_DISK=$(basename "$ROOT_SOURCE")
NPROC=$(nproc)
echo "root disk $ROOT_DISK, $NPROC processors, work in $WORK"

# Runs the probe for the given seconds and, as each of its lines arrives,
# notes CLOCK_MONOTONIC, `free -b`'s swap line and the root disk's
# /proc/diskstats sectors next to it. One JSON object a line on stdout.
sample() {
    python3 - "$PROBE" "$1" "$ROOT_DISK" <<'PY'
import json, re, subprocess, sys, time
probe, seconds, disk = sys.argv[1], sys.argv[2], sys.argv[3]
def diskstats():
    for line in open("/proc/diskstats"):
        f = line.split()
        if f[2] == disk:
            return int(f[5]) * 512, int(f[9]) * 512
    return None
p = subprocess.Popen([probe, seconds], stderr=subprocess.PIPE, text=True)
for line in p.stderr:
    if not line.startswith("t "):
        continue
    now = time.monotonic()
    stats = diskstats()
    swap = next(l.split()[1:] for l in subprocess.run(["free", "-b"], capture_output=True,
                text=True).stdout.splitlines() if l.startswith("Swap:"))
    m = re.search(r"\| swap used (\d+) free (\d+) total (\d+) \| diskio read (\d+) write (\d+) "
                  r"B/s(.*?) \| pressure (.*)$", line)
    per_disk = dict((d.split(":")[0], list(map(int, d.split(":")[1].split("/"))))
                    for d in m.group(6).split())
    pressure = m.group(7).split()
    print(json.dumps({
        "t": float(line.split()[1]), "sampled": now,
        "swap": list(map(int, m.group(1, 2, 3))), "free_b": list(map(int, swap)),
        "disk": per_disk.get(disk, [0, 0]), "diskstats": stats,
        "cpu_pressure": float(pressure[1]) if pressure[0] == "cpu" else None,
    }), flush=True)
p.wait()
PY
}

failed=0
report() { echo "$1"; [ "$2" = ok ] || failed=1; }

# --- 1. swap --------------------------------------------------------------
dd if=/dev/zero of="$SWAPFILE" bs=1M count=256 status=none
chmod 600 "$SWAPFILE"
mkswap -q "$SWAPFILE"
swapon "$SWAPFILE"
SWAP_ON=1
HOG_MB=192
if [ -d /sys/fs/cgroup/memory ] && [ -w /sys/fs/cgroup/memory ]; then
    CGROUP=/sys/fs/cgroup/memory/vantora-check-$$ # cgroup v1
    mkdir "$CGROUP"
    echo $((64 * 1024 * 1024)) >"$CGROUP/memory.limit_in_bytes"
    echo 100 >"$CGROUP/memory.swappiness" 2>/dev/null || true
    MODE=cgroup
elif grep -qw memory /sys/fs/cgroup/cgroup.controllers 2>/dev/null; then
    CGROUP=/sys/fs/cgroup/vantora-check-$$ # cgroup v2
    mkdir "$CGROUP"
    echo $((64 * 1024 * 1024)) >"$CGROUP/memory.max"
    MODE=cgroup
else
    MODE=pageout
fi
# The hog waits for its cgroup before it touches its memory.
python3 - "$HOG_MB" "$MODE" <<'PY' &
import mmap, os, sys, time
size = int(sys.argv[1]) * 1024 * 1024
time.sleep(0.5)
m = mmap.mmap(-1, size)
page = bytes(range(256)) * 16
for off in range(0, size, 4096):
    m[off:off + 4096] = page
if sys.argv[2] == "pageout":
    m.madvise(mmap.MADV_PAGEOUT)
print("hog: in place", file=sys.stderr, flush=True)
time.sleep(600)
PY
HOG=$!
PIDS+=("$HOG")
[ "$MODE" = cgroup ] && echo "$HOG" >"$CGROUP/cgroup.procs"
sleep 4
echo "swap: hog of $HOG_MB MiB ($MODE)"
SWAP_SAMPLES=$(sample 4)
echo "$SWAP_SAMPLES" | python3 -c '
import json, sys
rows = [json.loads(l) for l in sys.stdin if l.strip()]
bad = 0
for r in rows:
    v, f = r["swap"], r["free_b"]   # used free total ; total used free
    same = v == [f[1], f[2], f[0]]
    bad += not same
    verdict = "same" if same else "DIFFERENT"
    print(f"  vantora used {v[0]} free {v[1]} total {v[2]} | free -b used {f[1]} free {f[2]} total {f[0]} {verdict}")
print("swap:", "ok" if rows and not bad and rows[-1]["swap"][0] > 0 else "FAILED")
' | tee "$WORK/swap.txt" || true
grep -q '^swap: ok' "$WORK/swap.txt" || failed=1
kill "$HOG"; wait "$HOG" 2>/dev/null || true
swapoff "$SWAPFILE"; SWAP_ON=0
rm -f "$SWAPFILE"

# --- 2. disk --------------------------------------------------------------
sync
SAMPLES_FILE=$WORK/disk.jsonl
sample $((DD_MB / 40 + 14)) >"$SAMPLES_FILE" &
SAMPLER=$!
PIDS+=("$SAMPLER")
sleep 3
DD_START=$(python3 -c 'import time; print(time.monotonic())')
dd if=/dev/zero of="$DATAFILE" bs=1M count="$DD_MB" oflag=direct conv=fsync status=none
sleep 2
dd if="$DATAFILE" of=/dev/null bs=1M iflag=direct status=none
DD_END=$(python3 -c 'import time; print(time.monotonic())')
wait "$SAMPLER" || true
python3 - "$SAMPLES_FILE" "$DD_START" "$DD_END" "$((DD_MB * 1024 * 1024))" <<'PY' | tee "$WORK/disk.txt" || true
import json, sys
rows = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
start, end, dd = float(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
# The passes from the last one before dd to the first one after it; each
# rate covers the time since the pass before.
first = max(i for i, r in enumerate(rows) if r["t"] <= start)
last = min(i for i, r in enumerate(rows) if r["t"] >= end)
span = rows[first:last + 1]
vr = sum(b["disk"][0] * (b["t"] - a["t"]) for a, b in zip(span, span[1:]))
vw = sum(b["disk"][1] * (b["t"] - a["t"]) for a, b in zip(span, span[1:]))
kr = span[-1]["diskstats"][0] - span[0]["diskstats"][0]
kw = span[-1]["diskstats"][1] - span[0]["diskstats"][1]
print(f"disk: {len(span) - 1} passes over {span[-1]['t'] - span[0]['t']:.2f} s, dd {dd} bytes each way")
# What the rest of the machine moved in the passes before dd started.
before = rows[:first + 1]
if len(before) > 1:
    secs = before[-1]["t"] - before[0]["t"]
    br = (before[-1]["diskstats"][0] - before[0]["diskstats"][0]) / secs
    bw = (before[-1]["diskstats"][1] - before[0]["diskstats"][1]) / secs
    print(f"  before dd, the rest of the machine: read {br:.0f} B/s, write {bw:.0f} B/s")
for name, v, k in (("read", vr, kr), ("write", vw, kw)):
    off = abs(v - k) / k * 100 if k else float("inf")
    print(f"  {name}: vantora {v:.0f} B, /proc/diskstats {k} B ({off:.2f} % apart), "
          f"dd {dd} B (vantora {(v - dd) / dd * 100:+.2f} %)")
ok = all(k and abs(v - k) / k <= 0.02 and v >= dd * 0.98 for v, k in ((vr, kr), (vw, kw)))
print("disk:", "ok" if ok else "FAILED")
PY
grep -q '^disk: ok' "$WORK/disk.txt" || failed=1
rm -f "$DATAFILE"

# --- 3. pressure ----------------------------------------------------------
for _ in $(seq $((2 * NPROC))); do
    sh -c 'while :; do :; done' &
    PIDS+=("$!")
done
sleep 2
sample 4 | python3 -c '
import json, sys
rows = [json.loads(l) for l in sys.stdin if l.strip()]
shares = [r["cpu_pressure"] for r in rows[1:]]
print("pressure: cpu " + " ".join(f"{s:.2f}" for s in shares if s is not None))
ok = shares and all(s is not None and s > 50 for s in shares)
print("pressure:", "ok" if ok else "FAILED")
' | tee "$WORK/pressure.txt" || true
grep -q '^pressure: ok' "$WORK/pressure.txt" || failed=1

exit "$failed"
