#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the network figures against known traffic: two network namespaces
# joined by a veth pair, one bounded transfer from one to the other at a
# shaped rate, and the real monitor running inside the sending namespace.
# Needs root. Usage: bench/Monitor/veth-check.sh <build-dir> [megabytes] [rate-mbit]
set -euo pipefail
source "$(dirname "$0")/../../scripts/packages.sh"
read -r -a VETH_CHECK_PACKAGES <<<"$(vantora_package_group veth-check)"
"$(dirname "$0")/../../scripts/ensure-packages.sh" "${VETH_CHECK_PACKAGES[@]}"
BUILD_DIR=${1:?build dir with bench/Monitor/monitor_probe}
MB=${2:-8}
RATE=${3:-16}
PROBE="$(realpath "$BUILD_DIR")/bench/Monitor/monitor_probe"
A=vantora-a B=vantora-b

cleanup() { ip netns del $A 2>/dev/null || true; ip netns del $B 2>/dev/null || true; }
trap cleanup EXIT
cleanup
ip netns add $A
ip netns add $B
ip link add va netns $A type veth peer name vb netns $B
ip -n $A addr add 10.231.0.1/24 dev va
ip -n $B addr add 10.231.0.2/24 dev vb
ip -n $A link set va up
ip -n $B link set vb up
ip -n $A link set lo up
# Shape the sender so the transfer lasts several seconds.
ip netns exec $A tc qdisc add dev va root tbf rate "${RATE}mbit" burst 32kbit latency 400ms

# Receiver: reads exactly MB megabytes, then exits.
ip netns exec $B python3 - "$MB" <<'PY' &
import socket, sys
want = int(sys.argv[1]) * 1024 * 1024
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("10.231.0.2", 47001)); s.listen(1)
c, _ = s.accept(); got = 0
while got < want:
    d = c.recv(65536)
    if not d: break
    got += len(d)
print(f"receiver: {got} bytes", file=sys.stderr)
PY
sleep 0.5

SECONDS_TO_RUN=$(( MB * 8 / RATE + 6 ))
ip netns exec $A "$PROBE" "$SECONDS_TO_RUN" &
PROBE_PID=$!
sleep 2
START=$(date +%s.%N)
ip netns exec $A python3 - "$MB" <<'PY'
import socket, sys
n = int(sys.argv[1]) * 1024 * 1024
s = socket.create_connection(("10.231.0.2", 47001))
chunk = b"\0" * 65536
sent = 0
while sent < n:
    sent += s.send(chunk[: min(65536, n - sent)])
s.close()
PY
END=$(date +%s.%N)
wait $PROBE_PID
echo "sent ${MB} MiB in $(echo "$END - $START" | bc) s: shaped at ${RATE} Mbit/s = $(( RATE * 1000000 / 8 )) B/s"
ip -n $A -s link show va | sed -n '3,6p'
