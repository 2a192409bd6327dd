// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SysClassNet.h"

#include <QByteArray>

#include <climits>
#include <unistd.h>

// Tells device-backed interfaces from software ones by the text of their sysfs link, which is read
// but not followed. hasDevice() fetches the link's target and targetHasDevice() judges it by its
// path components alone.
std::optional<bool> SysClassNet::hasDevice(const QString& name)
{
    // Only a name that stays inside the directory.
    if (name.isEmpty() || name.contains(u'/') || name == u"." || name == u"..")
        return std::nullopt;
    const QByteArray path = "/sys/class/net/" + name.toUtf8();
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.constData(), target, sizeof target);
    // readlink() cuts a long target without an error, so a full buffer may hold only part of it
    // and counts as no answer.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target)
        return std::nullopt;
    return targetHasDevice(QByteArrayView(target, length));
}

bool SysClassNet::targetHasDevice(QByteArrayView target)
{
    // Each path component in turn: the first "devices" decides.
    qsizetype start = 0;
    while (start < target.size()) {
        qsizetype slash = target.indexOf('/', start);
        if (slash < 0)
            slash = target.size();
        if (target.sliced(start, slash - start) == "devices") {
            const QByteArrayView rest = target.sliced(slash);
            // For "../../devices/virtual/net/lo" the rest is "/virtual/net/lo", so false.
            return rest.size() > 1 && !rest.startsWith("/virtual/") && rest != "/virtual";
        }
        start = slash + 1;
    }
    return false;
}
