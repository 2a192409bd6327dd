// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FleetAlerts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Reduces an alerts answer to a count of firing alerts for each instance label. A wrong status or
// a missing list gives nothing, while an empty list gives an empty hash. A malformed alert reads
// as empty strings and is skipped.
std::optional<QHash<QString, int>> FleetAlerts::firingByInstance(QByteArrayView json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray());
    const QJsonObject root = document.object();
    if (root.value(QLatin1String("status")).toString() != QLatin1String("success"))
        return std::nullopt;
    const QJsonValue alerts =
        root.value(QLatin1String("data")).toObject().value(QLatin1String("alerts"));
    if (!alerts.isArray())
        return std::nullopt;
    QHash<QString, int> firing;
    int read = 0;
    for (const QJsonValue& value : alerts.toArray()) {
        // Alerts that are skipped below count towards this limit too. Reaching it keeps the counts
        // made so far.
        if (++read > maximumAlerts)
            break;
        const QJsonObject alert = value.toObject();
        if (alert.value(QLatin1String("state")).toString() != QLatin1String("firing"))
            continue;
        const QString instance = alert.value(QLatin1String("labels"))
                                     .toObject()
                                     .value(QLatin1String("instance"))
                                     .toString();
        if (instance.isEmpty())
            continue;
        const auto found = firing.find(instance);
        // With maximumInstances held, a new instance is dropped but the known ones go on counting.
        if (found != firing.end())
            ++*found;
        else if (firing.size() < maximumInstances)
            firing.insert(instance, 1);
    }
    return firing;
}
