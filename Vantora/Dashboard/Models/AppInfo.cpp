// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AppInfo.h"

// The build passes these in from the project's own description (see
// Vantora/Dashboard/CMakeLists.txt).
#ifndef VANTORA_VERSION
#error "VANTORA_VERSION comes from the build"
#endif

AppInfo::AppInfo(QObject* parent) : QObject(parent) {}

QString AppInfo::name()
{
    return QStringLiteral("Vantora");
}

QString AppInfo::version()
{
    return QStringLiteral(VANTORA_VERSION);
}

QString AppInfo::summary()
{
    return QStringLiteral(VANTORA_SUMMARY);
}

QString AppInfo::licence()
{
    return QStringLiteral(VANTORA_LICENSE);
}

QString AppInfo::appId()
{
    return QStringLiteral(VANTORA_APP_ID);
}
