// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "NetworkFilter.h"
#include "SettingsWriter.h"
#include "Vantora.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The user's choice of the interfaces that the download and upload totals
// count: those with a device behind them (the default, so that traffic
// through a bridge, a container's veth or a VPN tunnel counts once, at the
// link it leaves by), all of them, or one by name. It also gives the menu's
// entries for single interfaces: one per interface listed now, in name
// order (digits counted as numbers: eth2 before eth10), and the chosen one
// while it is gone.
//
// The choice is read from the settings when the object is made and written
// there only when the user changes it. A choice that cannot be saved still
// counts for the run; saveError then says why.
//
// An interface that had a device behind it keeps counting as physical after
// it goes, for as long as the monitor holds a history of it, so its past
// traffic stays in the graph. When no physical interface is known (inside a
// container, say), "physical only" counts every interface.
class InterfaceChoice : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by MonitorViewModel")
    Q_PROPERTY(Kind kind READ kind NOTIFY choiceChanged)
    // The chosen interface when kind is OneInterface, else empty.
    Q_PROPERTY(QString interfaceName READ interfaceName NOTIFY choiceChanged)
    // The menu's text for the physical-only entry.
    Q_PROPERTY(QString physicalText READ physicalText NOTIFY physicalTextChanged)
    // What is counted, in a few words, for the menu's button.
    Q_PROPERTY(QString summary READ summary NOTIFY summaryChanged)
    // The interfaces that the menu lists, in its order, and the text of
    // each entry: the name, marked when the interface is gone.
    Q_PROPERTY(QStringList entryNames READ entryNames NOTIFY entriesChanged)
    Q_PROPERTY(QStringList entryTexts READ entryTexts NOTIFY entriesChanged)
    // "Not saved: <reason>" when the last choice could not be written to
    // the settings; empty otherwise.
    Q_PROPERTY(QString saveError READ saveError NOTIFY saveErrorChanged)

public:
    enum Kind
    {
        AllInterfaces,
        PhysicalInterfaces,
        OneInterface
    };
    Q_ENUM(Kind)

    explicit InterfaceChoice(QObject* parent = nullptr);

    Kind kind() const { return m_kind; }
    const QString& interfaceName() const { return m_interfaceName; }
    const QString& physicalText() const { return m_physicalText; }
    const QString& summary() const { return m_summary; }
    const QStringList& entryNames() const { return m_entryNames; }
    const QStringList& entryTexts() const { return m_entryTexts; }
    const QString& saveError() const { return m_writer.error(); }
    // The interfaces counted under the current choice.
    const NetworkFilter& filter() const { return m_filter; }

    // The interfaces that the monitor's last pass listed, and those of them
    // with a device behind them.
    void setInterfaces(const QStringList& listed, const QStringList& physical);
    // Lets go of the gone physical interfaces that the monitor no longer
    // holds a history of.
    void keepOnlyWithHistory(const Vantora::NetworkHistory& history);

    // Interface names in the menu's order: digits compare as numbers.
    static QStringList inNameOrder(QStringList names);

    Q_INVOKABLE void chooseAll();
    Q_INVOKABLE void choosePhysical();
    Q_INVOKABLE void chooseInterface(const QString& interfaceName);

signals:
    void choiceChanged();
    void physicalTextChanged();
    void summaryChanged();
    void entriesChanged();
    void saveErrorChanged();
    // The set of counted interfaces changed.
    void filterChanged();

private:
    void choose(Kind kind, const QString& interfaceName);
    void load();
    void save();
    // Brings the entries, texts and filter in line with the choice and the
    // interfaces, announcing what changed.
    void refresh();

    Kind m_kind = PhysicalInterfaces;
    QString m_interfaceName;
    // The interfaces as last given, and the same in name order.
    QStringList m_given;
    QStringList m_listed;
    // Listed now with a device behind them, or gone but had one.
    QSet<QString> m_physical;

    QStringList m_entryNames;
    QStringList m_entryTexts;
    QString m_physicalText;
    QString m_summary;
    NetworkFilter m_filter;
    SettingsWriter m_writer;
};
