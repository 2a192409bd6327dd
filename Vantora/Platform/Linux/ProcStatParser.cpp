#include "ProcStatParser.h"

#include <cstring>

namespace {

// user nice system idle iowait irq softirq steal: every kernel since 2.6.11
// writes at least these; guest and guest_nice may follow.
constexpr int requiredFields = 8;

bool isDigit(char c)
{
    return static_cast<unsigned char>(c - '0') < 10;
}

// A per-processor line starts with "cpu" and a digit; the aggregate line
// ("cpu ") and everything else does not.
bool isProcessorLine(const char* line, const char* end)
{
    return end - line > 3 && line[0] == 'c' && line[1] == 'p' && line[2] == 'u' && isDigit(line[3]);
}

const char* endOfLine(const char* p, const char* end)
{
    return static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
}

// Whether the decimal digits [first, last) stay within 64 bits. Up to 19
// digits always do; 20 do up to 18446744073709551615.
bool fitsIn64Bits(const char* first, const char* last)
{
    static constexpr char max[] = "18446744073709551615";
    constexpr std::ptrdiff_t maxDigits = sizeof max - 1;
    const std::ptrdiff_t n = last - first;
    return n < maxDigits || (n == maxDigits && std::memcmp(first, max, maxDigits) <= 0);
}

qint32 low32(quint64 value)
{
    return static_cast<qint32>(static_cast<quint32>(value));
}

struct ProcessorLine
{
    std::size_t number = 0;
    ProcessorTicks ticks;
};

// Reads one "cpuN f1 f2 ..." line. eol points at its newline, which ends
// every scan below without a bounds check.
std::optional<ProcessorLine> parseProcessorLine(const char* p, const char* eol)
{
    p += 3; // "cpu"
    std::size_t number = 0;
    while (isDigit(*p)) {
        number = number * 10 + static_cast<std::size_t>(*p - '0');
        if (number >= ProcStatParser::maxProcessors)
            return std::nullopt;
        ++p;
    }
    if (*p != ' ')
        return std::nullopt;

    quint64 fields[requiredFields] = {};
    int count = 0;
    for (;;) {
        while (*p == ' ')
            ++p;
        if (p == eol)
            break;
        const char* const digits = p;
        quint64 value = 0;
        while (isDigit(*p)) {
            value = value * 10 + static_cast<quint64>(*p - '0');
            ++p;
        }
        if (p == digits || (*p != ' ' && p != eol) || !fitsIn64Bits(digits, p))
            return std::nullopt; // not a counter
        if (count < requiredFields)
            fields[count] = value;
        ++count;
    }
    if (count < requiredFields)
        return std::nullopt;

    // Sums wrap in 64 bits and keep their low 32 bits, the same as summing
    // 32-bit counters: the load arithmetic takes wrapping differences.
    ProcessorTicks ticks;
    ticks.user = low32(fields[0]);
    ticks.nice = low32(fields[1]);
    ticks.system = low32(fields[2] + fields[5] + fields[6] + fields[7]);
    ticks.idle = low32(fields[3] + fields[4]);
    return ProcessorLine{number, ticks};
}

} // namespace

std::optional<std::vector<ProcessorTicks>> ProcStatParser::parse(QByteArrayView text)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    if (text.isEmpty() || end[-1] != '\n')
        return std::nullopt; // empty, or cut short

    std::size_t processors = 0;
    for (const char* line = begin; line < end; line = endOfLine(line, end) + 1)
        processors += isProcessorLine(line, end) ? 1 : 0;
    if (processors == 0)
        return std::nullopt;

    // Places not (yet) listed read as offline processors.
    static constexpr ProcessorTicks offline{.online = false};
    std::vector<ProcessorTicks> result;
    result.reserve(processors);
    for (const char* line = begin; line < end;) {
        const char* const eol = endOfLine(line, end);
        if (isProcessorLine(line, eol)) {
            const auto parsed = parseProcessorLine(line, eol);
            if (!parsed)
                return std::nullopt;
            if (parsed->number >= result.size())
                result.resize(parsed->number + 1, offline);
            else if (result[parsed->number].online)
                return std::nullopt; // listed twice
            result[parsed->number] = parsed->ticks;
        }
        line = eol + 1;
    }
    return result;
}
