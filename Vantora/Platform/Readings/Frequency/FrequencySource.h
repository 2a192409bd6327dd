#pragma once

#include "FrequencyReading.h"
#include "Reading.h"
#include "ReadingSource.h"

// The processors' clock; absent where the system does not say it.
class FrequencySource : public ReadingSource
{
public:
    virtual Reading<FrequencyReading> frequency() = 0;
};
