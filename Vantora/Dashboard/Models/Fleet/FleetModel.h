// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FleetReading.h"
#include "FleetService.h"
#include "NameOrder.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

// Every machine a Prometheus server scrapes, a row each, from the fleet
// service's refreshes: sorted by the column picked (the processors by
// default, hottest first; by name in the order people count them), those
// whose name or a label holds the filter's text only. A row's figures and
// what a screen reader says of it are worked out when a view asks, and its
// 30 bars only for the rows a view shows, so the view's cost follows the
// screen, not the fleet.
class FleetModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A Fleet's rows")
    // The Prometheus server's URL; empty stops.
    Q_PROPERTY(QString server READ server WRITE setServer NOTIFY serverChanged)
    Q_PROPERTY(QString serverName READ serverName NOTIFY serverChanged)
    Q_PROPERTY(Column sortColumn READ sortColumn WRITE setSortColumn NOTIFY sortColumnChanged)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Every instance the server named, whatever the filter.
    Q_PROPERTY(int total READ total NOTIFY readingChanged)
    // Why the server did not answer its last refresh ("The Prometheus
    // server at prom:9090 does not answer: connection refused"); the rows
    // stay as last read.
    Q_PROPERTY(QString problem READ problem NOTIFY readingChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY readingChanged)

public:
    enum Column
    {
        NameColumn,
        UpColumn,
        CpuColumn,
        MemoryColumn,
        DiskColumn,
        DownloadColumn,
        UploadColumn,
        PressureColumn,
        AlertsColumn
    };
    Q_ENUM(Column)

    enum Role
    {
        InstanceRole = Qt::UserRole + 1,
        LabelsRole, // "job=node, rack=r1"
        UpRole,
        WhyRole,
        CpuRole, // a share, or NaN
        MemoryRole,
        DiskRole,
        DownloadRole, // bytes a second, or NaN
        UploadRole,
        PressureRole,
        AlertsRole,
        HistoryRole, // the 30 bars: percentages, NaN (no bar) for a gap
        AccessibleRole,
        // The figures as the row shows them: "38%", "1.2 MB/s", "–" for none.
        CpuTextRole,
        MemoryTextRole,
        DiskTextRole,
        DownloadTextRole,
        UploadTextRole,
        PressureTextRole,
        // "up", or "down: connection refused".
        StandingTextRole
    };

    // Over HTTP, made when a server is first set.
    explicit FleetModel(QObject* parent = nullptr);
    FleetModel(std::unique_ptr<FleetService> service, QObject* parent = nullptr);
    ~FleetModel() override;

    // Reads the fleet through that service from now on (a fake one in
    // tests), before a server is set.
    void setService(std::unique_ptr<FleetService> service);

    QString server() const { return m_server; }
    void setServer(const QString& server);
    QString serverName() const;
    Column sortColumn() const { return m_column; }
    void setSortColumn(Column column);
    const QString& filter() const { return m_filter; }
    void setFilter(const QString& filter);
    int count() const { return static_cast<int>(m_shown.size()); }
    int total() const;
    QString problem() const;
    bool loaded() const { return m_loaded; }

    // The row shown at that place (0 <= row < count()).
    const FleetRow& rowAt(int row) const;
    // The address of the machine shown at that row, as MachineList knows
    // it; empty past the rows.
    Q_INVOKABLE QString addressOf(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // What a screen reader says of a row: "pf1, up, CPU 38%, memory 61%,
    // 2 alerts firing".
    static QString spoken(const FleetRow& row);
    static QString standingText(const FleetRow& row);

signals:
    void serverChanged();
    void sortColumnChanged();
    void filterChanged();
    void countChanged();
    void readingChanged();

private:
    void take();
    // Works out the rows shown, in their order: rows reset when they are
    // other machines, changed in place when they are the same in any
    // order.
    void arrange();
    bool matches(const FleetRow& row) const;
    bool before(const FleetRow& a, const FleetRow& b) const;
    FleetService& service();

    std::unique_ptr<FleetService> m_service;
    QString m_server;
    Column m_column = CpuColumn;
    QString m_filter;
    bool m_loaded = false;
    // Indices into the service's rows, in the order shown.
    QList<qsizetype> m_shown;
    QList<QString> m_shownInstances;
    mutable NameOrder m_order;
};
