#pragma once

#include <QMetaType>
#include <QString>
#include <QUuid>

// One disk's read and write rates, in bytes per second. Equality compares
// the disk name and both rates, never the id.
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

    // A record with a fresh id.
    static DiskIOStat make(const QString& disk, quint64 readBps, quint64 writeBps);

    friend bool operator==(const DiskIOStat& a, const DiskIOStat& b)
    {
        return a.disk == b.disk && a.readBps == b.readBps && a.writeBps == b.writeBps;
    }
};

Q_DECLARE_METATYPE(DiskIOStat)
