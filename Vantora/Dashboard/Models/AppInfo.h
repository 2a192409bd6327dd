// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the About box says of the app: its name, version, what it does, its
// licence and its application id, as the build states them. In QML it is
// the singleton AppInfo.
class AppInfo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString summary READ summary CONSTANT)
    // The licence's SPDX identifier, as LICENSE and the metainfo state it.
    Q_PROPERTY(QString licence READ licence CONSTANT)
    Q_PROPERTY(QString appId READ appId CONSTANT)

public:
    explicit AppInfo(QObject* parent = nullptr);

    static QString name();
    static QString version();
    static QString summary();
    static QString licence();
    static QString appId();
};
