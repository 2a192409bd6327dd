// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BarPainter.h"
#include "FigureLabel.h"
#include "ProcessorListModel.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// One processor's row of a ProcessorListModel, written straight into the
// label and the graph of its column in the strip: its label text into a
// FigureLabel, its values into a BarPainter, each when the model says the
// row changed. A new reading thus costs a column one label and one series
// worked out in C++, with no role read through a QVariant and no binding
// in between. The model is told which row it shows (watch()), so that the
// rows no column shows take no new values until one does.
class ProcessorRow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ProcessorListModel* model READ model WRITE setModel NOTIFY modelChanged)
    // The row (and processor number) shown.
    Q_PROPERTY(int row READ row WRITE setRow NOTIFY rowChanged)
    // What the row's label and values are written into; either may be unset.
    Q_PROPERTY(FigureLabel* label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(BarPainter* bars READ bars WRITE setBars NOTIFY barsChanged)
    // Whether the processor is online; true while there is no such row.
    Q_PROPERTY(bool online READ online NOTIFY onlineChanged)
    // On a longer span, each bar's interval's largest reading (see
    // ProcessorListModel); empty on the last readings.
    Q_PROPERTY(QList<double> peaks READ peaks NOTIFY peaksChanged)
    // On the last readings, the time each value was taken (see
    // ProcessorListModel); empty on a longer span.
    Q_PROPERTY(QList<double> times READ times NOTIFY timesChanged)

public:
    explicit ProcessorRow(QObject* parent = nullptr);
    ~ProcessorRow() override;

    ProcessorListModel* model() const { return m_model; }
    void setModel(ProcessorListModel* model);
    int row() const { return m_row; }
    void setRow(int row);
    FigureLabel* label() const { return m_label; }
    void setLabel(FigureLabel* label);
    BarPainter* bars() const { return m_bars; }
    void setBars(BarPainter* bars);
    bool online() const { return m_online; }
    const QList<double>& peaks() const { return m_peaks; }
    const QList<double>& times() const { return m_times; }

signals:
    void modelChanged();
    void rowChanged();
    void labelChanged();
    void barsChanged();
    void onlineChanged();
    void peaksChanged();
    void timesChanged();

private:
    // Reads the row again and writes what changed; `roles` empty for all.
    void refresh(const QList<int>& roles = {});
    // Tells the model which row this one shows, and the last model that
    // it no longer does.
    void watch();

    QPointer<ProcessorListModel> m_model;
    QMetaObject::Connection m_changes;
    int m_row = -1;
    // The model and row told of last.
    QPointer<ProcessorListModel> m_watched;
    int m_watchedRow = -1;
    QPointer<FigureLabel> m_label;
    QPointer<BarPainter> m_bars;
    bool m_online = true;
    QList<double> m_peaks;
    QList<double> m_times;
};
