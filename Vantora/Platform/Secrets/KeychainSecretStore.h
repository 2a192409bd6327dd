// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "SecretStore.h"

// The desktop's secret service (GNOME Keyring, KWallet, or whatever answers
// the Secret Service D-Bus interface), through QtKeychain. Secrets are kept
// under the service name "Vantora". Nothing falls back to a plain file:
// without a secret service every call fails.
class KeychainSecretStore : public SecretStore
{
public:
    static inline const QString service = QStringLiteral("Vantora");

    void read(const QString& key, QObject* context, Done done) override;
    void write(const QString& key, const QByteArray& secret, QObject* context, Done done) override;
    void remove(const QString& key) override;
};
