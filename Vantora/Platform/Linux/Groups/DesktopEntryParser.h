// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// Reads an app's name and icon from the text of its desktop file: the
// unlocalized "Name=" and "Icon=" keys of the "[Desktop Entry]" group (keys
// of other groups, such as "[Desktop Action new-window]", and "Name[de]="
// are not its own). Blanks around "=" are allowed; "#" starts a comment
// line; the escapes \s \n \t \r \\ of a string value are undone.
class DesktopEntryParser
{
public:
    struct Entry
    {
        QString name;
        QString iconName; // empty when the entry has none
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // Nothing when the text has no "[Desktop Entry]" group, that group has
    // no (or an empty) Name, or the text is not UTF-8.
    static std::optional<Entry> entry(QByteArrayView text);
};
