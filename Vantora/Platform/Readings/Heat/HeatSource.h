#pragma once

#include "HeatReading.h"
#include "Reading.h"
#include "ReadingSource.h"

// The machine's temperature sensors and fans; absent where it has none.
class HeatSource : public ReadingSource
{
public:
    virtual Reading<HeatReading> heat() = 0;
};
