// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "NamedChoice.h"

#include <QSettings>

NamedChoice::NamedChoice(QString key, QString defaultName, QString defaultSummary, QString goneMark,
                         QObject* parent)
    : QObject(parent), m_key(std::move(key)), m_defaultName(std::move(defaultName)),
      m_defaultSummary(std::move(defaultSummary)), m_goneMark(std::move(goneMark))
{
    // A saved name that is not one (a list, an empty name where the
    // default is a name) reads as the default.
    const QVariant saved = QSettings().value(m_key);
    const QString name = saved.typeId() == QMetaType::QString ? saved.toString() : QString();
    m_name = name.isEmpty() ? m_defaultName : name;
    refresh();
}

void NamedChoice::setNames(const QStringList& listed, const QStringList& texts)
{
    m_listed = listed;
    m_listedTexts = texts.size() == listed.size() ? texts : listed;
    m_known = m_known || !listed.isEmpty();
    refresh();
}

void NamedChoice::setGoneText(const QString& text)
{
    if (text == m_goneText)
        return;
    m_goneText = text;
    refresh();
}

void NamedChoice::choose(const QString& name)
{
    // Only the default may be no name in particular.
    if (name == m_name || (name.isEmpty() && !m_defaultName.isEmpty()))
        return;
    m_name = name;
    QSettings().setValue(m_key, m_name);
    refresh();
    emit nameChanged();
}

void NamedChoice::chooseDefault()
{
    choose(m_defaultName);
}

void NamedChoice::refresh()
{
    // The default stands for none in particular when it is empty ("all
    // disks"), and is never gone then.
    const bool gone = m_known && !m_name.isEmpty() && !m_listed.contains(m_name);
    QStringList names = m_listed;
    QStringList texts = m_listedTexts;
    if (gone) {
        names.append(m_name);
        texts.append((m_goneText.isEmpty() ? m_name : m_goneText) + m_goneMark);
    }
    if (names != m_entryNames || texts != m_entryTexts) {
        m_entryNames = std::move(names);
        m_entryTexts = std::move(texts);
        emit entriesChanged();
    }
    if (gone != m_gone) {
        m_gone = gone;
        emit goneChanged();
    }
    const qsizetype listedAt = m_listed.indexOf(m_name);
    const QString summary = isDefault() && !m_defaultSummary.isEmpty() ? m_defaultSummary
                            : gone ? (m_goneText.isEmpty() ? m_name : m_goneText) + m_goneMark
                            : listedAt >= 0 ? m_listedTexts[listedAt]
                                            : m_name;
    if (summary != m_summary) {
        m_summary = summary;
        emit summaryChanged();
    }
}
