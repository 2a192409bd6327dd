#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the pressure triggers on this kernel: a 1 s window is refused
# with the reason, a 2 s one is taken; a trigger of 1 s of CPU stall in
# 2 s reports events while twice as many busy loops as processors run, and
# no more than one a window.
# Usage: bench/Platform/psi-trigger-check.sh <build-dir> [seconds]
# Every spinner is bounded by `timeout` and killed on exit, whether the
# checks pass or not. Exits non-zero when a check fails, 77 without
# /proc/pressure.
set -euo pipefail
BUILD_DIR=${1:?build dir with bench/Platform/psi_trigger_watch}
SECONDS_UNDER_LOAD=${2:-10}
WATCH="$(realpath "$BUILD_DIR")/bench/Platform/psi_trigger_watch"
[ -x "$WATCH" ] || { echo "no $WATCH: build the psi_trigger_watch target" >&2; exit 2; }
[ -e /proc/pressure/cpu ] || { echo "no /proc/pressure: skipped" >&2; exit 77; }

PIDS=()
OUT=$(mktemp -d)
cleanup() {
    local status=$?
    set +e
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null; done
    rm -rf "$OUT"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
FAILED=0
fail() { echo "FAIL: $*"; FAILED=1; }

# 1. A 1 s window: refused, saying why.
if timeout 10 "$WATCH" cpu 500000 1000000 1 >"$OUT/short.out" 2>"$OUT/short.err"; then
    fail "a 1 s window was taken"
else
    grep -q "multiples of 2 s" "$OUT/short.err" && echo "ok: 1 s refused: $(cat "$OUT/short.err")" \
        || fail "1 s refused without the reason: $(cat "$OUT/short.err")"
fi

# 2. What the kernel says of a 1 s window written directly, to show the
#    check stands for it.
if (echo -n "some 500000 1000000" >/proc/pressure/cpu) 2>"$OUT/kernel.err"; then
    echo "note: this kernel takes a 1 s window (privileged)"
else
    echo "ok: the kernel refuses a 1 s window: $(sed 's/.*: //' "$OUT/kernel.err")"
fi

# 3. Events under load: 1 s of stall in 2 s, with twice as many busy loops
#    as processors.
NPROC=$(nproc)
SPINNERS=$((NPROC * 2))
timeout $((SECONDS_UNDER_LOAD + 10)) "$WATCH" cpu 1000000 2000000 $((SECONDS_UNDER_LOAD + 2)) \
    >"$OUT/load.out" 2>"$OUT/load.err" &
PIDS+=($!)
WATCH_PID=$!
sleep 1
for _ in $(seq "$SPINNERS"); do
    timeout "$SECONDS_UNDER_LOAD" sh -c 'while :; do :; done' &
    PIDS+=($!)
done
wait "$WATCH_PID" || fail "the watch under load failed: $(cat "$OUT/load.err")"
grep -q '^armed' "$OUT/load.out" || fail "not armed: $(cat "$OUT/load.err")"
EVENTS=$(sed -n 's/^events //p' "$OUT/load.out")
echo "under load ($SPINNERS busy loops on $NPROC processors, ${SECONDS_UNDER_LOAD} s): ${EVENTS:-0} events"
sed -n 's/^event /  at /p' "$OUT/load.out" | tr '\n' ' '; echo
[ "${EVENTS:-0}" -ge 1 ] || fail "no event under load"
# At most one a 2 s window: no more than the seconds watched over 2, and one.
MAX=$(((SECONDS_UNDER_LOAD + 2) / 2 + 1))
[ "${EVENTS:-0}" -le "$MAX" ] || fail "$EVENTS events, more than one a window ($MAX)"
[ "$FAILED" -eq 0 ] && echo "psi-trigger-check: all passed"
exit "$FAILED"
