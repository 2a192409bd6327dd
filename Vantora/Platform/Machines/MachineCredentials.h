// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// What a machine's server asks for, as the user gives it: a user name and
// password (HTTP basic authentication), a bearer token, or nothing. The
// secret is kept in memory and in the secret store only, never in the
// settings, and never written to a log.
struct MachineCredentials
{
    enum class Kind
    {
        None,
        Password,
        Token,
    };

    Kind kind = Kind::None;
    QString user;
    QString secret; // the password or the token
    // The PEM file of the certificate authority that the server's
    // certificate is checked against (a private CA); empty for the
    // system's store. Not a secret: kept in the settings.
    QString caFile;

    bool empty() const { return kind == Kind::None; }

    // How the settings name the kind ("password", "token"), and back; an
    // unknown name is none.
    static QString kindName(Kind kind);
    static Kind kindNamed(const QString& name);

    friend bool operator==(const MachineCredentials&, const MachineCredentials&) = default;
};
