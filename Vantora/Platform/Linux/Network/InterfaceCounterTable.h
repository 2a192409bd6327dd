// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ByteCounters.h"

#include <QByteArrayView>
#include <QString>

// Gathers the byte counters that a listing of the interfaces gives, entry by
// entry, into one entry per interface name. The loopback names "lo" and
// "lo0" are left out, compared whole and case-sensitively, and so are
// entries without a name. Entries of the same name add up, wrapping past
// 2^64; the name counts as physical when any of them does.
class InterfaceCounterTable
{
public:
    // One entry: its name in UTF-8 and its cumulative counters.
    void add(QByteArrayView name, quint64 rx, quint64 tx, bool physical);
    // The same with the name as text.
    void addText(const QString& name, quint64 rx, quint64 tx, bool physical);
    // Room for that many names.
    void reserve(qsizetype names) { m_counters.reserve(names); }
    // The counters gathered so far; the table is empty afterwards.
    InterfaceCounters take();

private:
    InterfaceCounters m_counters;
};
