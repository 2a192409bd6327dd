#pragma once

#include "DiskIOStat.h"

#include <QtQml/qqml.h>

// Lets QML read a DiskIOStat held in a monitor property.
struct DiskIOStatForeign
{
    Q_GADGET
    QML_FOREIGN(DiskIOStat)
    QML_VALUE_TYPE(diskIOStat)
};
