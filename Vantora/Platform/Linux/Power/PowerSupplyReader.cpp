// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PowerSupplyReader.h"

#include "ErrorText.h"
#include "PowerSupplyParser.h"
#include "SysfsRead.h"

#include <QDir>
#include <QFile>

#include <cerrno>

namespace {

// Finds the power supplies in sysfs and reads them all in one pass, keeping a file object for each
// between passes. read() first decides whether to look at the folder again, lets scan() rebuild
// m_uevents if needed, then parses every file in turn. One supply that fails makes the whole
// reading fail, so a reading never holds only some of the known supplies.
const QString absentReason = QStringLiteral("no power supplies");

} // namespace

PowerSupplyReader::PowerSupplyReader(QString sysRoot, int passesBetweenScans)
    : m_sysRoot(std::move(sysRoot)), m_passesBetweenScans(passesBetweenScans)
{}

PowerSupplyReader::~PowerSupplyReader() = default;

void PowerSupplyReader::scan()
{
    m_uevents.clear();
    const QString dir = m_sysRoot + QLatin1String("/class/power_supply");
    for (const QString& name : QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString uevent = dir + QLatin1Char('/') + name + QLatin1String("/uevent");
        if (QFile::exists(uevent))
            m_uevents.push_back(std::make_unique<SysfsFile>(QFile::encodeName(uevent)));
    }
}

Reading<PowerReading> PowerSupplyReader::read()
{
    if (m_absent)
        return ReadingFailure::missing(absentReason);
    // With 60 passes between scans, the 60th read after a look takes the next one.
    if (m_scanDue || ++m_passesSinceScan >= m_passesBetweenScans) {
        const bool first = !m_scanned;
        // A look lists the folders; only a new listing is looked into.
        QStringList listing =
            SysfsRead::listing({m_sysRoot + QLatin1String("/class/power_supply")});
        // A scan that is due runs even when the listing is the same: a supply may have gone and
        // come back under its old name, and its file must then be opened anew.
        if (first || m_scanDue || listing != m_listing)
            scan();
        m_listing = std::move(listing);
        m_scanned = true;
        m_scanDue = false;
        m_passesSinceScan = 0;
        // Only the first look can settle on absent; if the supplies vanish later, the reading is
        // just empty.
        if (first && m_uevents.empty()) {
            m_absent = true;
            return ReadingFailure::missing(absentReason);
        }
    }
    PowerReading reading;
    ProcFile::Text text;
    for (const auto& file : m_uevents) {
        int error = 0;
        if (!file->read(text, &error)) {
            // The supply is gone: this pass still fails, but the next one scans before it reads.
            if (error == ENODEV || error == ENOENT)
                m_scanDue = true;
            return ReadingFailure::failed(ErrorText::of(file->path(), error));
        }
        auto supply = PowerSupplyParser::parse(QByteArrayView(text.data(), text.size()));
        if (!supply)
            return ReadingFailure::failed(QString::fromUtf8(file->path()) +
                                          QLatin1String(": no supply named"));
        reading.supplies.push_back(std::move(*supply));
    }
    return reading;
}
