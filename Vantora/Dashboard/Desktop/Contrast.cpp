// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Contrast.h"

#include <cmath>

namespace {

// Undoes the sRGB curve for one channel from 0 to 1, since the luminance weights hold only for
// linear light.
double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QColor opaque(const QColor& color)
{
    QColor out = color;
    out.setAlphaF(1.0);
    return out;
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

} // namespace

Contrast::Contrast(QObject* parent) : QObject(parent) {}

double Contrast::luminance(const QColor& color)
{
    const QColor c = color.toRgb();
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double Contrast::ratio(const QColor& a, const QColor& b)
{
    const QColor ground = opaque(b);
    const double la = luminance(over(a, ground));
    const double lb = luminance(over(b, opaque(a)));
    const double lighter = std::max(la, lb);
    const double darker = std::min(la, lb);
    // The 0.05 keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21, equal colours
    // give 1.
    return (lighter + 0.05) / (darker + 0.05);
}

QColor Contrast::over(const QColor& top, const QColor& bottom)
{
    const QColor t = top.toRgb();
    // The top's alpha is its share of the mix, and the result is opaque: black at alpha 0.25 over
    // white leaves each channel near 0.75.
    return mix(opaque(bottom.toRgb()), opaque(t), t.alphaF());
}

QColor Contrast::atLeast(const QColor& start, const QColor& toward, const QColor& ground,
                         double minimum)
{
    // Both ends are flattened first, so every candidate is opaque and is measured as it will be
    // seen.
    const QColor from = over(start, ground);
    const QColor to = over(toward, ground);
    for (int step = 0; step <= 10; ++step) {
        const QColor candidate = mix(from, to, step / 10.0);
        if (ratio(candidate, ground) >= minimum)
            return candidate;
    }
    return to;
}

QColor Contrast::strongVariant(const QColor& color, const QColor& ground, const QColor& behind,
                               double minimum)
{
    // Black and white contrast equally with a ground of luminance about 0.179 (1.05 / 0.229 and
    // 0.229 / 0.05 are both about 4.58), so the 0.18 below picks the end with more contrast to
    // give.
    const QColor under = over(ground, behind);
    const QColor from = over(color, under);
    // Scaling the channels toward black or white keeps the hue.
    const QColor toward = luminance(under) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    for (int step = 0; step <= 100; ++step) {
        const QColor candidate = mix(from, toward, step / 100.0);
        if (ratio(candidate, under) >= minimum)
            return candidate;
    }
    // Even pure black or white can fall short of a high minimum, so callers cannot count on
    // reaching it.
    return toward;
}
