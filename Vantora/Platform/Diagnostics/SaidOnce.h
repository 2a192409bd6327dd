// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>
#include <QMutex>
#include <QSet>
#include <QString>

// Troubles that last many passes, each said once: a kind of trouble (a
// file, a request, a reading) is said when it goes wrong, not again while
// it stays wrong, and again if it goes wrong once more after it recovered.
// Any thread may call it.
class SaidOnce
{
public:
    explicit SaidOnce(const QLoggingCategory& category) : m_category(category) {}

    // Says line on stderr unless kind has been said since it last
    // recovered; returns whether it was new (and so said, unless the
    // category's warnings are off).
    bool fail(const QString& kind, const QString& line);
    // kind works again: its next failure is said.
    void recover(const QString& kind);
    bool failing(const QString& kind) const;

private:
    const QLoggingCategory& m_category;
    mutable QMutex m_mutex;
    QSet<QString> m_said; // under m_mutex
};
