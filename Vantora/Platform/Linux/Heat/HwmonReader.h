// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "HeatReading.h"
#include "Reading.h"
#include "SysfsFile.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The temperatures and fans of /sys/class/hwmon, and the thermal zones of
// /sys/class/thermal whose type no hwmon chip is named after (the kernel
// gives most zones a hwmon twin), under sysRoot (a test's tree).
//
// The files are found at the first read and again every passesBetweenScans
// reads, or at the next after a value file went away; between those a read
// reads only the known value files, kept open and read with pread(). Labels
// and limits are read when the files are found. When the first look finds
// nothing to read, the reading is absent for good and nothing is opened
// again. Calls run one at a time.
class HwmonReader
{
public:
    explicit HwmonReader(QString sysRoot = QStringLiteral("/sys"), int passesBetweenScans = 60);
    ~HwmonReader();

    Reading<HeatReading> read();
    // The next read looks for the files again (unless absent for good).
    void rescan() { m_scanDue = true; }
    // From the next read on, the sensors of these keys are read at every
    // read and the others at one read in `wholeEvery`, keeping their last
    // figures between (a sensor shown, the rest for a tooltip and the
    // hottest's pick). Empty: every sensor and fan at every read.
    void followOnly(const QStringList& keys, int wholeEvery = 5);

private:
    struct Input
    {
        std::unique_ptr<SysfsFile> file;
        bool fan = false;
        std::size_t index = 0; // into m_last.sensors or m_last.fans
        bool followed = false; // read at every read
    };
    void scan();
    void markFollowed();
    void scanHwmon(QStringList& chipNames);
    void scanThermalZones(const QStringList& chipNames);

    const QString m_sysRoot;
    const int m_passesBetweenScans;
    int m_passesSinceScan = 0;
    bool m_scanDue = true;
    bool m_scanned = false;
    QStringList m_listing; // of the folders looked into, at the last look
    bool m_absent = false;
    HeatReading m_last; // the names, keys and limits; values rewritten each read
    std::vector<Input> m_inputs;
    QStringList m_followed;
    int m_wholeEvery = 1;
    int m_readsSinceWhole = 0;
    bool m_wholeDue = true;
};
