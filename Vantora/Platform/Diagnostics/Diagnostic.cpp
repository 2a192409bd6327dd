// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Diagnostic.h"

#include <QByteArray>

#include <cstdio>

// Writes the text and its newline to stderr in a single call, in the local 8-bit encoding, if the
// category's warnings are on.
void Diagnostic::say(const QLoggingCategory& category, const QString& line)
{
    if (!category.isWarningEnabled())
        return;
    const QByteArray text = line.toLocal8Bit() + '\n';
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
    std::fflush(stderr);
}
