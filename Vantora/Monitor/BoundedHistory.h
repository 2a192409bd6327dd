// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>

#include <algorithm>
#include <type_traits>
#include <utility>

// The one way every history grows: append the newest entry, then drop
// exactly one oldest entry if the series has grown past its bound.
//
// A series of plain values (a Sample) takes room for its bound once, and a
// full one slides its entries down in place, one memmove, to make room for
// the newest: it never holds more room than its bound, however long it
// runs. Appending to a full list would now and then grow it, to nearly
// twice its bound, which a thousand processors' series feel. Entries that
// own data (a name) keep the list's own append and drop, where sliding
// would move each entry of a full series at every reading.
class BoundedHistory
{
public:
    template <typename T> static void append(QList<T>& series, T entry, qsizetype maxEntries)
    {
        if constexpr (std::is_trivially_copyable_v<T>) {
            if (series.size() >= maxEntries) {
                if (series.isEmpty())
                    return; // a bound of none
                std::move(series.begin() + 1, series.end(), series.begin());
                series.last() = std::move(entry);
                return;
            }
            if (series.capacity() < maxEntries)
                series.reserve(maxEntries);
        }
        series.append(std::move(entry));
        if (series.size() > maxEntries)
            series.removeFirst();
    }
};
