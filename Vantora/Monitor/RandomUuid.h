// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRandomGenerator>
#include <QUuid>

// Random (version 4) UUIDs for the monitor's records, one per record made,
// so a few dozen every second. QUuid::createUuid() asks the system's
// generator for every one, which on some machines costs a microsecond a
// call; the records only need ids that don't repeat, and Qt's securely
// seeded global generator gives those at a few percent of the cost.
class RandomUuid
{
public:
    static QUuid create()
    {
        quint32 bits[4];
        QRandomGenerator::global()->fillRange(bits);
        const auto word = [&bits](int i, int shift) {
            return static_cast<ushort>(bits[i] >> shift);
        };
        const auto byte = [&bits](int i, int shift) {
            return static_cast<uchar>(bits[i] >> shift);
        };
        return QUuid(bits[0], word(1, 0), static_cast<ushort>((word(1, 16) & 0x0fff) | 0x4000),
                     static_cast<uchar>((byte(2, 0) & 0x3f) | 0x80), byte(2, 8), byte(2, 16),
                     byte(2, 24), byte(3, 0), byte(3, 8), byte(3, 16), byte(3, 24));
    }
};
