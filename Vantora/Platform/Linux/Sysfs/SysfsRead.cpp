// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SysfsRead.h"

#include "SysfsValue.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Turns paths into values: a file is read whole into a buffer and its text handed to SysfsValue,
// so an unreadable file and malformed text both end as nothing. Beside that it lists folders,
// orders numbered names through numberAfter(), and resolves links. No state is kept between calls,
// except what a caller's SysfsFile holds.
std::optional<ProcFile::Text> textOf(const QString& path)
{
    ProcFile::Text text;
    if (!ProcFile::read(QFile::encodeName(path).constData(), text))
        return std::nullopt;
    return text;
}

} // namespace

std::optional<QString> SysfsRead::line(const QString& path)
{
    const auto text = textOf(path);
    return text ? SysfsValue::line(QByteArrayView(text->data(), text->size())) : std::nullopt;
}

std::optional<qint64> SysfsRead::integer(const QString& path)
{
    const auto text = textOf(path);
    return text ? SysfsValue::integer(QByteArrayView(text->data(), text->size())) : std::nullopt;
}

std::optional<QList<int>> SysfsRead::integers(const QString& path)
{
    const auto text = textOf(path);
    return text ? SysfsValue::integers(QByteArrayView(text->data(), text->size())) : std::nullopt;
}

// Digits are taken up to the first other character, so what follows them is ignored. No digit at
// all gives nothing.
std::optional<int> SysfsRead::numberAfter(const QString& name, const QString& prefix)
{
    if (!name.startsWith(prefix))
        return std::nullopt;
    qsizetype end = prefix.size();
    while (end < name.size() && name[end].isDigit())
        ++end;
    // At most six digits, so the value stays within 999999 and toInt() cannot overflow.
    if (end == prefix.size() || end - prefix.size() > 6)
        return std::nullopt;
    return name.mid(prefix.size(), end - prefix.size()).toInt();
}

QStringList SysfsRead::numbered(const QString& folder, const QString& prefix)
{
    QStringList names;
    const QStringList all =
        QDir(folder).entryList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : all) {
        const auto n = numberAfter(name, prefix);
        // Writing the number back must give the same length, which refuses suffixes and leading
        // zeros: with "hwmon", "hwmon2" has 1 digit for 1 character left, but "hwmon02" has 1 for
        // 2.
        if (n && QString::number(*n).size() == name.size() - prefix.size())
            names.append(name);
    }
    // Dereferencing is sound here because each name kept has already given a number.
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        return *numberAfter(a, prefix) < *numberAfter(b, prefix);
    });
    return names;
}

QStringList SysfsRead::listing(const QStringList& folders)
{
    QStringList names;
    for (const QString& folder : folders) {
        // The path goes in even when the folder is missing or empty, so entries stay tied to their
        // folder.
        names.append(folder);
        names.append(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                                            QDir::Name));
    }
    return names;
}

QString SysfsRead::target(const QString& root, const QString& link)
{
    const QFileInfo info(link);
    if (!info.isSymLink())
        return {};
    const QString rootPath = QFileInfo(root).canonicalFilePath();
    const QString path = info.canonicalFilePath();
    // The slash keeps a sibling out: "/sysfoo" is not below "/sys". A dangling link has an empty
    // canonical path and fails here too.
    if (rootPath.isEmpty() || !path.startsWith(rootPath + QLatin1Char('/')))
        return {};
    return path.mid(rootPath.size());
}

QString SysfsRead::targetName(const QString& link)
{
    // Only the link itself is read, so the target need not exist.
    const QString target = QFileInfo(link).symLinkTarget();
    return target.isEmpty() ? QString() : QFileInfo(target).fileName();
}

std::optional<qint64> SysfsRead::integer(const SysfsFile& file, ProcFile::Text& text, int* error)
{
    // error concerns the read alone; text that was read but is no integer also gives nothing.
    if (!file.read(text, error))
        return std::nullopt;
    return SysfsValue::integer(QByteArrayView(text.data(), text.size()));
}
