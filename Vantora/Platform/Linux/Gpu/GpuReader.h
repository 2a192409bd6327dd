// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "DrmFdinfo.h"
#include "GpuReading.h"
#include "Reading.h"
#include "SysfsFile.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

// The DRM cards of class/drm under sysRoot with what their drivers give in
// sysfs (amdgpu's busy share and video memory, the card's hwmon power), and
// the engines' busy shares from the DRM clients' fdinfo under procRoot.
//
// Finding the clients means a look at every descriptor of every process,
// which costs milliseconds: it is done at the first read, when
// findClients() asks (the GPU is first shown) and then once every
// clientScanInterval. A read between reads only the fdinfo files of the
// clients found, kept open, one descriptor a drm-client-id. With no card
// at the first read, the reading is absent for good and neither sysfs nor
// any process is looked at again. Calls run one at a time.
class GpuReader
{
public:
    using Nanoseconds = std::chrono::nanoseconds;

    explicit GpuReader(QString sysRoot = QStringLiteral("/sys"),
                       QString procRoot = QStringLiteral("/proc"),
                       Nanoseconds clientScanInterval = std::chrono::seconds(10));
    ~GpuReader();

    // now: the monotonic time of this reading, against which the engines'
    // busy time since the last reading is measured.
    Reading<GpuReading> read(Nanoseconds now);
    void findClients() { m_clientScanDue = true; }
    // Whether the clients are looked for and read at all (on from the
    // start). Off, a read gives the cards' own figures alone and the clients
    // found are let go; on again, the next read looks for them at once.
    void watchClients(bool watched)
    {
        if (watched && !m_clientsWatched)
            m_clientScanDue = true;
        m_clientsWatched = watched;
    }

private:
    struct Card
    {
        GpuCard card;
        std::unique_ptr<SysfsFile> busy, vramUsed, vramTotal, power;
        // Why a figure the driver gives no file for is missing, made once.
        QString busyMissing, vramUsedMissing, vramTotalMissing;
        // The card's memory size, read until it is given and then kept.
        std::optional<qint64> vramTotalBytes;
    };
    struct Client
    {
        qint64 pid = 0;
        DrmFdinfo last; // the counters of the last reading
        std::optional<Nanoseconds> lastAt;
        std::unique_ptr<SysfsFile> fdinfo;
    };
    void scanCards();
    void scanClients();

    const QString m_sysRoot;
    const QByteArray m_procRoot;
    const Nanoseconds m_clientScanInterval;
    bool m_scanned = false;
    bool m_absent = false;
    bool m_clientScanDue = true;
    bool m_clientsWatched = true;
    std::optional<Nanoseconds> m_lastClientScan;
    std::vector<Card> m_cards;
    std::vector<Client> m_clients;
};
