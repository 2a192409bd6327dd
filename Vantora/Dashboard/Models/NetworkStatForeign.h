// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "NetworkStat.h"

#include <QtQml/qqml.h>

// Lets QML read a NetworkStat held in a monitor property.
struct NetworkStatForeign
{
    Q_GADGET
    QML_FOREIGN(NetworkStat)
    QML_VALUE_TYPE(networkStat)
};
