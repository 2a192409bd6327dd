// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Reading.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// What a file-system query answered: three figures, each of which may be
// missing from the answer: the size, the free space (every free block,
// those reserved for root included) and the space available to an ordinary
// user (the free space less root's reserve). A query that failed is a
// failed Reading<DiskReading> with the error's description.
struct DiskReading
{
    std::optional<quint64> sizeBytes;
    std::optional<quint64> freeBytes;
    std::optional<quint64> availableBytes;

    static Reading<DiskReading> failure(const QString& description);
    static DiskReading sizes(quint64 size, quint64 free, quint64 available)
    {
        return {size, free, available};
    }
    // A file system that keeps no blocks for root: all its free space is
    // available.
    static DiskReading sizes(quint64 size, quint64 available)
    {
        return sizes(size, available, available);
    }
};

inline Reading<DiskReading> DiskReading::failure(const QString& description)
{
    return ReadingFailure::failed(description);
}
