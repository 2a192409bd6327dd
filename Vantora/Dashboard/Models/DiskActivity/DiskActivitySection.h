// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "NamedChoice.h"
#include "SectionModel.h"

// The Disk Activity box: "Read: 1.20 MiB/s  Write: 300 bytes/s" for the
// chosen disk or all of them, and their histories with their scales, as
// the network's.
class DiskActivitySection : public SectionModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<double> readValues READ readValues NOTIFY readValuesChanged)
    Q_PROPERTY(QList<double> writeValues READ writeValues NOTIFY writeValuesChanged)
    Q_PROPERTY(QList<double> readPeaks READ readPeaks NOTIFY readPeaksChanged)
    Q_PROPERTY(QList<double> writePeaks READ writePeaks NOTIFY writePeaksChanged)
    Q_PROPERTY(QString readScaleText READ readScaleText NOTIFY readScaleTextChanged)
    Q_PROPERTY(QString writeScaleText READ writeScaleText NOTIFY writeScaleTextChanged)
    // The two graphs' shared times, as the network's.
    Q_PROPERTY(QList<double> times READ times NOTIFY timesChanged)
    // The disk whose activity is shown: none in particular (all disks)
    // unless the user chose one.
    Q_PROPERTY(NamedChoice* choice READ choice CONSTANT)

public:
    explicit DiskActivitySection(QObject* parent = nullptr);

    const QList<double>& readValues() const { return m_readValues; }
    const QList<double>& writeValues() const { return m_writeValues; }
    const QList<double>& readPeaks() const { return m_readPeaks; }
    const QList<double>& writePeaks() const { return m_writePeaks; }
    const QString& readScaleText() const { return m_readScaleText; }
    const QString& writeScaleText() const { return m_writeScaleText; }
    const QList<double>& times() const { return m_times; }
    NamedChoice* choice() { return &m_choice; }

    void follow(Vantora& monitor, std::vector<QMetaObject::Connection>& connections) override;
    void read() override;
    void readFigures() override;
    void readHistory() override;
    void readRates() override;

signals:
    void readValuesChanged();
    void writeValuesChanged();
    void readPeaksChanged();
    void writePeaksChanged();
    void readScaleTextChanged();
    void writeScaleTextChanged();
    void timesChanged();

private:
    void readDisks();
    void readScaleTexts();

    NamedChoice m_choice;
    QList<double> m_readValues;
    QList<double> m_writeValues;
    QList<double> m_readPeaks;
    QList<double> m_writePeaks;
    QString m_readScaleText;
    QString m_writeScaleText;
    QList<double> m_times;
};
