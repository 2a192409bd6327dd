// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ReadingSource.h"
#include "ScrapeSample.h"

#include <QByteArrayView>
#include <QLatin1String>
#include <QString>

#include <memory>

struct NodeReading;
struct PastReading;
class RemoteSystemReader;

// One resource of another machine beyond the core readings, in a folder of
// Remote/ of its own, read from node_exporter's families by its own code:
// the families it reads from a reply, what it makes of them (its record among
// the reply's parts), its source of readings for a remote reader, and its
// record of a Prometheus server's past. RemoteParts lists them.
class RemotePart
{
public:
    // What gathers the part's samples of one reply, line by line.
    class Gathering
    {
    public:
        virtual ~Gathering() = default;
        // A sample of one of the part's families. What the reply has more
        // of than any host ("disks"), which ends its reading, or empty.
        virtual QString take(const ScrapeSample& sample) = 0;
        // The part's record, into the reply's parts.
        virtual void finish(NodeReading& reading) = 0;
    };

    virtual ~RemotePart() = default;

    // The families, as alternatives of a PromQL regular expression
    // ("node_hwmon_temp_celsius|node_thermal_zone_temp"), for the server's queries.
    virtual QLatin1String families() const = 0;
    // The node_exporter collectors those families come from, as the names
    // its collect[] parameters take, separated by spaces ("pressure"), so
    // that a node_exporter is asked for those alone. Empty when not known:
    // node_exporter is then asked for everything it collects.
    virtual QLatin1String collectors() const { return {}; }
    // Those of them that node_exporter runs only when told to ("drm"):
    // asked for too, and left out when node_exporter refuses them.
    virtual QLatin1String optionalCollectors() const { return {}; }
    // Whether a sample's name is of one of them.
    virtual bool reads(QByteArrayView name) const = 0;
    virtual std::unique_ptr<Gathering> gathering() const = 0;
    // The part's source of readings of the reader's replies.
    virtual std::shared_ptr<ReadingSource> sourceFor(const RemoteSystemReader& reader) const = 0;
    // The part's record of a reading of the past, from the reply a step of
    // the server's store gave.
    virtual void fillPast(const NodeReading& reading, PastReading& past) const = 0;
};
