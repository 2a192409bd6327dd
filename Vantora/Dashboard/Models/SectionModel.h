// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Sample.h"
#include "SeriesKey.h"
#include "SpanBars.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

class MonitorViewModel;
class Vantora;

// What one section of the page shows, for its box: its line of figures,
// why the section is not available while it is not, and whatever graphs
// it has. It reads its own part of the monitor and takes the span, the
// unit of rates and the clock from the view model it is given, which
// holds it among its sections while it is given: a box makes its own
// section's model and gives it the page's view model.
class SectionModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A section is one of its kinds")
    Q_PROPERTY(MonitorViewModel* view READ viewModel WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    // "Not available: <why>" while the section's figures do not stand for
    // a reading of the machine, else empty: the figure line's tooltip and
    // its description to a screen reader.
    Q_PROPERTY(QString reasonText READ reasonText NOTIFY reasonTextChanged)

public:
    explicit SectionModel(QObject* parent = nullptr);
    ~SectionModel() override;

    MonitorViewModel* viewModel() const { return m_view; }
    // Given once the section is made: the view model reads it at once.
    void setView(MonitorViewModel* view);
    // The view model is going: the section reads no more.
    void forgetView();

    const QString& text() const { return m_text; }
    const QString& reasonText() const { return m_reasonText; }

    // Follows the monitor's announcements of this section's part.
    virtual void follow(Vantora& monitor, std::vector<QMetaObject::Connection>& connections) = 0;
    // Everything the section shows, read again (its snapshot changed, a
    // monitor came or went).
    virtual void read() = 0;
    // The line of figures and the reason again, once the first reading of
    // the machine has come (in a pass that may not have published the
    // section yet: its own announcement follows in the same pass).
    virtual void readFigures() = 0;
    // The graphs, read again for another span.
    virtual void readHistory() = 0;
    // The rates, read again in the other unit; nothing for a section
    // without rates.
    virtual void readRates() {}

    // "Not available: <reason>" for figures that do not stand; empty for
    // those that do, and for want of a reason.
    static QString reasonTextOf(bool stands, const QString& reason);

signals:
    void viewChanged();
    void textChanged();
    void reasonTextChanged();

protected:
    // Only while a view model is given: it is the one that asks the
    // section to read.
    MonitorViewModel& view() const { return *m_view; }
    Vantora* monitor() const;
    void setText(QString text);
    // The reason text, from the snapshot's: none before the first reading,
    // which the figures do not claim to stand for.
    void setReason(bool available, const QString& reason);
    // One graph's values and peaks: the history's values on span 0, the
    // series's intervals on the longer spans.
    SpanBars series(const QList<Sample>& history, const SeriesKey& key) const;
    // The times of a graph's values: the history's on span 0, none on the
    // longer spans.
    QList<double> timesOf(const QList<Sample>& history) const;
    // The largest bar of a rate graph, as a rate; empty for no bars.
    QString scaleText(const QList<double>& values) const;

    // Sets the field and announces it when the value differs; says whether
    // it did.
    template <typename T, typename Section>
    bool update(T& field, T value, void (Section::*signal)())
    {
        if (field == value)
            return false;
        field = std::move(value);
        emit(static_cast<Section*>(this)->*signal)();
        return true;
    }

private:
    MonitorViewModel* m_view = nullptr;
    QString m_text;
    QString m_reasonText;
};
