// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GpuReader.h"

#include "DrmFdinfoParser.h"
#include "ErrorText.h"
#include "SysfsRead.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Combines two sources into one reading: the cards' own figures from sysfs, and the engine times
// of each DRM client from the fdinfo files of the processes that hold it open. The cards are found
// first, and without any the clients are never looked for. Clients are found by a costly walk
// through all processes at intervals, while each read in between only reads the fdinfo files
// already known. Engine times are running totals, so a share needs two reads of the same client,
// and each client carries its last counters and their time from one read to the next.
const QString absentReason = QStringLiteral("no DRM cards");

// Keeps the numbered entries of /proc and of an fd folder, and so passes over "." and "..".
bool isNumber(const char* name)
{
    if (!*name)
        return false;
    for (; *name; ++name) {
        if (*name < '0' || *name > '9')
            return false;
    }
    return true;
}

// Three outcomes: no file gives the missing reason, a file that cannot be read gives the system's
// error, and a negative or unreadable figure counts as not a number.
template <typename T>
Reading<T> readValue(const std::unique_ptr<SysfsFile>& file, const QString& missing,
                     ProcFile::Text& text)
{
    if (!file)
        return ReadingFailure::missing(missing);
    int error = 0;
    const auto value = SysfsRead::integer(*file, text, &error);
    if (value && *value >= 0)
        return T(*value);
    if (error)
        return ReadingFailure::failed(ErrorText::of(file->path(), error));
    return ReadingFailure::failed(QString::fromUtf8(file->path()) +
                                  QLatin1String(": not a number"));
}

// Worked out once at the scan. It is empty when the file is there, because readValue() uses it
// only for a null file.
QString missingReason(const QString& card, const std::unique_ptr<SysfsFile>& file, const char* what)
{
    return file ? QString() : card + QLatin1String(": its driver gives no ") + QLatin1String(what);
}

std::unique_ptr<SysfsFile> openIfThere(const QString& path)
{
    if (!QFile::exists(path))
        return nullptr;
    return std::make_unique<SysfsFile>(QFile::encodeName(path));
}

// An id alone does not tell clients apart, since two drivers or two cards may hand out the same
// number.
bool sameClient(const DrmFdinfo& a, const DrmFdinfo& b)
{
    return a.clientId == b.clientId && a.driver == b.driver && a.pciAddress == b.pciAddress;
}

} // namespace

GpuReader::GpuReader(QString sysRoot, QString procRoot, Nanoseconds clientScanInterval)
    : m_sysRoot(std::move(sysRoot)), m_procRoot(QFile::encodeName(procRoot)),
      m_clientScanInterval(clientScanInterval)
{}

GpuReader::~GpuReader() = default;

// Appends to m_cards without clearing it, so a second run would list the cards twice; read()
// guards this with m_scanned.
void GpuReader::scanCards()
{
    const QString classDir = m_sysRoot + QLatin1String("/class/drm");
    for (const QString& card : SysfsRead::numbered(classDir, QStringLiteral("card"))) {
        const QString device = classDir + QLatin1Char('/') + card + QLatin1String("/device/");
        Card c;
        c.card.card = card;
        c.card.driver = SysfsRead::targetName(device + QLatin1String("driver"));
        // Without its trailing slash the path names the device link itself, whose target is wanted
        // here, rather than the folder behind it.
        c.card.pciAddress = SysfsRead::targetName(device.chopped(1));
        c.busy = openIfThere(device + QLatin1String("gpu_busy_percent"));
        c.vramUsed = openIfThere(device + QLatin1String("mem_info_vram_used"));
        c.vramTotal = openIfThere(device + QLatin1String("mem_info_vram_total"));
        c.busyMissing = missingReason(card, c.busy, "busy share");
        c.vramUsedMissing = missingReason(card, c.vramUsed, "video memory use");
        c.vramTotalMissing = missingReason(card, c.vramTotal, "video memory size");
        for (const QString& hwmon :
             SysfsRead::numbered(device + QLatin1String("hwmon"), QStringLiteral("hwmon"))) {
            const QString dir = device + QLatin1String("hwmon/") + hwmon + QLatin1Char('/');
            // The average is preferred to the momentary figure, and the first hwmon folder that
            // has either one ends the search.
            c.power = openIfThere(dir + QLatin1String("power1_average"));
            if (!c.power)
                c.power = openIfThere(dir + QLatin1String("power1_input"));
            if (c.power)
                break;
        }
        m_cards.push_back(std::move(c));
    }
}

// Builds the new list aside and swaps it in at the end, so the old clients can be searched
// meanwhile and stay in place if the process folder cannot be opened.
void GpuReader::scanClients()
{
    std::vector<Client> found;
    DIR* proc = ::opendir(m_procRoot.constData());
    if (!proc)
        return;
    ProcFile::Text text;
    QByteArray fdDir, infoPath;
    char target[64];
    constexpr QByteArrayView dri = "/dev/dri/";
    while (const dirent* p = ::readdir(proc)) {
        if (!isNumber(p->d_name))
            continue;
        fdDir = m_procRoot + '/' + p->d_name + "/fd";
        const int fdDirFd = ::open(fdDir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fdDirFd < 0)
            continue; // another user's process, or gone
        // On success the stream owns fdDirFd and closedir() closes it too; only on failure is it
        // closed by hand. The descriptor stays usable for readlinkat() while the stream is open.
        DIR* fds = ::fdopendir(fdDirFd);
        if (!fds) {
            ::close(fdDirFd);
            continue;
        }
        while (const dirent* f = ::readdir(fds)) {
            if (!isNumber(f->d_name))
                continue;
            // readlinkat() writes no terminating zero and cuts a long target short, so only the
            // prefix is compared, and only when n covers it. A failure gives -1, which the length
            // test turns away as well.
            const ssize_t n = ::readlinkat(fdDirFd, f->d_name, target, sizeof target);
            if (n < qsizetype(dri.size()) || std::memcmp(target, dri.data(), dri.size()) != 0)
                continue;
            infoPath = m_procRoot + '/' + p->d_name + "/fdinfo/" + f->d_name;
            auto file = std::make_unique<SysfsFile>(infoPath);
            if (!file->read(text))
                continue;
            auto info = DrmFdinfoParser::parse(QByteArrayView(text.data(), text.size()));
            if (!info)
                continue;
            const auto same = [&](const Client& c) { return sameClient(c.last, *info); };
            // Several descriptors, even of different processes, may share one client; the first
            // one found stands for it, so its time is not counted twice. This check also ensures
            // that an old entry's counters are moved out at most once below.
            if (std::any_of(found.begin(), found.end(), same))
                continue;
            Client client;
            client.pid = QByteArray(p->d_name).toLongLong();
            client.fdinfo = std::move(file);
            // A client seen before keeps its counters, so its share goes on.
            const auto before = std::find_if(m_clients.begin(), m_clients.end(), same);
            if (before != m_clients.end()) {
                client.last = std::move(before->last);
                client.lastAt = before->lastAt;
            } else {
                client.last = std::move(*info);
                client.last.engines.clear(); // no counters read yet
            }
            found.push_back(std::move(client));
        }
        ::closedir(fds);
    }
    ::closedir(proc);
    m_clients = std::move(found);
}

Reading<GpuReading> GpuReader::read(Nanoseconds now)
{
    if (m_absent)
        return ReadingFailure::missing(absentReason);
    if (!m_scanned) {
        scanCards();
        m_scanned = true;
        if (m_cards.empty()) {
            m_absent = true;
            return ReadingFailure::missing(absentReason);
        }
    }
    // Dropping the clients and the scan time makes the first read after watching resumes look at
    // once, with every share starting over rather than spanning the pause.
    if (!m_clientsWatched) {
        m_clients.clear();
        m_lastClientScan.reset();
    } else if (m_clientScanDue || !m_lastClientScan ||
               now - *m_lastClientScan >= m_clientScanInterval) {
        scanClients();
        m_lastClientScan = now;
        m_clientScanDue = false;
    }

    GpuReading reading;
    ProcFile::Text text;
    for (Card& c : m_cards) {
        GpuCard card = c.card;
        card.busyPercent = readValue<int>(c.busy, c.busyMissing, text);
        card.vramUsedBytes = readValue<qint64>(c.vramUsed, c.vramUsedMissing, text);
        // A size once read is kept and its file left alone; while there is none, each reading
        // tries again.
        if (c.vramTotalBytes) {
            card.vramTotalBytes = *c.vramTotalBytes;
        } else {
            card.vramTotalBytes = readValue<qint64>(c.vramTotal, c.vramTotalMissing, text);
            c.vramTotalBytes = card.vramTotalBytes.optional();
        }
        // Power is optional, so a failed read leaves it empty without a reason.
        if (c.power)
            card.powerMicrowatts = readValue<qint64>(c.power, QString(), text).optional();
        reading.cards.push_back(std::move(card));
    }

    for (auto it = m_clients.begin(); it != m_clients.end();) {
        Client& client = *it;
        auto info = client.fdinfo->read(text)
                        ? DrmFdinfoParser::parse(QByteArrayView(text.data(), text.size()))
                        : std::nullopt;
        // Gone, or the descriptor's number now holds another client: the
        // next look at the processes finds what there is.
        if (!info || !sameClient(*info, client.last)) {
            it = m_clients.erase(it);
            continue;
        }
        GpuClient out;
        out.pid = client.pid;
        out.clientId = info->clientId;
        out.driver = QString::fromUtf8(info->driver);
        out.pciAddress = QString::fromUtf8(info->pciAddress);
        // Zero stands for no earlier read, and then no share is worked out.
        const double wall = client.lastAt ? double((now - *client.lastAt).count()) : 0.0;
        for (const DrmFdinfo::Engine& e : info->engines) {
            std::optional<double> share;
            const auto previous =
                std::find_if(client.last.engines.begin(), client.last.engines.end(),
                             [&](const DrmFdinfo::Engine& p) { return p.name == e.name; });
            if (wall > 0 && previous != client.last.engines.end()) {
                // A counter that went down counts as no busy time, as the unsigned difference
                // would wrap to a huge one.
                const double busy = e.nanoseconds >= previous->nanoseconds
                                        ? double(e.nanoseconds - previous->nanoseconds)
                                        : 0.0;
                // With 500 ms more busy time over 1 s and a capacity of 2, the share is 0.5 / (1 *
                // 2) = 0.25. The clamp is needed because the counters are read a little after the
                // moment `now` stands for, so a busy engine can come out just above 1.
                share = std::clamp(busy / (wall * double(e.capacity)), 0.0, 1.0);
            }
            out.engines.emplace_back(QString::fromUtf8(e.name), share);

            // Adds the clients up by engine, driver and PCI address, so the same engine name on
            // two cards stays apart.
            auto engine = std::find_if(
                reading.engines.begin(), reading.engines.end(), [&](const GpuEngine& g) {
                    return g.engine == out.engines.back().first && g.driver == out.driver &&
                           g.pciAddress == out.pciAddress;
                });
            if (engine == reading.engines.end()) {
                GpuEngine added;
                added.driver = out.driver;
                added.pciAddress = out.pciAddress;
                added.engine = out.engines.back().first;
                reading.engines.push_back(std::move(added));
                // push_back() may move the vector's storage, so the iterator is taken afresh.
                engine = std::prev(reading.engines.end());
            }
            // A client without a share yet is counted too. The busy share stays empty until some
            // client has one, and is capped: 0.7 and 0.6 give 1.0.
            ++engine->clients;
            if (share)
                engine->busyShare = std::min(1.0, engine->busyShare.value_or(0.0) + *share);
        }
        // Counters and time are replaced together, after the last use of the old ones; the next
        // share is their difference over the same span.
        client.last = std::move(*info);
        client.lastAt = now;
        reading.clients.push_back(std::move(out));
        ++it;
    }
    return reading;
}
