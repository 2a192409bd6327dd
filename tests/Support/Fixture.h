// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The text of one file under fixtures/. A missing fixture reads as a null
// array, which no test takes for a valid reading.
class Fixture
{
public:
    static QByteArray read(const QString& name)
    {
        QFile file(QStringLiteral(VANTORA_FIXTURE_DIR "/") + name);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }
};
