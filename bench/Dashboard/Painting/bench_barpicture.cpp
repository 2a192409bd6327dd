// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What drawing one bar graph costs, as the software renderer has it drawn
// each pass: into the window's image, clipped to the graph, a new series of
// 30 bars every time. Runs offscreen.

#include "BarPicture.h"
#include "BenchmarkMain.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// 30 bars laid out as the graph lays them out: one pixel apart, each edge
// rounded on its own.
QList<QRectF> barsOf(const QList<double>& values, QSizeF size)
{
    QList<QRectF> out;
    const double width = (size.width() - (values.size() - 1)) / values.size();
    for (qsizetype i = 0; i < values.size(); ++i) {
        const double left = i * (width + 1.0);
        const double x = std::floor(left + 0.5);
        const double y = std::floor(size.height() - values[i] / 100.0 * size.height() + 0.5);
        out.append(QRectF(x, y, std::floor(left + width + 0.5) - x, size.height() - y));
    }
    return out;
}

// range(0) x range(1): the graph's size (340 x 140 a summary graph, 120 x
// 120 a processor's, 1180 x 80 a network graph); range(2): 1 to write the
// ground and the bars straight into the pixels, as the window's graphs do,
// 0 to paint them all with the painter.
void PaintGraph(benchmark::State& state)
{
    const bool intoPixels = state.range(2) != 0;
    const QSizeF size(static_cast<qreal>(state.range(0)), static_cast<qreal>(state.range(1)));
    QImage window(1280, 800, QImage::Format_RGB32);
    window.fill(QColor(239, 239, 239));
    BarPicture picture;
    picture.size = size;
    picture.barColor = QColor(52, 199, 89);
    picture.groundColor = QColor(142, 142, 147, 51);
    picture.backColor = QColor(239, 239, 239);
    picture.lineColor = QColor(160, 160, 160);
    picture.lineEdges = Qt::LeftEdge;
    QList<double> values;
    QRandomGenerator random(7);
    for (int i = 0; i < 30; ++i)
        values.append(random.bounded(100.0));
    const QPoint at(8, 300);
    QPainter painter(&window);
    for (auto _ : state) {
        values.removeFirst();
        values.append(random.bounded(100.0));
        picture.bars = barsOf(values, size);
        const QRegion clip(QRect(at, size.toSize()));
        painter.save();
        painter.setClipRegion(clip);
        painter.translate(at);
        if (!intoPixels)
            picture.paint(&painter);
        else if (picture.paintGroundInto(window, at, clip))
            picture.paintOver(&painter);
        else
            state.SkipWithError("not painted into the pixels");
        painter.restore();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}

} // namespace

BENCHMARK(PaintGraph)
    ->ArgsProduct({{340}, {140}, {0, 1}})
    ->ArgsProduct({{120}, {120}, {0, 1}})
    ->ArgsProduct({{1180}, {80}, {0, 1}});

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return runBenchmarks<QGuiApplication>(argc, argv);
}
