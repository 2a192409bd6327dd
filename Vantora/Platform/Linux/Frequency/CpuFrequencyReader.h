// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FrequencyReading.h"
#include "Reading.h"
#include "SysfsFile.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The processors' clock from cpufreq's policies
// (devices/system/cpu/cpufreq/policyN/scaling_cur_freq with affected_cpus)
// under sysRoot. The policies are found at the first read, again every
// passesBetweenScans reads (processors go on and offline) and after a
// value file went away; a read between reads only the known
// scaling_cur_freq files, kept open. No policy at the first look: absent for
// good. Calls run one at a time.
class CpuFrequencyReader
{
public:
    explicit CpuFrequencyReader(QString sysRoot = QStringLiteral("/sys"),
                                int passesBetweenScans = 60);
    ~CpuFrequencyReader();

    Reading<FrequencyReading> read();
    void rescan() { m_scanDue = true; }

private:
    void scan();
    // affected_cpus, read at each look: processors go on and offline.
    void readProcessors();

    const QString m_sysRoot;
    const int m_passesBetweenScans;
    int m_passesSinceScan = 0;
    bool m_scanDue = true;
    bool m_scanned = false;
    QStringList m_listing; // of the folders looked into, at the last look
    bool m_absent = false;
    FrequencyReading m_last;
    std::vector<std::unique_ptr<SysfsFile>> m_files; // one a policy, in m_last's order
};
