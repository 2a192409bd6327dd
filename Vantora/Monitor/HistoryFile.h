// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "SeriesKey.h"
#include "SpanBucket.h"
#include "SpanHistory.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// The coarse history as the bytes of the file that keeps it between runs,
// and back. Little-endian throughout:
//
//   "VNTRHIST"  u32 version  u32 payload length  u64 FNV-1a of the payload
//   payload:    u16 + boot id  u16 + host name (UTF-8)
//               i64 monotonic time of the save (ns)  i64 wall time (ms)
//               u32 series count, then each series:
//                 u8 encoding (0: percent in u16 steps, 1: f32)
//                 u16 + group  u16 + name
//                 per ring (10 s, 60 s, 360 s): i64 newest interval,
//                   u32 mask of intervals with readings (bit j: newest - j),
//                   u32 mask of those above zero, then for each of those
//                   its mean and peak (2 × u16 or 2 × f32)
//
// Only each interval's mean and peak are kept, which holds the file to a
// few hundred KB with 1,024 processors. Reading never trusts the bytes: a
// file that is short, fails its checksum, names a newer version or does not
// add up gives no contents and a reason.
class HistoryFile
{
public:
    static constexpr quint32 version = 1;

    struct Header
    {
        QByteArray bootId;
        QString hostName;
        qint64 steadyNs = 0;
        qint64 wallMs = 0;
    };
    struct Series
    {
        SeriesKey key;
        std::array<QList<SpanBucket>, SeriesSpans::ringCount> rings;
    };
    struct Contents
    {
        Header header;
        std::vector<Series> series;
    };
    struct Reading
    {
        std::optional<Contents> contents;
        // Why there are none: "truncated", "corrupt", "a newer version",
        // "not a history file".
        QString problem;
    };

    // Where a save from an earlier boot lies on this boot's monotonic
    // clock, which started elsewhere: the shift (ns) that moves its times
    // there, given the monotonic (ns) and wall (ms) times now. The save
    // happened as long ago as the wall clock says. No shift for a save that
    // lies ahead of the wall clock (aheadMs says how far), nor for one so
    // far back that the sums leave 64 bits (none of it would show).
    struct Placing
    {
        std::optional<qint64> shiftNs;
        qint64 aheadMs = 0;
    };
    static Placing placeEarlierBoot(const Header& saved, qint64 steadyNowNs, qint64 wallNowMs);

    static QByteArray encode(const SpanHistory& spans, const Header& header);
    static Reading decode(QByteArrayView bytes);
    // Puts the contents' intervals back, each moved by shiftNs on the
    // monotonic clock, leaving out those not older than the interval that
    // time `now` falls in (readings still come into that one).
    static void restore(SpanHistory& spans, const Contents& contents, qint64 shiftNs,
                        Clock::SteadyTimePoint now);
};
