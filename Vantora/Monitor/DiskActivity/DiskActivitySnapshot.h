// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "DiskIOStat.h"

#include "Clock.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The whole disks' read and write rates as the monitor last published
// them: one record a disk sorted by name, a history a disk, and the disks'
// names, sorted, and the time of day of each reading that added to the
// histories, oldest first (the histories are aligned at their newest end,
// so the last is that of every disk's newest record). available: whether the rates stand for a
// reading (as the other sections'), and the reason when not.
struct DiskActivitySnapshot
{
    using History = QMap<QString, QList<DiskIOStat>>;

    QList<DiskIOStat> rates;
    History history;
    QList<Clock::TimePoint> times;
    QStringList disks;
    bool available = false;
    QString reason = QStringLiteral("Not read yet");
};
