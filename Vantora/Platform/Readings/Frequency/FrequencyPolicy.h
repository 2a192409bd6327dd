// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Reading.h"

#include <QList>
#include <QtGlobal>

// One cpufreq policy: the processors it sets the clock of (affected_cpus)
// and their current frequency (scaling_cur_freq) in kHz, or why not.
struct FrequencyPolicy
{
    int policy = 0; // the N of policyN
    QList<int> processors;
    Reading<qint64> kilohertz;
};
