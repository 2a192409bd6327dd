// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>

#include <optional>

// One figure's "Used: <used>  Free: <free>  Total: <total>" line
// (FigureText::capacityText), kept between passes. The line is asked for
// once for each of its numbers' signals in a pass, and a byte amount costs
// the locale's formatter thousands of instructions, so each number is
// written again only when it changed (a total hardly ever does), and the
// line only when one of them did, or the locale.
class CapacityText
{
public:
    const QString& text(quint64 used, quint64 free, quint64 total);

private:
    // One number's text, for the bytes it was written for.
    struct Amount
    {
        std::optional<quint64> bytes;
        QString text;

        bool write(quint64 value);
    };

    QLocale m_locale;
    Amount m_used;
    Amount m_free;
    Amount m_total;
    QString m_text;
};
