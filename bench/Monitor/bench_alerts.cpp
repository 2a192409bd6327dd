// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What alert conditions cost a pass: every kind's condition turned on, fed
// one figure each a second, steady below the threshold (the usual pass) and
// flapping across it with a start or an end in every pass (the worst).

#include "AlertEngine.h"
#include "BenchmarkMain.h"
#include "FakeClock.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

std::vector<AlertCondition> everyKind()
{
    std::vector<AlertCondition> all = AlertCondition::defaults();
    all.push_back(AlertCondition::defaultFor(AlertCondition::Kind::FileSystem, "/"));
    all.push_back(AlertCondition::defaultFor(AlertCondition::Kind::FileSystem, "/home"));
    all.push_back(AlertCondition::defaultFor(AlertCondition::Kind::MachineSilent, "pf9:9100"));
    for (AlertCondition& c : all) {
        c.enabled = true;
        c.holdSeconds = 0;
        c.clearMargin = 0;
    }
    return all;
}

void Pass(benchmark::State& state)
{
    const bool flapping = state.range(0) != 0;
    AlertEngine engine;
    engine.setConditions(everyKind());
    QStringList ids;
    for (const AlertCondition& c : engine.conditions())
        ids.append(c.id());
    int events = 0;
    QObject::connect(&engine, &AlertEngine::started, &engine, [&] { ++events; });
    QObject::connect(&engine, &AlertEngine::ended, &engine, [&] { ++events; });
    FakeClock clock;
    qint64 pass = 0;
    for (auto _ : state) {
        const double figure = flapping && pass % 2 == 0 ? 99.0 : 1.0;
        // The temperature's figure counts down to critical: 1 is within it.
        for (const QString& id : ids)
            engine.feed(id, id == QLatin1String("temperature") ? 100.0 - figure : figure,
                        clock.steadyNow());
        clock.pass(std::chrono::seconds(1));
        ++pass;
    }
    state.counters["conditions"] = double(ids.size());
    state.counters["events/pass"] = double(events) / double(pass);
}

} // namespace

BENCHMARK(Pass)->ArgName("flapping")->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

int main(int argc, char** argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
