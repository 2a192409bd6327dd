// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Credentials.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Turns credentials into an Authorization header value, checks that they can be sent, and converts
// them to and from the JSON bytes kept in the secret service. The kind decides the form in both
// directions, yet the JSON does not carry it, so a caller has to keep the kind beside the bytes
// and hand it to fromSecret(). That method ends with problem(), so stored bytes that fail the
// check for sending give nothing. authorization() does not run the check itself.
bool hasControl(const QString& text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

} // namespace

QByteArray Credentials::authorization() const
{
    switch (kind) {
    case Kind::None:
        break;
    case Kind::Password:
        // User "a" with secret "b" is joined to "a:b" and sent as "Basic YTpi". The text is UTF-8
        // before it is encoded.
        return "Basic " + (user + u':' + secret).toUtf8().toBase64();
    case Kind::Token:
        return "Bearer " + secret.toUtf8();
    }
    return {};
}

QString Credentials::problem() const
{
    switch (kind) {
    case Kind::None:
        break;
    case Kind::Password:
        if (user.isEmpty())
            return QStringLiteral("no user name given");
        // The receiver splits the decoded pair at its first colon, so one here would move part of
        // the name into the password. The password may hold colons, and may be empty.
        if (user.contains(u':'))
            return QStringLiteral("a user name cannot hold \":\"");
        if (hasControl(user))
            return QStringLiteral("the user name holds a control character");
        break;
    case Kind::Token:
        if (secret.isEmpty())
            return QStringLiteral("no token given");
        // Sent as it is: nothing may end the header or split the value.
        for (const QChar c : secret) {
            if (c.unicode() <= 0x20 || c.unicode() >= 0x7f)
                return QStringLiteral("the token holds a space or a character that cannot be sent");
        }
        break;
    }
    return {};
}

QString Credentials::kindName(Kind kind)
{
    switch (kind) {
    case Kind::None:
        break;
    case Kind::Password:
        return QStringLiteral("password");
    case Kind::Token:
        return QStringLiteral("token");
    }
    return {};
}

Credentials::Kind Credentials::kindNamed(const QString& name)
{
    if (name == QLatin1String("password"))
        return Kind::Password;
    if (name == QLatin1String("token"))
        return Kind::Token;
    return Kind::None;
}

QByteArray Credentials::toSecret() const
{
    QJsonObject object;
    switch (kind) {
    case Kind::None:
        return {};
    case Kind::Password:
        object.insert(QStringLiteral("user"), user);
        object.insert(QStringLiteral("password"), secret);
        break;
    case Kind::Token:
        object.insert(QStringLiteral("token"), secret);
        break;
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<Credentials> Credentials::fromSecret(Kind kind, const QByteArray& bytes)
{
    // Bytes that are no JSON object leave this object empty, so they fail the isString() tests
    // below and need no parse error of their own.
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    Credentials result{kind, {}, {}};
    switch (kind) {
    case Kind::None:
        return std::nullopt;
    case Kind::Password:
        if (!object.value(QStringLiteral("user")).isString() ||
            !object.value(QStringLiteral("password")).isString())
            return std::nullopt;
        result.user = object.value(QStringLiteral("user")).toString();
        result.secret = object.value(QStringLiteral("password")).toString();
        break;
    case Kind::Token:
        if (!object.value(QStringLiteral("token")).isString())
            return std::nullopt;
        result.secret = object.value(QStringLiteral("token")).toString();
        break;
    }
    if (!result.problem().isEmpty())
        return std::nullopt;
    return result;
}
