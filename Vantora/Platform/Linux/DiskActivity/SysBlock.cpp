// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SysBlock.h"

#include <QByteArray>

#include <unistd.h>

// Turns away an empty name, "." and "..", which would lead to a folder other than a device's, then
// tests for the entry without opening it.
bool SysBlock::hasDevice(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    QByteArray path = name.toUtf8();
    path.replace('/', '!');
    path = "/sys/block/" + path + "/device";
    return ::access(path.constData(), F_OK) == 0;
}
