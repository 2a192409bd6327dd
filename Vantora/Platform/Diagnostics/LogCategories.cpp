// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LogCategories.h"

// Defines the category objects the header declares, each with QtWarningMsg as its threshold:
// warnings and criticals are on by default, while debug and info messages stay off until a logging
// rule enables them.
Q_LOGGING_CATEGORY(vantoraPlatformLinux, "vantora.platform.linux", QtWarningMsg)
Q_LOGGING_CATEGORY(vantoraPlatformRemote, "vantora.platform.remote", QtWarningMsg)
Q_LOGGING_CATEGORY(vantoraPlatformNotifications, "vantora.platform.notifications", QtWarningMsg)
Q_LOGGING_CATEGORY(vantoraMonitor, "vantora.monitor", QtWarningMsg)
Q_LOGGING_CATEGORY(vantoraHistory, "vantora.history", QtWarningMsg)
Q_LOGGING_CATEGORY(vantoraDashboard, "vantora.dashboard", QtWarningMsg)
Q_LOGGING_CATEGORY(vantoraApp, "vantora.app", QtWarningMsg)
