// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>

// Lists that a pass writes again at every reading are written over in
// their own room, never made to share another's: a list shared with the
// one its values came from would make that one's next writer copy it.
class InPlace
{
public:
    // `to` holds what `from` holds, in the room it had when that is enough
    // and no one else holds it.
    template <typename T> static void copy(QList<T>& to, const QList<T>& from)
    {
        to.resize(from.size());
        std::copy(from.cbegin(), from.cend(), to.begin());
    }

    // Empties a table and keeps its room for the next pass's entries (its
    // clear() would give it back).
    template <typename K, typename V> static void empty(QHash<K, V>& table)
    {
        for (auto it = table.begin(); it != table.end();)
            it = table.erase(it);
    }
    template <typename T> static void empty(QSet<T>& set)
    {
        for (auto it = set.begin(); it != set.end();)
            it = set.erase(it);
    }
};
