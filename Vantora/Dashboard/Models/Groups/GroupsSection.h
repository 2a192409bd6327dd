// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "NamedChoice.h"
#include "SectionModel.h"

#include <QVariantList>

// The Apps and Services box: the five groups of processes on top by the
// column the user picks (CPU, Memory or Disk, kept in the settings), each
// a row of its name, icon, CPU share, memory and disk rate with its CPU
// history, and the line of how many groups there are.
class GroupsSection : public SectionModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NamedChoice* choice READ choice CONSTANT)
    // The rows, the first on top: each a map of name, iconName, cpuText,
    // memoryText, ioText, spoken (the row as a screen reader says it),
    // cpuValues (its CPU shares, oldest first) and cpuTop (the share its
    // graph's top stands for).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    // Whether the machine has groups to show at all: not another machine
    // without a process exporter.
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    // Whether the box is on screen, which is when the processes in no
    // group are worth a scan.
    Q_PROPERTY(bool watched READ watched WRITE setWatched NOTIFY watchedChanged)

public:
    static constexpr int rowCount = 5;

    explicit GroupsSection(QObject* parent = nullptr);

    NamedChoice* choice() { return &m_choice; }
    const QVariantList& rows() const { return m_rows; }
    bool shown() const { return m_shown; }
    bool watched() const { return m_watched; }
    void setWatched(bool watched);

    void follow(Vantora& monitor, std::vector<QMetaObject::Connection>& connections) override;
    void read() override;
    void readFigures() override;
    void readHistory() override;
    void readRates() override;

    // A share of the machine as the rows give it: "38%", "6.7%", "0%".
    static QString shareText(double percent);

signals:
    void rowsChanged();
    void shownChanged();
    void watchedChanged();

private:
    void tellSampler();

    NamedChoice m_choice;
    QVariantList m_rows;
    bool m_shown = true;
    bool m_watched = false;
};
