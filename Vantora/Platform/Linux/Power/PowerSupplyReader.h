// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PowerReading.h"
#include "Reading.h"
#include "SysfsFile.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The power supplies of class/power_supply under sysRoot, each from its
// uevent (one read a supply a pass, kept open). The supplies are found at
// the first read, again every passesBetweenScans reads and after one went
// away (a USB supply unplugged); none at the first look: absent for good.
// Calls run one at a time.
class PowerSupplyReader
{
public:
    explicit PowerSupplyReader(QString sysRoot = QStringLiteral("/sys"),
                               int passesBetweenScans = 60);
    ~PowerSupplyReader();

    // Fails when a supply's uevent could not be read or made no sense.
    Reading<PowerReading> read();
    void rescan() { m_scanDue = true; }

private:
    void scan();

    const QString m_sysRoot;
    const int m_passesBetweenScans;
    int m_passesSinceScan = 0;
    bool m_scanDue = true;
    bool m_scanned = false;
    QStringList m_listing; // of the folders looked into, at the last look
    bool m_absent = false;
    std::vector<std::unique_ptr<SysfsFile>> m_uevents; // in the order of the names
};
