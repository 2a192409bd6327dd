// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// The system's descriptions of errno values, for the reasons that failed
// readings give.
class ErrorText
{
public:
    // "No such file or directory".
    static QString of(int error);
    // "/proc/stat: No such file or directory".
    static QString of(const QByteArray& path, int error);
    // "/proc/stat: not understood": the file's text made no sense.
    static QString notUnderstood(const QByteArray& path);
};
