// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "NetworkFilter.h"

// Counts an interface when no set of names was given or the set holds it; an empty set counts
// none.
NetworkFilter NetworkFilter::only(QSet<QString> names)
{
    NetworkFilter filter;
    filter.m_names = std::move(names);
    return filter;
}

bool NetworkFilter::counts(const QString& interfaceName) const
{
    return !m_names || m_names->contains(interfaceName);
}
