// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// systemd unit names as cgroups carry them.
class UnitName
{
public:
    // Undoes systemd's escapes: "\x2d" and any other "\xHH" become their
    // byte ("gnome\x2dterminal" is "gnome-terminal"); an escape that is not
    // two hex digits stays as written. Invalid UTF-8 becomes U+FFFD.
    static QString unescaped(QByteArrayView name);

    // The app IDs an app unit may stand for, the likeliest first, unescaped;
    // empty when the name is not an app's. The desktop environments' naming
    // is "app[-<launcher>]-<app id>-<random>.scope" and
    // "app[-<launcher>]-<app id>[@<random>].service", the app ID's own
    // dashes escaped. The launcher part is optional, so
    // "app-gnome-firefox-1234.scope" gives "firefox" and then "gnome-firefox";
    // a launcher that left the ID's dashes unescaped
    // ("app-gnome-google-chrome-1234.scope") still gives "google-chrome"
    // first.
    static QStringList appIds(QByteArrayView unit);
};
