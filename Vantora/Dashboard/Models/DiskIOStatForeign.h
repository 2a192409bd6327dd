// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "DiskIOStat.h"

#include <QtQml/qqml.h>

// Lets QML read a DiskIOStat held in a monitor property.
struct DiskIOStatForeign
{
    Q_GADGET
    QML_FOREIGN(DiskIOStat)
    QML_VALUE_TYPE(diskIOStat)
};
