// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CpuFrequencyReader.h"

#include "ErrorText.h"
#include "SysfsRead.h"

#include <QFile>

#include <cerrno>

namespace {

// Works in two rhythms: a look at the policy folders now and then, and a read of the known
// frequency files at every call. A look fills m_last.policies and m_files side by side, and read()
// pairs them by index, so the two must grow and be cleared together. A file that fails spoils its
// own policy's figure only.
const QString absentReason = QStringLiteral("no cpufreq policies");

} // namespace

CpuFrequencyReader::CpuFrequencyReader(QString sysRoot, int passesBetweenScans)
    : m_sysRoot(std::move(sysRoot)), m_passesBetweenScans(passesBetweenScans)
{}

CpuFrequencyReader::~CpuFrequencyReader() = default;

void CpuFrequencyReader::scan()
{
    m_last = {};
    m_files.clear();
    const QString dir = m_sysRoot + QLatin1String("/devices/system/cpu/cpufreq");
    const QString prefix = QStringLiteral("policy");
    for (const QString& policy : SysfsRead::numbered(dir, prefix)) {
        const QString base = dir + QLatin1Char('/') + policy + QLatin1Char('/');
        const QString value = base + QLatin1String("scaling_cur_freq");
        // Skipped before either list grows, which keeps index i of m_files on the policy at index
        // i of m_last.
        if (!QFile::exists(value))
            continue;
        FrequencyPolicy p;
        p.policy = *SysfsRead::numberAfter(policy, prefix);
        m_last.policies.push_back(std::move(p));
        m_files.push_back(std::make_unique<SysfsFile>(QFile::encodeName(value)));
    }
    readProcessors();
}

void CpuFrequencyReader::readProcessors()
{
    const QString dir = m_sysRoot + QLatin1String("/devices/system/cpu/cpufreq/policy");
    for (FrequencyPolicy& p : m_last.policies) {
        // An offline processor leaves affected_cpus empty.
        p.processors =
            SysfsRead::integers(dir + QString::number(p.policy) + QLatin1String("/affected_cpus"))
                .value_or(QList<int>());
    }
}

Reading<FrequencyReading> CpuFrequencyReader::read()
{
    if (m_absent)
        return ReadingFailure::missing(absentReason);
    // The count restarts at 0 after a look, so with 60 passes the looks fall on reads 1, 61, 121.
    if (m_scanDue || ++m_passesSinceScan >= m_passesBetweenScans) {
        const bool first = !m_scanned;
        // A look lists the folders; only a new listing is looked into.
        QStringList listing =
            SysfsRead::listing({m_sysRoot + QLatin1String("/devices/system/cpu/cpufreq")});
        // A due scan runs even when the listing is the same: a folder that went and came back has
        // the same name, but its file must be opened again.
        if (first || m_scanDue || listing != m_listing)
            scan();
        else
            readProcessors();
        m_listing = std::move(listing);
        m_scanned = true;
        m_scanDue = false;
        m_passesSinceScan = 0;
        // Only an empty first look is final. Policies that vanish later give an empty list, and
        // the looks go on.
        if (first && m_files.empty()) {
            m_absent = true;
            return ReadingFailure::missing(absentReason);
        }
    }
    ProcFile::Text text;
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        int error = 0;
        const SysfsFile& file = *m_files[i];
        if (const auto khz = SysfsRead::integer(file, text, &error); khz && *khz > 0)
            m_last.policies[i].kilohertz = *khz;
        else if (error)
            m_last.policies[i].kilohertz =
                ReadingFailure::failed(ErrorText::of(file.path(), error));
        else
            m_last.policies[i].kilohertz = ReadingFailure::failed(
                QString::fromUtf8(file.path()) + QLatin1String(": not a frequency"));
        // The failure is still reported in this reading; the next call looks at the folders again.
        if (error == ENODEV || error == ENOENT)
            m_scanDue = true;
    }
    return m_last;
}
