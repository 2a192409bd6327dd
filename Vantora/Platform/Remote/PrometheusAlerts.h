// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Reading.h"
#include "RemoteAlert.h"

#include <QByteArrayView>
#include <QList>
#include <QUrl>

// The alerts a Prometheus server's rules hold, firing and pending, from
// its /api/v1/alerts answer. A reply over maximumReplyBytes is not read; of
// more than maximumAlerts, the first maximumAlerts are read and `cut` says
// so. Labels and annotations are cut to maximumTextLength characters: they
// are shown in a line.
class PrometheusAlerts
{
public:
    static constexpr qsizetype maximumReplyBytes = 4 * 1024 * 1024;
    static constexpr qsizetype maximumAlerts = 1000;
    static constexpr qsizetype maximumTextLength = 200;

    struct Alerts
    {
        QList<RemoteAlert> alerts;
        bool cut = false;
    };

    static QUrl alertsUrl(const QUrl& server);

    // The alerts in the answer, each with a name and a state of firing or
    // pending (the others passed over); a failure with the reason when the
    // reply is too large, is not JSON, or is not a successful answer (the
    // server's own error then).
    static Reading<Alerts> read(QByteArrayView json);
    // Those of one instance, firing ones first, each group in the order
    // they became active.
    static QList<RemoteAlert> of(const QList<RemoteAlert>& alerts, const QString& instance);
};
