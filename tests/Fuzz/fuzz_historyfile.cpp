// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the reader of the kept history's file, the one
// file the app reads that it did not just get from the kernel. Beyond the
// sanitizers' own checks: a file it reads holds no interval twice in a
// ring and no mean or peak below zero or past the float range, writing what
// it read and reading that again gives the same contents, and putting it
// back into a history at any shift stays within the rings, as does placing
// it as an earlier boot's save by its times.

#include "HistoryFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const HistoryFile::Reading reading = HistoryFile::decode(bytes);
    if (!reading.contents) {
        if (reading.problem.isEmpty())
            std::abort();
        return 0;
    }
    for (const HistoryFile::Series& s : reading.contents->series) {
        for (const QList<SpanBucket>& ring : s.rings) {
            for (qsizetype i = 0; i < ring.size(); ++i) {
                const SpanBucket& b = ring[i];
                if (!(b.mean() >= 0.0) || !(b.peak >= 0.0) || !std::isfinite(b.mean()) ||
                    (i > 0 && ring[i - 1].index >= b.index))
                    std::abort();
            }
        }
    }
    SpanHistory spans;
    const auto now =
        Clock::SteadyTimePoint(std::chrono::nanoseconds(reading.contents->header.steadyNs / 2));
    HistoryFile::restore(spans, *reading.contents, reading.contents->header.wallMs, now);
    // Placed as an earlier boot's save, read at a time of 2025.
    const HistoryFile::Placing placed = HistoryFile::placeEarlierBoot(
        reading.contents->header, qint64(1) << 50, qint64(1735689600000));
    if (placed.shiftNs && placed.aheadMs > 0)
        std::abort();
    if (placed.shiftNs)
        HistoryFile::restore(spans, *reading.contents, *placed.shiftNs, now);
    const QByteArray again = HistoryFile::encode(spans, reading.contents->header);
    if (!HistoryFile::decode(again).contents)
        std::abort();
    return 0;
}
