// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Vantora.h"

#include <QtQml/qqml.h>

// Makes the monitor a QML type, "Vantora { }", without tying the engine
// library to QML.
struct VantoraForeign
{
    Q_GADGET
    QML_FOREIGN(Vantora)
    QML_NAMED_ELEMENT(Vantora)
};
