// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrometheusAlerts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// Builds the address of a Prometheus server's alert list and reads the answer. read() turns the
// reply into a bounded list of RemoteAlert or a failure with its reason, and of() picks and orders
// one instance's alerts from such a list. Labels, summaries and the server's own error go through
// textOf(), which folds white space into single spaces and cuts long text; a missing key or a
// value that is no string gives empty text.
QString textOf(const QJsonObject& object, QLatin1String key)
{
    QString text = object.value(key).toString().simplified();
    if (text.size() > PrometheusAlerts::maximumTextLength) {
        // One character is left for the ellipsis: 250 characters become 199 and the ellipsis, 200
        // in all.
        text.truncate(PrometheusAlerts::maximumTextLength - 1);
        text.append(QChar(0x2026));
    }
    return text;
}

} // namespace

QUrl PrometheusAlerts::alertsUrl(const QUrl& server)
{
    QUrl url = server;
    QString path = url.path();
    // A server at /prom/ gives /prom/api/v1/alerts, without a doubled slash.
    while (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + QStringLiteral("/api/v1/alerts"));
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

Reading<PrometheusAlerts::Alerts> PrometheusAlerts::read(QByteArrayView json)
{
    // Tested before parsing, so that an oversized reply costs no document.
    if (json.size() > maximumReplyBytes)
        return ReadingFailure::ofRemote(
            QStringLiteral("the alerts' reply is over %1 MiB").arg(maximumReplyBytes >> 20));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return ReadingFailure::ofRemote(QStringLiteral("the alerts' reply is not JSON"));
    const QJsonObject root = document.object();
    if (root.value(QLatin1String("status")).toString() != QLatin1String("success")) {
        const QString said = textOf(root, QLatin1String("error"));
        return ReadingFailure::ofRemote(said.isEmpty()
                                            ? QStringLiteral("the alerts' reply is no success")
                                            : QStringLiteral("the server says: ") + said);
    }
    const QJsonValue list =
        root.value(QLatin1String("data")).toObject().value(QLatin1String("alerts"));
    // An empty array is a good answer with no alerts; only a missing or different value fails.
    if (!list.isArray())
        return ReadingFailure::ofRemote(QStringLiteral("the alerts' reply has no alerts"));
    Alerts read;
    for (const QJsonValue& value : list.toArray()) {
        const QJsonObject alert = value.toObject();
        const QString state = alert.value(QLatin1String("state")).toString();
        const QJsonObject labels = alert.value(QLatin1String("labels")).toObject();
        RemoteAlert a;
        a.name = textOf(labels, QLatin1String("alertname"));
        if (a.name.isEmpty() ||
            (state != QLatin1String("firing") && state != QLatin1String("pending")))
            continue;
        // Reached only by a usable alert past the limit: exactly 1000 leave `cut` false, and
        // skipped entries don't count.
        if (read.alerts.size() == maximumAlerts) {
            read.cut = true;
            break;
        }
        a.firing = state == QLatin1String("firing");
        a.instance = textOf(labels, QLatin1String("instance"));
        a.severity = textOf(labels, QLatin1String("severity"));
        a.summary =
            textOf(alert.value(QLatin1String("annotations")).toObject(), QLatin1String("summary"));
        // A time that can't be parsed stays invalid; the alert is kept and of() puts it last in
        // its group.
        a.activeAt = QDateTime::fromString(alert.value(QLatin1String("activeAt")).toString(),
                                           Qt::ISODateWithMs);
        read.alerts.append(std::move(a));
    }
    return read;
}

QList<RemoteAlert> PrometheusAlerts::of(const QList<RemoteAlert>& alerts, const QString& instance)
{
    QList<RemoteAlert> its;
    std::copy_if(alerts.cbegin(), alerts.cend(), std::back_inserter(its),
                 [&](const RemoteAlert& a) { return a.instance == instance; });
    // Unknown times last within their group.
    std::stable_sort(its.begin(), its.end(), [](const RemoteAlert& a, const RemoteAlert& b) {
        if (a.firing != b.firing)
            return a.firing;
        if (a.activeAt.isValid() != b.activeAt.isValid())
            return a.activeAt.isValid();
        return a.activeAt < b.activeAt;
    });
    return its;
}
