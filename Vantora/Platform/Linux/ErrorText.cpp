// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ErrorText.h"

#include <QFile>

#include <cstring>

namespace {

// strerror_r comes in two flavours: GNU's returns the text, POSIX's fills
// the buffer and returns 0.
[[maybe_unused]] const char* errorText(const char* result, const char*)
{
    return result;
}

[[maybe_unused]] const char* errorText(int result, const char* buffer)
{
    return result == 0 ? buffer : "Unknown error";
}

} // namespace

QString ErrorText::of(int error)
{
    char buffer[256] = {};
    return QString::fromLocal8Bit(errorText(strerror_r(error, buffer, sizeof buffer), buffer));
}

QString ErrorText::of(const QByteArray& path, int error)
{
    return QFile::decodeName(path) + QStringLiteral(": ") + of(error);
}

QString ErrorText::notUnderstood(const QByteArray& path)
{
    return QFile::decodeName(path) + QStringLiteral(": not understood");
}
