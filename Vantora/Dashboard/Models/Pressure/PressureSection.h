// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "SectionModel.h"

// The Pressure box: "CPU: 3%  Memory: 0%  I/O: 12%", or "Not available on
// this system" ("Not available" of another machine), and the three shares'
// histories, read at one time.
class PressureSection : public SectionModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<double> cpuValues READ cpuValues NOTIFY cpuValuesChanged)
    Q_PROPERTY(QList<double> memoryValues READ memoryValues NOTIFY memoryValuesChanged)
    Q_PROPERTY(QList<double> ioValues READ ioValues NOTIFY ioValuesChanged)
    Q_PROPERTY(QList<double> cpuPeaks READ cpuPeaks NOTIFY cpuPeaksChanged)
    Q_PROPERTY(QList<double> memoryPeaks READ memoryPeaks NOTIFY memoryPeaksChanged)
    Q_PROPERTY(QList<double> ioPeaks READ ioPeaks NOTIFY ioPeaksChanged)
    Q_PROPERTY(QList<double> times READ times NOTIFY timesChanged)
    // Each share's graph's top, a percentage (see SeriesMath::shareTop).
    Q_PROPERTY(double cpuTop READ cpuTop NOTIFY cpuTopChanged)
    Q_PROPERTY(double memoryTop READ memoryTop NOTIFY memoryTopChanged)
    Q_PROPERTY(double ioTop READ ioTop NOTIFY ioTopChanged)

public:
    using SectionModel::SectionModel;

    // These return references to the fields that readHistory() writes over, so a caller that needs
    // the values beyond the next reading must copy them.
    const QList<double>& cpuValues() const { return m_cpuValues; }
    const QList<double>& memoryValues() const { return m_memoryValues; }
    const QList<double>& ioValues() const { return m_ioValues; }
    // Empty on span 0, where a bar is a single reading and has no separate peak.
    const QList<double>& cpuPeaks() const { return m_cpuPeaks; }
    const QList<double>& memoryPeaks() const { return m_memoryPeaks; }
    const QList<double>& ioPeaks() const { return m_ioPeaks; }
    // The times of the CPU samples, shared by the three graphs; empty on the longer spans.
    const QList<double>& times() const { return m_times; }
    double cpuTop() const { return m_cpuTop; }
    double memoryTop() const { return m_memoryTop; }
    double ioTop() const { return m_ioTop; }

    void follow(Vantora& monitor, std::vector<QMetaObject::Connection>& connections) override;
    void read() override;
    // Needs a view model, but not a monitor: without one it works from a default snapshot.
    void readFigures() override;
    void readHistory() override;

signals:
    // Sent by update() when the new list differs from the old. NaN is unequal to itself, so a
    // newly built list with a gap in it counts as different even if nothing else changed.
    void cpuValuesChanged();
    void memoryValuesChanged();
    void ioValuesChanged();
    void cpuPeaksChanged();
    void memoryPeaksChanged();
    void ioPeaksChanged();
    void timesChanged();
    // The tops' signals come before those of the values and peaks in one pass of readHistory().
    void cpuTopChanged();
    void memoryTopChanged();
    void ioTopChanged();

private:
    QList<double> m_cpuValues;
    QList<double> m_memoryValues;
    QList<double> m_ioValues;
    QList<double> m_cpuPeaks;
    QList<double> m_memoryPeaks;
    QList<double> m_ioPeaks;
    QList<double> m_times;
    // The tops hold 10 percent until the first readHistory(), so a graph drawn before then has a
    // scale above zero.
    double m_cpuTop = 10;
    double m_memoryTop = 10;
    double m_ioTop = 10;
};
