# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the app scripts: a scratch HOME and runtime dir and private
# Xvfb displays, all torn down on exit. Sets SCRATCH, and DISPLAY for the
# session's own display.
#
# Set before sourcing:
#   XVFB_SCREEN          the displays' screen (default 1280x800x24);
#   XVFB_SESSION_DISPLAY=0  no display of the session's own: the script
#                        starts one per run with xvfb_start;
#   XVFB_DISPLAY_FROM=N  displays :N, :N+1, ... rather than free ones that
#                        Xvfb picks itself.
# A script with more to stop sets its own EXIT trap and ends it with
# `session_cleanup "$status"`.
# shellcheck shell=bash

SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/vantora-run.XXXXXX")
mkdir -p "$SCRATCH/home" "$SCRATCH/runtime"
chmod 700 "$SCRATCH/runtime"
app_pid=
session_xvfbs=()
session_next_display=${XVFB_DISPLAY_FROM:-}

# session_cleanup [status]: stops the app and every Xvfb, removes the
# scratch folder unless KEEP_SCRATCH=1, and exits with the status (by
# default that of the command before).
session_cleanup() {
    local status=${1:-$?} p
    if [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null; then wait "$app_pid" 2>/dev/null || true; fi
    for p in "${session_xvfbs[@]}"; do
        if kill "$p" 2>/dev/null; then wait "$p" 2>/dev/null || true; fi
    done
    [ "${KEEP_SCRATCH:-0}" = 1 ] || rm -rf "$SCRATCH"
    exit "$status"
}
trap session_cleanup EXIT

# xvfb_start <name> [screen]: another private Xvfb, logging to
# $SCRATCH/<name>.xvfb, stopped on exit. Sets XVFB_DISPLAY (":N") and
# XVFB_PID; exits the script if the server does not come up in 10 s.
xvfb_start() {
    local name=$1 screen=${2:-${XVFB_SCREEN:-1280x800x24}} file=$SCRATCH/$1.display
    if [ -n "$session_next_display" ]; then
        Xvfb ":$session_next_display" -screen 0 "$screen" -nolisten tcp \
            >"$SCRATCH/$name.xvfb" 2>&1 &
        XVFB_PID=$!
        session_xvfbs+=("$XVFB_PID")
        for _ in $(seq 100); do
            [ -e "/tmp/.X11-unix/X$session_next_display" ] && break
            sleep 0.1
        done
        [ -e "/tmp/.X11-unix/X$session_next_display" ] && echo "$session_next_display" >"$file"
        session_next_display=$((session_next_display + 1))
    else
        # -displayfd picks a free display and tells us which.
        Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$file" \
            >"$SCRATCH/$name.xvfb" 2>&1 &
        XVFB_PID=$!
        session_xvfbs+=("$XVFB_PID")
        for _ in $(seq 100); do
            [ -s "$file" ] && break
            sleep 0.1
        done
    fi
    [ -s "$file" ] || { echo "Xvfb did not start" >&2; cat "$SCRATCH/$name.xvfb" >&2; exit 1; }
    XVFB_DISPLAY=":$(cat "$file")"
}

if [ "${XVFB_SESSION_DISPLAY:-1}" != 0 ]; then
    xvfb_start xvfb
    export DISPLAY=$XVFB_DISPLAY
fi
export HOME=$SCRATCH/home XDG_RUNTIME_DIR=$SCRATCH/runtime QT_QPA_PLATFORM=xcb
unset XDG_CACHE_HOME XDG_CONFIG_HOME XDG_DATA_HOME

# Builds the app in Release unless APP names one.
build_app() {
    if [ -n "${APP:-}" ]; then
        return
    fi
    local dir=${BUILD_DIR:-build/reliability}
    source scripts/generator.sh
    vantora_use_ninja "$dir"
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DVANTORA_BUILD_TESTS=OFF \
        -DVANTORA_BUILD_BENCH=OFF >/dev/null
    cmake --build "$dir" --parallel "${JOBS:-$(nproc)}" --target vantora >/dev/null
    APP=$dir/Vantora/vantora
}
