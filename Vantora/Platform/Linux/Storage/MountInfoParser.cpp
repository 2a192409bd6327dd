// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MountInfoParser.h"

#include "FileSystemType.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The blank-separated words of one line.
std::vector<QByteArrayView> splitWords(const char* p, const char* eol)
{
    std::vector<QByteArrayView> words;
    while (p < eol) {
        while (p < eol && isBlank(*p))
            ++p;
        const char* const start = p;
        while (p < eol && !isBlank(*p))
            ++p;
        if (p > start)
            words.emplace_back(start, p - start);
    }
    return words;
}

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

// "\040" and the other octal escapes back to their bytes.
QByteArray unescape(QByteArrayView field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) &&
            isOctal(field[i + 2]) && isOctal(field[i + 3])) {
            const int value =
                (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            if (value <= 0xff) {
                out.append(static_cast<char>(value));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return out;
}

// A shorter mount point first; of two as long, the one that sorts first.
bool shorter(const QByteArray& a, const QByteArray& b)
{
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

struct Mount
{
    QByteArray device;
    QByteArray mountPoint;
    bool dataHolding = false;
};

// The lines in the order listed, or nothing when the text is malformed.
std::optional<std::vector<Mount>> mounts(QByteArrayView text)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    if (text.isEmpty() || end[-1] != '\n')
        return std::nullopt;

    std::vector<Mount> mounts;
    while (p < end) {
        const auto* eol =
            static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        const std::vector<QByteArrayView> words = splitWords(p, eol);
        p = eol + 1;
        // id parent major:minor root mount-point options ... - type source
        const auto dash = std::find(words.begin() + std::min<std::size_t>(6, words.size()),
                                    words.end(), QByteArrayView("-"));
        if (words.size() < 6 || dash == words.end() || words.end() - dash < 3)
            return std::nullopt;
        Mount mount;
        mount.device = words[2].toByteArray();
        mount.mountPoint = unescape(words[4]);
        const QByteArrayView type = dash[1];
        mount.dataHolding =
            MountInfoParser::holdsData(type) || (mount.mountPoint == "/" && !type.isEmpty());
        mounts.push_back(std::move(mount));
    }
    return mounts;
}

} // namespace

bool MountInfoParser::holdsData(QByteArrayView type)
{
    return FileSystemType::holdsData(type);
}

std::optional<QSet<QByteArray>> MountInfoParser::mountPoints(QByteArrayView text)
{
    std::optional<std::vector<Mount>> listed = mounts(text);
    if (!listed)
        return std::nullopt;
    QSet<QByteArray> points;
    points.reserve(static_cast<qsizetype>(listed->size()));
    for (Mount& mount : *listed)
        points.insert(std::move(mount.mountPoint));
    return points;
}

std::optional<QStringList> MountInfoParser::dataFileSystems(QByteArrayView text)
{
    std::optional<std::vector<Mount>> listed = mounts(text);
    if (!listed)
        return std::nullopt;
    const std::vector<Mount>& mounts = *listed;
    // A later mount at the same point hides the earlier one.
    QHash<QByteArray, std::size_t> topAt;
    for (std::size_t i = 0; i < mounts.size(); ++i)
        topAt.insert(mounts[i].mountPoint, i);

    // Each device at its shortest visible mount point.
    QHash<QByteArray, QByteArray> byDevice;
    for (std::size_t i = 0; i < mounts.size(); ++i) {
        const Mount& mount = mounts[i];
        if (!mount.dataHolding || topAt.value(mount.mountPoint) != i)
            continue;
        const auto found = byDevice.find(mount.device);
        if (found == byDevice.end())
            byDevice.insert(mount.device, mount.mountPoint);
        else if (shorter(mount.mountPoint, found.value()))
            found.value() = mount.mountPoint;
    }

    QStringList points;
    points.reserve(byDevice.size());
    bool root = false;
    for (auto it = byDevice.cbegin(); it != byDevice.cend(); ++it) {
        if (it.value() == "/") {
            root = true;
            continue;
        }
        // A name that the file-name encoding can't carry both ways could
        // be neither shown as it is nor asked about again.
        QString point = QFile::decodeName(it.value());
        if (QFile::encodeName(point) == it.value())
            points.append(std::move(point));
    }
    points.sort();
    if (root)
        points.prepend(QStringLiteral("/"));
    return points;
}
