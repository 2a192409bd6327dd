// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Sample.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The temperatures and fans as the monitor last published them, and the
// sensor the section shows: the one chosen by its key, or the hottest one
// whose value can be true. present is false where the machine has no
// sensor at all (the section is not shown); available is false until the
// first reading and while none comes, reason saying why.
struct HeatSnapshot
{
    struct Sensor
    {
        QString key;                   // chip, device path and label: the same between boots
        QString name;                  // "k10temp Tctl"
        QString chip;                  // "k10temp"
        QString label;                 // "Tctl"
        std::optional<double> celsius; // none: unreadable or cannot be true
        std::optional<double> criticalCelsius;
        QString reason; // why there is no value
    };
    struct Fan
    {
        QString key;
        QString name;
        QString chip;
        QString label;
        std::optional<qint64> rpm;
        QString reason;
    };

    QList<Sensor> sensors;
    QList<Fan> fans;
    // The chosen sensor's key; empty for the hottest.
    QString chosenKey;
    // The key of the history shown: the chosen sensor's while the reading
    // has it, else the hottest's, "".
    QString historyKey;
    // The sensor shown: its key and name (empty when none), its value and
    // what is left to its critical value.
    QString shownKey;
    QString shownName;
    std::optional<double> celsius;
    std::optional<double> marginCelsius;
    // The last 30 values of the hottest, under "", and of each sensor since
    // it was chosen, by its key.
    QHash<QString, QList<Sample>> histories;
    bool present = false;
    bool available = false;
    QString reason = QStringLiteral("Temperatures are not available");

    const QList<Sample>& shownHistory() const
    {
        static const QList<Sample> none;
        const auto it = histories.constFind(historyKey);
        return it == histories.cend() ? none : *it;
    }
};
