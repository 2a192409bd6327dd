// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// Which machine, and which run of its kernel, the app runs on: the boot id
// changes at every boot, so times on the monotonic clock only compare
// between readings of the same boot id.
struct MachineIdentity
{
    QByteArray bootId;
    QString hostName;

    // This machine's; an empty boot id where the kernel gives none.
    static MachineIdentity current();
};
