#pragma once

#include <QHashFunctions>
#include <QString>

#include <compare>

// Names one series of the coarse history: its group ("cpu", "core",
// "memory", "disk", "download", "upload") and, within a group of many,
// which one (a processor's number, an interface's name); empty for a group
// of one, and for the total of a group of many.
struct SeriesKey
{
    QString group;
    QString name;

    friend bool operator==(const SeriesKey&, const SeriesKey&) = default;
    friend std::strong_ordering operator<=>(const SeriesKey& a, const SeriesKey& b)
    {
        if (const int c = QString::compare(a.group, b.group); c != 0)
            return c <=> 0;
        return QString::compare(a.name, b.name) <=> 0;
    }
};

inline size_t qHash(const SeriesKey& key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.group, key.name);
}
