#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// What the file-system query for "/" answered. Either it failed, with a
// description of the error, or it succeeded with three figures, each of
// which may be missing from the answer: the size, the free space (every
// free block, those reserved for root included) and the space available to
// an ordinary user (the free space less root's reserve).
struct DiskReading
{
    std::optional<QString> error;
    std::optional<quint64> sizeBytes;
    std::optional<quint64> freeBytes;
    std::optional<quint64> availableBytes;

    static DiskReading failure(const QString& description) { return {description, {}, {}, {}}; }
    static DiskReading sizes(quint64 size, quint64 free, quint64 available)
    {
        return {{}, size, free, available};
    }
    // A file system that keeps no blocks for root: all its free space is
    // available.
    static DiskReading sizes(quint64 size, quint64 available)
    {
        return sizes(size, available, available);
    }
};
