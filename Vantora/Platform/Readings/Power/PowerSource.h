#pragma once

#include "PowerReading.h"
#include "Reading.h"
#include "ReadingSource.h"

// The machine's power supplies: batteries, mains; absent where it lists none.
class PowerSource : public ReadingSource
{
public:
    virtual Reading<PowerReading> power() = 0;
};
