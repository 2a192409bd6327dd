// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What a machine's server asks for: HTTP basic authentication (a user name
// and password) or a bearer token, as node_exporter's and Prometheus' web
// configurations offer, or nothing. The secret parts live in memory and in
// the secret service, never in the settings file, and are never written to
// a log.
struct Credentials
{
    enum class Kind
    {
        None,
        Password, // HTTP basic authentication
        Token,    // a bearer token
    };

    Kind kind = Kind::None;
    QString user;
    QString secret; // the password or the token

    bool empty() const { return kind == Kind::None; }
    // The Authorization header's value; empty for none.
    QByteArray authorization() const;
    // What is wrong with them for sending, or empty: a user name with a
    // colon, a token with spaces or control characters (which could end
    // the header early), nothing given.
    QString problem() const;

    // How the settings file names the kind ("password", "token"), and
    // back; an unknown name is none.
    static QString kindName(Kind kind);
    static Kind kindNamed(const QString& name);

    // The bytes kept in the secret service, and back: none from bytes that
    // do not hold credentials of that kind.
    QByteArray toSecret() const;
    static std::optional<Credentials> fromSecret(Kind kind, const QByteArray& bytes);

    friend bool operator==(const Credentials&, const Credentials&) = default;
};
