// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "RepeatingTimer.h"

#include <QTimer>

#include <chrono>
#include <functional>

// A repeating timer on the event loop of the thread that makes it.
class QtRepeatingTimer : public RepeatingTimer
{
public:
    QtRepeatingTimer(std::chrono::milliseconds interval, std::function<void()> callback);

    void invalidate() override;

private:
    QTimer m_timer;
};
