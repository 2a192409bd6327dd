// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "InterfaceChoice.h"

#include "NameOrder.h"

#include <QSettings>

#include <algorithm>
#include <functional>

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

// After the name of a chosen interface that is gone.
QString goneMark()
{
    return QStringLiteral(" (gone)");
}

// After the name of an interface with a device behind it, in the menu:
// seen and read with the name.
QString physicalMark()
{
    return QStringLiteral(" (physical)");
}

} // namespace

QStringList InterfaceChoice::inNameOrder(QStringList names)
{
    NameOrder order;
    std::sort(names.begin(), names.end(), std::ref(order));
    return names;
}

InterfaceChoice::InterfaceChoice(QObject* parent)
    : QObject(parent), m_writer(QStringLiteral("the choice of interfaces"))
{
    load();
    refresh();
}

void InterfaceChoice::setInterfaces(const QStringList& listed, const QStringList& physical)
{
    // A listed name is physical if this listing says so; a name that is no
    // longer listed keeps what it was.
    for (const QString& name : listed)
        m_physical.remove(name);
    for (const QString& name : physical)
        m_physical.insert(name);
    // Sorted only when the listing changes, not on every pass.
    if (listed != m_given) {
        m_given = listed;
        m_listed = inNameOrder(listed);
    }
    refresh();
}

void InterfaceChoice::keepOnlyWithHistory(const Vantora::NetworkHistory& history)
{
    const auto before = m_physical.size();
    m_physical.removeIf(
        [&](const QString& name) { return !history.contains(name) && !m_listed.contains(name); });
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
    if (interfaceName.isEmpty())
        return;
    choose(OneInterface, interfaceName);
}

void InterfaceChoice::choose(Kind kind, const QString& interfaceName)
{
    if (kind == m_kind && interfaceName == m_interfaceName)
        return;
    m_kind = kind;
    m_interfaceName = interfaceName;
    save();
    refresh();
    emit choiceChanged();
}

void InterfaceChoice::load()
{
    const QSettings settings;
    // Without a saved choice, or with one this version does not know, the
    // default stands.
    const QString count = settings.value(countKey()).toString();
    if (count == QLatin1String("all")) {
        m_kind = AllInterfaces;
    } else if (count == QLatin1String("interface")) {
        m_interfaceName = settings.value(interfaceKey()).toString();
        if (!m_interfaceName.isEmpty())
            m_kind = OneInterface;
    }
}

void InterfaceChoice::save()
{
    const bool errorChanged = m_writer.write([this](QSettings& settings) {
        switch (m_kind) {
        case AllInterfaces:
            settings.setValue(countKey(), QStringLiteral("all"));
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
    });
    if (errorChanged)
        emit saveErrorChanged();
}

void InterfaceChoice::refresh()
{
    QStringList names = m_listed;
    QStringList texts;
    texts.reserve(m_listed.size() + 1);
    for (const QString& name : m_listed)
        texts.append(m_physical.contains(name) ? name + physicalMark() : name);
    if (m_kind == OneInterface && !m_listed.contains(m_interfaceName)) {
        const auto at =
            std::lower_bound(names.cbegin(), names.cend(), m_interfaceName, NameOrder()) -
            names.cbegin();
        names.insert(at, m_interfaceName);
        texts.insert(at, m_interfaceName + goneMark());
    }
    if (names != m_entryNames || texts != m_entryTexts) {
        m_entryNames = std::move(names);
        m_entryTexts = std::move(texts);
        emit entriesChanged();
    }

    const QString physicalText =
        m_physical.isEmpty() ? QStringLiteral("Physical interfaces only (none found: counting all)")
                             : QStringLiteral("Physical interfaces only");
    if (physicalText != m_physicalText) {
        m_physicalText = physicalText;
        emit physicalTextChanged();
    }

    QString summary;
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
        summary =
            m_listed.contains(m_interfaceName) ? m_interfaceName : m_interfaceName + goneMark();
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
