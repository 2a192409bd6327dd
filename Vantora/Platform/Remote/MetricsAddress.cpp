// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MetricsAddress.h"

std::optional<QUrl> MetricsAddress::fromUserText(const QString& text, QString* error,
                                                 bool withCredentials)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return fail(QStringLiteral("no address given"));
    // Looked for in the text, not asked of QUrl, which could take the "box" of "box:9100" for a
    // scheme.
    const bool hasScheme = trimmed.contains(QLatin1String("://"));
    const QString assumed =
        withCredentials ? QStringLiteral("https://") : QStringLiteral("http://");
    QUrl url(hasScheme ? trimmed : assumed + trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return fail(QStringLiteral("not an address: %1").arg(trimmed));
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return fail(QStringLiteral("only http and https addresses are read"));
    if (url.host().isEmpty())
        return fail(QStringLiteral("no host in the address"));
    // A password in the address would end up in the settings file; the
    // dialog asks for credentials on their own.
    if (!url.userInfo().isEmpty())
        return fail(QStringLiteral("leave the user name and password out of the address"));
    if (url.hasFragment())
        return fail(QStringLiteral("the address has a \"#\" part"));
    url.setScheme(scheme);
    if (url.port() == -1)
        url.setPort(defaultPort);
    if (url.path().isEmpty() || url.path() == QLatin1String("/"))
        url.setPath(QStringLiteral("/metrics"));
    return url;
}

QString MetricsAddress::displayName(const QUrl& url)
{
    QString host = url.host();
    // QUrl gives an IPv6 host without its brackets. They are put back so that the port stays
    // apart: "::1" with port 9200 reads "[::1]:9200".
    if (host.contains(u':'))
        host = u'[' + host + u']';
    return url.port() == defaultPort ? host : host + u':' + QString::number(url.port());
}
