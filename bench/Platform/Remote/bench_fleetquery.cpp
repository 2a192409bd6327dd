// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading a fleet's answers, as each refresh of the fleet view does: made-up
// answers of a Prometheus server scraping 100 to 1,000 machines, in the
// shape of Prometheus 2.42's (one series a machine for a figure, two for
// the traffic, `up` with the targets' labels, and the processors' last 30
// scrapes from the range query).

#include "FleetQuery.h"

#include "BenchmarkMain.h"

#include <QByteArray>
#include <QCoreApplication>

namespace {

// The time of the newest sample in every answer, in Unix seconds; history() counts back from it,
// and parseHistory is handed the same value.
constexpr double at = 1799094834.0;
constexpr double step = 15.0;

// The number is counted from 1 and differs for every i, so no two machines share a label. It is
// only text in the answers; nothing connects to it.
QByteArray instance(int i)
{
    return "127.0.1." + QByteArray::number(i + 1) + ":9100";
}

// Expects the series already joined by commas, with none at the end. An empty string still gives
// valid JSON, with an empty result array.
QByteArray vector(const QByteArray& results)
{
    return R"({"status":"success","data":{"resultType":"vector","result":[)" + results + "]}}";
}

QByteArray figure(int machines)
{
    QByteArray results;
    for (int i = 0; i < machines; ++i) {
        if (i > 0)
            results += ',';
        // A sample is a pair: the time as a bare number, the value as a quoted string. The values
        // run from about 0.001 to 0.991 and repeat every 100 machines: i = 250 gives 0.501234567.
        results += R"({"metric":{"instance":")" + instance(i) + R"("},"value":[)" +
                   QByteArray::number(at, 'f', 3) + R"(,")" +
                   QByteArray::number(0.01 * (i % 100) + 0.001234567, 'g', 16) + R"("]})";
    }
    return vector(results);
}

QByteArray traffic(int machines)
{
    QByteArray results;
    // All rx series come before all tx ones, so a machine's two figures lie far apart: of 100
    // machines, number 7 has series 7 and 107.
    for (const char* direction : {"rx", "tx"}) {
        for (int i = 0; i < machines; ++i) {
            // Testing i > 0 would lose the comma between the last rx series and the first tx one,
            // as i starts again at 0.
            if (!results.isEmpty())
                results += ',';
            results += R"({"metric":{"direction":")" + QByteArray(direction) + R"(","instance":")" +
                       instance(i) + R"("},"value":[)" + QByteArray::number(at, 'f', 3) + R"(,")" +
                       QByteArray::number(1234.5678 * i, 'g', 16) + R"("]})";
        }
    }
    return vector(results);
}

QByteArray up(int machines)
{
    QByteArray results;
    for (int i = 0; i < machines; ++i) {
        if (i > 0)
            results += ',';
        results += R"({"metric":{"__name__":"up","instance":")" + instance(i) +
                   R"(","job":"node","rack":"r)" + QByteArray::number(i % 8) + R"("},"value":[)" +
                   QByteArray::number(at, 'f', 3) + R"(,"1"]})";
    }
    return vector(results);
}

QByteArray history(int machines)
{
    QByteArray results;
    for (int i = 0; i < machines; ++i) {
        if (i > 0)
            results += ',';
        results += R"({"metric":{"instance":")" + instance(i) + R"("},"values":[)";
        for (int s = 0; s < FleetQuery::historyLength; ++s) {
            if (s > 0)
                results += ',';
            // Oldest first, with the last sample exactly at the end time. With a length of 30, s =
            // 0 is 435 seconds before it and s = 29 is the end itself.
            const double t = at - (FleetQuery::historyLength - 1 - s) * step;
            results += '[' + QByteArray::number(t, 'f', 3) + R"(,")" +
                       QByteArray::number(0.3 + 0.001 * ((i + s) % 500), 'g', 16) + R"("])";
        }
        results += "]}";
    }
    return R"({"status":"success","data":{"resultType":"matrix","result":[)" + results + "]}}";
}

// The caller builds the answer before the loop starts, so only parsing is timed. The parser's
// result must test false when the answer could not be read.
template <typename Parse> void Run(benchmark::State& state, const QByteArray& json, Parse parse)
{
    for (auto _ : state) {
        auto parsed = parse(json);
        if (!parsed) {
            // Leaving the loop by hand is required here, since SkipWithError does not end a
            // range-based loop. It also keeps a failed parse from passing as a fast one.
            state.SkipWithError("the answer was not read");
            return;
        }
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * json.size());
}

void Figure(benchmark::State& state)
{
    Run(state, figure(static_cast<int>(state.range(0))), FleetQuery::parseFigure);
}

void Traffic(benchmark::State& state)
{
    Run(state, traffic(static_cast<int>(state.range(0))), FleetQuery::parseTraffic);
}

void Up(benchmark::State& state)
{
    Run(state, up(static_cast<int>(state.range(0))), FleetQuery::parseUp);
}

void History(benchmark::State& state)
{
    // The lambda adds the end time and step that the range query would have had. They must be the
    // constants history() built its timestamps from.
    Run(state, history(static_cast<int>(state.range(0))),
        [](QByteArrayView json) { return FleetQuery::parseHistory(json, at, step); });
}

} // namespace

BENCHMARK(Figure)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Traffic)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Up)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(History)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
