// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// GroupNamer on the cgroup paths of a systemd desktop, with desktop files
// from fixtures/groups/desktop: what each group is and the name shown.

#include "GroupNamer.h"

#include <QTest>

using Role = GroupNamer::Role;

// Gives GroupNamer one cgroup path at a time and checks the role, kind, name and icon it answers
// with. The rows of namesGroups_data are paths as systemd and container engines write them, and
// namesGroups builds a new namer for each row, so nothing found for one path can help the next.
// The desktop files come from two fixture folders, share and home-share, and the last test checks
// which of them wins when both know an app.
class tst_GroupNamer : public QObject
{
    Q_OBJECT

private slots:
    void namesGroups_data();
    void namesGroups();
    void takesTheFirstDataDirsFile();
};

namespace {

// VANTORA_FIXTURE_DIR must be defined by the build as a quoted string, because it is joined to the
// literal after it at compile time.
const QString fixtures = QStringLiteral(VANTORA_FIXTURE_DIR "/groups/desktop");

} // namespace

void tst_GroupNamer::namesGroups_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<Role>("role");
    QTest::addColumn<GroupKind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("icon");

    // Ends in a slash, so that a unit name can be appended as it is.
    const QByteArray apps = "/user.slice/user-1000.slice/user@1000.service/app.slice/";
    QTest::newRow("app with launcher, by its desktop file")
        << apps + "app-gnome-firefox-2211.scope" << Role::Group << GroupKind::App << "Firefox"
        << "firefox";
    QTest::newRow("app without launcher")
        << apps + "app-org.gnome.Terminal-4402.scope" << Role::Group << GroupKind::App << "Terminal"
        << "org.gnome.Terminal";
    // The path holds a backslash and x2d where the ID has a dash. The desktop file is found under
    // the unescaped org.example.text-editor.
    QTest::newRow("app ID with escaped dashes")
        << apps + "app-gnome-org.example.text\\x2deditor-5120.scope" << Role::Group
        << GroupKind::App << "Text Editor"
        << "org.example.text-editor";
    // The part from the @ on is dropped. With no desktop file the ID itself is the name and the
    // icon stays empty.
    QTest::newRow("app service without a desktop file: its ID")
        << apps + "app-org.kde.konsole@3f2ab91c.service" << Role::Group << GroupKind::App
        << "org.kde.konsole"
        << "";
    // An app- scope is an app wherever it lies, but the next row's app- service is one just below
    // app.slice, so app-armor keeps its full name.
    QTest::newRow("app scope outside app.slice")
        << QByteArray("/vantora-check.slice/app-test-spinner-1.scope") << Role::Group
        << GroupKind::App << "spinner"
        << "";
    QTest::newRow("app- service outside app.slice is a service")
        << QByteArray("/system.slice/app-armor.service") << Role::Group << GroupKind::Service
        << "app-armor"
        << "";
    QTest::newRow("a user's service") << apps + "xdg-desktop-portal.service" << Role::Group
                                      << GroupKind::Service << "xdg-desktop-portal"
                                      << "";
    QTest::newRow("escaped service")
        << QByteArray("/system.slice/systemd-fsck@dev-disk-by\\x2duuid-4a1c.service") << Role::Group
        << GroupKind::Service << "systemd-fsck@dev-disk-by-uuid-4a1c"
        << "";
    // A container is named by the first 12 digits of its ID, here 3f2a9c81d0e4.
    QTest::newRow("docker")
        << QByteArray(
               "/system.slice/"
               "docker-3f2a9c81d0e4b5a6c7d8e9f00112233445566778899aabbccddeeff00112233.scope")
        << Role::Group << GroupKind::Container << "3f2a9c81d0e4"
        << "";
    QTest::newRow("podman") << QByteArray("/machine.slice/libpod-0123456789abcdef0123.scope")
                            << Role::Group << GroupKind::Container << "0123456789ab"
                            << "";
    // The name starts with libpod- as a container's does, so the longer prefix has to be told
    // apart. A leaf keeps its whole folder name, suffix included.
    QTest::newRow("podman's conmon is no container")
        << QByteArray("/system.slice/libpod-conmon-0123456789ab.scope") << Role::Leaf
        << GroupKind::Other << "libpod-conmon-0123456789ab.scope"
        << "";
    // Here the parent folder marks the container, as there is no prefix or .scope to go by.
    QTest::newRow("docker without systemd") << QByteArray("/docker/3f2a9c81d0e4b5a6c7d8")
                                            << Role::Group << GroupKind::Container << "3f2a9c81d0e4"
                                            << "";
    QTest::newRow("a virtual machine")
        << QByteArray("/machine.slice/machine-qemu\\x2d1\\x2dwin11.scope") << Role::Group
        << GroupKind::Container << "qemu-1-win11"
        << "";
    QTest::newRow("session") << QByteArray("/user.slice/user-1000.slice/session-3.scope")
                             << Role::Group << GroupKind::Session << "Session 3"
                             << "";
    // Ends in .service but is not a service group. The kind, name and icon of a row with
    // Role::Holds are fillers that are not compared.
    QTest::newRow("a user's service manager holds the user's units")
        << QByteArray("/user.slice/user-1000.slice/user@1000.service") << Role::Holds
        << GroupKind::Other << ""
        << "";
    QTest::newRow("slice") << QByteArray("/user.slice") << Role::Holds << GroupKind::Other << ""
                           << "";
    QTest::newRow("init.scope") << QByteArray("/init.scope") << Role::Leaf << GroupKind::Other
                                << "init.scope"
                                << "";
    // A folder inside an app's scope does not take on the app's name or kind.
    QTest::newRow("a folder below an app")
        << apps + "app-gnome-firefox-2211.scope/tab-1" << Role::Leaf << GroupKind::Other << "tab-1"
        << "";
}

void tst_GroupNamer::namesGroups()
{
    QFETCH(QByteArray, path);
    QFETCH(Role, role);
    QFETCH(GroupKind, kind);
    QFETCH(QString, name);
    QFETCH(QString, icon);

    // The first folder does not exist, so each row also checks that a missing data folder is
    // passed over and the next one searched.
    GroupNamer namer(
        {fixtures + QStringLiteral("/no-such-dir"), fixtures + QStringLiteral("/share")});
    const GroupNamer::Naming naming = namer.name(path);
    QCOMPARE(naming.role, role);
    if (role == Role::Holds)
        return;
    QCOMPARE(naming.kind, kind);
    QCOMPARE(naming.name, name);
    QCOMPARE(naming.iconName, icon);
}

void tst_GroupNamer::takesTheFirstDataDirsFile()
{
    // The user's own desktop file hides the system's.
    const QByteArray firefox = "/user.slice/user-1000.slice/user@1000.service/app.slice/"
                               "app-gnome-firefox-2211.scope";
    // The order of the list decides: home-share comes first and hides the Firefox entry that share
    // also has.
    GroupNamer namer(
        {fixtures + QStringLiteral("/home-share"), fixtures + QStringLiteral("/share")});
    QCOMPARE(namer.name(firefox).name, u"Firefox (mine)"_qs);
    // The icon must come from the same file as the name, not from the hidden one.
    QCOMPARE(namer.name(firefox).iconName, u"firefox-mine"_qs);
}

QTEST_APPLESS_MAIN(tst_GroupNamer)
#include "tst_groupnamer.moc"
