// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

// One armed watch on a resource's pressure: stalled() each time the system
// says that tasks waited for the resource for at least the watch's stall
// within its window (at most once a window). It watches as long as the
// object lasts. Nothing is read to learn it: the event loop is woken.
class PressureWatch : public QObject
{
    Q_OBJECT

public:
    enum class Resource
    {
        Cpu,
        Memory,
        Io
    };

    using QObject::QObject;

signals:
    void stalled();
};
