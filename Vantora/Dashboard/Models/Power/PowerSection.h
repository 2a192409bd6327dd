// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "HardwareSection.h"

// The Power box: "Battery: 64%  Discharging at 9.87 W  2 h 5 min left", or
// "On mains power" where the machine has mains and no battery, and the
// charge's history.
class PowerSection : public HardwareSection
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<double> values READ values NOTIFY valuesChanged)
    Q_PROPERTY(QList<double> peaks READ peaks NOTIFY peaksChanged)
    Q_PROPERTY(QList<double> times READ times NOTIFY timesChanged)

public:
    using HardwareSection::HardwareSection;

    const QList<double>& values() const { return m_values; }
    const QList<double>& peaks() const { return m_peaks; }
    const QList<double>& times() const { return m_times; }

    void follow(Vantora& monitor, std::vector<QMetaObject::Connection>& connections) override;
    void read() override;
    void readFigures() override;
    void readHistory() override;

    // "2 h 5 min", "12 min"
    static QString durationText(qint64 seconds);

signals:
    void valuesChanged();
    void peaksChanged();
    void timesChanged();

private:
    QList<double> m_values;
    QList<double> m_peaks;
    QList<double> m_times;
};
