#pragma once

#include <QList>

// The CPU loads of one reading, in percent: the plain mean over processors
// and each processor's own load in processor order.
struct CpuLoad
{
    double overall = 0.0;
    QList<double> perCore;
};
