// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "HeatReading.h"
#include "Reading.h"
#include "ReadingSource.h"

#include <QStringList>

// The machine's temperature sensors and fans; absent where it has none.
class HeatSource : public ReadingSource
{
public:
    virtual Reading<HeatReading> heat() = 0;
    // The sensors the section shows (the hottest's pick, one chosen): a
    // source that can read those for less than all of them reads them at
    // every reading and the rest every few seconds, giving the rest's last
    // figures between. Empty: all of them at every reading.
    virtual void followOnly(const QStringList& keys) { Q_UNUSED(keys); }
};
