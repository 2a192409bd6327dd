#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// What the file-system query for "/" answered. Either it failed, with a
// description of the error, or it succeeded with a size and a free space,
// each of which may be missing from the answer.
struct DiskReading
{
    std::optional<QString> error;
    std::optional<quint64> sizeBytes;
    std::optional<quint64> freeBytes;

    static DiskReading failure(const QString& description) { return {description, {}, {}}; }
    static DiskReading sizes(quint64 size, quint64 free) { return {{}, size, free}; }
};
