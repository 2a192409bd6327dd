// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "HwmonReader.h"

#include "ErrorText.h"
#include "SysfsRead.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cerrno>

namespace {

// "temp3_input": 3, for the kind "temp".
std::optional<int> inputNumber(const QString& file, const QString& kind)
{
    const auto n = SysfsRead::numberAfter(file, kind);
    // Rebuilding the name from the number and comparing it whole rejects "temp3_crit" and also a
    // spelling such as "temp03_input".
    if (!n || file != kind + QString::number(*n) + QLatin1String("_input"))
        return std::nullopt;
    return n;
}

// Sorted as numbers, so temp2 comes before temp10. The order matters beyond display: among inputs
// that share a key, it decides which one keeps the plain key and which takes "#2".
QList<int> inputsOf(const QStringList& files, const QString& kind)
{
    QList<int> numbers;
    for (const QString& f : files) {
        if (const auto n = inputNumber(f, kind))
            numbers.append(*n);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// The hwmonN folder name is left out on purpose of the key's use: a followed key still matches
// when the same chip turns up under another number.
QString keyOf(const QString& chip, const QString& devicePath, const QString& label)
{
    return chip + QLatin1Char('|') + devicePath + QLatin1Char('|') + label;
}

// Two chips of one name on no device (or one device with two hwmons) would
// share keys: the later ones take "#2", "#3".
template <typename Sensor> void makeKeysUnique(std::vector<Sensor>& sensors)
{
    QHash<QString, int> seen;
    for (Sensor& s : sensors) {
        // Counts by the key as built, before a suffix is added: three sensors with key "k" end as
        // "k", "k#2" and "k#3".
        const int n = ++seen[s.key];
        if (n > 1)
            s.key += QLatin1Char('#') + QString::number(n);
    }
}

} // namespace

// Opens nothing. m_scanDue starts true, so the first read() does the first scan; a
// passesBetweenScans of 1 or less makes every read look at the folders.
HwmonReader::HwmonReader(QString sysRoot, int passesBetweenScans)
    : m_sysRoot(std::move(sysRoot)), m_passesBetweenScans(passesBetweenScans)
{}

HwmonReader::~HwmonReader() = default;

void HwmonReader::followOnly(const QStringList& keys, int wholeEvery)
{
    m_followed = keys;
    // At least 1, which makes every read a whole one; read() compares its counter with this.
    m_wholeEvery = std::max(1, wholeEvery);
    // Marks the inputs already open; before the first read there are none, and scan() marks them
    // once they exist.
    markFollowed();
}

void HwmonReader::markFollowed()
{
    // The fan test must come first: a fan's index points into m_last.fans and could lie past the
    // end of m_last.sensors. Fans are therefore refreshed in whole reads only.
    for (Input& input : m_inputs)
        input.followed = !input.fan && m_followed.contains(m_last.sensors[input.index].key);
}

void HwmonReader::scan()
{
    // Clearing m_last drops the old figures, so the read that follows must take every input, not
    // just the followed ones.
    m_wholeDue = true;
    m_last = {};
    m_inputs.clear();
    QStringList chipNames;
    // The order counts: the zones are checked against the chip names gathered here, and
    // markFollowed() compares keys, so it has to run after makeKeysUnique() has settled them.
    scanHwmon(chipNames);
    scanThermalZones(chipNames);
    makeKeysUnique(m_last.sensors);
    makeKeysUnique(m_last.fans);
    markFollowed();
}

void HwmonReader::scanHwmon(QStringList& chipNames)
{
    const QString classDir = m_sysRoot + QLatin1String("/class/hwmon");
    for (const QString& hwmon : SysfsRead::numbered(classDir, QStringLiteral("hwmon"))) {
        const QString dir = classDir + QLatin1Char('/') + hwmon + QLatin1Char('/');
        const auto chip = SysfsRead::line(dir + QLatin1String("name"));
        if (!chip || chip->isEmpty())
            continue;
        chipNames.append(*chip);
        const QString device = SysfsRead::target(m_sysRoot, dir + QLatin1String("device"));
        const QStringList files = QDir(dir).entryList(QDir::Files);
        const auto labelOf = [&](const QString& stem) {
            const auto label = SysfsRead::line(dir + stem + QLatin1String("_label"));
            // A missing or blank label falls back to the file's stem, such as "temp3", which then
            // also goes into the key.
            return label && !label->trimmed().isEmpty() ? label->trimmed() : stem;
        };
        for (const int n : inputsOf(files, QStringLiteral("temp"))) {
            const QString stem = QLatin1String("temp") + QString::number(n);
            TemperatureSensor s;
            s.chip = *chip;
            s.label = labelOf(stem);
            s.devicePath = device;
            s.key = keyOf(s.chip, device, s.label);
            s.criticalMillidegrees = SysfsRead::integer(dir + stem + QLatin1String("_crit"));
            s.maximumMillidegrees = SysfsRead::integer(dir + stem + QLatin1String("_max"));
            // The index is taken before the sensor is appended, so it is the position the sensor
            // is about to get. An index stays valid when the vector grows, where a pointer would
            // not.
            m_inputs.push_back({std::make_unique<SysfsFile>(
                                    QFile::encodeName(dir + stem + QLatin1String("_input"))),
                                false, m_last.sensors.size()});
            m_last.sensors.push_back(std::move(s));
        }
        for (const int n : inputsOf(files, QStringLiteral("fan"))) {
            const QString stem = QLatin1String("fan") + QString::number(n);
            FanSensor f;
            f.chip = *chip;
            f.label = labelOf(stem);
            f.devicePath = device;
            f.key = keyOf(f.chip, device, f.label);
            m_inputs.push_back({std::make_unique<SysfsFile>(
                                    QFile::encodeName(dir + stem + QLatin1String("_input"))),
                                true, m_last.fans.size()});
            m_last.fans.push_back(std::move(f));
        }
    }
}

void HwmonReader::scanThermalZones(const QStringList& chipNames)
{
    const QString classDir = m_sysRoot + QLatin1String("/class/thermal");
    // Counts from 0 and only the zones that pass the checks below, so two "acpitz" zones get the
    // keys "thermal|acpitz|0" and "thermal|acpitz|1".
    QHash<QString, int> ordinals;
    for (const QString& zone : SysfsRead::numbered(classDir, QStringLiteral("thermal_zone"))) {
        const QString dir = classDir + QLatin1Char('/') + zone + QLatin1Char('/');
        const auto type = SysfsRead::line(dir + QLatin1String("type"));
        if (!type || type->isEmpty())
            continue;
        // The thermal core names a zone's hwmon after its type, '-' made '_'.
        if (chipNames.contains(QString(*type).replace(QLatin1Char('-'), QLatin1Char('_'))))
            continue;
        if (!QFile::exists(dir + QLatin1String("temp")))
            continue;
        TemperatureSensor s;
        s.chip = *type;
        s.label = QLatin1String("zone ") + zone.mid(int(qstrlen("thermal_zone")));
        s.thermalZone = true;
        // Zone numbers follow the order the drivers came up in; the n-th
        // zone of a type is the stabler name.
        s.key = QLatin1String("thermal|") + *type + QLatin1Char('|') +
                QString::number(ordinals[*type]++);
        // Trip points are taken as numbered without gaps: the first one without a type ends the
        // search, and so does the first critical one. Zones get no maximum.
        for (int trip = 0; trip < 64; ++trip) {
            const QString base = dir + QLatin1String("trip_point_") + QString::number(trip);
            const auto tripType = SysfsRead::line(base + QLatin1String("_type"));
            if (!tripType)
                break;
            if (*tripType == QLatin1String("critical")) {
                s.criticalMillidegrees = SysfsRead::integer(base + QLatin1String("_temp"));
                break;
            }
        }
        m_inputs.push_back(
            {std::make_unique<SysfsFile>(QFile::encodeName(dir + QLatin1String("temp"))), false,
             m_last.sensors.size()});
        m_last.sensors.push_back(std::move(s));
    }
}

Reading<HeatReading> HwmonReader::read()
{
    if (m_absent)
        return ReadingFailure::missing(QStringLiteral("no hwmon sensors or thermal zones"));
    // The counter is 0 after a look, so with 60 the next 59 reads skip this block and the 60th
    // enters it.
    if (m_scanDue || ++m_passesSinceScan >= m_passesBetweenScans) {
        const bool first = !m_scanned;
        // A look lists the folders; only a new listing is looked into.
        QStringList listing = SysfsRead::listing({m_sysRoot + QLatin1String("/class/hwmon"),
                                                  m_sysRoot + QLatin1String("/class/thermal")});
        // A due scan runs even if the listing is unchanged, since the open files may belong to a
        // device that went and came back. An unchanged periodic look keeps the files and the last
        // figures.
        if (first || m_scanDue || listing != m_listing)
            scan();
        // This listing was taken before scan(), so a folder that appears during the scan shows up
        // as a difference at the next look.
        m_listing = std::move(listing);
        m_scanned = true;
        m_scanDue = false;
        m_passesSinceScan = 0;
        // Only the first look can settle on absent; a later scan that finds nothing gives a
        // reading with empty lists.
        if (first && m_inputs.empty()) {
            m_absent = true;
            return ReadingFailure::missing(QStringLiteral("no hwmon sensors or thermal zones"));
        }
    }
    // With sensors followed and m_wholeEvery at 5, four partial reads follow a whole one and the
    // fifth is whole again.
    const bool whole = m_followed.isEmpty() || m_wholeDue || ++m_readsSinceWhole >= m_wholeEvery;
    if (whole) {
        m_wholeDue = false;
        m_readsSinceWhole = 0;
    }
    ProcFile::Text text;
    for (const Input& input : m_inputs) {
        if (!whole && !input.followed)
            continue;
        int error = 0;
        const auto value = SysfsRead::integer(*input.file, text, &error);
        Reading<qint64> figure;
        if (value)
            figure = input.fan ? FanSensor::checked(*value) : TemperatureSensor::checked(*value);
        else if (error)
            figure = ReadingFailure::failed(ErrorText::of(input.file->path(), error));
        else
            figure = ReadingFailure::failed(QString::fromUtf8(input.file->path()) +
                                            QLatin1String(": not a number"));
        // These errors mean the file or its device is gone. This read still reports the failure
        // for that input, and the next one scans again.
        if (error == ENODEV || error == ENOENT || error == ENXIO)
            m_scanDue = true;
        if (input.fan)
            m_last.fans[input.index].rpm = std::move(figure);
        else
            m_last.sensors[input.index].millidegrees = std::move(figure);
    }
    return m_last;
}
