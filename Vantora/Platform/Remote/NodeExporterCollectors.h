// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QUrl>

// What node_exporter is asked for: only the collectors whose families the
// reader reads, through its collect[] parameters, so that a scrape costs
// the watched machine what the figures need rather than every collector it
// runs (about a third of the processor time, measured with node_exporter
// 1.5). A node_exporter that does not run one of them answers HTTP 400;
// the reader then asks again without those it runs only when told to
// (drm), and then for everything.
namespace NodeExporterCollectors {

// The collectors of the core readings (processors, memory, file systems,
// network, the host's name) and of every remote part, with those that
// node_exporter runs only when told to or without; none when a part does
// not say which it reads.
QStringList wanted(bool optional = true);
// url asking for those collectors alone; url itself when it chooses its
// own collect[] already, or when none are known.
QUrl ask(const QUrl& url, bool optional = true);

} // namespace NodeExporterCollectors
