// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The user's choice of one name among those the monitor lists (a disk, a
// file system), or of the default that stands for none in particular. It
// gives the menu's entries: one per listed name, in the listing's order,
// then the chosen one while it is gone, marked as such.
//
// The choice is read from the settings when the object is made and written
// there only when the user changes it. A name is taken for gone only once
// the monitor has listed something: before its first pass nothing is known.
class NamedChoice : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by MonitorViewModel")
    // The chosen name; the default one while the user has chosen none.
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    // Whether the chosen name is the default.
    Q_PROPERTY(bool isDefault READ isDefault NOTIFY nameChanged)
    // Whether the chosen name is missing from the monitor's listing.
    Q_PROPERTY(bool gone READ gone NOTIFY goneChanged)
    // The choice in a few words, for the menu's button.
    Q_PROPERTY(QString summary READ summary NOTIFY summaryChanged)
    // The names that the menu lists, in its order, and the text of each
    // entry: the name, marked when it is gone.
    Q_PROPERTY(QStringList entryNames READ entryNames NOTIFY entriesChanged)
    Q_PROPERTY(QStringList entryTexts READ entryTexts NOTIFY entriesChanged)

public:
    // `key` is where the settings keep the choice. `defaultName` is chosen
    // until the user picks another; `defaultSummary`, when given, is the
    // summary while it is chosen. `goneMark` follows a gone name.
    NamedChoice(QString key, QString defaultName, QString defaultSummary, QString goneMark,
                QObject* parent = nullptr);

    const QString& name() const { return m_name; }
    bool isDefault() const { return m_name == m_defaultName; }
    bool gone() const { return m_gone; }
    const QString& summary() const { return m_summary; }
    const QStringList& entryNames() const { return m_entryNames; }
    const QStringList& entryTexts() const { return m_entryTexts; }

    // The names that the monitor's last pass listed, and what the menu and
    // the summary say for each (the names themselves when not given: a
    // sensor is chosen by its key and shown by its name).
    void setNames(const QStringList& listed, const QStringList& texts = {});
    // What the menu and the summary say for the chosen name while it is
    // gone, before the mark; the name itself unless given.
    void setGoneText(const QString& text);

    // The user's choice.
    Q_INVOKABLE void choose(const QString& name);
    Q_INVOKABLE void chooseDefault();

signals:
    void nameChanged();
    void goneChanged();
    void summaryChanged();
    void entriesChanged();

private:
    // Brings the entries, the summary and `gone` in line with the choice
    // and the listing, announcing what changed.
    void refresh();

    QString m_key;
    QString m_defaultName;
    QString m_defaultSummary;
    QString m_goneMark;

    QString m_name;
    QStringList m_listed;
    QStringList m_listedTexts;
    QString m_goneText;
    bool m_known = false;
    bool m_gone = false;
    QString m_summary;
    QStringList m_entryNames;
    QStringList m_entryTexts;
};
