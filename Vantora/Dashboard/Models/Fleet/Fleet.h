// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FleetModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// A fleet view's rows, made from QML: the list model itself is made here,
// since QML cannot make an item model's type.
class Fleet : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FleetModel* rows READ rows CONSTANT)

public:
    explicit Fleet(QObject* parent = nullptr) : QObject(parent), m_rows(new FleetModel(this)) {}

    FleetModel* rows() const { return m_rows; }

private:
    FleetModel* m_rows;
};
