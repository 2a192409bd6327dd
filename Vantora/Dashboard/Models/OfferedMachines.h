// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "MachineService.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The instances a Prometheus server offers to be added, for the add dialog's
// list: in the order people count them, by host name and then instance
// (fake-9, fake-010, fake-100), each ticked or not. A few are all ticked
// when offered; more than tickedAtOnce are offered none ticked, to pick from.
//
// A filter narrows the rows shown to the instances whose host name or
// instance contains it, whatever the case; the ticks of those left out stay
// as they were, and count in tickedInstances().
class OfferedMachines : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The machine list's")
    // The rows shown, and every instance offered.
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(int total READ total NOTIFY countChanged)
    // More offered than are ticked at once: the dialog lets the user filter
    // them and tick all or none.
    Q_PROPERTY(bool many READ many NOTIFY countChanged)
    Q_PROPERTY(int tickedCount READ tickedCount NOTIFY tickedCountChanged)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)

public:
    enum Role
    {
        NameRole = Qt::UserRole + 1,
        InstanceRole,
        TickedRole
    };

    static constexpr int tickedAtOnce = 5;

    using QAbstractListModel::QAbstractListModel;

    // The instances offered now, none before; the filter is cleared.
    void setOffered(QList<MachineService::Offered> offered);
    // In the order shown, unfiltered.
    const QList<MachineService::Offered>& offered() const { return m_offered; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int total() const { return static_cast<int>(m_offered.size()); }
    bool many() const { return total() > tickedAtOnce; }
    int tickedCount() const;
    const QString& filter() const { return m_filter; }
    void setFilter(const QString& filter);

    // Ticks, or not, the row shown at that place.
    Q_INVOKABLE void setTicked(int row, bool ticked);
    // Ticks, or not, every row shown.
    Q_INVOKABLE void tickShown(bool ticked);
    // The instances ticked, shown or not, in their order.
    QStringList tickedInstances() const;

signals:
    void countChanged();
    void tickedCountChanged();
    void filterChanged();

private:
    void updateShown();

    QList<MachineService::Offered> m_offered;
    QList<bool> m_ticked;
    QString m_filter;
    // The places in m_offered of the rows shown.
    QList<qsizetype> m_shown;
};
