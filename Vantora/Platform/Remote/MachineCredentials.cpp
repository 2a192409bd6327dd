// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MachineCredentials.h"

#include "RemoteMachineService.h"

// Converts kinds through RemoteMachineService::kindOf() and leaves their names to Credentials, so
// both directions share one set of names.
QString MachineCredentials::kindName(Kind kind)
{
    return Credentials::kindName(RemoteMachineService::kindOf(kind));
}

MachineCredentials::Kind MachineCredentials::kindNamed(const QString& name)
{
    return RemoteMachineService::kindOf(Credentials::kindNamed(name));
}
