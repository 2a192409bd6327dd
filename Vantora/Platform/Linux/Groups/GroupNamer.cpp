// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GroupNamer.h"

#include "UnitName.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <utility>

namespace {

// Classifies a cgroup from its path alone, by a chain of tests on the last folder name and its
// parent in which the first match wins. Narrow patterns therefore stand before general ones, and
// whatever matches nothing becomes a leaf. Only apps need the file system: their candidate IDs are
// looked up as desktop files, and each answer is kept in a cache, found or not.
bool isHex(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

// "3f2a9c81d0e4…" of "docker-3f2a9c81d0e4….scope".
std::optional<QString> containerId(QByteArrayView unit, QByteArrayView prefix)
{
    if (!unit.startsWith(prefix) || !unit.endsWith(".scope"))
        return std::nullopt;
    // The prefix ends in "-" and the suffix starts with ".", so they cannot overlap;
    // "docker-.scope" leaves an empty ID, which isHex refuses. "libpod-conmon-3f2a.scope" leaves
    // "conmon-3f2a", which is not hex either.
    const QByteArrayView id = unit.sliced(prefix.size()).chopped(6);
    if (!isHex(id))
        return std::nullopt;
    return QString::fromLatin1(id.first(std::min<qsizetype>(id.size(), 12)));
}

} // namespace

GroupNamer::GroupNamer(QStringList dataDirs) : m_dataDirs(std::move(dataDirs)) {}

GroupNamer::Naming GroupNamer::name(QByteArrayView path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArrayView unit = path.sliced(slash + 1);
    // A path with no slash gives -1 here, which the max turns into an empty parent instead of a
    // negative length.
    const QByteArrayView parentPath = path.first(std::max<qsizetype>(slash, 0));
    const QByteArrayView parent = parentPath.sliced(parentPath.lastIndexOf('/') + 1);
    // The added slash lets app.slice match as the direct parent too, not just further up the path.
    const bool underAppSlice = QByteArray(parentPath.toByteArray() + '/').contains("/app.slice/") ||
                               (parent.startsWith("app-") && parent.endsWith(".slice"));

    Naming naming;
    // The root and slices return with the default role, Holds, and no name.
    if (unit.isEmpty() || unit.endsWith(".slice"))
        return naming;
    naming.role = Role::Group;
    // Must come before the general ".service" test below, which would make the user's manager one
    // single service and hide the units in it.
    if (unit.startsWith("user@") && unit.endsWith(".service")) {
        naming.role = Role::Holds;
        return naming;
    }
    if (unit.startsWith("app-") && (unit.endsWith(".scope") || underAppSlice)) {
        const QStringList ids = UnitName::appIds(unit);
        if (!ids.isEmpty()) {
            naming.kind = GroupKind::App;
            // The ID without its first part is tried first: "app-gnome-org.foo-123.scope" gives
            // "org.foo", then "gnome-org.foo". The first with a desktop file names the app; with
            // none, the first ID itself is the name.
            for (const QString& id : ids) {
                if (const auto entry = desktopEntry(id)) {
                    naming.name = entry->name;
                    naming.iconName = entry->iconName;
                    return naming;
                }
            }
            naming.name = ids.front();
            return naming;
        }
    }
    for (const QByteArrayView prefix : {QByteArrayView("docker-"), QByteArrayView("libpod-")}) {
        if (const auto id = containerId(unit, prefix)) {
            naming.kind = GroupKind::Container;
            naming.name = *id;
            return naming;
        }
    }
    if (parent == "docker" && isHex(unit)) {
        naming.kind = GroupKind::Container;
        naming.name = QString::fromLatin1(unit.first(std::min<qsizetype>(unit.size(), 12)));
        return naming;
    }
    if (parent == "machine.slice") {
        // Unescaped before the prefix and suffix are cut: "machine-qemu\x2d1\x2dvm.scope" becomes
        // "qemu-1-vm".
        QString name = UnitName::unescaped(unit);
        for (const QString& suffix : {QStringLiteral(".scope"), QStringLiteral(".service")})
            if (name.endsWith(suffix))
                name.chop(suffix.size());
        if (name.startsWith(QLatin1String("machine-")))
            name.remove(0, 8);
        naming.kind = GroupKind::Container;
        naming.name = name;
        return naming;
    }
    if (unit.startsWith("session-") && unit.endsWith(".scope")) {
        naming.kind = GroupKind::Session;
        // 8 is the length of "session-" and 6 that of ".scope", so "session-4.scope" gives
        // "Session 4".
        naming.name = QStringLiteral("Session ") + UnitName::unescaped(unit.sliced(8).chopped(6));
        return naming;
    }
    if (unit.endsWith(".service")) {
        naming.kind = GroupKind::Service;
        naming.name = UnitName::unescaped(unit.chopped(8));
        return naming;
    }
    naming.role = Role::Leaf;
    naming.name = UnitName::unescaped(unit);
    return naming;
}

std::optional<DesktopEntryParser::Entry> GroupNamer::desktopEntry(const QString& appId)
{
    const auto known = m_entries.constFind(appId);
    // A stored empty entry counts as known, so an app without a desktop file does not cost a
    // search at each call. A file installed later is not noticed by this object.
    if (known != m_entries.cend())
        return *known;
    std::optional<DesktopEntryParser::Entry> entry;
    // An app ID never names a file outside applications/.
    if (!appId.contains(QLatin1Char('/')) && !appId.startsWith(QLatin1Char('.'))) {
        for (const QString& dir : std::as_const(m_dataDirs)) {
            QFile file(dir + QStringLiteral("/applications/") + appId + QStringLiteral(".desktop"));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            // The first file that opens decides, even when it does not parse, so a directory of
            // higher precedence hides the later ones. The read is bounded, and text beyond 256 KiB
            // is ignored.
            entry = DesktopEntryParser::entry(file.read(256 * 1024));
            break;
        }
    }
    m_entries.insert(appId, entry);
    return entry;
}

QStringList GroupNamer::sessionDataDirs()
{
    QStringList dirs;
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset or relative value falls back to the home directory's default.
    dirs.append(home.startsWith(QLatin1Char('/'))
                    ? home
                    : QDir::homePath() + QStringLiteral("/.local/share"));
    QString system = qEnvironmentVariable("XDG_DATA_DIRS");
    if (system.isEmpty())
        system = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& dir : system.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (dir.startsWith(QLatin1Char('/')))
            dirs.append(dir);
    return dirs;
}
