// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Sample.h"

#include <QtQml/qqml.h>

// Lets QML read a Sample held in a monitor property.
struct SampleForeign
{
    Q_GADGET
    QML_FOREIGN(Sample)
    QML_VALUE_TYPE(sample)
};
