// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ReadingFailure.h"

#include <QString>

// Whether a section has read once, and its failed passes since its last
// reading: its figures stand from its first reading until it has failed
// `failuresToUnavailable` passes in a row. It keeps the reason the last
// failed pass gave.
class ReadingRecord
{
public:
    static constexpr int failuresToUnavailable = 3;

    // Takes one pass's outcome, with the reason of a failure; returns
    // whether the figures stand.
    bool take(bool succeeded, const ReadingFailure& failure = {})
    {
        if (!succeeded && failure.unanswered && stands())
            return true;
        if (succeeded) {
            m_read = true;
            m_failedInARow = 0;
            m_failure.clear();
        } else {
            if (m_failedInARow < failuresToUnavailable)
                ++m_failedInARow;
            m_failure = failure.reason;
        }
        return stands();
    }

    bool read() const { return m_read; }
    // Whether a pass with this failure is a gap in the histories: another
    // machine's outage after it has read (no reading, no bar, nothing
    // averaged over it).
    bool gap(const ReadingFailure& failure) const { return m_read && failure.unanswered; }
    bool stands() const { return m_read && m_failedInARow < failuresToUnavailable; }
    // Why the figures do not stand: the last failure's reason, or when it
    // gave none `generic` once a pass has read, "Not read yet" before.
    // Empty while they stand.
    QString reason(const QString& generic) const
    {
        if (stands())
            return {};
        if (!m_failure.isEmpty())
            return m_failure;
        return m_read ? generic : notReadYet();
    }
    static QString notReadYet() { return QStringLiteral("Not read yet"); }

private:
    bool m_read = false;
    int m_failedInARow = 0;
    QString m_failure;
};
