#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the interface menu of the real app with many interfaces. The app
# runs in a network namespace of its own (made and removed here, so root is
# needed) holding INTERFACES (default 1000) ifb links, in a private Xvfb at
# 1280x800. It prints:
#   - with the menu closed: the app's CPU seconds a second and its resident
#     set (VmRSS);
#   - opening the menu (a click on its button): the CPU seconds it took, over
#     the closed rate, within 3 s; the resident set while open, and what is
#     kept 3 s after closing it (Escape), against before opening;
#   - with CHURN (default 50) more links made and removed every 4 s: the
#     CPU rate over CHURN_SECONDS (default 20) with the menu closed, then
#     open, and their ratio; and, while open, the intervals between the
#     app's readings of /proc/stat (its pread calls, seen with strace).
# Goals: opening at most 0.1 CPU-s and 5 MB kept after closing; open while
# links come and go, at most 2x the closed rate, and readings 1 s apart
# (every interval within 0.8-1.2 s). Exits non-zero when one is missed.
#
# The button is found once through the accessibility bus, with the app in
# the main namespace (its place does not hang on the interfaces), since the
# bus is not reachable from inside the namespace.
#
#   sudo bench/Dashboard/app-menu.sh
#   INTERFACES=60 APP=path/to/vantora bench/Dashboard/app-menu.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
[ "$(id -u)" = 0 ] || { echo "app-menu.sh: needs root for its network namespace" >&2; exit 2; }
source scripts/packages.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${RUNTIME_PACKAGES[@]}" \
    "${RELIABILITY_PACKAGES[@]}" "${ATSPI_PACKAGES[@]}" "${MENU_BENCH_PACKAGES[@]}"

source bench/Reliability/xvfb-session.sh
build_app
interfaces=${INTERFACES:-1000} churn=${CHURN:-50} churn_seconds=${CHURN_SECONDS:-20}
ticks=$(getconf CLK_TCK)
ns=vantora-menu-$$
churner=

cleanup_namespace() {
    if [ -n "$churner" ]; then kill "$churner" 2>/dev/null || true; wait "$churner" 2>/dev/null || true; fi
    ip netns del "$ns" 2>/dev/null || true
}
trap 'cleanup_namespace; session_cleanup' EXIT

# CPU seconds the process has used so far (utime + stime).
cpu_seconds() {
    awk -v t="$ticks" '{ sub(/.*\) /, ""); printf "%.3f", ($12 + $13) / t }' "/proc/$1/stat"
}
rss_mb() {
    awk '/^VmRSS:/ { printf "%.1f", $2 * 1024 / 1e6 }' "/proc/$1/status"
}
app_window() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name '^Vantora$' 2>/dev/null | head -1 | grep . && return
        sleep 0.1
    done
    return 1
}

# --- Where the menu button is, through the accessibility bus.
cat >"$SCRATCH/locate.py" <<'PY'
import sys, time
import pyatspi
def find(node):
    if node is None:
        return None
    if node.getRoleName() in ("push button menu", "push button") and (node.name or "").startswith("Interfaces counted"):
        return node
    for child in node:
        found = find(child)
        if found is not None:
            return found
    return None
for _ in range(100):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Vantora":
            button = find(app)
            if button is not None:
                e = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                print(e.x + e.width // 2, e.y + e.height // 2)
                sys.exit(0)
    time.sleep(0.1)
sys.exit(1)
PY
export APP SCRATCH
read -r button_x button_y < <(dbus-run-session -- bash -c '
    set -euo pipefail
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    launcher=$!
    bus=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.DBus |
        awk "/uint32/ { print \$2 }")
    trap "kill \$app 2>/dev/null; kill \$launcher 2>/dev/null; wait; kill \$bus 2>/dev/null" EXIT
    sleep 0.5
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$APP" >"$SCRATCH/locate.log" 2>&1 &
    app=$!
    sleep 3
    /usr/bin/python3 "$SCRATCH/locate.py"
' 2>/dev/null | tail -1)
[ -n "${button_y:-}" ] || { echo "app-menu.sh: the menu button was not found" >&2; exit 1; }
echo "menu button at $button_x,$button_y"

# --- The namespace and its links.
ip netns add "$ns"
ip -n "$ns" link set lo up
for i in $(seq 0 $((interfaces - 1))); do echo "link add if$i type ifb"; done >"$SCRATCH/add.batch"
ip -n "$ns" -batch "$SCRATCH/add.batch"
for i in $(seq 0 $((churn - 1))); do echo "link add churn$i type ifb"; done >"$SCRATCH/churn-add.batch"
for i in $(seq 0 $((churn - 1))); do echo "link del churn$i"; done >"$SCRATCH/churn-del.batch"
echo "$(ip -n "$ns" -o link | wc -l) links in namespace $ns"

ip netns exec "$ns" env DISPLAY="$DISPLAY" HOME="$HOME" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
    QT_QPA_PLATFORM=xcb "$APP" >"$SCRATCH/app.log" 2>&1 &
app_pid=$!
window=$(app_window)
xdotool mousemove 1279 799
sleep 8

fail=0
check() { # check <what> <value> <op> <goal>
    if awk -v v="$2" -v g="$4" "BEGIN { exit !(v $3 g) }"; then
        echo "  ok: $1 $2 (goal $3 $4)"
    else
        echo "  MISSED: $1 $2 (goal $3 $4)"
        fail=1
    fi
}

echo "== $interfaces interfaces"
c0=$(cpu_seconds "$app_pid"); sleep 10; c1=$(cpu_seconds "$app_pid")
closed_rate=$(awk -v a="$c0" -v b="$c1" 'BEGIN { printf "%.4f", (b - a) / 10 }')
rss_before=$(rss_mb "$app_pid")
echo "menu closed: $closed_rate CPU-s/s, RSS $rss_before MB"

c0=$(cpu_seconds "$app_pid")
xdotool mousemove "$button_x" "$button_y" click 1
sleep 3
c1=$(cpu_seconds "$app_pid")
open_cost=$(awk -v a="$c0" -v b="$c1" -v r="$closed_rate" 'BEGIN { x = b - a - 3 * r; printf "%.3f", x < 0 ? 0 : x }')
rss_open=$(rss_mb "$app_pid")
import -window root "$SCRATCH/menu-open.png" 2>/dev/null && cp "$SCRATCH/menu-open.png" "${SHOT_DIR:-build}/app-menu-open.png" 2>/dev/null || true
xdotool windowfocus "$window" key Escape
xdotool mousemove 1279 799
sleep 3
rss_after=$(rss_mb "$app_pid")
kept=$(awk -v a="$rss_before" -v b="$rss_after" 'BEGIN { printf "%.1f", b - a }')
echo "opening: $open_cost CPU-s over the closed rate; RSS open $rss_open MB, after closing $rss_after MB"
check "opening, CPU-s" "$open_cost" "<=" 0.1
check "kept after closing, MB" "$kept" "<=" 5

echo "== $churn more links made and removed every 4 s"
(
    while true; do
        ip -n "$ns" -batch "$SCRATCH/churn-add.batch"; sleep 4
        ip -n "$ns" -batch "$SCRATCH/churn-del.batch"; sleep 4
    done
) &
churner=$!
sleep 4
c0=$(cpu_seconds "$app_pid"); sleep "$churn_seconds"; c1=$(cpu_seconds "$app_pid")
churn_closed=$(awk -v a="$c0" -v b="$c1" -v s="$churn_seconds" 'BEGIN { printf "%.4f", (b - a) / s }')
xdotool mousemove "$button_x" "$button_y" click 1
sleep 2
c0=$(cpu_seconds "$app_pid"); sleep "$churn_seconds"; c1=$(cpu_seconds "$app_pid")
churn_open=$(awk -v a="$c0" -v b="$c1" -v s="$churn_seconds" 'BEGIN { printf "%.4f", (b - a) / s }')
ratio=$(awk -v a="$churn_closed" -v b="$churn_open" 'BEGIN { printf "%.2f", (a > 0 ? b / a : 0) }')
echo "menu closed: $churn_closed CPU-s/s; open: $churn_open CPU-s/s"
check "open against closed" "$ratio" "<=" 2

# The readings while open: the intervals between reads of /proc/stat.
stat_fd=$(for f in /proc/"$app_pid"/fd/*; do
    [ "$(readlink "$f")" = /proc/stat ] && basename "$f"
done | head -1) || true
timeout -s INT 12 strace -f -tt -e trace=pread64 -p "$app_pid" -o "$SCRATCH/reads.log" 2>/dev/null || true
awk -v fd="$stat_fd" '
    index($0, "pread64(" fd ",") {
        split($2, t, ":"); s = t[1] * 3600 + t[2] * 60 + t[3]
        # One reading is a few preads in a row, to the end of the file.
        if (last != "" && s - last < 0.3) next
        if (last != "") printf "%.3f\n", s - last
        last = s
    }' "$SCRATCH/reads.log" | awk -v f="$SCRATCH/intervals" '
    { print > f; if (min == "" || $1 < min) min = $1; if ($1 > max) max = $1; n++ }
    END { printf "readings while open: %d intervals, %.3f to %.3f s\n", n, min, max }'
xdotool windowfocus "$window" key Escape
min=$(sort -n "$SCRATCH/intervals" | head -1); max=$(sort -n "$SCRATCH/intervals" | tail -1)
check "shortest interval, s" "${min:-0}" ">=" 0.8
check "longest interval, s" "${max:-9}" "<=" 1.2

exit "$fail"
