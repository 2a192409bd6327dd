// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "MonitorViewModel.h"

// Who was on top at a bar of the CPU, Memory, Disk Activity and Pressure
// graphs: the groups of processes with the largest share of that figure at
// the bar's pass, or on a longer span over its interval by their mean,
// each as "Firefox 38%" (a share of the machine, as the graph's figure is)
// or "PackageKit 3.00 MiB/s".
class GroupTopsText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MonitorViewModel* view READ view WRITE setView NOTIFY viewChanged)

public:
    // The figures, as GroupFigure numbers them.
    enum Figure
    {
        Cpu,
        Memory,
        DiskRead,
        DiskWrite,
        CpuPressure,
        MemoryPressure,
        IoPressure
    };
    Q_ENUM(Figure)

    using QObject::QObject;

    MonitorViewModel* view() const { return m_view; }
    void setView(MonitorViewModel* view);

    // The top three of `figure` at the bar `age` bars back from the newest
    // on the view's span; on the last readings, the bar of the reading
    // taken at `timeMs` (milliseconds since the epoch, as the graphs'
    // times). None where nothing is known of it.
    Q_INVOKABLE QStringList at(int figure, int age, double timeMs) const;

signals:
    void viewChanged();

private:
    QPointer<MonitorViewModel> m_view;
};
