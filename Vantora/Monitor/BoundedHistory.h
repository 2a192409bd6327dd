#pragma once

#include <QList>

#include <algorithm>
#include <utility>

// The one way every history grows: append the newest entry, then drop
// exactly one oldest entry if the series has grown past its bound.
//
// A series takes room for its bound once, and a full one slides its
// entries down in place to make room for the newest: it never holds more
// room than its bound, however long it runs (appending to a full list
// would now and then grow it, to nearly twice its bound).
class BoundedHistory
{
public:
    template <typename T> static void append(QList<T>& series, T entry, qsizetype maxEntries)
    {
        if (series.size() >= maxEntries) {
            if (series.isEmpty())
                return; // a bound of none
            std::move(series.begin() + 1, series.end(), series.begin());
            series.last() = std::move(entry);
            return;
        }
        if (series.capacity() < maxEntries)
            series.reserve(maxEntries);
        series.append(std::move(entry));
    }
};
