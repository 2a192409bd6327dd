# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds with Ninja, which does nothing when nothing changed (Qt's Makefiles
# rewrite the type registrations' file lists on every build, so each build
# recompiled the QML cache and relinked). The scripts source this file and
# call vantora_use_ninja on a build folder before they configure it.
# shellcheck disable=SC2034

export CMAKE_GENERATOR=Ninja

# A build folder that an older checkout configured with another generator
# cannot switch in place: forget its cache so that it is configured afresh
# (what it built is built again once).
vantora_use_ninja() {
    local cache=$1/CMakeCache.txt
    if [ -f "$cache" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
        echo "$1: configured for another generator, configuring it afresh for Ninja" >&2
        rm -rf "$cache" "$1/CMakeFiles"
    fi
}
