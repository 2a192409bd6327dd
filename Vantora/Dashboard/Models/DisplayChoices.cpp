// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DisplayChoices.h"

#include <QSettings>

namespace {

// Where the choices are kept: the span as its number, the rate unit as
// "bytes" or "bits", keeping as a boolean.
QString spanKey()
{
    return QStringLiteral("view/span");
}
QString rateUnitKey()
{
    return QStringLiteral("view/rateUnit");
}
QString keepHistoryKey()
{
    return QStringLiteral("history/keep");
}

} // namespace

DisplayChoices::DisplayChoices(QObject* parent)
    : QObject(parent), m_writer(QStringLiteral("the window menu's choice"))
{
    // Anything the settings hold that is not a known value reads as the
    // default.
    const QSettings settings;
    bool isNumber = false;
    const int span = settings.value(spanKey()).toInt(&isNumber);
    if (isNumber && span >= 0 && span < spanCount)
        m_span = span;
    m_bitsPerSecond = settings.value(rateUnitKey()).toString() == QLatin1String("bits");
    m_keepHistory = settings.value(keepHistoryKey()).toString() == QLatin1String("true");
}

void DisplayChoices::setSpan(int span)
{
    if (span == m_span || span < 0 || span >= spanCount)
        return;
    m_span = span;
    save(spanKey(), span);
    emit spanChanged();
}

void DisplayChoices::setBitsPerSecond(bool bits)
{
    if (bits == m_bitsPerSecond)
        return;
    m_bitsPerSecond = bits;
    save(rateUnitKey(), rateUnitText());
    emit bitsPerSecondChanged();
}

void DisplayChoices::setKeepHistory(bool keep)
{
    if (keep == m_keepHistory)
        return;
    m_keepHistory = keep;
    save(keepHistoryKey(), keep);
    emit keepHistoryChanged();
}

void DisplayChoices::save(const QString& key, const QVariant& value)
{
    // After a change that was not saved, the next one saves all of them.
    const bool all = !m_writer.error().isEmpty();
    const bool errorChanged = m_writer.write([&](QSettings& settings) {
        if (all) {
            settings.setValue(spanKey(), m_span);
            settings.setValue(rateUnitKey(), rateUnitText());
            settings.setValue(keepHistoryKey(), m_keepHistory);
        } else {
            settings.setValue(key, value);
        }
    });
    if (errorChanged)
        emit saveErrorChanged();
}

QString DisplayChoices::rateUnitText() const
{
    return m_bitsPerSecond ? QStringLiteral("bits") : QStringLiteral("bytes");
}
