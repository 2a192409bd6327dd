// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "SectionModel.h"

// A section of hardware that not every machine has (temperatures, a
// battery, a graphics card, the processors' clock; the page makes its box
// only where the machine has it, HardwarePresence): its tooltip lists the
// details.
class HardwareSection : public SectionModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A section is one of its kinds")
    // The figures in full, a line each, for the box's tooltip; empty when
    // there is nothing more than the line says.
    Q_PROPERTY(QString detailText READ detailText NOTIFY detailTextChanged)

public:
    using SectionModel::SectionModel;

    const QString& detailText() const { return m_detailText; }

signals:
    void detailTextChanged();

protected:
    void setDetailText(QString text)
    {
        update(m_detailText, std::move(text), &HardwareSection::detailTextChanged);
    }

private:
    QString m_detailText;
};
