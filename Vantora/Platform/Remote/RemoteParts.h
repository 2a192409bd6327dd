// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "RemotePart.h"

#include <vector>

// The resources that another machine's readings have beyond the core ones,
// in the order of the server's queries: every reply is read for each.
class RemoteParts
{
public:
    static const std::vector<const RemotePart*>& all();
};
