#include "DesktopContrast.h"

DesktopContrast::DesktopContrast(QObject* parent) : QObject(parent) {}

void DesktopContrast::setHigh(bool high)
{
    if (high == m_high)
        return;
    m_high = high;
    emit highChanged();
}
