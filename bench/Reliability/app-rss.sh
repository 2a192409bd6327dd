#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real app under Xvfb and samples its resident set every
# RSS_INTERVAL seconds (default 10) for RSS_SECONDS (default 1800). The
# figure after RSS_WARMUP seconds (default 60) is the baseline; the run
# passes when the resident set at the end has grown by less than
# RSS_LIMIT_KB (default 1024) over it. Writes every sample as CSV to
# RSS_CSV (default $BUILD_DIR/app-rss.csv).
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/packages.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${RUNTIME_PACKAGES[@]}" "${RELIABILITY_PACKAGES[@]}"

seconds=${RSS_SECONDS:-1800}
interval=${RSS_INTERVAL:-10}
warmup=${RSS_WARMUP:-60}
limit=${RSS_LIMIT_KB:-1024}
source bench/Reliability/xvfb-session.sh
build_app
csv=${RSS_CSV:-${BUILD_DIR:-build/reliability}/app-rss.csv}
mkdir -p "$(dirname "$csv")"

"$APP" >"$SCRATCH/app.log" 2>&1 &
app_pid=$!

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$app_pid/status"; }

echo "seconds,vmrss_kb" >"$csv"
baseline= peak=0 last=0 start=$SECONDS
while [ $((SECONDS - start)) -le "$seconds" ]; do
    if ! kill -0 "$app_pid" 2>/dev/null; then
        echo "the app exited early; its output:" >&2
        cat "$SCRATCH/app.log" >&2
        exit 1
    fi
    t=$((SECONDS - start))
    last=$(rss)
    echo "$t,$last" >>"$csv"
    [ -z "$baseline" ] && [ "$t" -ge "$warmup" ] && baseline=$last
    [ -n "$baseline" ] && [ "$last" -gt "$peak" ] && peak=$last
    sleep "$interval"
done

growth=$((last - baseline))
echo "app RSS over $seconds s: after ${warmup} s warm-up ${baseline} kB, at the end ${last} kB," \
    "peak after warm-up ${peak} kB, growth ${growth} kB (limit ${limit} kB); samples in $csv"
if [ -s "$SCRATCH/app.log" ]; then
    echo "the app printed:"
    sed 's/^/    /' "$SCRATCH/app.log"
fi
[ "$growth" -lt "$limit" ]
