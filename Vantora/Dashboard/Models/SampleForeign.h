#pragma once

#include "Sample.h"

#include <QtQml/qqml.h>

// Lets QML read a Sample held in a monitor property.
struct SampleForeign
{
    Q_GADGET
    QML_FOREIGN(Sample)
    QML_VALUE_TYPE(sample)
};
