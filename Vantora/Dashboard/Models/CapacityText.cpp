// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CapacityText.h"

#include "Vantora.h"

const QString& CapacityText::text(quint64 used, quint64 free, quint64 total)
{
    if (const QLocale locale; locale != m_locale) {
        m_locale = locale;
        m_used = m_free = m_total = {};
    }
    // Every number is written, not only up to the first that changed.
    const bool usedChanged = m_used.write(used);
    const bool freeChanged = m_free.write(free);
    const bool totalChanged = m_total.write(total);
    if (usedChanged || freeChanged || totalChanged) {
        m_text = QStringLiteral("Used: ") + m_used.text + QStringLiteral("  Free: ") + m_free.text +
                 QStringLiteral("  Total: ") + m_total.text;
    }
    return m_text;
}

bool CapacityText::Amount::write(quint64 value)
{
    if (bytes == value)
        return false;
    bytes = value;
    text = Vantora::humanReadableBytes(value);
    return true;
}
