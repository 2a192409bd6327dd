// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "HardwareSection.h"

// The GPU box: "card0: 37% busy  Memory: 1.00 GiB of 8.00 GiB" and the busy
// share's history. While the box is shown (`shown`), the monitor looks for
// the programs that use the card, whose engines give the busy share of a
// card whose driver gives none.
class GpuSection : public HardwareSection
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<double> values READ values NOTIFY valuesChanged)
    Q_PROPERTY(QList<double> peaks READ peaks NOTIFY peaksChanged)
    Q_PROPERTY(QList<double> times READ times NOTIFY timesChanged)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

public:
    using HardwareSection::HardwareSection;

    const QList<double>& values() const { return m_values; }
    const QList<double>& peaks() const { return m_peaks; }
    const QList<double>& times() const { return m_times; }
    bool shown() const { return m_shown; }
    void setShown(bool shown);

    void follow(Vantora& monitor, std::vector<QMetaObject::Connection>& connections) override;
    void read() override;
    void readFigures() override;
    void readHistory() override;

signals:
    void valuesChanged();
    void peaksChanged();
    void timesChanged();
    void shownChanged();

private:
    bool m_shown = false;
    QList<double> m_values;
    QList<double> m_peaks;
    QList<double> m_times;
};
