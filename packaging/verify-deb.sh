#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Vantora .deb into a minimal Debian 12 system that has no build
# tools, Qt or QML modules of its own, and checks that it starts there and
# keeps running:
#   1. with only what the package pulls in (apt install ./vantora_*.deb
#      without recommended packages), headless on Qt's offscreen platform;
#   2. then on a real X server (Xvfb), through Qt's xcb plugin, taking a
#      screenshot of its window.
# It also checks that the binary, desktop entry, icon and metainfo land under
# /usr, that no compiler, linker, make or -dev package came in with it, and
# that apt remove takes it away again.
# Every run starts from a fresh copy of the base system, so nothing installed
# by an earlier run can hide a missing dependency.
#
# usage (as root): packaging/verify-deb.sh DEB [WORK_DIR]
#   DEB       the package cpack built, e.g. build/release/vantora_0.1.0_amd64.deb
#   WORK_DIR  where the base system and the test system live (default
#             /var/tmp/vantora-verify-deb); the base is made once with
#             debootstrap from MIRROR (default http://deb.debian.org/debian)
#
# Installs what it needs here (debootstrap, netpbm: VERIFY_DEB_PACKAGES in
# scripts/packages.txt) and needs the network to the Debian mirror. Prints what
# it saw and leaves the screenshot at WORK_DIR/screenshot.png.
set -euo pipefail

deb=$(readlink -f "${1:?usage: verify-deb.sh DEB [WORK_DIR]}")
work_dir=${2:-/var/tmp/vantora-verify-deb}
mirror=${MIRROR:-http://deb.debian.org/debian}
run_seconds=${RUN_SECONDS:-6}

[ "$(id -u)" -eq 0 ] || { echo "verify-deb.sh must run as root (chroot, mounts)"; exit 2; }
[ -f "$deb" ] || { echo "no such package: $deb"; exit 2; }
source_dir=$(cd "$(dirname "$(readlink -f "$0")")/.." && pwd)
# shellcheck source=scripts/packages.sh
source "$source_dir/scripts/packages.sh"
"$source_dir/scripts/ensure-packages.sh" "${VERIFY_DEB_PACKAGES[@]}"

base=$work_dir/base
root=$work_dir/root
mkdir -p "$work_dir"

if [ ! -f "$base/etc/debian_version" ]; then
    echo "== making a minimal bookworm system in $base"
    rm -rf "$base"
    debootstrap --variant=minbase bookworm "$base" "$mirror" >"$work_dir/debootstrap.log" 2>&1 ||
        { tail -20 "$work_dir/debootstrap.log"; exit 1; }
    cat >"$base/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb ${mirror%/debian}/debian-security bookworm-security main
EOF
fi

mounted=()
cleanup() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -l "${mounted[$i]}" 2>/dev/null || true
    done
}
trap cleanup EXIT

echo "== fresh test system in $root"
# A run that was killed may have left its mounts; never delete through them.
for m in dev/pts dev sys proc; do
    if mountpoint -q "$root/$m" 2>/dev/null; then umount -l "$root/$m"; fi
done
if grep -qF " $root/" /proc/self/mounts; then
    echo "something is still mounted under $root; not deleting it"
    exit 1
fi
rm -rf "$root"
cp -a "$base" "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mkdir -p "$root/run/user/0"
chmod 700 "$root/run/user/0"
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount --rbind /sys "$root/sys" && mounted+=("$root/sys")
mount --make-rslave "$root/sys"
mount --bind /dev "$root/dev" && mounted+=("$root/dev")
mount --make-rslave "$root/dev"
mount --bind /dev/pts "$root/dev/pts" && mounted+=("$root/dev/pts")

in_root() {
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}

echo "== before: build tools and Qt in the test system"
for tool in g++ cc cmake qmake6 make; do
    if in_root sh -c "command -v $tool" >/dev/null; then
        echo "unexpected: $tool is installed"
        exit 1
    fi
done
echo "none of g++ cc cmake qmake6 make"
# shellcheck disable=SC2016 # dpkg-query's own ${field} syntax
qt_before=$(in_root dpkg-query -W -f='${Package}\n' | grep -cE '^(libqt6|qml6-)' || true)
echo "Qt 6 packages installed: $qt_before"

echo "== apt install ./$(basename "$deb") --no-install-recommends"
cp "$deb" "$root/tmp/"
in_root apt-get update -qq
in_root apt-get install -y -q --no-install-recommends "/tmp/$(basename "$deb")" >"$work_dir/apt-install.log" 2>&1 ||
    { tail -30 "$work_dir/apt-install.log"; exit 1; }
grep -E 'newly installed|^Setting up vantora' "$work_dir/apt-install.log" || true
# shellcheck disable=SC2016
qt_after=$(in_root dpkg-query -W -f='${Package}\n' | grep -cE '^(libqt6|qml6-)' || true)
echo "Qt 6 packages installed now: $qt_after"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

app_id=io.github.vantora.Vantora
installed_files=(
    /usr/bin/vantora
    "/usr/share/applications/$app_id.desktop"
    "/usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    "/usr/share/metainfo/$app_id.metainfo.xml"
)
package_files=$(in_root dpkg -L vantora)
for path in "${installed_files[@]}"; do
    if grep -qxF "$path" <<<"$package_files" && [ -f "$root$path" ]; then
        echo "installed: $path"
    else
        fail "the package did not install $path"
    fi
done
[ -x "$root/usr/bin/vantora" ] || fail "/usr/bin/vantora is not executable"

# Nothing to build with may come in with the package: no compiler, linker or
# make, and no -dev package.
# shellcheck disable=SC2016
tools=$(in_root dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' |
    awk '$1 == "ii" { sub(/:.*/, "", $2); print $2 }' |
    grep -E -- '-dev$|^(gcc|g\+\+|cpp|clang|binutils|make|cmake|qt6-base-dev-tools)(-[0-9]+)?$' || true)
if [ -n "$tools" ]; then
    fail "installing the package brought build tools: ${tools//$'\n'/ }"
else
    echo "no compiler, linker, make or -dev package installed"
fi

# Runs the program in the test system for run_seconds; it must still be
# running then (timeout's 124) and have printed nothing.
check_run() {
    local label=$1
    shift
    local out=$work_dir/run-$label.log status=0
    in_root "$@" >"$out" 2>&1 || status=$?
    echo "-- $label: exit $status (124: still running after ${run_seconds}s, stopped by timeout)"
    if [ -s "$out" ]; then
        echo "-- $label printed:"
        sed 's/^/   | /' "$out"
    else
        echo "-- $label printed nothing"
    fi
    if [ "$status" -ne 124 ] || grep -q . "$out"; then
        fail "$label"
    fi
}

echo "== run 1: headless (offscreen), only the package's own dependencies"
check_run offscreen env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/run/user/0 \
    timeout "$run_seconds" vantora

echo "== run 2: under Xvfb through the xcb plugin"
in_root apt-get install -y -q --no-install-recommends xvfb xauth x11-apps >"$work_dir/apt-xvfb.log" 2>&1 ||
    { tail -30 "$work_dir/apt-xvfb.log"; exit 1; }
cat >"$root/tmp/run-x.sh" <<EOF
#!/bin/sh
# Runs vantora on the X server for $run_seconds seconds and dumps the screen
# shortly before the end; exits as timeout does (124: still running then).
timeout $run_seconds vantora &
pid=\$!
sleep $((run_seconds - 1))
xwd -root -silent > /tmp/screenshot.xwd
wait \$pid
EOF
chmod +x "$root/tmp/run-x.sh"
check_run xcb env QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=/run/user/0 \
    xvfb-run -a -s "-screen 0 1280x800x24" /tmp/run-x.sh
rm -f "$work_dir/screenshot.png"
if [ -s "$root/tmp/screenshot.xwd" ] &&
    xwdtopnm "$root/tmp/screenshot.xwd" 2>/dev/null | pnmtopng >"$work_dir/screenshot.png" 2>/dev/null; then
    echo "screenshot: $work_dir/screenshot.png"
    # The bare X screen is one colour and an empty window adds one more; the
    # dashboard's text, frames and bars add many.
    colours=$(xwdtopnm "$root/tmp/screenshot.xwd" 2>/dev/null | ppmhist -noheader 2>/dev/null | wc -l) || colours=0
    echo "colours on the screen: $colours"
    [ "$colours" -gt 2 ] || fail "nothing drawn on the X screen"
else
    rm -f "$work_dir/screenshot.png"
    fail "no screenshot of the X screen"
fi

echo "== apt remove vantora"
if in_root apt-get remove -y -q vantora >"$work_dir/apt-remove.log" 2>&1; then
    # shellcheck disable=SC2016
    state=$(in_root dpkg-query -W -f='${db:Status-Abbrev}' vantora 2>/dev/null || true)
    # The second letter is the installed state: n (not installed) or c (only
    # configuration files left) after a removal; none at all once dpkg has
    # forgotten the package.
    case ${state:1:1} in
        n | c | "") echo "removed (dpkg state '${state:-none}')" ;;
        *) fail "vantora is still installed after apt remove (dpkg state '$state')" ;;
    esac
    for path in "${installed_files[@]}"; do
        [ ! -e "$root$path" ] || fail "apt remove left $path"
    done
else
    tail -20 "$work_dir/apt-remove.log"
    fail "apt remove vantora"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "vantora installs from the package, runs and removes cleanly on a system without build tools"
