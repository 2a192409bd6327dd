// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "SettingsWriter.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The window menu's choices: how far back the graphs reach, the unit of the
// rates and whether the history is kept between runs. They are read from
// the settings when the object is made and each is written there only when
// the user changes it. A choice that cannot be saved still holds for the
// run; saveError then says why.
class DisplayChoices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // What the graphs span: 0 the last 30 seconds (the default), 1 the last
    // 5 minutes, 2 the last 30 minutes, 3 the last 3 hours.
    Q_PROPERTY(int span READ span WRITE setSpan NOTIFY spanChanged)
    // Rates in bits per second rather than bytes per second.
    Q_PROPERTY(
        bool bitsPerSecond READ bitsPerSecond WRITE setBitsPerSecond NOTIFY bitsPerSecondChanged)
    // Whether the history is kept on disk between runs; off by default.
    Q_PROPERTY(bool keepHistory READ keepHistory WRITE setKeepHistory NOTIFY keepHistoryChanged)
    // "Not saved: <reason>" when the last change could not be written to
    // the settings; empty otherwise.
    Q_PROPERTY(QString saveError READ saveError NOTIFY saveErrorChanged)

public:
    // The spans there are, 0 to spanCount - 1.
    static constexpr int spanCount = 4;

    explicit DisplayChoices(QObject* parent = nullptr);

    int span() const { return m_span; }
    // A span out of range is ignored.
    void setSpan(int span);
    bool bitsPerSecond() const { return m_bitsPerSecond; }
    void setBitsPerSecond(bool bits);
    bool keepHistory() const { return m_keepHistory; }
    void setKeepHistory(bool keep);
    const QString& saveError() const { return m_writer.error(); }

signals:
    void spanChanged();
    void bitsPerSecondChanged();
    void keepHistoryChanged();
    void saveErrorChanged();

private:
    void save(const QString& key, const QVariant& value);
    QString rateUnitText() const;

    int m_span = 0;
    bool m_bitsPerSecond = false;
    bool m_keepHistory = false;
    SettingsWriter m_writer;
};
