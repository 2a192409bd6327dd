// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMetaType>
#include <QString>
#include <QUuid>

// One disk's read and write rates, in bytes per second, or a gap: a pass
// without a reading (another machine silent), whose rates read 0 and are
// drawn as no bar. Equality compares the disk name, both rates and whether
// it is a gap, never the id.
struct DiskIOStat
{
    Q_GADGET
    Q_PROPERTY(QUuid id MEMBER id CONSTANT)
    Q_PROPERTY(QString disk MEMBER disk CONSTANT)
    Q_PROPERTY(quint64 readBps MEMBER readBps CONSTANT)
    Q_PROPERTY(quint64 writeBps MEMBER writeBps CONSTANT)

public:
    QUuid id;
    QString disk;
    quint64 readBps = 0;
    quint64 writeBps = 0;
    bool gap = false;

    // A record with a fresh id.
    static DiskIOStat make(const QString& disk, quint64 readBps, quint64 writeBps);
    static DiskIOStat makeGap(const QString& disk);

    friend bool operator==(const DiskIOStat& a, const DiskIOStat& b)
    {
        return a.disk == b.disk && a.readBps == b.readBps && a.writeBps == b.writeBps &&
               a.gap == b.gap;
    }
};

Q_DECLARE_METATYPE(DiskIOStat)
