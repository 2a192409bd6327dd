// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FleetService.h"

// A fleet service that reads nothing: the test hands it each refresh.
class FakeFleetService : public FleetService
{
public:
    void watch(const QUrl& server) override
    {
        m_server = server;
        ++watched;
    }
    QUrl server() const override { return m_server; }
    const FleetReading& reading() const override { return m_reading; }

    void refresh(const FleetReading& reading)
    {
        m_reading = reading;
        emit readingChanged();
    }

    int watched = 0;

private:
    QUrl m_server;
    FleetReading m_reading;
};
