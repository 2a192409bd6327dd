#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages named on the command line that are not yet
# installed. Runs apt-get directly as root and through sudo otherwise.
#
# A fresh machine often runs its unattended upgrades at first boot, and
# apt-get then finds the package locks held. Rather than fail at once it
# waits, up to lock_timeout seconds, saying so when a lock is held.
set -euo pipefail

lock_timeout=600
lists_lock=/var/lib/apt/lists/lock
dpkg_lock=/var/lib/dpkg/lock-frontend

missing=()
for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

# Whether some process holds a lock on the file. apt and dpkg lock with
# fcntl; the kernel lists such locks in /proc/locks by device and inode,
# which needs no root, unlike looking through other processes' files.
lock_held() {
    local id
    id=$(stat -c '%Hd %Ld %i' "$1" 2>/dev/null) || return 1
    # shellcheck disable=SC2086 # three numbers, split on purpose
    id=$(printf '%02x:%02x:%d' $id)
    grep -q " $id " /proc/locks 2>/dev/null
}

# Waits while a lock is held, until the deadline, saying so once.
wait_for_lock() {
    local said=false
    while lock_held "$1" && [ "$SECONDS" -lt "$deadline" ]; do
        $said || echo "Waiting for the package lock $1: another install holds it"
        said=true
        sleep 1
    done
}

echo "Installing missing Debian packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=()
else
    SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
apt_get=("${SUDO[@]}" apt-get -o "DPkg::Lock::Timeout=$lock_timeout")

deadline=$((SECONDS + lock_timeout))

# apt-get update takes the package lists' lock, which apt-get does not wait
# for (DPkg::Lock::Timeout covers dpkg's lock only), so the wait for that one
# is here; should another update take the lock between the wait and ours,
# ours fails with the lock held, and waits again.
wait_for_lock "$lists_lock"
until "${apt_get[@]}" update; do
    status=$?
    if ! lock_held "$lists_lock" || [ "$SECONDS" -ge "$deadline" ]; then
        exit "$status"
    fi
    wait_for_lock "$lists_lock"
done

# apt-get waits for dpkg's lock itself; this only says why it is waiting.
if lock_held "$dpkg_lock"; then
    echo "Waiting for the package lock $dpkg_lock: another install holds it"
fi
"${apt_get[@]}" install -y --no-install-recommends "${missing[@]}"
