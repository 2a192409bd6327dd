#pragma once

#include "DiskCounters.h"
#include "Reading.h"
#include "ReadingSource.h"

// Cumulative bytes read and written per whole disk (those with a device
// behind them).
class DiskActivitySource : public ReadingSource
{
public:
    virtual Reading<DiskCounters> diskCounters() = 0;
};
