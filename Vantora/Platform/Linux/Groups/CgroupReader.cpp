// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CgroupReader.h"

#include "CgroupFileParser.h"
#include "CgroupMountParser.h"
#include "ErrorText.h"
#include "PressureParser.h"
#include "ShortRead.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <utility>
#include <vector>

using std::chrono::steady_clock;

namespace {

// Lists the groups of the cgroup2 tree and reads their CPU, memory, I/O and stall figures without
// reading each group at each pass. read() drives it: the mount is found once, then a pass walks
// the whole tree or just the folders inotify reported, reads the groups that are due, checks the
// slices for CPU use the watched groups do not explain, and chooses which groups to watch next.
// The passes share m_nodes, keyed by the group's path under the mount, and m_text, a buffer that
// the next read overwrites. The time passed to read() also marks which groups this pass has
// already read.
enum File
{
    CpuStat,
    MemoryCurrent,
    IoStat,
    CpuPressure,
    MemoryPressure,
    IoPressure,
    FileCount
};
// Indexed by File, so the names must stay in the order of its enumerators.
constexpr std::array<const char*, FileCount> fileNames = {
    "cpu.stat", "memory.current", "io.stat", "cpu.pressure", "memory.pressure", "io.pressure"};

// Points into text, so it must be parsed before the next read into the same buffer.
QByteArrayView view(const ProcFile::Text& text)
{
    return QByteArrayView(text.data(), text.size());
}

double perSecond(quint64 from, quint64 to, steady_clock::duration elapsed)
{
    // A counter that went back, or no time between the reads, gives 0 instead of a negative or
    // infinite rate. From 1000 to 3000 in 2 s is 1000 a second.
    const double seconds = std::chrono::duration<double>(elapsed).count();
    return to >= from && seconds > 0 ? double(to - from) / seconds : 0;
}

} // namespace

// A watched group's files, open for as long as it is watched.
struct CgroupReader::Files
{
    // -1 for a file not open yet; readGroup() opens each when it first needs it.
    std::array<int, FileCount> fd;
    Files() { fd.fill(-1); }
    ~Files()
    {
        for (const int open : fd)
            if (open >= 0)
                ::close(open);
    }
    // A copy would close the same descriptors a second time.
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;
};

struct CgroupReader::Node
{
    GroupReading reading;
    // The top-level slice it is in ("/system.slice"); empty for a group at
    // the top level.
    QByteArray topLevel;
    // Per second, from its last two reads.
    double cpuRate = 0;
    // Bytes read and written together.
    double ioRate = 0;
    // Set by chooseWatched(). Having it is what makes a group watched: readDue() then reads it at
    // every pass.
    std::unique_ptr<Files> files;
};

struct CgroupReader::Slice
{
    std::unique_ptr<ProcFile> cpu;
    // Empty after a failed read, which makes the next pass skip the comparison.
    std::optional<quint64> usage;
    steady_clock::time_point at;
    // The least CPU rate, in microseconds a second, that the watched groups
    // in it left unexplained since it was last listed for being busy.
    double unexplained = 0;
};

CgroupReader::CgroupReader(QByteArray procRoot, QStringList dataDirs, QByteArray fsRoot)
    : CgroupReader(std::move(procRoot), std::move(dataDirs), std::move(fsRoot), Options())
{}

// Members are initialised in the order the class declares them, so m_procRoot, which copies
// procRoot, has to be declared before m_processes, which moves from it.
CgroupReader::CgroupReader(QByteArray procRoot, QStringList dataDirs, QByteArray fsRoot,
                           Options options)
    : m_procRoot(procRoot), m_fsRoot(std::move(fsRoot)), m_options(options),
      m_namer(std::move(dataDirs)), m_processes(std::move(procRoot))
{}

CgroupReader::~CgroupReader()
{
    if (m_inotify >= 0)
        ::close(m_inotify);
}

// Ends with either m_mount set or the reason in m_noMount. The flag is set first, so a failure is
// not tried again by later reads.
void CgroupReader::findMount()
{
    m_mountLooked = true;
    const QByteArray mountInfo = m_procRoot + "/self/mountinfo";
    int error = 0;
    if (!ProcFile::read(mountInfo.constData(), m_text, &error)) {
        m_noMount = ReadingFailure::failed(ErrorText::of(mountInfo, error));
        return;
    }
    const auto mounts = CgroupMountParser::mounts(view(m_text));
    if (!mounts) {
        m_noMount = ReadingFailure::failed(QString::fromUtf8(mountInfo) +
                                           QStringLiteral(": not in the expected format"));
        return;
    }
    if (mounts->unified.isEmpty()) {
        m_noMount = ReadingFailure::missing(QStringLiteral("No cgroup2 hierarchy is mounted"));
        return;
    }
    m_mount = m_fsRoot + mounts->unified;
    const QByteArray controllersPath = m_mount + "/cgroup.controllers";
    if (!ProcFile::read(controllersPath.constData(), m_text, &error)) {
        m_noMount = ReadingFailure::failed(ErrorText::of(controllersPath, error));
        // read() takes a non-empty m_mount as a usable tree, so it must not outlive this failure.
        m_mount.clear();
        return;
    }
    // Copied out of m_text; simplified() drops the final newline, which would otherwise stick to
    // the last name and hide that controller.
    const QList<QByteArray> controllers =
        QByteArray(m_text.data(), m_text.size()).simplified().split(' ');
    // Nothing when the controller is in the cgroup2 tree; otherwise the reason readGroup() stores
    // in place of the figure.
    const auto reasonFor = [&](const char* controller, const char* v1Name,
                               const QString& what) -> std::optional<ReadingFailure> {
        if (controllers.contains(controller))
            return std::nullopt;
        if (mounts->v1Controllers.contains(v1Name))
            return ReadingFailure::missing(what + QStringLiteral(" is counted by cgroup v1 here"));
        return ReadingFailure::missing(what +
                                       QStringLiteral(" is not counted for groups on this system"));
    };
    m_noMemory = reasonFor("memory", "memory", QStringLiteral("Memory"));
    // The controller called io in cgroup2 is blkio in cgroup v1.
    m_noIo = reasonFor("io", "blkio", QStringLiteral("Disk I/O"));
    // Non-blocking, so that changedFolders() can read until the queue is empty without waiting. If
    // this fails, m_inotify is negative and read() lists at the listEvery interval instead.
    m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

// Empties the inotify queue and gives the folders in which a child folder came or went. An empty
// path stands for the root and makes read() list the whole tree.
QList<QByteArray> CgroupReader::changedFolders()
{
    QList<QByteArray> changed;
    if (m_inotify < 0)
        return changed;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_inotify, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Events vary in length with the name that follows them. Stepping on before the tests
            // lets the continue below move to the next one.
            at += ssize_t(sizeof(inotify_event) + event->len);
            // Events were lost, so the folders gathered so far may not be all of them.
            if (event->mask & IN_Q_OVERFLOW)
                return {QByteArray()};
            // The kernel has dropped this watch, for instance because its folder was removed, so
            // its number no longer stands for the path.
            if (event->mask & IN_IGNORED) {
                m_watches.remove(event->wd);
                continue;
            }
            const auto path = m_watches.constFind(event->wd);
            // Events about plain files are passed over, since groups are folders.
            if ((event->mask & IN_ISDIR) && path != m_watches.cend() && !changed.contains(*path))
                changed.append(*path);
        }
    }
    // A folder inside another that changed is listed with it.
    std::sort(changed.begin(), changed.end());
    // The empty path sorts first, and once it is in the list nothing else is added.
    QList<QByteArray> outermost;
    for (const QByteArray& path : std::as_const(changed))
        if (outermost.isEmpty() ||
            !(path.startsWith(outermost.back() + '/') || outermost.back().isEmpty()))
            outermost.append(path);
    return outermost;
}

// Without a watch, changes in the folder are found only by a later listing. Watching a folder
// again gives the same number, so the entry is simply replaced.
void CgroupReader::watch(const QByteArray& path)
{
    if (m_inotify < 0)
        return;
    const int wd =
        ::inotify_add_watch(m_inotify, (m_mount + path).constData(),
                            IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR);
    if (wd >= 0)
        m_watches.insert(wd, path);
}

Reading<GroupsReading> CgroupReader::read(steady_clock::time_point now, bool scanProcesses)
{
    if (!m_mountLooked)
        findMount();
    GroupsReading reading;
    if (!m_mount.isEmpty()) {
        // With the folders watched, the listing is only a safety net.
        const auto every = m_inotify >= 0 ? m_options.listEveryWatched : m_options.listEvery;
        // The first read has no m_lastWalk and so always lists.
        bool listing = !m_lastWalk || now - *m_lastWalk >= every;
        const QList<QByteArray> changed = listing ? QList<QByteArray>() : changedFolders();
        listing = listing || changed.contains(QByteArray());
        if (listing) {
            // Emptied before the walk, which sees the effect of these events anyway. Emptying it
            // afterwards would throw away changes made while the walk was under way.
            changedFolders();
            walk({}, now, false);
            reading.complete = true;
        } else {
            for (const QByteArray& folder : changed)
                walk(folder, now, false);
        }
        readDue(now);
        // A full walk has already read the slices, and a second read at the same moment would have
        // no elapsed time to measure.
        if (!listing)
            readSlices(now, true);
        if (listing)
            m_lastWalk = now;
        // Set after readDue(), which measures the time since the previous pass with it.
        m_lastPass = now;
        // Comes after the reads so that the ranking uses this pass's figures; the choice takes
        // effect at the next pass.
        chooseWatched();
        reading.groups.reserve(qsizetype(m_nodes.size()));
        for (const auto& [key, node] : m_nodes)
            reading.groups.append(node.reading);
    }
    if (scanProcesses) {
        // Between scans the last result, a failure included, is given again.
        if (!m_lastScan || now - *m_lastScan >= m_options.processEvery) {
            ProcessGroupReader::Covered inGroup;
            // Left empty when there are no groups, as nothing can be covered then.
            if (!m_nodes.empty())
                inGroup = [this](QByteArrayView path) { return covered(path); };
            m_processGroups = m_processes.scan(now, inGroup);
            m_lastScan = now;
        }
        // A failed scan is returned as the failure only when there is no cgroup tree either; with
        // one, the groups are given without the processes.
        if (m_processGroups)
            reading.groups.append(*m_processGroups);
        else if (m_mount.isEmpty())
            return m_processGroups.failure();
    } else if (m_mount.isEmpty()) {
        return m_noMount;
    }
    return reading;
}

void CgroupReader::readDue(steady_clock::time_point now)
{
    // The watched groups, then enough of the others, those read longest
    // ago first, that each is read once every turnEvery.
    std::vector<std::map<QByteArray, Node>::iterator> ended;
    std::vector<std::map<QByteArray, Node>::iterator> others;
    for (auto it = m_nodes.begin(); it != m_nodes.end(); ++it) {
        // Already read in this pass, by a walk that found it.
        if (it->second.reading.readAt == now)
            continue;
        if (!it->second.files)
            others.push_back(it);
        else if (!readGroup(it->second, now))
            ended.push_back(it);
    }
    if (m_lastPass && m_options.turnEvery > steady_clock::duration::zero()) {
        // The share of a full turn that has passed, in groups. With 40 others, 1 s since the last
        // pass and a turnEvery of 10 s, this adds 4.
        m_rotation += double(others.size()) * std::chrono::duration<double>(now - *m_lastPass) /
                      std::chrono::duration<double>(m_options.turnEvery);
    } else if (m_lastPass) {
        // A turn of no length means all of them at every pass.
        m_rotation = double(others.size());
    }
    // After a long pause the sum could exceed the number of groups there are.
    m_rotation = std::min(m_rotation, double(others.size()));
    const auto due = std::size_t(m_rotation);
    // The fraction is carried over: with 3 others and 0.3 added a pass, one is read about every
    // third or fourth pass instead of never.
    m_rotation -= double(due);
    const auto older = [](const auto& a, const auto& b) {
        return a->second.reading.readAt != b->second.reading.readAt
                   ? a->second.reading.readAt < b->second.reading.readAt
                   : a->first < b->first;
    };
    // Puts the due groups read longest ago in front, in no particular order among themselves,
    // which is cheaper than a full sort.
    if (due < others.size())
        std::nth_element(others.begin(), others.begin() + std::ptrdiff_t(due), others.end(), older);
    for (std::size_t i = 0; i < due; ++i)
        if (!readGroup(others[i]->second, now))
            ended.push_back(others[i]);
    // Erased only now, because the loops above still hold iterators into the map; erasing from a
    // std::map leaves those to other entries valid.
    for (const auto& it : ended)
        m_nodes.erase(it);
}

// Lists the folder again and makes the entries below it in m_nodes match what is there. With
// readAll, groups already known are read too, not just new ones.
void CgroupReader::walk(const QByteArray& under, steady_clock::time_point now, bool readAll)
{
    const QByteArray dirPath = m_mount + under;
    const int fd = ::open(dirPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Gathered apart from m_nodes, which walkDir() still looks up to recognise known groups.
    std::map<QByteArray, Node> found;
    QSet<QByteArray> slices;
    // A folder that cannot be opened leaves found empty, so the groups under it are dropped below.
    if (fd >= 0) {
        watch(under);
        walkDir(fd, under, under.left(under.indexOf('/', 1)), found, slices);
    }
    // What was found keeps its open files and last figures.
    const QByteArray prefix = under + '/';
    // The keys are sorted, so those with the prefix stand together. Its final '/' keeps "/ab" out
    // when "/a" is walked.
    for (auto it = m_nodes.lower_bound(prefix);
         it != m_nodes.end() && it->first.startsWith(prefix);) {
        const auto kept = found.find(it->first);
        if (kept != found.end())
            kept->second = std::move(it->second);
        it = m_nodes.erase(it);
    }
    for (auto& [key, node] : found) {
        // A default readAt marks a group that has never been read. One that ends before its first
        // read is not added.
        const bool unread = node.reading.readAt == steady_clock::time_point();
        if (!(readAll || unread) || readGroup(node, now))
            m_nodes.emplace(key, std::move(node));
    }
    if (under.isEmpty()) {
        for (auto it = m_slices.begin(); it != m_slices.end();)
            it = slices.contains(it->first) ? std::next(it) : m_slices.erase(it);
        // Slices already there keep their last usage and their unexplained rate.
        for (const QByteArray& slice : std::as_const(slices))
            m_slices.try_emplace(slice);
        // Only records the usage; looking for busy slices here would walk again from inside a
        // walk.
        readSlices(now, false);
    }
}

// Takes over dirFd: closedir() closes it with the stream, and the failure path closes it directly.
void CgroupReader::walkDir(int dirFd, const QByteArray& path, const QByteArray& topLevel,
                           std::map<QByteArray, Node>& into, QSet<QByteArray>& slices)
{
    DIR* const dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        // Folders are the cgroups and the rest are their files. The dot test also leaves out "."
        // and "..", which would make the recursion endless.
        if (entry->d_type != DT_DIR || entry->d_name[0] == '.')
            continue;
        const QByteArray childPath = path + '/' + entry->d_name;
        const QByteArray childTop = topLevel.isEmpty() ? childPath : topLevel;
        const auto known = m_nodes.find(childPath);
        GroupNamer::Naming naming;
        if (known != m_nodes.end()) {
            // A path already listed as a group stays one, which spares naming it again.
            naming.role = GroupNamer::Role::Group;
        } else {
            naming = m_namer.name(childPath);
        }
        int childFd = -1;
        if (naming.role != GroupNamer::Role::Group) {
            childFd = ::openat(dirfd(dir), entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (childFd < 0)
                continue;
            if (naming.role == GroupNamer::Role::Leaf) {
                // A folder with child cgroups holds groups; one without is one.
                bool hasChild = false;
                if (DIR* const probe = ::fdopendir(::dup(childFd))) {
                    while (const dirent* c = ::readdir(probe))
                        if (c->d_type == DT_DIR && c->d_name[0] != '.') {
                            hasChild = true;
                            break;
                        }
                    ::closedir(probe);
                }
                if (!hasChild) {
                    ::close(childFd);
                    // Closed here because the branch below goes on to the next entry without
                    // passing childFd to anyone.
                    naming.role = GroupNamer::Role::Group;
                }
            }
        }
        if (naming.role == GroupNamer::Role::Group) {
            Node node;
            // A known group stays blank here, since walk() moves its existing node over this one.
            if (known == m_nodes.end()) {
                node.reading.key = childPath;
                node.reading.kind = naming.kind;
                node.reading.name = naming.name;
                node.reading.iconName = naming.iconName;
            }
            node.topLevel = topLevel;
            into.emplace(childPath, std::move(node));
            continue;
        }
        if (path.isEmpty())
            slices.insert(childPath);
        // Only folders that hold groups are watched, not the groups themselves.
        watch(childPath);
        walkDir(childFd, childPath, childTop, into, slices);
    }
    ::closedir(dir);
}

// False only when the group has ended, and the caller must then drop the node. Other failures are
// stored in the figure they concern, and the rest are still read.
bool CgroupReader::readGroup(Node& node, steady_clock::time_point now)
{
    GroupReading& r = node.reading;
    const QByteArray dir = m_mount + r.key + '/';
    int error = 0;
    const auto readFile = [&](int file) -> bool {
        error = 0;
        // An unwatched group is read by path; a watched one through descriptors that stay open
        // from pass to pass.
        if (!node.files)
            return ShortRead::at(AT_FDCWD, (dir + fileNames[file]).constData(), m_text, &error);
        int& fd = node.files->fd[file];
        if (fd < 0)
            fd = ::open((dir + fileNames[file]).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            error = errno;
            m_text.clear();
            return false;
        }
        return ShortRead::from(fd, m_text, &error);
    };
    // Depends on the error left by the last readFile(). Zero means that the file was read but its
    // text not understood, which is why callers reset it after a failed parse.
    const auto failure = [&](int file) {
        const QByteArray path = dir + fileNames[file];
        if (error == ENOENT || error == EOPNOTSUPP)
            return ReadingFailure::missing(ErrorText::of(path, error));
        return ReadingFailure::failed(error ? ErrorText::of(path, error)
                                            : QString::fromUtf8(path) +
                                                  QStringLiteral(": not in the expected format"));
    };
    const auto number = [&](int file, auto parse) -> Reading<quint64> {
        if (!readFile(file))
            return failure(file);
        if (const auto value = parse(view(m_text)))
            return *value;
        error = 0;
        return failure(file);
    };

    if (!readFile(CpuStat) && (error == ENOENT || error == ENODEV))
        return false; // the group has ended
    // Taken before the new value overwrites it, as ioBefore is below.
    const std::optional<quint64> before = r.cpuMicroseconds.optional();
    const auto usage = error ? std::nullopt : CgroupFileParser::cpuUsageMicroseconds(view(m_text));
    r.cpuMicroseconds = usage ? Reading<quint64>(*usage) : Reading<quint64>(failure(CpuStat));

    if (m_noMemory)
        r.memoryBytes = *m_noMemory;
    else
        r.memoryBytes = number(MemoryCurrent, &CgroupFileParser::memoryCurrent);

    const bool hadIo = r.readBytes && r.writtenBytes;
    const quint64 ioBefore = hadIo ? *r.readBytes + *r.writtenBytes : 0;
    if (m_noIo) {
        r.readBytes = *m_noIo;
        r.writtenBytes = *m_noIo;
    } else if (!readFile(IoStat)) {
        r.readBytes = failure(IoStat);
        r.writtenBytes = r.readBytes;
    } else if (const auto io = CgroupFileParser::ioBytes(view(m_text))) {
        r.readBytes = io->read;
        r.writtenBytes = io->written;
    } else {
        error = 0;
        r.readBytes = failure(IoStat);
        r.writtenBytes = r.readBytes;
    }

    r.cpuStallMicroseconds = number(CpuPressure, &PressureParser::someTotal);
    r.memoryStallMicroseconds = number(MemoryPressure, &PressureParser::someTotal);
    r.ioStallMicroseconds = number(IoPressure, &PressureParser::someTotal);

    // A rate needs an earlier read. Usage going from 2,000,000 to 3,000,000 µs in 2 s gives
    // 500,000 a second, half of one CPU. When either value is missing, the previous rate stays.
    if (r.readAt != steady_clock::time_point()) {
        const auto elapsed = now - r.readAt;
        if (before && r.cpuMicroseconds)
            node.cpuRate = perSecond(*before, *r.cpuMicroseconds, elapsed);
        if (hadIo && r.readBytes && r.writtenBytes)
            node.ioRate = perSecond(ioBefore, *r.readBytes + *r.writtenBytes, elapsed);
    }
    // Set last, since the elapsed time above is measured from the old value.
    r.readAt = now;
    return true;
}

// Compares each slice's CPU rate with the sum of its watched groups' rates. A large rest means
// that a group not being watched has become busy, so the slice is walked.
void CgroupReader::readSlices(steady_clock::time_point now, bool findBusy)
{
    std::vector<QByteArray> busy;
    for (auto& [key, slice] : m_slices) {
        if (!slice.cpu)
            slice.cpu = std::make_unique<ProcFile>(m_mount + key + "/cpu.stat");
        const auto usage = slice.cpu->read(m_text)
                               ? CgroupFileParser::cpuUsageMicroseconds(view(m_text))
                               : std::nullopt;
        if (findBusy && usage && slice.usage) {
            const auto elapsed = now - slice.at;
            const double rate = perSecond(*slice.usage, *usage, elapsed);
            double explained = 0;
            const QByteArray prefix = key + '/';
            for (auto it = m_nodes.lower_bound(prefix);
                 it != m_nodes.end() && it->first.startsWith(prefix); ++it)
                if (it->second.files)
                    explained += it->second.cpuRate;
            const double unexplained = rate - explained;
            // Follows the rest downwards, so that a later rise is measured from the lowest level
            // seen.
            slice.unexplained = std::min(slice.unexplained, unexplained);
            // With a busyShare of 0.1 and a level of 20,000, the limit is 120,000 µs a second. A
            // slice at 400,000 of which 250,000 is explained leaves 150,000 and is listed. That
            // becomes the new level, so the same steady load does not list it again.
            if (unexplained > slice.unexplained + m_options.busyShare * 1e6) {
                busy.push_back(key);
                slice.unexplained = unexplained;
            }
        }
        slice.usage = usage;
        slice.at = now;
    }
    // Walked after the loop because walk() changes m_nodes, from which the explained rates are
    // summed.
    for (const QByteArray& key : busy)
        walk(key, now, true);
}

// Watches the groups that lead in CPU, memory or I/O, up to watchedPerFigure for each. One that
// leads in several counts once, so fewer may be watched than three times that number.
void CgroupReader::chooseWatched()
{
    std::vector<Node*> nodes;
    nodes.reserve(m_nodes.size());
    for (auto& [key, node] : m_nodes)
        nodes.push_back(&node);
    QSet<Node*> watched;
    const auto top = [&](auto measure) {
        // A negative option counts as none, and partial_sort must not be given a middle past the
        // end.
        const auto n = std::min<std::size_t>(std::size_t(std::max(0, m_options.watchedPerFigure)),
                                             nodes.size());
        std::partial_sort(nodes.begin(), nodes.begin() + std::ptrdiff_t(n), nodes.end(),
                          [&](Node* a, Node* b) { return measure(a) > measure(b); });
        // An idle group is not watched just to fill the places.
        for (std::size_t i = 0; i < n; ++i)
            if (measure(nodes[i]) > 0)
                watched.insert(nodes[i]);
    };
    top([](Node* n) { return n->cpuRate; });
    // A memory figure that could not be read ranks as 0.
    top([](Node* n) { return double(n->reading.memoryBytes.value_or(0)); });
    top([](Node* n) { return n->ioRate; });
    for (Node* node : nodes) {
        // Closes the files of a group that no longer leads; one that still does keeps its open
        // descriptors.
        if (!watched.contains(node))
            node->files.reset();
        else if (!node->files)
            node->files = std::make_unique<Files>();
    }
}

// Handed to the process scan, to tell whether a process's cgroup path belongs to a group listed
// here.
bool CgroupReader::covered(QByteArrayView path) const
{
    // path or one of the folders it is in.
    for (qsizetype end = path.size(); end > 0; end = path.lastIndexOf('/', end - 1)) {
        // For "/a/b/c" this looks up "/a/b/c", "/a/b" and "/a", then stops when end reaches 0.
        if (m_nodes.count(path.first(end).toByteArray()))
            return true;
    }
    return false;
}
