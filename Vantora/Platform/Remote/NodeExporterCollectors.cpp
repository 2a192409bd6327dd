// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "NodeExporterCollectors.h"

#include "RemotePart.h"
#include "RemoteParts.h"

#include <QStringList>
#include <QUrlQuery>

namespace NodeExporterCollectors {

// Starts from the core collectors and appends each part's own. One part that names neither kind
// empties the whole list, since a narrowed request would leave out its figures unnoticed; ask()
// then leaves the URL alone.
QStringList wanted(bool optional)
{
    QStringList collectors{QStringLiteral("cpu"), QStringLiteral("meminfo"),
                           QStringLiteral("filesystem"), QStringLiteral("netdev"),
                           QStringLiteral("uname")};
    for (const RemotePart* part : RemoteParts::all()) {
        const QString own = part->collectors();
        if (own.isEmpty() && QString(part->optionalCollectors()).isEmpty())
            return {};
        collectors.append(own.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        if (optional)
            collectors.append(
                QString(part->optionalCollectors()).split(QLatin1Char(' '), Qt::SkipEmptyParts));
    }
    // Parts may share a collector with the core or with each other; the first mention keeps its
    // place.
    collectors.removeDuplicates();
    return collectors;
}

QUrl ask(const QUrl& url, bool optional)
{
    QUrlQuery query(url);
    const QStringList collectors = wanted(optional);
    if (collectors.isEmpty() || query.hasQueryItem(QStringLiteral("collect[]")))
        return url;
    // The key is repeated for each collector, as in collect[]=cpu&collect[]=meminfo, after
    // whatever query the URL already had.
    for (const QString& collector : collectors)
        query.addQueryItem(QStringLiteral("collect[]"), collector);
    QUrl asked = url;
    asked.setQuery(query);
    return asked;
}

} // namespace NodeExporterCollectors
