// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MachineAddress.h"

#include "MetricsAddress.h"

#include <QUrlQuery>

// Keeps a machine's whole identity in one string: the URL to read, with the instance and nodename
// as query-like items in its fragment. ofHost() and ofInstance() write that form, and partsOf()
// takes it apart for readable(), readFrom() and displayName(). Names are percent-encoded on the
// way in and decoded on the way out, so both sides must change together.
MachineAddress::Parts MachineAddress::partsOf(const QString& address)
{
    const QUrl url(address);
    if (!url.hasFragment())
        return {url, {}, {}};
    // Split while still encoded, so that a "%26" within a name is not taken for the '&' between
    // items.
    const QUrlQuery fragment(url.fragment(QUrl::FullyEncoded));
    return {url.adjusted(QUrl::RemoveFragment),
            fragment.queryItemValue(QStringLiteral("instance"), QUrl::FullyDecoded),
            fragment.queryItemValue(QStringLiteral("nodename"), QUrl::FullyDecoded)};
}

QString MachineAddress::ofHost(const QString& metrics, const QString& nodename)
{
    // Without a name the address stays as it was given, with no fragment added.
    if (nodename.isEmpty())
        return metrics;
    QUrlQuery fragment;
    // Encoded first because addQueryItem expects it: "a&b" goes in as "a%26b" and stays one value.
    fragment.addQueryItem(QStringLiteral("nodename"),
                          QString::fromLatin1(QUrl::toPercentEncoding(nodename)));
    QUrl url(metrics);
    url.setFragment(fragment.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url.toString(QUrl::FullyEncoded);
}

// The instance should not be empty, as displayName() tells this form from ofHost()'s by it.
QString MachineAddress::ofInstance(const QUrl& server, const QString& instance,
                                   const QString& nodename)
{
    QUrlQuery fragment;
    fragment.addQueryItem(QStringLiteral("instance"),
                          QString::fromLatin1(QUrl::toPercentEncoding(instance)));
    fragment.addQueryItem(QStringLiteral("nodename"),
                          QString::fromLatin1(QUrl::toPercentEncoding(nodename)));
    QUrl url = server;
    url.setFragment(fragment.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url.toString(QUrl::FullyEncoded);
}

// A refusal comes back as nullopt; error is passed on untouched and not written here.
std::optional<QString> MachineAddress::fromUserText(const QString& text, QString* error)
{
    const std::optional<QUrl> url = MetricsAddress::fromUserText(text, error);
    if (!url)
        return std::nullopt;
    return url->toString();
}

bool MachineAddress::readable(const QString& address)
{
    const QUrl url = partsOf(address).url;
    const QString scheme = url.scheme();
    // Text such as "localhost:9100" is refused: QUrl takes "localhost" for the scheme and finds no
    // host.
    return url.isValid() && !url.host().isEmpty() && url.userInfo().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString MachineAddress::readFrom(const QString& address)
{
    return partsOf(address).url.toString();
}

QString MachineAddress::displayName(const QString& address)
{
    const Parts parts = partsOf(address);
    if (parts.instance.isEmpty())
        return parts.nodename.isEmpty()
                   ? MetricsAddress::displayName(parts.url)
                   : QStringLiteral("%1 (%2)").arg(parts.nodename,
                                                   MetricsAddress::displayName(parts.url));
    // Both texts go in through one arg() call, so a "%2" within the nodename is not replaced. A
    // nodename "web1" read through host "prom" gives "web1 (via prom)".
    return QStringLiteral("%1 (via %2)").arg(parts.nodename, parts.url.host());
}
