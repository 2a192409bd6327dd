// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MachineService.h"

#include "MachineAddress.h"
#include "RemoteMachineService.h"
#include "RemoteSystemReader.h"

// Chooses the remote implementations behind the MachineService and SystemReader interfaces, so
// callers need not name them.
std::unique_ptr<MachineService> MachineService::create(std::shared_ptr<SecretStore> secrets)
{
    return std::make_unique<RemoteMachineService>(std::move(secrets));
}

std::shared_ptr<SystemReader> MachineService::readerOf(const QString& address)
{
    // Callers must expect null for such an address. Past this check the URL has a host and is http
    // or https.
    if (!MachineAddress::readable(address))
        return nullptr;
    const MachineAddress::Parts parts = MachineAddress::partsOf(address);
    return std::make_shared<RemoteSystemReader>(parts.url, parts.instance);
}
