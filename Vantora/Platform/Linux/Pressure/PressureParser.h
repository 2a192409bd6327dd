// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

// Reads the cumulative stall time from the text of one of
// /proc/pressure/{cpu,memory,io}: the "total=" figure of the line that
// starts with "some", in microseconds during which at least one task
// waited for the resource. The averages on that line and the "full" line
// are not read.
class PressureParser
{
public:
    // Nothing when the text is truncated (no final newline), has no "some"
    // line, or that line has no "total=" with a number that fits in 64 bits.
    static std::optional<quint64> someTotal(QByteArrayView text);
};
