// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "CapacityText.h"
#include "SectionModel.h"

// The Swap box: swap as Memory's line has it, or "No swap space", and the
// share in use over time.
class SwapSection : public SectionModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<double> values READ values NOTIFY valuesChanged)
    Q_PROPERTY(QList<double> peaks READ peaks NOTIFY peaksChanged)
    Q_PROPERTY(QList<double> times READ times NOTIFY timesChanged)
    // Whether the machine read has no swap space at all.
    Q_PROPERTY(bool noSwap READ noSwap NOTIFY noSwapChanged)

public:
    using SectionModel::SectionModel;

    const QList<double>& values() const { return m_values; }
    const QList<double>& peaks() const { return m_peaks; }
    const QList<double>& times() const { return m_times; }
    bool noSwap() const { return m_noSwap; }

    void follow(Vantora& monitor, std::vector<QMetaObject::Connection>& connections) override;
    void read() override;
    void readFigures() override;
    void readHistory() override;

signals:
    void valuesChanged();
    void peaksChanged();
    void timesChanged();
    void noSwapChanged();

private:
    CapacityText m_capacity;
    QList<double> m_values;
    QList<double> m_peaks;
    QList<double> m_times;
    bool m_noSwap = false;
};
