// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ProcessExporterParser.h"

#include <QHash>

#include <cmath>
#include <optional>

namespace {

// Reads process-exporter text into groups in two passes. The first walks the lines, picks out the
// family, labels and value, and gathers the figures by groupname; the second turns each group's
// sums into readings in whole units. A line that cannot be read is skipped without losing the
// others, and a figure that is absent or cannot be a count becomes a missing reading.
constexpr QByteArrayView prefix = "namedprocess_namegroup_";

// A label's value, escapes undone; nothing when the labels lack it or do
// not make sense.
std::optional<QByteArray> label(QByteArrayView labels, QByteArrayView name)
{
    qsizetype at = 0;
    while (at < labels.size()) {
        // Each turn reads one name="value" pair. With groupname="a\"b",mode="user" the first gives
        // the key groupname and the value a"b, then moves past the comma to mode.
        const qsizetype eq = labels.indexOf('=', at);
        if (eq < 0 || eq + 1 >= labels.size() || labels[eq + 1] != '"')
            return std::nullopt;
        const QByteArrayView key = labels.sliced(at, eq - at).trimmed();
        QByteArray value;
        qsizetype i = eq + 2;
        for (; i < labels.size() && labels[i] != '"'; ++i) {
            // Stepping over the backslash here keeps an escaped quote from ending the value. An
            // escaped n is a line feed; another escaped character stands for itself.
            if (labels[i] == '\\' && i + 1 < labels.size()) {
                ++i;
                value.append(labels[i] == 'n' ? '\n' : labels[i]);
            } else {
                value.append(labels[i]);
            }
        }
        // The text ended before the closing quote.
        if (i >= labels.size())
            return std::nullopt;
        if (key == name)
            return value;
        at = i + 1;
        while (at < labels.size() && (labels[at] == ',' || labels[at] == ' '))
            ++at;
    }
    return std::nullopt;
}

// A sample's value as a whole count: nothing for one below 0, not a
// number or past 2^63.
std::optional<quint64> count(double value, double scale)
{
    const double v = std::round(value * scale);
    // NaN is false in both comparisons, so it needs the finite test; casting a value out of range
    // would be undefined.
    if (!std::isfinite(v) || v < 0 || v >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<quint64>(v);
}

} // namespace

QList<GroupReading> ProcessExporterParser::parse(QByteArrayView text,
                                                 std::chrono::steady_clock::time_point readAt)
{
    struct Sums
    {
        double cpu = 0;
        bool hasCpu = false;
        std::optional<double> resident, read, written;
    };
    // QHash has no fixed order, so the names are also listed as they first appear.
    QList<QByteArray> order;
    QHash<QByteArray, Sums> groups;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        // The last line may lack its line feed.
        if (end < 0)
            end = text.size();
        const QByteArrayView line = text.sliced(start, end - start);
        start = end + 1;
        if (!line.startsWith(prefix))
            continue;
        // The first opening and the last closing brace, since a label's value may itself hold
        // braces.
        const qsizetype open = line.indexOf('{');
        const qsizetype close = line.lastIndexOf('}');
        if (open < 0 || close < open)
            continue;
        const QByteArrayView family = line.sliced(prefix.size(), open - prefix.size());
        const QByteArrayView labels = line.sliced(open + 1, close - open - 1);
        QByteArrayView rest = line.sliced(close + 1).trimmed();
        const qsizetype space = rest.indexOf(' ');
        if (space >= 0)
            rest = rest.first(space); // a timestamp after the value
        bool ok = false;
        const double value = QByteArray(rest.data(), rest.size()).toDouble(&ok);
        if (!ok)
            continue;
        const std::optional<QByteArray> name = label(labels, "groupname");
        if (!name || name->isEmpty())
            continue;
        auto found = groups.find(*name);
        if (found == groups.end()) {
            // A new group past the limit is dropped, while groups already held go on taking
            // samples.
            if (groups.size() >= maxGroups)
                continue;
            order.append(*name);
            // Made before the family is tested, so a group whose other families alone are present
            // is listed too, with its figures missing.
            found = groups.insert(*name, Sums{});
        }
        Sums& s = *found;
        if (family == "cpu_seconds_total") {
            // Added up over the modes: 10.5 s user and 2.25 s system make 12.75 s, given below as
            // 12750000 microseconds. hasCpu tells a sum of 0 from no sample.
            s.cpu += value;
            s.hasCpu = true;
        } else if (family == "memory_bytes") {
            // Other kinds of memory are passed over; adding them would count the same pages more
            // than once.
            if (label(labels, "memtype") == QByteArray("resident"))
                s.resident = value;
        } else if (family == "read_bytes_total") {
            s.read = value;
        } else if (family == "write_bytes_total") {
            s.written = value;
        }
    }

    const ReadingFailure notKept =
        ReadingFailure::missing(QStringLiteral("not kept by the process exporter"));
    const auto reading = [&](std::optional<double> v, double scale) -> Reading<quint64> {
        if (!v)
            return notKept;
        const std::optional<quint64> c = count(*v, scale);
        return c ? Reading<quint64>(*c) : Reading<quint64>(notKept);
    };
    QList<GroupReading> out;
    out.reserve(order.size());
    for (const QByteArray& name : order) {
        // Every name in the list was put in the hash with it, so this lookup adds nothing.
        const Sums& s = groups[name];
        GroupReading g;
        g.key = "exporter:" + name;
        g.kind = GroupKind::Process;
        g.name = QString::fromUtf8(name);
        g.readAt = readAt;
        g.cpuMicroseconds = reading(s.hasCpu ? std::optional(s.cpu) : std::nullopt, 1e6);
        g.memoryBytes = reading(s.resident, 1.0);
        g.readBytes = reading(s.read, 1.0);
        g.writtenBytes = reading(s.written, 1.0);
        g.cpuStallMicroseconds = notKept;
        g.memoryStallMicroseconds = notKept;
        g.ioStallMicroseconds = notKept;
        out.append(std::move(g));
    }
    return out;
}
