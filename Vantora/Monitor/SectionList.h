// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "SectionSampler.h"

#include <vector>

class QObject;

// The sections beyond CPU, memory, disk and the network, in the order a
// pass runs them, made as children of parent.
std::vector<SectionSampler*> makeSectionSamplers(QObject* parent);
