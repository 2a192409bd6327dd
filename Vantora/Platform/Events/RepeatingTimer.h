// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A scheduled timer that calls back once per interval until invalidated.
// Destroying it invalidates it too.
class RepeatingTimer
{
public:
    virtual ~RepeatingTimer() = default;
    virtual void invalidate() = 0;
};
