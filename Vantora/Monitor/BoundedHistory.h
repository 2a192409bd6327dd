#pragma once

#include <QList>

#include <utility>

// The one way every history grows: append the newest entry, then drop
// exactly one oldest entry if the series has grown past its bound.
class BoundedHistory
{
public:
    template <typename T> static void append(QList<T>& series, T entry, qsizetype maxEntries)
    {
        series.append(std::move(entry));
        if (series.size() > maxEntries)
            series.removeFirst();
    }
};
