#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the kept history's file stays whole whatever happens to the
# app while it writes it:
#   - ROUNDS (default 30) runs that keep the history, each ended by SIGTERM
#     (which saves) and then, a random 0 to 30 ms later, SIGKILL, which
#     often lands in the middle of the save;
#   - PAIRS (default 5) times two instances at once on the same file, both
#     ended by SIGTERM at the same moment, so that both save together.
# After each, the file must be there and whole: the magic, the version, the
# length and the checksum of its header match what follows. The app runs
# on Qt's offscreen platform, no display needed.
#
#   bench/Reliability/history-kill.sh [build-dir]   default build/debug
set -euo pipefail
cd "$(dirname "$0")/../.."
app=${1:-build/debug}/Vantora/vantora
[ -x "$app" ] || { echo "no $app: build first" >&2; exit 2; }
rounds=${ROUNDS:-30}
pairs=${PAIRS:-5}

scratch=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
    rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -p "$scratch/config/Vantora" "$scratch/state" "$scratch/runtime"
chmod 700 "$scratch/runtime"
printf '[history]\nkeep=true\n' >"$scratch/config/Vantora/Vantora.conf"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$scratch/runtime \
    XDG_CONFIG_HOME=$scratch/config XDG_STATE_HOME=$scratch/state
file=$scratch/state/Vantora/history

whole() {
    python3 - "$1" <<'EOF'
import struct, sys
b = open(sys.argv[1], 'rb').read()
if len(b) < 24 or b[:8] != b'VNTRHIST':
    sys.exit("not a history file")
version, length, checksum = struct.unpack('<IIQ', b[8:24])
payload = b[24:]
h = 14695981039346656037
for c in payload:
    h = ((h ^ c) * 1099511628211) & 0xffffffffffffffff
if version != 1 or len(payload) != length or h != checksum:
    sys.exit("damaged: version %d, %d of %d bytes, checksum %s" %
             (version, len(payload), length, "ok" if h == checksum else "wrong"))
EOF
}

start() {
    "$app" >/dev/null 2>>"$scratch/stderr" &
    pids+=($!)
}

failed=0
for round in $(seq "$rounds"); do
    start
    pid=${pids[-1]}
    sleep "1.$((RANDOM % 10))"
    kill -TERM "$pid"
    sleep "0.0$((RANDOM % 30 / 10))$((RANDOM % 10))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if [ -e "$file" ]; then
        if ! problem=$(whole "$file" 2>&1); then
            echo "round $round: $problem" >&2
            failed=1
        fi
    elif [ "$round" -gt 1 ]; then
        echo "round $round: the file is gone" >&2
        failed=1
    fi
done
echo "$rounds runs killed while saving: $([ $failed = 0 ] && echo "file whole each time" || echo FAILED)"

for pair in $(seq "$pairs"); do
    start
    start
    sleep 2
    kill -TERM "${pids[-1]}" "${pids[-2]}"
    wait "${pids[-1]}" "${pids[-2]}" 2>/dev/null || true
    if ! problem=$(whole "$file" 2>&1); then
        echo "pair $pair: $problem" >&2
        failed=1
    fi
done
echo "$pairs pairs of instances saving together: $([ $failed = 0 ] && echo "file whole each time" || echo FAILED)"
left=$(find "$scratch/state/Vantora" -name '.history.*' | wc -l)
echo "new files left by killed saves: $left (removed by a save once a minute old)"
exit $failed
