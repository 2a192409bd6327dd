// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FleetReading.h"

#include <QObject>
#include <QUrl>

#include <memory>

// Every machine a Prometheus server scrapes, refreshed once a scrape
// interval with a few queries grouped by instance, whatever the fleet's
// size. Runs on the thread that made it; no call waits on the network: a
// refresh ends in readingChanged().
class FleetService : public QObject
{
    Q_OBJECT

public:
    // The service over HTTP.
    static std::unique_ptr<FleetService> create();

    using QObject::QObject;

    // Starts reading that server's fleet, ending the one read before; an
    // empty URL stops.
    virtual void watch(const QUrl& server) = 0;
    virtual QUrl server() const = 0;
    virtual const FleetReading& reading() const = 0;

signals:
    void readingChanged();
};
