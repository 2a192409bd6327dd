// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ReadingRecord.h"

#include <QString>

// Whether a section's published figures stand for a reading, and why not
// while they don't, as its sampler last published them.
struct Standing
{
    bool available = false;
    QString reason = ReadingRecord::notReadYet();

    // Takes what a pass found; returns availableFlag and reasonFlag for
    // what changed.
    unsigned set(bool nowAvailable, const QString& nowReason, unsigned availableFlag,
                 unsigned reasonFlag)
    {
        unsigned changes = 0;
        if (nowAvailable != available) {
            available = nowAvailable;
            changes |= availableFlag;
        }
        if (nowReason != reason) {
            reason = nowReason;
            changes |= reasonFlag;
        }
        return changes;
    }
};
