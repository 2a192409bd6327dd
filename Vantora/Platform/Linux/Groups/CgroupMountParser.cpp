// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CgroupMountParser.h"

#include <QList>

namespace {

// A mount point with its octal escapes ("\040" for a space) undone.
QByteArray unescaped(QByteArrayView field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto octal = [&](qsizetype at) {
            return at < field.size() && field[at] >= '0' && field[at] <= '7';
        };
        // Three octal digits must follow; a backslash without them is copied as it is. For "\040"
        // the value is 0 << 6 | 4 << 3 | 0 = 32, a space.
        if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            out += char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) |
                        (field[i + 3] - '0'));
            // The loop's own step passes the fourth character.
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// The pieces of text between the separators, empty ones left out.
QList<QByteArrayView> split(QByteArrayView text, char separator)
{
    QList<QByteArrayView> pieces;
    qsizetype start = 0;
    // Runs one past the last character, so a final piece with no separator after it is still
    // added.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != separator)
            continue;
        if (i > start)
            pieces.append(text.sliced(start, i - start));
        start = i + 1;
    }
    return pieces;
}

} // namespace

std::optional<CgroupMountParser::Mounts> CgroupMountParser::mounts(QByteArrayView text)
{
    if (text.isEmpty() || text.back() != '\n')
        return std::nullopt;
    Mounts found;
    for (const QByteArrayView line : split(text, '\n')) {
        const QList<QByteArrayView> fields = split(line, ' ');
        // Indexes 0 to 5 are the fixed fields; with no optional ones the "-" is at 6.
        qsizetype dash = 6;
        while (dash < fields.size() && fields[dash] != "-")
            ++dash;
        // Type, source and super options must follow the "-". When none was found, dash has run to
        // the field count and fails here too.
        if (fields.size() < 6 || dash + 4 > fields.size())
            return std::nullopt;
        const QByteArrayView type = fields[dash + 1];
        // Unescaped only after the split, so that a space in the path cannot cut the line.
        if (type == "cgroup2" && found.unified.isEmpty())
            found.unified = unescaped(fields[4]);
        if (type != "cgroup")
            continue;
        for (const QByteArrayView option : split(fields[dash + 3], ','))
            if (option != "rw" && option != "ro")
                found.v1Controllers.insert(option.toByteArray());
    }
    return found;
}
