// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <optional>

// A Prometheus server's alerts (/api/v1/alerts), counted by the instance
// they name: those firing only, pending ones not. An alert without an
// instance label is no machine's.
class FleetAlerts
{
public:
    // The most alerts read of one answer, and the most instances counted.
    static constexpr int maximumAlerts = 100000;
    static constexpr int maximumInstances = 10000;

    // Firing alerts by instance; nothing unless the answer has status
    // "success" and a list of alerts.
    static std::optional<QHash<QString, int>> firingByInstance(QByteArrayView json);
};
