// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DesktopEntryParser.h"

#include <QByteArray>

namespace {

// Walks the text line by line and keeps two values from the first "[Desktop Entry]" group, undoing
// their escapes through a helper. Both values share one validity flag, which the helper only ever
// clears, so an icon that is not valid UTF-8 discards the whole entry, name included. When a key
// is repeated, the later value replaces the earlier one.
QString unescaped(QByteArrayView value, bool* valid)
{
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash that ends the value has nothing to escape and is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            // An unknown escape keeps its backslash: "\;" stays two characters.
            out += '\\';
            out += value[i];
            break;
        }
    }
    QString text = QString::fromUtf8(out);
    // Only valid UTF-8 comes back the same.
    if (text.toUtf8() != out)
        *valid = false;
    return text;
}

} // namespace

std::optional<DesktopEntryParser::Entry> DesktopEntryParser::entry(QByteArrayView text)
{
    bool inEntry = false;
    bool seenEntry = false;
    bool valid = true;
    Entry found;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype eol = text.indexOf('\n', start);
        if (eol < 0)
            eol = text.size();
        const QByteArrayView line = text.sliced(start, eol - start).trimmed();
        start = eol + 1;
        if (line.isEmpty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // A second group of the same name is not entered, so it cannot override the first.
            inEntry = line == "[Desktop Entry]" && !seenEntry;
            seenEntry = seenEntry || inEntry;
            continue;
        }
        if (!inEntry)
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArrayView key = line.first(equals).trimmed();
        const QByteArrayView value = line.sliced(equals + 1).trimmed();
        // The whole key is compared, which leaves out "Name[de]".
        if (key == "Name")
            found.name = unescaped(value, &valid);
        else if (key == "Icon")
            found.iconName = unescaped(value, &valid);
    }
    if (!valid || found.name.isEmpty())
        return std::nullopt;
    return found;
}
