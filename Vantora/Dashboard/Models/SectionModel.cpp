// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SectionModel.h"

#include "FigureText.h"
#include "MonitorViewModel.h"
#include "SeriesMath.h"

// Holds the link between a section and its view model, and the helpers that sections use to
// publish text and graph data. setView() registers the section with the view model and the
// destructor takes it off again. The helpers that reach through m_view need one to be set.
SectionModel::SectionModel(QObject* parent) : QObject(parent) {}

SectionModel::~SectionModel()
{
    if (m_view)
        m_view->forgetSection(this);
}

void SectionModel::setView(MonitorViewModel* view)
{
    if (view == m_view)
        return;
    if (m_view)
        m_view->forgetSection(this);
    // Set before adoptSection(), which reads the section at once and so needs view() to work.
    m_view = view;
    if (m_view)
        m_view->adoptSection(this);
    emit viewChanged();
}

void SectionModel::forgetView()
{
    if (!m_view)
        return;
    // Does not call forgetSection(), since here it is the view model that is letting go.
    m_view = nullptr;
    emit viewChanged();
}

QString SectionModel::reasonTextOf(bool stands, const QString& reason)
{
    if (stands || reason.isEmpty())
        return {};
    return FigureText::notAvailable() + QStringLiteral(": ") + reason;
}

Vantora* SectionModel::monitor() const
{
    return m_view ? m_view->monitor() : nullptr;
}

void SectionModel::setText(QString text)
{
    update(m_text, std::move(text), &SectionModel::textChanged);
}

void SectionModel::setReason(bool available, const QString& reason)
{
    update(m_reasonText, reasonTextOf(available || !m_view->sampled(), reason),
           &SectionModel::reasonTextChanged);
}

SpanBars SectionModel::series(const QList<Sample>& history, const SeriesKey& key) const
{
    if (m_view->span() == 0 || !monitor())
        return {SeriesMath::values(history), {}};
    // Span 0 is the history itself, so span 1 is ring 0 of the coarse history.
    return SpanBars::of(monitor()->spans(), key, m_view->span() - 1);
}

QList<double> SectionModel::timesOf(const QList<Sample>& history) const
{
    m_view->readNow();
    return m_view->span() == 0 ? SeriesMath::times(history) : QList<double>();
}

QString SectionModel::scaleText(const QList<double>& values) const
{
    return m_view->scaleText(values);
}
