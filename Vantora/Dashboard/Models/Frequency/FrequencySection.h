// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "HardwareSection.h"

// The Frequency box: "Average: 2400 MHz  Highest: 4650 MHz", the average's
// history, and each processor's clock for its column in the processor
// strip.
class FrequencySection : public HardwareSection
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<double> values READ values NOTIFY valuesChanged)
    Q_PROPERTY(QList<double> peaks READ peaks NOTIFY peaksChanged)
    Q_PROPERTY(QList<double> times READ times NOTIFY timesChanged)
    // Each processor's MHz by its number; NaN where no policy gives it.
    Q_PROPERTY(
        QList<double> processorMegahertz READ processorMegahertz NOTIFY processorMegahertzChanged)

public:
    using HardwareSection::HardwareSection;

    const QList<double>& values() const { return m_values; }
    const QList<double>& peaks() const { return m_peaks; }
    const QList<double>& times() const { return m_times; }
    const QList<double>& processorMegahertz() const { return m_processorMegahertz; }

    void follow(Vantora& monitor, std::vector<QMetaObject::Connection>& connections) override;
    void read() override;
    void readFigures() override;
    void readHistory() override;

    // "3600 MHz", or "Not available" for none.
    static QString megahertzText(std::optional<double> megahertz);

signals:
    void valuesChanged();
    void peaksChanged();
    void timesChanged();
    void processorMegahertzChanged();

private:
    QList<double> m_values;
    QList<double> m_peaks;
    QList<double> m_times;
    QList<double> m_processorMegahertz;
};
