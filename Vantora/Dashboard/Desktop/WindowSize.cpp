#include "WindowSize.h"

#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

WindowSize::WindowSize(QObject* parent) : QObject(parent) {}

namespace {

// `wanted` when it is more than `standard` and the screen has room for it,
// else `standard` or as much of it as the screen has.
int fit(int wanted, int standard, int available)
{
    return wanted > standard && wanted <= available ? wanted : std::min(standard, available);
}

} // namespace

QSize WindowSize::initialSize(QSize available, QSize full, int compactWidth, int stripBarHeight,
                              int pageBarWidth)
{
    if (available.isEmpty())
        return standard;
    int width = fit(full.width(), standard.width(), available.width());
    if (width < full.width() && compactWidth > standard.width() &&
        compactWidth <= available.width())
        width = available.width();
    const int needed =
        full.height() + (width < std::min(full.width(), compactWidth) ? stripBarHeight : 0);
    const int height = fit(needed, standard.height(), available.height());
    if (height < needed && width + pageBarWidth <= available.width())
        width += pageBarWidth;
    return {width, height};
}

QSize WindowSize::initialSizeFor(QWindow* window, qreal fullWidth, qreal compactWidth,
                                 qreal fullHeight, qreal stripBarHeight, qreal pageBarWidth)
{
    const QScreen* screen = window ? window->screen() : nullptr;
    return initialSize(
        screen ? screen->availableSize() : QSize(),
        QSize(static_cast<int>(std::ceil(fullWidth)), static_cast<int>(std::ceil(fullHeight))),
        static_cast<int>(std::ceil(compactWidth)), static_cast<int>(std::ceil(stripBarHeight)),
        static_cast<int>(std::ceil(pageBarWidth)));
}
