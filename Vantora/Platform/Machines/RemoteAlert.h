// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QString>

// One alert a Prometheus server holds for a machine: its rule's name, the
// machine (its instance label), how grave its rule says it is, the rule's
// summary, whether it fires or is still pending, and since when.
struct RemoteAlert
{
    QString name;     // alertname
    QString instance; // may be empty: a rule over many machines
    QString severity; // may be empty
    QString summary;  // annotations.summary, may be empty
    bool firing = false;
    QDateTime activeAt; // invalid when not given or unreadable

    friend bool operator==(const RemoteAlert&, const RemoteAlert&) = default;
};
