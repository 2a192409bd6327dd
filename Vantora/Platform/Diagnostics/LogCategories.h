// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

// The sources of the program's diagnostics, one category each. A line under
// a category is said only while its warnings are on, so QT_LOGGING_RULES
// silences a source ("vantora.platform.linux.warning=false").
Q_DECLARE_LOGGING_CATEGORY(vantoraPlatformLinux)
Q_DECLARE_LOGGING_CATEGORY(vantoraPlatformRemote)
// Desktop notifications over D-Bus.
Q_DECLARE_LOGGING_CATEGORY(vantoraPlatformNotifications)
Q_DECLARE_LOGGING_CATEGORY(vantoraMonitor)
Q_DECLARE_LOGGING_CATEGORY(vantoraHistory)
Q_DECLARE_LOGGING_CATEGORY(vantoraDashboard)
// The app itself: its start, its window, the signals that end it.
Q_DECLARE_LOGGING_CATEGORY(vantoraApp)
