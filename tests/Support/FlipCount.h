// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "SectionSampler.h"

#include <QObject>

// Counts how often a flag of a section's snapshot changed, as seen at the
// section's announcements: the snapshot's one signal also comes with every
// new reading, so a spy on it cannot tell a flip from a figure.
class FlipCount
{
public:
    template <typename Section, typename Read>
    FlipCount(const Section& section, Read read) : m_last(read(section.snapshot()))
    {
        m_connection =
            QObject::connect(&section, &SectionSampler::snapshotChanged, [this, &section, read] {
                const bool now = read(section.snapshot());
                if (now != m_last) {
                    m_last = now;
                    ++m_count;
                }
            });
    }
    ~FlipCount() { QObject::disconnect(m_connection); }
    FlipCount(const FlipCount&) = delete;
    FlipCount& operator=(const FlipCount&) = delete;

    int count() const { return m_count; }

private:
    bool m_last;
    int m_count = 0;
    QMetaObject::Connection m_connection;
};
