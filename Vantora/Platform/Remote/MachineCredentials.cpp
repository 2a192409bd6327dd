#include "MachineCredentials.h"

#include "RemoteMachineService.h"

QString MachineCredentials::kindName(Kind kind)
{
    return Credentials::kindName(RemoteMachineService::kindOf(kind));
}

MachineCredentials::Kind MachineCredentials::kindNamed(const QString& name)
{
    return RemoteMachineService::kindOf(Credentials::kindNamed(name));
}
