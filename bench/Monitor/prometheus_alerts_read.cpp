// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reads a Prometheus server's /api/v1/alerts answer from a file as Vantora
// does, and prints each alert on a line, for prometheus-alerts-check.sh:
//
//   prometheus_alerts_read FILE [INSTANCE]
//
// "alert NAME STATE instance INSTANCE severity SEVERITY since ISO-TIME:
// SUMMARY", then "alerts N" (and "cut" when there were more than it
// reads); with INSTANCE, that instance's alerts alone, firing ones first.
// A reply it does not read prints "failed: REASON" and exits with 1.

#include "PrometheusAlerts.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: prometheus_alerts_read FILE [INSTANCE]\n");
        return 2;
    }
    QFile file(args[1]);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[1]), qPrintable(file.errorString()));
        return 2;
    }
    const auto read = PrometheusAlerts::read(file.readAll());
    if (!read) {
        std::printf("failed: %s\n", qPrintable(read.reason()));
        return 1;
    }
    const QList<RemoteAlert> alerts =
        args.size() > 2 ? PrometheusAlerts::of(read->alerts, args[2]) : read->alerts;
    for (const RemoteAlert& a : alerts)
        std::printf("alert %s %s instance %s severity %s since %s: %s\n", qPrintable(a.name),
                    a.firing ? "firing" : "pending", qPrintable(a.instance),
                    qPrintable(a.severity.isEmpty() ? QStringLiteral("-") : a.severity),
                    qPrintable(a.activeAt.toUTC().toString(Qt::ISODateWithMs)),
                    qPrintable(a.summary));
    std::printf("alerts %lld%s\n", qint64(alerts.size()), read->cut ? " cut" : "");
    return 0;
}
