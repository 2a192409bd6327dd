// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SaidOnce.h"

#include "Diagnostic.h"

#include <QMutexLocker>

// Keeps the kinds now failing in a set under a mutex: fail() adds a kind, recover() removes it,
// failing() looks it up.
bool SaidOnce::fail(const QString& kind, const QString& line)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_said.contains(kind))
            return false;
        m_said.insert(kind);
    }
    // Outside the lock, so a slow stderr holds up no other thread's call.
    Diagnostic::say(m_category, line);
    return true;
}

void SaidOnce::recover(const QString& kind)
{
    QMutexLocker lock(&m_mutex);
    m_said.remove(kind);
}

bool SaidOnce::failing(const QString& kind) const
{
    QMutexLocker lock(&m_mutex);
    return m_said.contains(kind);
}
