// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// Reads one sysfs attribute's text, which the kernel always ends with a
// newline: text without it was cut short and gives nothing.
class SysfsValue
{
public:
    // A decimal integer, with a minus sign when negative, then the newline
    // ("61250\n", "-128000\n"); nothing for anything else or beyond 64 bits.
    static std::optional<qint64> integer(QByteArrayView text);
    // The line without its newline ("k10temp\n" gives "k10temp"; "Package
    // id 0\n" keeps its blanks), read as UTF-8.
    static std::optional<QString> line(QByteArrayView text);
    // Numbers separated by blanks ("0 8\n", cpufreq's affected_cpus); an
    // empty line gives none.
    static std::optional<QList<int>> integers(QByteArrayView text);
    // Strict decimal of a whole word, shared by the other parsers.
    static std::optional<qint64> decimal(QByteArrayView word);
};
