#include "MachineIdentity.h"

#include <QFile>
#include <QSysInfo>

MachineIdentity MachineIdentity::current()
{
    MachineIdentity id;
    QFile bootId(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (bootId.open(QIODevice::ReadOnly))
        id.bootId = bootId.read(64).trimmed();
    id.hostName = QSysInfo::machineHostName();
    return id;
}
