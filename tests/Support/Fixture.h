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
