// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ByteCounters.h"

#include <QByteArrayView>

#include <optional>

// Reads the byte counters from the text of /proc/net/dev: two header lines,
// then a line a link, "name: " and 16 counters, the received bytes first
// and the sent bytes ninth. The names are kept, summed and left out as
// InterfaceCounterTable does; the file does not tell which links have a
// device behind them, so none is marked physical.
class NetDevParser
{
public:
    // Nothing when the text is truncated (no final newline), lacks its two
    // header lines, or a link line has no colon after its name, fewer than
    // 16 counters or anything but numbers that fit in 64 bits.
    static std::optional<InterfaceCounters> parse(QByteArrayView text);
};
