/*
 * Keeps the user's choice of which network interfaces count, and derives from it the list's rows,
 * two texts and a traffic filter. The choice is read from the settings at construction and written
 * back when it changes. The listed and the physical names come from outside through
 * setInterfaces() and are thinned by keepOnlyWithHistory(). Changes to any of these end in
 * refresh(), which works everything out again from the members and signals the differences.
 */
#include "InterfaceChoice.h"

#include <QSettings>

#include <algorithm>

namespace {

// Where the choice is kept: "all", "physical" or "interface", and the name
// of the interface for the last.
QString countKey()
{
    return QStringLiteral("network/count");
}
QString interfaceKey()
{
    return QStringLiteral("network/interface");
}

} // namespace

InterfaceChoice::InterfaceChoice(QObject* parent) : QAbstractListModel(parent)
{
    // The saved choice must be in place before refresh(), or the first rows and filter would be
    // derived from the initial one.
    load();
    refresh();
}

bool InterfaceChoice::countsAllForWantOfPhysical() const
{
    // In this state refresh() leaves the filter as constructed, the same as for all interfaces,
    // instead of limiting it to an empty set.
    return m_kind == PhysicalInterfaces && m_physical.isEmpty();
}

void InterfaceChoice::setInterfaces(const QStringList& listed, const QStringList& physical)
{
    // A listed name is physical if this listing says so; a name that is no
    // longer listed keeps what it was.
    for (const QString& name : listed)
        m_physical.remove(name);
    for (const QString& name : physical)
        m_physical.insert(name);
    m_listed = listed;
    refresh();
}

void InterfaceChoice::keepOnlyWithHistory(const Vantora::NetworkHistory& history)
{
    const auto before = m_physical.size();
    // A physical name that is no longer listed stays while the history still has it, so its past
    // traffic remains in the physical filter.
    m_physical.removeIf(
        [&](const QString& name) { return !history.contains(name) && !m_listed.contains(name); });
    // Names are only taken out here, so an equal size means an unchanged set.
    if (m_physical.size() != before)
        refresh();
}

void InterfaceChoice::chooseAll()
{
    choose(AllInterfaces, QString());
}

void InterfaceChoice::choosePhysical()
{
    choose(PhysicalInterfaces, QString());
}

void InterfaceChoice::chooseInterface(const QString& interfaceName)
{
    // An empty name would make a choice of one interface that names none; load() turns it down as
    // well.
    if (interfaceName.isEmpty())
        return;
    choose(OneInterface, interfaceName);
}

void InterfaceChoice::choose(Kind kind, const QString& interfaceName)
{
    if (kind == m_kind && interfaceName == m_interfaceName)
        return;
    // The members change first because save() and refresh() read them; choiceChanged comes last,
    // when rows, summary and filter already agree with the new choice.
    m_kind = kind;
    m_interfaceName = interfaceName;
    save();
    refresh();
    emit choiceChanged();
}

void InterfaceChoice::load()
{
    const QSettings settings;
    const QString count = settings.value(countKey()).toString();
    if (count == QLatin1String("physical")) {
        m_kind = PhysicalInterfaces;
    } else if (count == QLatin1String("interface")) {
        // With no name stored beside it, "interface" is ignored and the kind keeps its initial
        // value.
        m_interfaceName = settings.value(interfaceKey()).toString();
        if (!m_interfaceName.isEmpty())
            m_kind = OneInterface;
    }
}

void InterfaceChoice::save() const
{
    QSettings settings;
    switch (m_kind) {
    case AllInterfaces:
        settings.setValue(countKey(), QStringLiteral("all"));
        // The name is dropped so that the settings hold one only while a single interface is
        // chosen.
        settings.remove(interfaceKey());
        break;
    case PhysicalInterfaces:
        settings.setValue(countKey(), QStringLiteral("physical"));
        settings.remove(interfaceKey());
        break;
    case OneInterface:
        settings.setValue(countKey(), QStringLiteral("interface"));
        settings.setValue(interfaceKey(), m_interfaceName);
        break;
    }
}

void InterfaceChoice::refresh()
{
    QList<Row> rows;
    rows.reserve(m_listed.size() + 1);
    for (const QString& name : m_listed)
        rows.append(Row{name, false});
    // A chosen interface that has left the listing still gets a row, so the choice stays visible.
    if (m_kind == OneInterface && !m_listed.contains(m_interfaceName)) {
        // The binary search needs m_listed sorted by name, and setInterfaces() stores it in the
        // order given. With eth0 and wlan0 listed, a missing ppp0 goes between them.
        const auto at = std::lower_bound(rows.begin(), rows.end(), m_interfaceName,
                                         [](const Row& r, const QString& n) { return r.name < n; });
        rows.insert(at, Row{m_interfaceName, true});
    }
    if (rows != m_rows) {
        // Worked out before m_rows takes the new rows over, and announced only after the reset,
        // when count() gives the new value.
        const bool countChanges = rows.size() != m_rows.size();
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        if (countChanges)
            emit countChanged();
    } else if (!m_rows.isEmpty()) {
        // The checked row may have moved.
        emit dataChanged(index(0), index(count() - 1), {CurrentRole});
    }

    const QString physicalText =
        m_physical.isEmpty() ? QStringLiteral("Physical interfaces only (none found: counting all)")
                             : QStringLiteral("Physical interfaces only");
    if (physicalText != m_physicalText) {
        m_physicalText = physicalText;
        emit physicalTextChanged();
    }

    QString summary;
    // Left as constructed, the filter stands for all interfaces; the cases below replace it only
    // where there are names to limit it to.
    NetworkFilter filter;
    switch (m_kind) {
    case AllInterfaces:
        summary = QStringLiteral("All interfaces");
        break;
    case PhysicalInterfaces:
        if (m_physical.isEmpty()) {
            summary = QStringLiteral("All interfaces (no physical one found)");
        } else {
            summary = QStringLiteral("Physical interfaces");
            filter = NetworkFilter::only(m_physical);
        }
        break;
    case OneInterface:
        summary = m_listed.contains(m_interfaceName) ? m_interfaceName
                                                     : m_interfaceName + QStringLiteral(" (gone)");
        filter = NetworkFilter::only({m_interfaceName});
        break;
    }
    if (summary != m_summary) {
        m_summary = summary;
        emit summaryChanged();
    }
    if (!(filter == m_filter)) {
        m_filter = std::move(filter);
        emit filterChanged();
    }
}

int InterfaceChoice::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant InterfaceChoice::data(const QModelIndex& index, int role) const
{
    // Also refuses rows out of range and indexes of other models, so the lookup below stays within
    // m_rows.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows[index.row()];
    switch (role) {
    case NameRole:
        return row.name;
    case LabelRole:
    case Qt::DisplayRole:
        return row.gone ? row.name + QStringLiteral(" (gone)") : row.name;
    case CurrentRole:
        // Depends on the choice and not on the row's contents, which is why refresh() signals this
        // role even when the rows are equal.
        return m_kind == OneInterface && row.name == m_interfaceName;
    case GoneRole:
        return row.gone;
    default:
        return {};
    }
}

QHash<int, QByteArray> InterfaceChoice::roleNames() const
{
    return {{NameRole, "name"}, {LabelRole, "label"}, {CurrentRole, "current"}, {GoneRole, "gone"}};
}
