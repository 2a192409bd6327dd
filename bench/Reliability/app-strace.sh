#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real app under Xvfb for STRACE_SECONDS (default 60) under strace
# and checks that it reaches nothing outside the machine and writes no file:
#   - no socket of the internet families (AF_INET, AF_INET6), no listen(),
#     no bind() or connect() to an internet address;
#   - no file opened for writing (O_WRONLY, O_RDWR, O_CREAT, creat()) except
#     the few that the display stack needs, listed in `allowed` below.
# AF_NETLINK sockets are expected: the interface counters come from one
# routing-socket dump a pass. AF_UNIX is the X
# server (and, on a desktop, the D-Bus session bus). Programs that the app
# starts are listed too.
#   - no program that it starts still running after it ends (without a
#     session bus, libdbus would start one with dbus-launch, and strace,
#     following it, would never end).
# Prints a summary of every socket and every writable open; exits non-zero
# on a violation. STRACE_LOG keeps the raw trace (default: in the scratch
# dir, removed at the end).
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/packages.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${RUNTIME_PACKAGES[@]}" "${RELIABILITY_PACKAGES[@]}"

seconds=${STRACE_SECONDS:-60}
source bench/Reliability/xvfb-session.sh
build_app
log=${STRACE_LOG:-$SCRATCH/strace.log}

strace -f -qq -s 256 -e trace=socket,bind,listen,connect,open,openat,creat,execve \
    -o "$log" "$APP" >"$SCRATCH/app.log" 2>&1 &
strace_pid=$!
sleep "$seconds"
# The app is strace's only child; stop it and strace ends with it.
app_pid=$(ps -o pid= --ppid "$strace_pid" | tr -d ' ')
[ -n "$app_pid" ] || { echo "the app exited early:" >&2; cat "$SCRATCH/app.log" >&2; exit 1; }
kill "$app_pid"
app_pid=
# strace ends when the last process it follows does. A program that the app
# started and that outlived it (a session bus that dbus-launch started, say)
# would keep it going: those are listed, stopped, and count as a violation.
for _ in $(seq 50); do
    kill -0 "$strace_pid" 2>/dev/null || break
    sleep 0.1
done
left=()
if kill -0 "$strace_pid" 2>/dev/null; then
    for pid in $(awk '{ print $1 }' "$log" | sort -un); do
        # Only processes that this strace still follows.
        if [ "$(awk '/^TracerPid:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)" = "$strace_pid" ]; then
            left+=("$pid $(tr '\0' ' ' <"/proc/$pid/cmdline")")
            kill "$pid" 2>/dev/null || true
        fi
    done
fi
wait "$strace_pid" || true

# Writable opens that are allowed, as extended regular expressions on the
# path, each with its reason:
allowed=(
    # the null device; stores nothing. Without a session bus libdbus (used
    # by Qt's xcb integration) forks a child to try "dbus-launch
    # --autolaunch", which points its standard streams there.
    '^/dev/null$'
)

violations=0
echo "== programs started (besides the app)"
grep -E ' execve\(' "$log" | tail -n +2 | sed -E 's/^[0-9]+ +execve\("([^"]*)", \[([^]]*)\].* = (.*)$/\1 [\2] = \3/' |
    sort | uniq -c || echo "   (none)"
echo "== sockets"
grep -E ' socket\(' "$log" | sed -E 's/^[0-9]+ +//; s/\) += .*/)/' | sort | uniq -c || echo "   (none)"
if grep -E ' socket\((AF_INET|AF_INET6),' "$log"; then
    echo "VIOLATION: internet socket"
    violations=1
fi
echo "== connect and bind"
grep -E ' (connect|bind)\(' "$log" | sed -E 's/^[0-9]+ +//; s/ += .*//' | sort | uniq -c || echo "   (none)"
if grep -E ' (connect|bind)\([0-9]+, \{sa_family=AF_INET6?,' "$log"; then
    echo "VIOLATION: connect or bind to an internet address"
    violations=1
fi
echo "== listen"
if grep -E ' listen\(' "$log"; then
    echo "VIOLATION: listen"
    violations=1
else
    echo "   (none)"
fi
echo "== files opened for writing"
writes=$(grep -E ' (open|openat)\(.*(O_WRONLY|O_RDWR|O_CREAT)| creat\(' "$log" |
    sed -E 's/^[0-9]+ +//; s/^(open|openat|creat)\((AT_FDCWD, )?"([^"]*)", ([A-Z_|]+).* = (.*)$/\3 \4 = \5/' |
    sort | uniq -c || true)
if [ -z "$writes" ]; then
    echo "   (none)"
else
    echo "$writes"
    while read -r _count path _rest; do
        ok=0
        for pattern in "${allowed[@]}"; do
            [[ "$path" =~ $pattern ]] && ok=1
        done
        if [ "$ok" -eq 0 ]; then
            echo "VIOLATION: opened for writing: $path"
            violations=1
        fi
    done <<<"$writes"
fi
echo "== programs still running after the app ended"
if [ ${#left[@]} -eq 0 ]; then
    echo "   (none)"
else
    printf '   %s\n' "${left[@]}"
    echo "VIOLATION: the app left programs running"
    violations=1
fi
echo "== files left in the scratch HOME and runtime dir"
(cd "$SCRATCH" && find home runtime -type f | sed 's/^/   /')
echo "== total traced calls: $(wc -l <"$log")"
[ "$violations" -eq 0 ] && echo "no violation in $seconds s" || echo "violations found"
exit "$violations"
