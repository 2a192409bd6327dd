// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

// The arithmetic of space in use, of memory as of a file system.
namespace SpaceMath {

// Used share in percent; 0 for an empty total, never negative.
inline double usedPercent(quint64 used, quint64 total)
{
    return total > 0 ? (static_cast<double>(used) / static_cast<double>(total)) * 100.0 : 0.0;
}

// used / (used + free) in percent, 0 when both are 0. Worked out in
// doubles, so that figures near 2^64 add up without wrapping.
inline double shareInUse(quint64 used, quint64 free)
{
    const double sum = static_cast<double>(used) + static_cast<double>(free);
    return sum > 0.0 ? (static_cast<double>(used) / sum) * 100.0 : 0.0;
}

inline quint64 usedBytes(quint64 total, quint64 free)
{
    return free < total ? total - free : 0;
}

} // namespace SpaceMath
