// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "MonitorViewModel.h"

// The view model's section of type T, as a box would have made it: made
// on first asking, a child of the view model.
template <typename T> T* sectionOf(MonitorViewModel& view)
{
    if (T* found = view.section<T>())
        return found;
    auto* made = new T(&view);
    made->setView(&view);
    return made;
}
