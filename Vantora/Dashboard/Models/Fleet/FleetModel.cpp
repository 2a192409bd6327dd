// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FleetModel.h"

#include "FigureText.h"
#include "MachineAddress.h"

#include <QSet>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Hands a missing figure to QML as NaN, a number that cannot be mistaken for a real 0.
double orNaN(const std::optional<double>& figure)
{
    return figure ? *figure : std::numeric_limits<double>::quiet_NaN();
}

// Takes a share of 1, not a percentage, and rounds to the nearest whole number: 0.376 becomes
// 37.6, then "38%".
QString percent(double share)
{
    return QString::number(std::lround(share * 100.0)) + u'%';
}

// The figure a column sorts by; nothing for one the row lacks.
std::optional<double> keyOf(const FleetRow& row, FleetModel::Column column)
{
    // There is no default case, so a value outside the enum drops to the last return and sorts by
    // name, as NameColumn does.
    switch (column) {
    case FleetModel::NameColumn:
        return std::nullopt;
    case FleetModel::UpColumn:
        // Those down first: they are the ones to look at.
        return row.up ? 0.0 : 1.0;
    case FleetModel::CpuColumn:
        return row.cpu;
    case FleetModel::MemoryColumn:
        return row.memory;
    case FleetModel::DiskColumn:
        return row.disk;
    case FleetModel::DownloadColumn:
        return row.download;
    case FleetModel::UploadColumn:
        return row.upload;
    case FleetModel::PressureColumn:
        return row.pressure;
    case FleetModel::AlertsColumn:
        return static_cast<double>(row.alertsFiring);
    }
    return std::nullopt;
}

// A dash for a missing share keeps it apart from a measured zero, which reads "0%".
QString percentOrNone(const std::optional<double>& share)
{
    return share ? percent(*share) : QStringLiteral("\u2013");
}

QString rateOrNone(const std::optional<double>& rate)
{
    // The clamp comes before the cast because converting a negative double to an unsigned integer
    // is undefined. The cast drops the fraction, so 300.9 is shown as 300 bytes/s.
    return rate ? FigureText::rate(static_cast<quint64>(std::max(0.0, *rate)))
                : QStringLiteral("\u2013");
}

} // namespace

FleetModel::FleetModel(QObject* parent) : QAbstractListModel(parent) {}

FleetModel::FleetModel(std::unique_ptr<FleetService> service, QObject* parent)
    : QAbstractListModel(parent)
{
    setService(std::move(service));
}

void FleetModel::setService(std::unique_ptr<FleetService> service)
{
    // Destroying the former service also ends its connection. The indices in m_shown still refer
    // to its rows until take() below rebuilds them, so nothing may read a row in between.
    m_service = std::move(service);
    connect(m_service.get(), &FleetService::readingChanged, this, &FleetModel::take);
    take();
}

FleetModel::~FleetModel() = default;

// Makes the service on first use and connects it once. Rows arrive later, when readingChanged runs
// take().
FleetService& FleetModel::service()
{
    if (!m_service) {
        m_service = FleetService::create();
        connect(m_service.get(), &FleetService::readingChanged, this, &FleetModel::take);
    }
    return *m_service;
}

void FleetModel::setServer(const QString& server)
{
    // Setting the URL already held does not call watch() again.
    if (server == m_server)
        return;
    m_server = server;
    // Cleared before serverChanged goes out, so a handler that reads `loaded` does not see the
    // former server's state.
    m_loaded = false;
    emit serverChanged();
    service().watch(QUrl(server));
}

QString FleetModel::serverName() const
{
    // Keeps the host and port, as in "prom:9090", and drops the scheme and path.
    return QUrl(m_server).authority();
}

void FleetModel::setSortColumn(Column column)
{
    if (column == m_column)
        return;
    m_column = column;
    emit sortColumnChanged();
    arrange();
}

void FleetModel::setFilter(const QString& filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    emit filterChanged();
    arrange();
}

int FleetModel::total() const
{
    // Goes to m_service directly rather than through service(), so that reading a property does
    // not create a service.
    return m_service ? static_cast<int>(m_service->reading().rows.size()) : 0;
}

QString FleetModel::problem() const
{
    return m_service ? m_service->reading().problem : QString();
}

void FleetModel::take()
{
    // Loaded means there is something to show: rows from a reading with a time, or, by the next
    // line, a problem. A reading with neither leaves it false.
    m_loaded = m_service && m_service->reading().at > 0.0 && !m_service->reading().rows.isEmpty();
    m_loaded = m_loaded || (m_service && !m_service->reading().problem.isEmpty());
    // Runs before readingChanged, so handlers find m_shown already matching the new reading.
    arrange();
    emit readingChanged();
}

bool FleetModel::matches(const FleetRow& row) const
{
    if (m_filter.isEmpty())
        return true;
    // A filter of spaces alone trims to nothing, which every name contains, so it shows all rows.
    const QString text = m_filter.trimmed();
    if (row.instance.contains(text, Qt::CaseInsensitive))
        return true;
    // The "key=value" form lets "rack=r1" pick one label's value. It is still a substring test, so
    // "rack=r10" matches too.
    for (auto label = row.labels.cbegin(); label != row.labels.cend(); ++label)
        if (label.value().contains(text, Qt::CaseInsensitive) ||
            (label.key() + u'=' + label.value()).contains(text, Qt::CaseInsensitive))
            return true;
    return false;
}

// Sorts by figure, largest first. With CPU shares of 0.4, none and 0.9 the order is 0.9, 0.4,
// none. Equal figures, or two missing ones, fall through to the name order, which is also how
// NameColumn sorts, since its key is always missing.
bool FleetModel::before(const FleetRow& a, const FleetRow& b) const
{
    const std::optional<double> x = keyOf(a, m_column);
    const std::optional<double> y = keyOf(b, m_column);
    // Hottest first; rows without the figure last.
    if (x.has_value() != y.has_value())
        return x.has_value();
    if (x && *x != *y)
        return *x > *y;
    return m_order(a.instance, b.instance);
}

// Every change of reading, filter or sort column ends here. It filters, sorts, then compares the
// result with what is shown to choose between a reset and an update in place.
void FleetModel::arrange()
{
    // Must outlive `rows`, which refers to it when there is no service.
    const QList<FleetRow> empty;
    const QList<FleetRow>& rows = m_service ? m_service->reading().rows : empty;
    QList<qsizetype> shown;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (matches(rows[i]))
            shown.append(i);
    std::stable_sort(shown.begin(), shown.end(),
                     [&](qsizetype a, qsizetype b) { return before(rows[a], rows[b]); });
    // Names are compared rather than indices, since the same index can be another machine in the
    // next reading.
    QList<QString> instances;
    instances.reserve(shown.size());
    for (const qsizetype i : shown)
        instances.append(rows[i].instance);
    const bool countChanges = shown.size() != m_shown.size();
    // The same machines in another order, as every refresh's figures sort
    // them anew: the rows take their new machines in place, so that a view
    // keeps its rows' items and only their texts change.
    const bool sameMachines =
        !countChanges && (instances == m_shownInstances ||
                          QSet<QString>(instances.cbegin(), instances.cend()) ==
                              QSet<QString>(m_shownInstances.cbegin(), m_shownInstances.cend()));
    if (!sameMachines) {
        // The lists change only between these two calls, as views must drop their old rows before
        // count() and data() answer for the new ones.
        beginResetModel();
        m_shown = std::move(shown);
        m_shownInstances = std::move(instances);
        endResetModel();
    } else {
        // No rows move here, so an index a view holds keeps its place but may now stand for
        // another machine. dataChanged names no roles, which means all of them, and is skipped
        // when empty because there is no first or last index.
        m_shown = std::move(shown);
        m_shownInstances = std::move(instances);
        if (!m_shown.isEmpty())
            emit dataChanged(index(0), index(static_cast<int>(m_shown.size()) - 1));
    }
    if (countChanges)
        emit countChanged();
}

const FleetRow& FleetModel::rowAt(int row) const
{
    // Unchecked: callers compare the row with count() first. A count above zero also implies a
    // service, since without one arrange() leaves m_shown empty.
    return m_service->reading().rows[m_shown[row]];
}

QString FleetModel::addressOf(int row) const
{
    if (row < 0 || row >= count())
        return {};
    return MachineAddress::ofInstance(QUrl(m_server), rowAt(row).instance, QString());
}

int FleetModel::rowCount(const QModelIndex& parent) const
{
    // A list's rows have no children, so a valid parent has none.
    return parent.isValid() ? 0 : count();
}

QVariant FleetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const FleetRow& row = rowAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case InstanceRole:
        return row.instance;
    case LabelsRole: {
        QStringList labels;
        for (auto label = row.labels.cbegin(); label != row.labels.cend(); ++label)
            labels.append(label.key() + u'=' + label.value());
        return labels.join(QStringLiteral(", "));
    }
    case UpRole:
        return row.up;
    case WhyRole:
        return row.why;
    case CpuRole:
        return orNaN(row.cpu);
    case MemoryRole:
        return orNaN(row.memory);
    case DiskRole:
        return orNaN(row.disk);
    case DownloadRole:
        return orNaN(row.download);
    case UploadRole:
        return orNaN(row.upload);
    case PressureRole:
        return orNaN(row.pressure);
    case AlertsRole:
        return row.alertsFiring;
    // Bars are percentages while CpuRole stays a share: 0.38 is 38.0 here. A gap is kept as NaN
    // rather than skipped, so later bars hold their positions.
    case HistoryRole: {
        QList<double> bars;
        bars.reserve(row.cpuHistory.size());
        for (const auto& bar : row.cpuHistory)
            bars.append(bar ? *bar * 100.0 : std::numeric_limits<double>::quiet_NaN());
        return QVariant::fromValue(bars);
    }
    case AccessibleRole:
        return spoken(row);
    case CpuTextRole:
        return percentOrNone(row.cpu);
    case MemoryTextRole:
        return percentOrNone(row.memory);
    case DiskTextRole:
        return percentOrNone(row.disk);
    case DownloadTextRole:
        return rateOrNone(row.download);
    case UploadTextRole:
        return rateOrNone(row.upload);
    case PressureTextRole:
        return percentOrNone(row.pressure);
    case StandingTextRole:
        return standingText(row);
    }
    return {};
}

QHash<int, QByteArray> FleetModel::roleNames() const
{
    // The names by which QML delegates reach the roles; renaming one breaks the bindings that use
    // it. Qt::DisplayRole gets none, so QML reads the name as "instance".
    return {{InstanceRole, "instance"},
            {LabelsRole, "labels"},
            {UpRole, "up"},
            {WhyRole, "why"},
            {CpuRole, "cpu"},
            {MemoryRole, "memory"},
            {DiskRole, "disk"},
            {DownloadRole, "download"},
            {UploadRole, "upload"},
            {PressureRole, "pressure"},
            {AlertsRole, "alerts"},
            {HistoryRole, "history"},
            {AccessibleRole, "accessibleText"},
            {CpuTextRole, "cpuText"},
            {MemoryTextRole, "memoryText"},
            {DiskTextRole, "diskText"},
            {DownloadTextRole, "downloadText"},
            {UploadTextRole, "uploadText"},
            {PressureTextRole, "pressureText"},
            {StandingTextRole, "standingText"}};
}

// Missing figures and zero alerts are left out rather than spoken: a row with a CPU share of 0.38,
// no memory figure and one alert gives "pf1, up, CPU 38%, 1 alert firing".
QString FleetModel::spoken(const FleetRow& row)
{
    QStringList parts{row.instance, standingText(row)};
    if (row.cpu)
        parts.append(QStringLiteral("CPU ") + percent(*row.cpu));
    if (row.memory)
        parts.append(QStringLiteral("memory ") + percent(*row.memory));
    if (row.alertsFiring > 0)
        parts.append(row.alertsFiring == 1
                         ? QStringLiteral("1 alert firing")
                         : QStringLiteral("%1 alerts firing").arg(row.alertsFiring));
    return parts.join(QStringLiteral(", "));
}

QString FleetModel::standingText(const FleetRow& row)
{
    if (row.up)
        return QStringLiteral("up");
    // Without a reason it is plain "down", with no trailing colon.
    return row.why.isEmpty() ? QStringLiteral("down") : QStringLiteral("down: ") + row.why;
}
