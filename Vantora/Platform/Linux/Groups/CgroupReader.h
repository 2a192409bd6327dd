// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "GroupNamer.h"
#include "GroupsReading.h"
#include "ProcFile.h"
#include "ProcessGroupReader.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>

#include <chrono>
#include <map>
#include <memory>

// Reads the groups of processes from the cgroup2 hierarchy, found in
// procRoot's self/mountinfo wherever it is mounted (fsRoot is put before
// the mount point, for a tree laid out elsewhere).
//
// The cost follows what is looked at: the cgroups are listed once every
// listEvery (new ones read at once, ended ones dropped), and the folders
// that hold groups are watched, so that one in which a cgroup was made or
// removed is listed again at the next pass (then the whole tree is listed
// only every listEveryWatched); at every pass the
// top-level slices and the groups on top (the first watchedPerFigure by
// CPU, by memory and by I/O rate, their files kept open and read with
// pread) are read, and a share of the others, those read longest ago, so
// that each is read once every turnEvery without one pass reading them
// all. A group that becomes busy between its turns is found by its slice:
// a top-level slice whose CPU the watched groups in it no longer explain
// is listed and read whole at once.
// Where a controller is not enabled at the root, its figure is left out
// with the reason, never taken from another hierarchy: a cgroup v1
// hierarchy's memory and blkio figures count other things and follow other
// paths.
//
// With scanProcesses, the processes in no group are added (see
// ProcessGroupReader), scanned at most every processEvery.
class CgroupReader
{
public:
    struct Options
    {
        std::chrono::steady_clock::duration listEvery = std::chrono::seconds(30);
        // When the folders that hold groups are watched (inotify), which
        // finds groups made and ended at the next pass.
        std::chrono::steady_clock::duration listEveryWatched = std::chrono::minutes(5);
        std::chrono::steady_clock::duration turnEvery = std::chrono::seconds(60);
        std::chrono::steady_clock::duration processEvery = std::chrono::seconds(10);
        int watchedPerFigure = 10;
        // The share of one processor a slice may spend beyond its watched
        // groups before it is listed again.
        double busyShare = 0.25;
    };

    CgroupReader(QByteArray procRoot, QStringList dataDirs, QByteArray fsRoot = {});
    CgroupReader(QByteArray procRoot, QStringList dataDirs, QByteArray fsRoot, Options options);
    ~CgroupReader();
    CgroupReader(const CgroupReader&) = delete;
    CgroupReader& operator=(const CgroupReader&) = delete;

    // A failure only when there are no cgroups to read and no process scan
    // asked for or possible.
    Reading<GroupsReading> read(std::chrono::steady_clock::time_point now,
                                bool scanProcesses = false);

    // The cgroup2 mount point (with fsRoot before it); empty before the
    // first read or when there is none.
    const QByteArray& mountPoint() const { return m_mount; }

private:
    struct Files;
    struct Node;
    struct Slice;

    void findMount();
    void walk(const QByteArray& under, std::chrono::steady_clock::time_point now, bool readAll);
    void readDue(std::chrono::steady_clock::time_point now);
    // The watched folders in which cgroups were made or removed since the
    // last call, none inside another; one empty path when events were lost.
    QList<QByteArray> changedFolders();
    void watch(const QByteArray& path);
    void walkDir(int dirFd, const QByteArray& path, const QByteArray& topLevel,
                 std::map<QByteArray, Node>& into, QSet<QByteArray>& slices);
    bool readGroup(Node& node, std::chrono::steady_clock::time_point now);
    void readSlices(std::chrono::steady_clock::time_point now, bool findBusy);
    void chooseWatched();
    bool covered(QByteArrayView path) const;

    const QByteArray m_procRoot;
    const QByteArray m_fsRoot;
    const Options m_options;
    GroupNamer m_namer;
    ProcessGroupReader m_processes;

    bool m_mountLooked = false;
    QByteArray m_mount;
    ReadingFailure m_noMount;
    std::optional<ReadingFailure> m_noMemory;
    std::optional<ReadingFailure> m_noIo;

    std::map<QByteArray, Node> m_nodes;
    std::map<QByteArray, Slice> m_slices;
    std::optional<std::chrono::steady_clock::time_point> m_lastWalk;
    std::optional<std::chrono::steady_clock::time_point> m_lastPass;
    // The groups due to be read, in part.
    double m_rotation = 0;
    std::optional<std::chrono::steady_clock::time_point> m_lastScan;
    Reading<QList<GroupReading>> m_processGroups;
    ProcFile::Text m_text;
    int m_inotify = -1;
    QHash<int, QByteArray> m_watches;
};
