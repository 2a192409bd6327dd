// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ByteCounters.h"
#include "DiskReading.h"
#include "MemoryReading.h"
#include "ProcessorTicks.h"
#include "Reading.h"
#include "ReadingSource.h"
#include "TimedInterfaceCounters.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// The operating-system readings that the monitor samples. Each gives its
// value or a failure with its reason (Reading<T>); none of them throws.
//
// networkCounters() is called on the monitor's background thread, every
// other reading on the main thread, so an implementation must allow the
// network reading to run beside the others.
//
// The readings after the first four have bodies that answer "not
// available", for implementations that cannot take them.
//
// The resources that some readers take and others do not come as sources
// (ReadingSource), each with its interface in a folder of Readings/ of its
// own: source<Source>() is the reader's, or null when it takes no such
// readings. A source is used on the thread that takes the pass's readings
// (the main thread) unless its own header says otherwise.
class SystemReader
{
public:
    virtual ~SystemReader() = default;

    // The readings of the system the program was built for.
    static std::unique_ptr<SystemReader> forThisSystem();

    // Whether a pass has anything new to read. A reader whose readings come
    // from elsewhere (another machine's last reply) says Unchanged while no
    // new reply has come and nothing has gone wrong: the monitor then reads
    // nothing that pass, its figures stand and no history gains a record.
    // Nothing new is not a failure. Main thread, before the pass's readings.
    enum class PassReadings
    {
        New,
        Unchanged
    };
    virtual PassReadings beginPass() { return PassReadings::New; }

    // Per-processor tick counters, processor n at index n. A
    // processor that is offline keeps its place, marked as such; one past
    // the last listed may be missing altogether.
    virtual Reading<std::vector<ProcessorTicks>> processorTicks() = 0;
    // Physical memory and page counts, with the swap figures.
    virtual Reading<MemoryReading> memory() = 0;
    // Size, free and available space of the file system that holds "/".
    virtual Reading<DiskReading> rootFileSystem() = 0;
    // Cumulative byte counters per interface.
    virtual Reading<InterfaceCounters> networkCounters() = 0;
    // The same with the time they were taken at, when that is not the time
    // of the call. Rates are worked out over the time between two takings;
    // counters taken at the same time as the previous ones are no new
    // reading. Same thread as networkCounters().
    virtual TimedInterfaceCounters timedNetworkCounters() { return {networkCounters(), {}}; }
    // The counters of the named interfaces alone, taken during the call,
    // for a reader that can read a few links for less than it costs to read
    // them all: those of the names that are listed, none of the others.
    // Nothing when it can't, or can't this time (the links changed since
    // the last networkCounters(), a read went wrong): the caller then reads
    // them all. Same thread as networkCounters().
    virtual std::optional<InterfaceCounters> networkCountersOf(const QSet<QString>& names)
    {
        Q_UNUSED(names);
        return std::nullopt;
    }

    // The reader's source of the readings that Source gives, or null when
    // it takes none. Found among a few, at the cost of a cast or two: fit
    // for every pass.
    template <typename Source> Source* source() const
    {
        static_assert(std::is_base_of_v<ReadingSource, Source>);
        for (const std::shared_ptr<ReadingSource>& source : m_sources) {
            if (auto* found = dynamic_cast<Source*>(source.get()))
                return found;
        }
        return nullptr;
    }
    // The mount points of the mounted file systems that hold data, each
    // device once.
    virtual Reading<QStringList> dataFileSystems() { return notKept(); }
    // Whether anything is mounted at path, whatever its type: a file
    // system that dataFileSystems() leaves out (a tmpfs) is still one the
    // user may have chosen. Nothing when the reader can't tell; the caller
    // then goes by dataFileSystems().
    virtual std::optional<bool> isMountPoint(const QString& path)
    {
        Q_UNUSED(path);
        return std::nullopt;
    }
    // Size, free and available space of the file system mounted at
    // mountPoint. Only "/" unless an implementation knows better; for any
    // other, a reading with no figures.
    virtual Reading<DiskReading> fileSystem(const QString& mountPoint)
    {
        return mountPoint == QStringLiteral("/") ? rootFileSystem() : DiskReading{};
    }

protected:
    // The failure of a reading that this reader does not take.
    static ReadingFailure notKept() { return ReadingFailure::notKept(); }
    // Adds a source of readings, one of each kind, at construction.
    void addSource(std::shared_ptr<ReadingSource> source)
    {
        m_sources.push_back(std::move(source));
    }
    // For a reader that passes another's readings on: that one's sources.
    void addSourcesOf(const SystemReader& reader)
    {
        m_sources.insert(m_sources.end(), reader.m_sources.cbegin(), reader.m_sources.cend());
    }

private:
    std::vector<std::shared_ptr<ReadingSource>> m_sources;
};
