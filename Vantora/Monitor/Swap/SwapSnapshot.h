// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Sample.h"

#include <QList>
#include <QString>

// Swap as the monitor last published it: used is the size less the free
// space; a size of 0 means no swap, and the history (the share in use)
// gains a record only while there is some and is emptied when it goes (the
// longer spans' intervals keep their readings and age out with their
// times). available: whether the figures
// stand for a reading (as the other sections'), and the reason when not.
struct SwapSnapshot
{
    quint64 used = 0;
    quint64 free = 0;
    quint64 total = 0;
    QList<Sample> history;
    bool available = false;
    QString reason = QStringLiteral("Not read yet");
};
