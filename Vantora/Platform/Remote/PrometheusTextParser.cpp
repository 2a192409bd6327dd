// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrometheusTextParser.h"

#include "FileSystemType.h"
#include "RemoteParts.h"
#include "ScrapeSample.h"
#include "SeriesSlot.h"

#include <QSet>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

namespace {

constexpr double twoTo63 = 9223372036854775808.0;
// The highest processor number taken, as on this machine: the kernel's
// limit.
constexpr int maxProcessors = 8192;

using Slot = SeriesSlot;
using Sample = ScrapeSample;

std::optional<quint64> bytes(const Slot& slot)
{
    return slot.bytes();
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9');
}

const char* skipBlanks(const char* p, const char* end)
{
    while (p < end && isBlank(*p))
        ++p;
    return p;
}

// A quoted label value from just past its opening quote; p is left past the
// closing quote. Its bytes as they are when they hold no escapes, or with
// \\, \" and \n undone into `unescaped`; nothing without a closing quote.
std::optional<QByteArrayView> parseLabelValue(const char*& p, const char* end,
                                              QByteArray& unescaped)
{
    const char* const start = p;
    while (p < end && *p != '"' && *p != '\\')
        ++p;
    if (p == end)
        return std::nullopt; // no closing quote
    if (*p == '"')
        return QByteArrayView(start, p++ - start);
    unescaped = QByteArray(start, p - start);
    while (p < end) {
        const char c = *p++;
        if (c == '"')
            return QByteArrayView(unescaped);
        if (c == '\\' && p < end) {
            const char escaped = *p++;
            unescaped.append(escaped == 'n' ? '\n' : escaped);
        } else
            unescaped.append(c);
    }
    return std::nullopt;
}

// From just past the opening brace to just past the closing one, keeping
// the labels read in `labels`.
bool parseLabels(const char*& p, const char* end, ScrapeSample::Labels& labels)
{
    std::size_t escaped = 0;
    for (;;) {
        p = skipBlanks(p, end);
        if (p < end && *p == '}') {
            ++p;
            return true;
        }
        const char* const nameStart = p;
        if (p == end || !isNameStart(*p))
            return false;
        while (p < end && isNameChar(*p))
            ++p;
        const QByteArrayView name(nameStart, p - nameStart);
        p = skipBlanks(p, end);
        if (p == end || *p != '=')
            return false;
        p = skipBlanks(p + 1, end);
        if (p == end || *p != '"')
            return false;
        ++p;
        std::optional<QByteArrayView>* slot = labels.slotFor(name);
        if (slot && *slot)
            return false; // a label given twice
        // Escapes in a label not read are undone into a scrap, over and over.
        QByteArray& unescaped = labels.unescaped[slot ? escaped : std::size(labels.unescaped) - 1];
        const std::optional<QByteArrayView> value = parseLabelValue(p, end, unescaped);
        if (!value)
            return false;
        if (slot) {
            *slot = value;
            if (value->data() == unescaped.constData() && !unescaped.isEmpty())
                ++escaped;
        }
        p = skipBlanks(p, end);
        if (p < end && *p == ',')
            ++p;
        else if (p == end || *p != '}')
            return false;
    }
}

// A sample value as Prometheus writes it: a decimal or exponent number,
// "NaN", "+Inf" or "-Inf". Locale-free.
std::optional<double> parseValue(const char* first, const char* last)
{
    if (first < last && *first == '+')
        ++first;
    if (first == last || *first == '+')
        return std::nullopt;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range)
        return std::numeric_limits<double>::infinity(); // spoils whatever it lands in
    if (ec != std::errc() || ptr != last)
        return std::nullopt;
    return value;
}

bool isTimestamp(const char* first, const char* last)
{
    if (first < last && *first == '-')
        ++first;
    if (first == last)
        return false;
    for (; first < last; ++first) {
        if (*first < '0' || *first > '9')
            return false;
    }
    return true;
}

// "name{labels} value [timestamp]", or nothing for a comment, a blank line
// or anything malformed.
std::optional<Sample> parseLine(const char* p, const char* end)
{
    p = skipBlanks(p, end);
    if (p == end || !isNameStart(*p))
        return std::nullopt;
    Sample sample;
    const char* const nameStart = p;
    while (p < end && isNameChar(*p))
        ++p;
    sample.name = QByteArrayView(nameStart, p - nameStart);
    const char* const afterName = p;
    p = skipBlanks(p, end);
    if (p < end && *p == '{') {
        ++p;
        if (!parseLabels(p, end, sample.labels))
            return std::nullopt;
    } else if (p == afterName)
        return std::nullopt; // the name runs into something else
    const char* const valueStart = skipBlanks(p, end);
    p = valueStart;
    while (p < end && !isBlank(*p))
        ++p;
    const std::optional<double> value = parseValue(valueStart, p);
    if (!value)
        return std::nullopt;
    sample.value = *value;
    const char* const timestampStart = skipBlanks(p, end);
    p = timestampStart;
    while (p < end && !isBlank(*p))
        ++p;
    if (p != timestampStart && !isTimestamp(timestampStart, p))
        return std::nullopt;
    if (skipBlanks(p, end) != end)
        return std::nullopt;
    return sample;
}

// The kernel's eight processor times, in /proc/stat's order.
constexpr std::array<QByteArrayView, 8> processorModes = {"user",   "nice", "system",  "idle",
                                                          "iowait", "irq",  "softirq", "steal"};
using ProcessorSlots = std::array<Slot, processorModes.size()>;

std::optional<int> processorNumber(QByteArrayView label)
{
    if (label.isEmpty() || label.size() > 6)
        return std::nullopt;
    int number = 0;
    for (const char c : label) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number;
}

// Seconds back to ticks, rounded: node_exporter divides whole ticks by 100,
// and the decimal it prints is a hair off the exact quotient.
std::optional<quint64> ticks(const Slot& slot, bool required)
{
    if (slot.spoilt())
        return std::nullopt;
    const std::optional<double> seconds = slot.value();
    if (!seconds)
        return required ? std::nullopt : std::optional<quint64>(0);
    const double count = std::round(*seconds * PrometheusTextParser::ticksPerSecond);
    if (!(count < twoTo63))
        return std::nullopt;
    return static_cast<quint64>(count);
}

qint32 low32(quint64 value)
{
    return static_cast<qint32>(static_cast<quint32>(value));
}

// As the /proc/stat parser groups them: system gathers system, irq, softirq
// and steal, idle gathers idle and iowait. user, nice, system and idle must
// be there; the others count as none when a host leaves them out.
std::optional<ProcessorTicks> processorTicks(const ProcessorSlots& cells)
{
    std::array<quint64, processorModes.size()> t{};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::optional<quint64> count = ticks(cells[i], i < 4);
        if (!count)
            return std::nullopt;
        t[i] = *count;
    }
    ProcessorTicks result;
    result.user = low32(t[0]);
    result.nice = low32(t[1]);
    result.system = low32(t[2] + t[5] + t[6] + t[7]);
    result.idle = low32(t[3] + t[4]);
    return result;
}

// One mount point's figures, with its type and device.
struct FileSystemSlots
{
    Slot size, free, avail;
    QByteArray type;
    QByteArray device;
};

struct PairSlots
{
    Slot first;
    Slot second;
};

// Everything the reply says, gathered line by line.
struct Gathered
{
    bool anyNodeMetric = false;
    std::map<int, ProcessorSlots> processors;
    bool processorsSpoilt = false;
    Slot memTotal, memFree, memAvailable, inactive, swapTotal, swapFree;
    std::map<QString, FileSystemSlots> fileSystems;
    QString nodename;
    std::map<QString, PairSlots> network;
    // The other resources' own gatherings, each with its part.
    std::vector<std::pair<const RemotePart*, std::unique_ptr<RemotePart::Gathering>>> parts;
    // What the reply has more of than any host: "series", "interfaces" or a
    // part's.
    QString tooMany;

    Gathered()
    {
        const std::vector<const RemotePart*>& all = RemoteParts::all();
        parts.reserve(all.size());
        for (const RemotePart* part : all)
            parts.emplace_back(part, part->gathering());
    }

    // Who reads a sample of the family: none, a core reading or a part.
    enum Route : std::size_t
    {
        None,
        Processor,
        Memory,
        FileSystem,
        Uname,
        Received,
        Sent,
        FirstPart
    };
    std::size_t route(QByteArrayView name) const
    {
        if (!name.startsWith("node_"))
            return None;
        if (name == "node_cpu_seconds_total")
            return Processor;
        if (name.startsWith("node_memory_"))
            return Memory;
        if (name.startsWith("node_filesystem_"))
            return FileSystem;
        if (name == "node_uname_info")
            return Uname;
        if (name == "node_network_receive_bytes_total")
            return Received;
        if (name == "node_network_transmit_bytes_total")
            return Sent;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (parts[i].first->reads(name))
                return FirstPart + i;
        }
        return None;
    }

    void take(const Sample& s, std::size_t to)
    {
        switch (to) {
        case None:
            return;
        case Processor:
            takeProcessor(s);
            return;
        case Memory:
            takeMemory(s);
            return;
        case FileSystem:
            takeFileSystem(s);
            return;
        case Uname:
            if (s.labels.nodename)
                nodename = QString::fromUtf8(*s.labels.nodename);
            return;
        case Received:
            takeInterface(s, &PairSlots::first);
            return;
        case Sent:
            takeInterface(s, &PairSlots::second);
            return;
        default:
            tooMany = parts[to - FirstPart].second->take(s);
        }
    }

    void takeProcessor(const Sample& s)
    {
        if (!s.labels.cpu || !s.labels.mode)
            return;
        const std::optional<int> number = processorNumber(*s.labels.cpu);
        if (!number || *number >= maxProcessors) {
            processorsSpoilt = true; // a processor that cannot be placed
            return;
        }
        for (std::size_t i = 0; i < processorModes.size(); ++i) {
            if (QByteArrayView(*s.labels.mode) == processorModes[i]) {
                processors[*number][i].offer(s.value);
                return;
            }
        }
    }

    void takeMemory(const Sample& s)
    {
        const QByteArrayView field = s.name.sliced(12);
        Slot* slot = field == "MemTotal_bytes"       ? &memTotal
                     : field == "MemFree_bytes"      ? &memFree
                     : field == "MemAvailable_bytes" ? &memAvailable
                     : field == "Inactive_bytes"     ? &inactive
                     : field == "SwapTotal_bytes"    ? &swapTotal
                     : field == "SwapFree_bytes"     ? &swapFree
                                                     : nullptr;
        if (slot)
            slot->offer(s.value);
    }

    void takeFileSystem(const Sample& s)
    {
        if (!s.labels.mountpoint || s.labels.mountpoint->isEmpty())
            return;
        const QByteArrayView field = s.name.sliced(16);
        Slot FileSystemSlots::*which = field == "size_bytes"    ? &FileSystemSlots::size
                                       : field == "free_bytes"  ? &FileSystemSlots::free
                                       : field == "avail_bytes" ? &FileSystemSlots::avail
                                                                : nullptr;
        if (!which)
            return;
        const QString mount = QString::fromUtf8(*s.labels.mountpoint);
        auto it = fileSystems.find(mount);
        if (it == fileSystems.end()) {
            if (fileSystems.size() == PrometheusTextParser::maxDevices) {
                tooMany = QStringLiteral("file systems");
                return;
            }
            it = fileSystems.emplace(mount, FileSystemSlots{}).first;
            if (s.labels.fstype)
                it->second.type = s.labels.fstype->toByteArray();
            if (s.labels.device)
                it->second.device = s.labels.device->toByteArray();
        }
        (it->second.*which).offer(s.value);
    }

    void takeInterface(const Sample& s, Slot PairSlots::*which)
    {
        if (!s.labels.device || s.labels.device->isEmpty() || *s.labels.device == "lo")
            return;
        const QString name = QString::fromUtf8(*s.labels.device);
        auto it = network.find(name);
        if (it == network.end()) {
            if (network.size() == PrometheusTextParser::maxDevices) {
                tooMany = QStringLiteral("interfaces");
                return;
            }
            it = network.emplace(name, PairSlots{}).first;
        }
        (it->second.*which).offer(s.value);
    }

    std::optional<std::vector<ProcessorTicks>> processorReading() const
    {
        if (processors.empty() || processorsSpoilt)
            return std::nullopt;
        // By processor number, as /proc/stat's: one the host does not list
        // (taken offline) keeps its place, marked offline.
        if (processors.rbegin()->first >= maxProcessors)
            return std::nullopt;
        static constexpr ProcessorTicks offline{.online = false};
        std::vector<ProcessorTicks> result(static_cast<std::size_t>(processors.rbegin()->first) + 1,
                                           offline);
        for (const auto& [number, cells] : processors) {
            const std::optional<ProcessorTicks> t = processorTicks(cells);
            if (!t)
                return std::nullopt;
            result[static_cast<std::size_t>(number)] = *t;
        }
        return result;
    }

    // As /proc/meminfo's figures are split: free pages and the pages the
    // kernel can reclaim besides, here in pages of one byte.
    std::optional<MemoryReading> memoryReading() const
    {
        const std::optional<quint64> total = bytes(memTotal);
        const std::optional<quint64> free = bytes(memFree);
        if (!total || !free)
            return std::nullopt;
        quint64 reclaimable = *free;
        if (memAvailable.value()) {
            const std::optional<quint64> available = bytes(memAvailable);
            if (!available)
                return std::nullopt;
            reclaimable = std::max(*available, *free);
        } else if (memAvailable.spoilt())
            return std::nullopt;
        else if (const std::optional<quint64> inactiveBytes = bytes(inactive)) {
            if (__builtin_add_overflow(*free, *inactiveBytes, &reclaimable))
                return std::nullopt;
        }
        MemoryReading reading;
        reading.physicalBytes = *total;
        reading.pageSize = 1;
        reading.freePages = *free;
        reading.reclaimablePages = reclaimable - *free;
        // As /proc/meminfo's: no swap reads as none.
        reading.swapTotalBytes = bytes(swapTotal).value_or(0);
        reading.swapFreeBytes = bytes(swapFree).value_or(0);
        return reading;
    }
};

} // namespace

NodeReading PrometheusTextParser::parse(QByteArrayView text)
{
    Gathered gathered;
    qsizetype series = 0;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* line = begin; line < end && gathered.tooMany.isEmpty();) {
        const auto* newline =
            static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
        const char* const eol = newline ? newline : end;
        // A last line without its newline may be a reply cut short.
        if (newline) {
            const char* lineEnd = eol;
            if (lineEnd > line && lineEnd[-1] == '\r')
                --lineEnd;
            if (const std::optional<Sample> sample = parseLine(line, lineEnd)) {
                if (++series > maxSeries) {
                    gathered.tooMany = QStringLiteral("series");
                    break;
                }
                if (sample->name.startsWith("node_"))
                    gathered.anyNodeMetric = true;
                gathered.take(*sample, gathered.route(sample->name));
            }
        }
        line = eol + 1;
    }

    NodeReading reading;
    reading.fromNodeExporter = gathered.anyNodeMetric;
    if (!gathered.tooMany.isEmpty()) {
        const qsizetype limit =
            gathered.tooMany == QLatin1String("series") ? maxSeries : maxDevices;
        reading.problem = QStringLiteral("more than %1 %2").arg(limit).arg(gathered.tooMany);
        return reading;
    }
    reading.nodename = gathered.nodename;
    reading.processors = gathered.processorReading();
    reading.memory = gathered.memoryReading();
    reading.swapTotalBytes = bytes(gathered.swapTotal);
    reading.swapFreeBytes = bytes(gathered.swapFree);
    // By mount point, so a device's shortest one comes before its others
    // under it; a bind mount elsewhere keeps the first met.
    QSet<QByteArray> devices;
    for (const auto& [mount, cells] : gathered.fileSystems) {
        const std::optional<quint64> size = bytes(cells.size);
        const std::optional<quint64> free = bytes(cells.free);
        const std::optional<quint64> avail = bytes(cells.avail);
        if (!size || !free || !avail)
            continue;
        const DiskReading figures = DiskReading::sizes(*size, *free, *avail);
        const bool root = mount == QLatin1String("/");
        if (root)
            reading.rootFileSystem = figures;
        if (!root && !FileSystemType::holdsData(cells.type))
            continue;
        if (!cells.device.isEmpty() && !root && devices.contains(cells.device))
            continue;
        devices.insert(cells.device);
        reading.fileSystems.insert(mount, figures);
    }
    for (const auto& [device, cells] : gathered.network) {
        const std::optional<quint64> rx = bytes(cells.first);
        const std::optional<quint64> tx = bytes(cells.second);
        if (rx && tx)
            reading.network.insert(device, ByteCounters{*rx, *tx, true});
    }
    for (const auto& [part, gathering] : gathered.parts)
        gathering->finish(reading);
    return reading;
}
