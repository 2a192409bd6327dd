// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AlertCondition.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

// Describes when an alert starts and ends, puts that into words, and converts it to and from
// stored settings. The table of kinds supplies the stored names and default numbers that the other
// functions look up. isPast() and isClear() judge a figure, with the margin as a gap between them,
// while pressureWindow() turns a pressure condition into a stall and a time window. Reading stored
// data goes through fromMap(), which refuses incomplete entries and pulls numbers into range.
struct KindInfo
{
    AlertCondition::Kind kind;
    const char* name;
    // In percent, except for Temperature, where it is degrees below critical, and MachineSilent,
    // where it is seconds.
    double threshold;
    int hold;
    // How far past the threshold, on the good side, a figure must return before the alert is
    // clear.
    double margin;
};

// The names the settings keep, and the defaults: high enough not to be
// heard on a busy day, held long enough that a burst is not heard.
constexpr std::array<KindInfo, 9> kinds{{
    {AlertCondition::Kind::Cpu, "cpu", 90, 10, 10},
    {AlertCondition::Kind::Memory, "memory", 90, 10, 5},
    {AlertCondition::Kind::Swap, "swap", 50, 10, 10},
    {AlertCondition::Kind::FileSystem, "filesystem", 90, 0, 2},
    {AlertCondition::Kind::CpuPressure, "cpu-pressure", 20, 10, 5},
    {AlertCondition::Kind::MemoryPressure, "memory-pressure", 10, 10, 5},
    {AlertCondition::Kind::IoPressure, "io-pressure", 20, 10, 5},
    {AlertCondition::Kind::Temperature, "temperature", 10, 10, 3},
    {AlertCondition::Kind::MachineSilent, "machine", 30, 0, 0},
}};

// The search result is used without a check, so each Kind must have a row in the table; a new kind
// needs its row first.
const KindInfo& infoOf(AlertCondition::Kind kind)
{
    return *std::find_if(kinds.cbegin(), kinds.cend(),
                         [&](const KindInfo& k) { return k.kind == kind; });
}

bool hasTarget(AlertCondition::Kind kind)
{
    return kind == AlertCondition::Kind::FileSystem || kind == AlertCondition::Kind::MachineSilent;
}

bool isPercent(AlertCondition::Kind kind)
{
    return kind != AlertCondition::Kind::Temperature && kind != AlertCondition::Kind::MachineSilent;
}

// The C locale keeps the decimal point the same everywhere. Whole numbers lose their decimals: 90
// gives "90", and 10.5 gives "10.5".
QString number(double value)
{
    return QLocale::c().toString(value, 'f', value == std::floor(value) ? 0 : 1);
}

// A missing key fails the conversion just as text does. Infinity and NaN are refused too, since
// clamping would let NaN through.
std::optional<double> numberIn(const QVariantMap& map, const QString& key)
{
    bool ok = false;
    const double value = map.value(key).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::vector<AlertCondition> AlertCondition::defaults()
{
    std::vector<AlertCondition> all;
    // Kinds that need a target are left out, as there is no file system or machine to name here.
    for (const KindInfo& k : kinds)
        if (!hasTarget(k.kind))
            all.push_back(defaultFor(k.kind));
    return all;
}

AlertCondition AlertCondition::defaultFor(Kind kind, const QString& target)
{
    const KindInfo& info = infoOf(kind);
    AlertCondition c;
    c.kind = kind;
    c.target = hasTarget(kind) ? target : QString();
    c.threshold = info.threshold;
    c.holdSeconds = info.hold;
    c.clearMargin = info.margin;
    return c;
}

// Made of kind and target alone, such as "cpu" or "filesystem:/home", so conditions that differ
// only in their numbers share an id.
QString AlertCondition::id() const
{
    const QString name = kindName(kind);
    return hasTarget(kind) ? name + u':' + target : name;
}

QString AlertCondition::title() const
{
    switch (kind) {
    case Kind::Cpu:
        return QStringLiteral("CPU");
    case Kind::Memory:
        return QStringLiteral("Memory");
    case Kind::Swap:
        return QStringLiteral("Swap");
    case Kind::FileSystem:
        return QStringLiteral("File system %1").arg(target);
    case Kind::CpuPressure:
        return QStringLiteral("CPU pressure");
    case Kind::MemoryPressure:
        return QStringLiteral("Memory pressure");
    case Kind::IoPressure:
        return QStringLiteral("I/O pressure");
    case Kind::Temperature:
        return QStringLiteral("Hottest sensor");
    case Kind::MachineSilent:
        return target;
    }
    return QString();
}

QString AlertCondition::summary() const
{
    switch (kind) {
    case Kind::Temperature:
        return QStringLiteral("%1 within %2 °C of critical").arg(title(), number(threshold));
    case Kind::MachineSilent:
        return QStringLiteral("%1 not answering for %2").arg(title(), heldText(int(threshold)));
    case Kind::FileSystem:
        return QStringLiteral("%1 above %2 % full").arg(title(), number(threshold));
    default:
        return QStringLiteral("%1 above %2 %").arg(title(), number(threshold));
    }
}

// A temperature figure is the distance to critical and recovers by growing: 10 with margin 3 reads
// "back over 13 °C". The percentages recover by falling: 90 with margin 10 reads "back below 80
// %".
QString AlertCondition::endSummary() const
{
    switch (kind) {
    case Kind::Temperature:
        return QStringLiteral("%1 back over %2 °C from critical")
            .arg(title(), number(threshold + clearMargin));
    case Kind::MachineSilent:
        return QStringLiteral("%1 answering again").arg(title());
    case Kind::FileSystem:
        return QStringLiteral("%1 back below %2 % full")
            .arg(title(), number(threshold - clearMargin));
    default:
        return QStringLiteral("%1 back below %2 %").arg(title(), number(threshold - clearMargin));
    }
}

QString AlertCondition::figureText(double figure) const
{
    if (kind == Kind::Temperature)
        return QStringLiteral("%1 °C from critical").arg(number(figure));
    if (kind == Kind::MachineSilent)
        return QStringLiteral("no answer for %1").arg(heldText(int(figure)));
    return QStringLiteral("%1 %").arg(number(figure));
}

// Each unit starts at two of its own and division drops the rest: 119 stays "119 s", 120 is "2
// min", 7199 is "119 min" and 7200 is "2 h".
QString AlertCondition::heldText(int seconds)
{
    if (seconds < 120)
        return QStringLiteral("%1 s").arg(seconds);
    if (seconds < 7200)
        return QStringLiteral("%1 min").arg(seconds / 60);
    return QStringLiteral("%1 h").arg(seconds / 3600);
}

std::optional<AlertCondition::PressureWindow> AlertCondition::pressureWindow() const
{
    if (kind != Kind::CpuPressure && kind != Kind::MemoryPressure && kind != Kind::IoPressure)
        return std::nullopt;
    constexpr int step = 2;
    // Rounds up to an even number of seconds, then holds it to 2 to 10: 5 becomes 6, 0 becomes 2
    // and 30 becomes 10.
    const int seconds = std::clamp((holdSeconds + step - 1) / step * step, step, 10);
    const std::chrono::microseconds window = std::chrono::seconds(seconds);
    // The threshold is the part of the window spent stalled: 20 % of 10 s is a stall of 2,000,000
    // microseconds.
    const double share = std::clamp(threshold, 0.0, 100.0) / 100.0;
    // The kernel takes no stall of nothing: the least is a microsecond.
    const auto stall = std::chrono::microseconds(
        std::max<qint64>(1, qint64(std::llround(double(window.count()) * share))));
    return PressureWindow{stall, window};
}

QString AlertCondition::holdLimits(Kind kind)
{
    if (kind != Kind::CpuPressure && kind != Kind::MemoryPressure && kind != Kind::IoPressure)
        return QString();
    return QStringLiteral("The kernel watches pressure over 2 to 10 seconds, in whole multiples of "
                          "2 seconds; a hold between them counts as the next one up.");
}

// Temperature is past at the threshold itself, the others only above it: 10 degrees from critical
// is past, 90 % CPU is not.
bool AlertCondition::isPast(double figure) const
{
    return kind == Kind::Temperature ? figure <= threshold : figure > threshold;
}

// Not the opposite of isPast(): with the CPU defaults, figures from 80 to 90 are neither past nor
// clear, so a figure wavering around the threshold does not switch the alert on and off.
bool AlertCondition::isClear(double figure) const
{
    return kind == Kind::Temperature ? figure > threshold + clearMargin
                                     : figure < threshold - clearMargin;
}

QString AlertCondition::kindName(Kind kind)
{
    return QLatin1String(infoOf(kind).name);
}

// The match is exact, capitals included; an unknown name makes fromMap() refuse the whole entry.
std::optional<AlertCondition::Kind> AlertCondition::kindNamed(const QString& name)
{
    for (const KindInfo& k : kinds)
        if (name == QLatin1String(k.name))
            return k.kind;
    return std::nullopt;
}

QVariantMap AlertCondition::toMap() const
{
    QVariantMap map{{QStringLiteral("kind"), kindName(kind)},
                    {QStringLiteral("threshold"), threshold},
                    {QStringLiteral("hold"), holdSeconds},
                    {QStringLiteral("margin"), clearMargin},
                    {QStringLiteral("enabled"), enabled}};
    if (hasTarget(kind))
        map.insert(QStringLiteral("target"), target);
    return map;
}

// Starts from the kind's defaults and overwrites them. An unknown kind, a missing target where one
// is needed, or a missing number gives nothing, while a number out of range is only clamped.
std::optional<AlertCondition> AlertCondition::fromMap(const QVariantMap& map)
{
    const std::optional<Kind> kind = kindNamed(map.value(QStringLiteral("kind")).toString());
    if (!kind)
        return std::nullopt;
    AlertCondition c = defaultFor(*kind, map.value(QStringLiteral("target")).toString());
    if (hasTarget(*kind) && c.target.isEmpty())
        return std::nullopt;
    const auto threshold = numberIn(map, QStringLiteral("threshold"));
    const auto hold = numberIn(map, QStringLiteral("hold"));
    const auto margin = numberIn(map, QStringLiteral("margin"));
    if (!threshold || !hold || !margin)
        return std::nullopt;
    // A percentage ends at 100; degrees and seconds get a far wider limit.
    const double top = isPercent(*kind) ? 100.0 : 1e6;
    c.threshold = std::clamp(*threshold, 0.0, top);
    // Clamped while still a double, so a huge stored number cannot overflow the int; fractions are
    // cut, 2.7 to 2.
    c.holdSeconds = int(std::clamp(*hold, 0.0, double(maximumHoldSeconds)));
    c.clearMargin = std::clamp(*margin, 0.0, top);
    // QSettings' text files give booleans back as "true" and "false".
    const QVariant enabled = map.value(QStringLiteral("enabled"));
    // Anything but a true boolean or the exact text "true", a missing entry included, leaves the
    // condition switched off.
    c.enabled = enabled.typeId() == QMetaType::Bool ? enabled.toBool()
                                                    : enabled.toString() == QLatin1String("true");
    return c;
}

QVariantList AlertCondition::toList(const std::vector<AlertCondition>& conditions)
{
    QVariantList list;
    for (const AlertCondition& c : conditions)
        list.append(c.toMap());
    return list;
}

// Skips entries that fromMap() refuses. Of several with the same id only the first is kept, even
// if their thresholds differ.
std::vector<AlertCondition> AlertCondition::fromList(const QVariant& list)
{
    std::vector<AlertCondition> conditions;
    for (const QVariant& item : list.toList()) {
        std::optional<AlertCondition> c = fromMap(item.toMap());
        if (c && std::none_of(conditions.cbegin(), conditions.cend(),
                              [&](const AlertCondition& o) { return o.id() == c->id(); }))
            conditions.push_back(std::move(*c));
    }
    return conditions;
}

bool AlertCondition::operator==(const AlertCondition& o) const
{
    return kind == o.kind && target == o.target && threshold == o.threshold &&
           holdSeconds == o.holdSeconds && clearMargin == o.clearMargin && enabled == o.enabled;
}
