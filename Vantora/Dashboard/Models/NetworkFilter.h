// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSet>
#include <QString>

#include <optional>

// Which interfaces the network totals count: every one (the default), or
// only those named.
class NetworkFilter
{
public:
    NetworkFilter() = default;
    static NetworkFilter only(QSet<QString> names);

    bool countsAll() const { return !m_names.has_value(); }
    bool counts(const QString& interfaceName) const;
    // The names counted; nothing when every interface counts.
    const std::optional<QSet<QString>>& names() const { return m_names; }

    friend bool operator==(const NetworkFilter&, const NetworkFilter&) = default;

private:
    std::optional<QSet<QString>> m_names;
};
