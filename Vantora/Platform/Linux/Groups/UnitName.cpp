// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "UnitName.h"

#include <QByteArray>
#include <QList>

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A random part: what systemd and the launchers put there (a number, a
// hex UUID), never empty.
bool isRandom(QByteArrayView part)
{
    if (part.isEmpty())
        return false;
    for (const char c : part)
        if (hexValue(c) < 0)
            return false;
    return true;
}

} // namespace

QString UnitName::unescaped(QByteArrayView name)
{
    QByteArray out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
            hexValue(name[i + 2]) >= 0 && hexValue(name[i + 3]) >= 0) {
            out += char(hexValue(name[i + 2]) * 16 + hexValue(name[i + 3]));
            i += 3;
        } else {
            out += name[i];
        }
    }
    return QString::fromUtf8(out);
}

QStringList UnitName::appIds(QByteArrayView unit)
{
    QByteArrayView rest;
    bool scope = false;
    if (unit.endsWith(".scope")) {
        rest = unit.chopped(6);
        scope = true;
    } else if (unit.endsWith(".service")) {
        rest = unit.chopped(8);
    } else {
        return {};
    }
    if (!rest.startsWith("app-"))
        return {};
    rest = rest.sliced(4);
    if (!scope) {
        // "@<random>" of a service; a template's instance is its random part.
        const qsizetype at = rest.indexOf('@');
        if (at >= 0)
            rest = rest.first(at);
    }
    QList<QByteArrayView> parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= rest.size(); ++i) {
        if (i < rest.size() && rest[i] != '-')
            continue;
        parts.append(rest.sliced(start, i - start));
        start = i + 1;
    }
    if (scope) {
        // A scope's random part is required; without one, the last part is
        // the ID.
        if (parts.size() > 1 && isRandom(parts.back()))
            parts.removeLast();
    }
    for (const QByteArrayView part : parts)
        if (part.isEmpty())
            return {};
    const auto joined = [&](qsizetype from) {
        QByteArray id;
        for (qsizetype i = from; i < parts.size(); ++i) {
            if (i > from)
                id += '-';
            id += parts[i];
        }
        return unescaped(id);
    };
    QStringList ids;
    if (parts.size() > 1)
        ids.append(joined(1));
    ids.append(joined(0));
    return ids;
}
