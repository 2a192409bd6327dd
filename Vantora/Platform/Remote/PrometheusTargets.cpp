// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrometheusTargets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

// Builds the request for a server's active targets and reduces its JSON answer to one short reason
// for a failed scrape. The answer to the first method's URL goes to scrapeError(), which finds the
// instance's target and passes its last error through shortened(). No state is kept between the
// calls.
QUrl PrometheusTargets::activeTargetsUrl(const QUrl& server)
{
    QUrl url = server;
    QString path = url.path();
    // A server path of "/prom/" becomes "/prom/api/v1/targets"; left in, its last slash would be
    // doubled.
    while (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + QStringLiteral("/api/v1/targets"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("state"), QStringLiteral("active"));
    url.setQuery(query);
    url.setFragment(QString());
    return url;
}

std::optional<QString> PrometheusTargets::scrapeError(QByteArrayView json, const QString& instance)
{
    // Text that is no JSON gives an empty object, so it fails the status check too.
    const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray());
    const QJsonObject root = document.object();
    if (root.value(QLatin1String("status")).toString() != QLatin1String("success"))
        return std::nullopt;
    const QJsonArray targets = root.value(QLatin1String("data"))
                                   .toObject()
                                   .value(QLatin1String("activeTargets"))
                                   .toArray();
    for (const QJsonValue& value : targets) {
        const QJsonObject target = value.toObject();
        if (target.value(QLatin1String("labels"))
                .toObject()
                .value(QLatin1String("instance"))
                .toString() != instance)
            continue;
        // The first target with this instance decides; later ones are not looked at.
        if (target.value(QLatin1String("health")).toString() != QLatin1String("down"))
            return std::nullopt;
        return shortened(target.value(QLatin1String("lastError")).toString());
    }
    return std::nullopt;
}

QString PrometheusTargets::shortened(const QString& error)
{
    QString text = error.trimmed();
    // Go's words for a failed request: `Get "URL": what went wrong`.
    if (text.startsWith(QLatin1String("Get \""))) {
        // The search starts past the opening quote, at index 5.
        const qsizetype end = text.indexOf(QLatin1String("\": "), 5);
        if (end > 0)
            text = text.mid(end + 3);
    }
    // `dial tcp h:9100: connect: connection refused`, `dial tcp: lookup h
    // on 127.0.0.53:53: no such host`: the last part says it.
    if (text.startsWith(QLatin1String("dial "))) {
        // The space in the separator keeps "h:9100" whole.
        const qsizetype last = text.lastIndexOf(QLatin1String(": "));
        if (last > 0)
            text = text.mid(last + 2);
    }
    // Compared whole, so the request must already be cut off.
    if (text == QLatin1String("context deadline exceeded"))
        return QStringLiteral("no answer within the scrape timeout");
    // A down target without an error text ends here.
    if (text.isEmpty())
        return QStringLiteral("the scrape failed");
    return text;
}
