# Sourced by the app scripts here: starts a private Xvfb, a scratch HOME and
# runtime dir, and tears them down on exit. Sets DISPLAY and SCRATCH.
# shellcheck shell=bash

SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/vantora-run.XXXXXX")
mkdir -p "$SCRATCH/home" "$SCRATCH/runtime"
chmod 700 "$SCRATCH/runtime"
xvfb_pid=
app_pid=

session_cleanup() {
    local status=$?
    if [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null; then wait "$app_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; then wait "$xvfb_pid" 2>/dev/null || true; fi
    [ "${KEEP_SCRATCH:-0}" = 1 ] || rm -rf "$SCRATCH"
    exit "$status"
}
trap session_cleanup EXIT

# -displayfd picks a free display and tells us which.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$SCRATCH/display" \
    >"$SCRATCH/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$SCRATCH/display" ] && break
    sleep 0.1
done
[ -s "$SCRATCH/display" ] || { echo "Xvfb did not start" >&2; cat "$SCRATCH/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$SCRATCH/display")"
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
