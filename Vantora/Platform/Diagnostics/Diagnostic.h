// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>
#include <QString>

// One line of diagnostics on stderr, as it is given: no prefix, no
// category name, the same in the program and under a test runner (whose
// message handler would take Qt's messages to its own log). The category
// decides whether it is said at all.
class Diagnostic
{
public:
    static void say(const QLoggingCategory& category, const QString& line);
};
