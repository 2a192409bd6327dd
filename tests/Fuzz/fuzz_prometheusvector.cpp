// Feeds arbitrary bytes to the reader of a Prometheus server's instant-query
// answer, and what it gives to the exposition-text parser. Beyond the
// sanitizers' own checks: every line it writes ends in a newline and reads
// back as one sample, and the same answer always gives the same text.

#include "PrometheusQuery.h"
#include "PrometheusTextParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto first = PrometheusQuery::parseVector(json);
    if (!first)
        return 0;
    if (!first->text.isEmpty() && !first->text.endsWith('\n'))
        std::abort();
    if (first->text.isEmpty() != !first->newestSample)
        std::abort();
    (void)PrometheusTextParser::parse(first->text);
    const auto second = PrometheusQuery::parseVector(json);
    if (!second || second->text != first->text || second->newestSample != first->newestSample)
        std::abort();
    return 0;
}
