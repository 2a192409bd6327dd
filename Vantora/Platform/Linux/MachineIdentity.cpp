// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MachineIdentity.h"

#include <QFile>
#include <QSysInfo>

MachineIdentity MachineIdentity::current()
{
    MachineIdentity id;
    QFile bootId(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    // If the file cannot be opened, bootId keeps its default. 64 bytes hold the 36-character UUID
    // and its newline, which trimmed() removes.
    if (bootId.open(QIODevice::ReadOnly))
        id.bootId = bootId.read(64).trimmed();
    id.hostName = QSysInfo::machineHostName();
    return id;
}
