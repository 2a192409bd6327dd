// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "HardwareSection.h"
#include "NamedChoice.h"

// The Temperatures box: the shown sensor's name and value with what is left
// to its critical value ("k10temp Tctl: 61.3 °C  33.8 °C to critical"),
// its history, the choice of "Hottest" or one sensor (kept in the
// settings, by the sensor's key) and every sensor and fan for the tooltip.
class HeatSection : public HardwareSection
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<double> values READ values NOTIFY valuesChanged)
    Q_PROPERTY(QList<double> peaks READ peaks NOTIFY peaksChanged)
    Q_PROPERTY(QList<double> times READ times NOTIFY timesChanged)
    Q_PROPERTY(NamedChoice* choice READ choice CONSTANT)

public:
    explicit HeatSection(QObject* parent = nullptr);

    const QList<double>& values() const { return m_values; }
    const QList<double>& peaks() const { return m_peaks; }
    const QList<double>& times() const { return m_times; }
    NamedChoice* choice() { return &m_choice; }

    void follow(Vantora& monitor, std::vector<QMetaObject::Connection>& connections) override;
    void read() override;
    void readFigures() override;
    void readHistory() override;

    // "61.3 °C", or "Not available" for none.
    static QString celsiusText(std::optional<double> celsius);

signals:
    void valuesChanged();
    void peaksChanged();
    void timesChanged();

private:
    // Tells the monitor which sensor the user chose.
    void passChoiceOn();

    NamedChoice m_choice;
    QList<double> m_values;
    QList<double> m_peaks;
    QList<double> m_times;
};
