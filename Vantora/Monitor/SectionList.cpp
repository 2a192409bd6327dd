#include "SectionList.h"

#include "DiskActivitySampler.h"
#include "GroupsSampler.h"
#include "PressureSampler.h"
#include "SwapSampler.h"

std::vector<SectionSampler*> makeSectionSamplers(QObject* parent)
{
    return {new SwapSampler(parent), new DiskActivitySampler(parent), new PressureSampler(parent),
            new GroupsSampler(parent)};
}
