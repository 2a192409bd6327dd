// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Following the desktop's colours, and a GTK desktop's font without Qt's
// gtk3 theme: which desktops get Qt's own GNOME theme instead, what the
// portal's settings mean, and the app's palette and font following a portal
// on a private session bus on GNOME, sway, no desktop named, KDE and under
// qt6ct, at start and as the settings change.

#include "DesktopAppearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

// The path and the interface the desktop portal is known by on D-Bus. The fake is registered and
// sends its signals under them, so they must match what DesktopAppearance listens to.
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

// Builds an environment from "NAME=value" texts, starting empty so that the session running the
// tests has no say. The split is at the first equals sign and keeps later ones, which a bus
// address such as "unix:path=/tmp/x,guid=1" needs: its value must arrive whole.
QProcessEnvironment environmentOf(const QStringList& variables)
{
    QProcessEnvironment env;
    for (const QString& v : variables)
        env.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
    return env;
}

} // namespace

// A settings portal that answers from a table, as the desktop's portal
// does: each value in two variants, as its Read method gives them.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // Filled before the object moves to its thread and left alone afterwards, since Read looks
    // into it from there without a lock.
    QHash<QString, QVariant> values; // "group/key" -> value

public slots:
    // D-Bus exports the slot under this very name, so the capital letter matters. The inner
    // QDBusVariant holds the value and the outer one is the reply's type, which gives the two
    // layers a caller has to unwrap.
    QDBusVariant Read(const QString& group, const QString& key)
    {
        const QVariant value = values.value(group + QLatin1Char('/') + key);
        return QDBusVariant(QVariant::fromValue(QDBusVariant(value)));
    }
};

// Checks the decisions first as plain functions of an environment or a Settings value, table by
// table, with no bus involved. followsThePortal then puts them together against a FakePortal on a
// bus of its own, and noBusNoPortal covers the case with nobody to ask. The application's palette
// and font are state shared by the whole process, so the test that changes them puts them back.
class tst_DesktopAppearance : public QObject
{
    Q_OBJECT

private slots:
    void themeInsteadOfGtk_data();
    void themeInsteadOfGtk();
    void prefersDark_data();
    void prefersDark();
    void prefersHighContrast_data();
    void prefersHighContrast();
    void fontFrom_data();
    void fontFrom();
    void followsThePortal_data();
    void followsThePortal();
    void noBusNoPortal();
};

// An empty theme means that Qt's own choice stands. XDG_CURRENT_DESKTOP may list several names
// with colons between them, so GNOME has to be found within "ubuntu:GNOME", and a platform theme
// already named wins over the desktop.
void tst_DesktopAppearance::themeInsteadOfGtk_data()
{
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QString>("theme");
    QTest::newRow("GNOME") << QStringList{"XDG_CURRENT_DESKTOP=GNOME"} << "gnome";
    QTest::newRow("Ubuntu's GNOME") << QStringList{"XDG_CURRENT_DESKTOP=ubuntu:GNOME"} << "gnome";
    QTest::newRow("Cinnamon, any case") << QStringList{"XDG_CURRENT_DESKTOP=X-Cinnamon"} << "gnome";
    QTest::newRow("XFCE") << QStringList{"XDG_CURRENT_DESKTOP=XFCE"} << "gnome";
    QTest::newRow("only the session named") << QStringList{"DESKTOP_SESSION=gnome"} << "gnome";
    QTest::newRow("KDE keeps Qt's choice") << QStringList{"XDG_CURRENT_DESKTOP=KDE"} << "";
    QTest::newRow("no desktop") << QStringList() << "";
    QTest::newRow("a theme named (qt6ct) stays")
        << QStringList{"XDG_CURRENT_DESKTOP=GNOME", "QT_QPA_PLATFORMTHEME=qt6ct"} << "";
    QTest::newRow("gtk3 named stays")
        << QStringList{"XDG_CURRENT_DESKTOP=GNOME", "QT_QPA_PLATFORMTHEME=gtk3"} << "";
}

void tst_DesktopAppearance::themeInsteadOfGtk()
{
    QFETCH(QStringList, variables);
    QFETCH(QString, theme);
    QCOMPARE(DesktopAppearance::themeInsteadOfGtk(environmentOf(variables)), theme);
}

// A stated preference, 1 for dark or 2 for light, decides whatever the theme is called. With 0, or
// with nothing known, the theme's name decides: "Yaru-dark" counts as dark, and an empty name as
// light.
void tst_DesktopAppearance::prefersDark_data()
{
    QTest::addColumn<int>("colorScheme"); // -1: not known
    QTest::addColumn<QString>("gtkTheme");
    QTest::addColumn<bool>("dark");
    QTest::newRow("prefer dark") << 1 << "Adwaita" << true;
    QTest::newRow("prefer light over a dark theme") << 2 << "Adwaita-dark" << false;
    QTest::newRow("no preference, dark theme") << 0 << "Adwaita-dark" << true;
    QTest::newRow("no preference, light theme") << 0 << "Adwaita" << false;
    QTest::newRow("no scheme known, dark theme") << -1 << "Yaru-dark" << true;
    QTest::newRow("nothing known") << -1 << "" << false;
}

void tst_DesktopAppearance::prefersDark()
{
    QFETCH(int, colorScheme);
    QFETCH(QString, gtkTheme);
    QFETCH(bool, dark);
    DesktopAppearance::Settings settings;
    // For -1 the field is left as it was made, since not known is a case of its own and differs
    // from the portal's 0, no preference.
    if (colorScheme >= 0)
        settings.colorScheme = static_cast<uint>(colorScheme);
    settings.gtkTheme = gtkTheme;
    QCOMPARE(DesktopAppearance::prefersDark(settings), dark);
}

// Three sources can ask for high contrast, and each is tried by itself: the portal's value,
// GNOME's switch and the theme's name. The last must also match when the name goes on, as in
// "HighContrastInverse".
void tst_DesktopAppearance::prefersHighContrast_data()
{
    QTest::addColumn<int>("contrast"); // -1: not known
    QTest::addColumn<bool>("gnomeSwitch");
    QTest::addColumn<QString>("gtkTheme");
    QTest::addColumn<bool>("high");
    QTest::newRow("the portal asks for it") << 1 << false << "Adwaita" << true;
    QTest::newRow("the portal has no preference") << 0 << false << "Adwaita" << false;
    QTest::newRow("GNOME's switch, an older portal") << -1 << true << "Adwaita" << true;
    QTest::newRow("a high-contrast theme") << -1 << false << "HighContrastInverse" << true;
    QTest::newRow("nothing known") << -1 << false << "" << false;
}

void tst_DesktopAppearance::prefersHighContrast()
{
    QFETCH(int, contrast);
    QFETCH(bool, gnomeSwitch);
    QFETCH(QString, gtkTheme);
    QFETCH(bool, high);
    DesktopAppearance::Settings settings;
    // As with the colour scheme, -1 leaves the field untouched, to stand for a portal that does
    // not know the setting.
    if (contrast >= 0)
        settings.contrast = static_cast<uint>(contrast);
    settings.gnomeHighContrast = gnomeSwitch;
    settings.gtkTheme = gtkTheme;
    QCOMPARE(DesktopAppearance::prefersHighContrast(settings), high);
}

// In the rows that are not valid the remaining columns are mere fillers, as the test returns
// before it reads them.
void tst_DesktopAppearance::fontFrom_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    QTest::newRow("family and size")
        << "Cantarell 11" << true << "Cantarell" << 11.0 << int(QFont::Normal) << false;
    // The size is the last word and the style words stand before it. "Bold Italic" must go into
    // the weight and the slant, leaving "Noto Sans" as the family.
    QTest::newRow("family of several words, styles")
        << "Noto Sans Bold Italic 10.5" << true << "Noto Sans" << 10.5 << int(QFont::Bold) << true;
    QTest::newRow("no size") << "Cantarell" << false << "" << 0.0 << 0 << false;
    QTest::newRow("empty") << "" << false << "" << 0.0 << 0 << false;
}

// A name without a size gives no font at all, so the test checks that first and looks into the
// font only when there is one.
void tst_DesktopAppearance::fontFrom()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    const std::optional<QFont> font = DesktopAppearance::fontFrom(name);
    QCOMPARE(font.has_value(), valid);
    // Must come before the lines below, which read the optional's contents.
    if (!valid)
        return;
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(int, weight);
    QFETCH(bool, italic);
    QCOMPARE(font->family(), family);
    QCOMPARE(font->pointSizeF(), points);
    QCOMPARE(int(font->weight()), weight);
    QCOMPARE(font->italic(), italic);
}

// In these rows the font is taken only where the colours are too, and the test relies on that: its
// branch without colours expects the font it started with.
void tst_DesktopAppearance::followsThePortal_data()
{
    // The desktop, and what of the portal's settings the app takes there.
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<bool>("colours");
    QTest::addColumn<bool>("font");
    QTest::newRow("a GTK desktop: everything")
        << QStringList{"XDG_CURRENT_DESKTOP=GNOME"} << true << true;
    // Qt's own theme there has no colours: the portal's scheme is followed,
    // the GNOME font left alone.
    QTest::newRow("sway: the colours and the contrast")
        << QStringList{"XDG_CURRENT_DESKTOP=sway"} << true << false;
    QTest::newRow("no desktop named: the colours and the contrast")
        << QStringList() << true << false;
    // A Qt theme gives the palette and the font; only the wish for high
    // contrast comes from the portal.
    QTest::newRow("a Qt theme named: the contrast alone")
        << QStringList{"XDG_CURRENT_DESKTOP=sway", "QT_QPA_PLATFORMTHEME=qt6ct"} << false << false;
    QTest::newRow("KDE: the contrast alone")
        << QStringList{"XDG_CURRENT_DESKTOP=KDE"} << false << false;
}

// Starts a private bus, puts the fake portal on it, lets DesktopAppearance read the settings and
// then changes them one at a time. What should follow depends on the row, but the wish for high
// contrast must come through in each.
void tst_DesktopAppearance::followsThePortal()
{
    QFETCH(QStringList, variables);
    QFETCH(bool, colours);
    QFETCH(bool, font);
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        QSKIP("dbus-daemon is not installed");
    QProcess bus;
    // Kept in the foreground so that QProcess holds the daemon itself and can end it later. The
    // daemon writes its address to file descriptor 1, the standard output, from which it is read
    // below.
    bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1")});
    QVERIFY(bus.waitForStarted());
    // The address comes some time after the start, so a whole line is waited for. Its line break
    // is trimmed off, as it is no part of the address.
    QTRY_VERIFY(bus.canReadLine());
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();

    // The portal answers from a thread of its own, as another process would.
    const QPalette lightPalette = QGuiApplication::palette();
    const QFont startFont = QGuiApplication::font();
    QThread portalThread;
    FakePortal portal;
    // The scheme and the contrast are put in as unsigned numbers, the type the portal gives them
    // on D-Bus. A plain 1 would travel as a signed one.
    portal.values = {{"org.freedesktop.appearance/color-scheme", QVariant::fromValue(1u)},
                     {"org.gnome.desktop.interface/gtk-theme", QStringLiteral("Adwaita")},
                     {"org.gnome.desktop.interface/font-name", QStringLiteral("Serif Bold 13")},
                     {"org.gnome.desktop.interface/text-scaling-factor", 1.5},
                     {"org.freedesktop.appearance/contrast", QVariant::fromValue(1u)}};
    // Calls are now handled in the other thread, so they can be answered even while the test's own
    // thread is held up waiting for the reply.
    portal.moveToThread(&portalThread);
    portalThread.start();
    // Declared after the process, the thread and the portal, so it runs before they are destroyed,
    // on an early return too. Destroying a QThread that still runs would end the program. The
    // object goes from the bus first, then the connection, the thread and last the daemon.
    const auto stop = qScopeGuard([&] {
        QGuiApplication::setPalette(QPalette());
        QGuiApplication::setFont(startFont);
        QDBusConnection(QStringLiteral("portal")).unregisterObject(portalPath);
        // The connection is kept by name. Unless it is dropped, connectToBus in the next row would
        // hand back this one, still tied to a bus that is gone.
        QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
        portalThread.quit();
        portalThread.wait();
        bus.kill();
        bus.waitForFinished();
    });
    QDBusConnection portalBus = QDBusConnection::connectToBus(address, QStringLiteral("portal"));
    QVERIFY(portalBus.isConnected());
    QVERIFY(portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    QVERIFY(portalBus.registerObject(portalPath, &portal, QDBusConnection::ExportAllSlots));
    // Sends what the portal sends when a setting changes: the group, the key and the value, in one
    // variant here where Read gives two. The result tells whether the message was queued, not
    // whether anyone received it.
    const auto send = [&](const QString& group, const QString& key, const QVariant& value) {
        QDBusMessage changed = QDBusMessage::createSignal(portalPath, settingsInterface,
                                                          QStringLiteral("SettingChanged"));
        changed << group << key << QVariant::fromValue(QDBusVariant(value));
        return portalBus.send(changed);
    };

    {
        // Lives in a block of its own, so it is gone before the guard puts the palette and the
        // font back. The row's variables decide what is taken from the portal, while the bus comes
        // from a second environment given to follow.
        DesktopAppearance appearance(DesktopAppearance::scopeFor(environmentOf(variables)));
        // Made before follow is called, or the change to high contrast at the start could be
        // missed.
        QSignalSpy contrast(&appearance, &DesktopAppearance::highContrastChanged);
        appearance.follow(environmentOf({"DBUS_SESSION_BUS_ADDRESS=" + address}));
        appearance.awaitSettings();
        // Holds in every row, including those that take neither colours nor font.
        QVERIFY(appearance.highContrast());
        QVERIFY(!contrast.isEmpty());
        QCOMPARE(contrast.constLast().at(0).toBool(), true);
        if (!colours) {
            QCOMPARE(QGuiApplication::palette(), lightPalette);
            QCOMPARE(QGuiApplication::font(), startFont);
            // The rows that take the contrast alone must still hear of changes, and the palette
            // must stay as it was after one.
            QVERIFY(send(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("contrast"),
                         QVariant::fromValue(0u)));
            QTRY_VERIFY(!appearance.highContrast());
            QCOMPARE(QGuiApplication::palette(), lightPalette);
            return;
        }
        // The dark colours show that the portal's scheme of 1 was followed. Both the window and
        // its text are checked, as one without the other could be unreadable.
        QCOMPARE(QGuiApplication::palette().color(QPalette::Window), QColor(0x32, 0x32, 0x32));
        QCOMPARE(QGuiApplication::palette().color(QPalette::WindowText), QColor(0xf0, 0xf0, 0xf0));
        if (font) {
            QCOMPARE(QGuiApplication::font().family(), QStringLiteral("Serif"));
            // Large text: 13 points drawn at one and a half times.
            QCOMPARE(QGuiApplication::font().pointSizeF(), 19.5);
            QCOMPARE(QGuiApplication::font().weight(), QFont::Bold);

            // The scaling goes back to none: the font's own size, live.
            QVERIFY(send(QStringLiteral("org.gnome.desktop.interface"),
                         QStringLiteral("text-scaling-factor"), QVariant::fromValue(1.0)));
            // 13 points again, not 19.5 divided or scaled a second time: the size must be worked
            // out from the font's own size at each change.
            QTRY_COMPARE(QGuiApplication::font().pointSizeF(), 13.0);
        } else {
            QCOMPARE(QGuiApplication::font(), startFont);
        }

        // The desktop turns light: the window follows.
        QVERIFY(send(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                     QVariant::fromValue(2u)));
        // The signal comes through the bus, so the palette changes some time after it was sent and
        // the check has to retry.
        QTRY_COMPARE(QGuiApplication::palette().color(QPalette::Window),
                     lightPalette.color(QPalette::Window));

        // And no longer asks for high contrast.
        QVERIFY(send(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("contrast"),
                     QVariant::fromValue(0u)));
        QTRY_VERIFY(!appearance.highContrast());
        QCOMPARE(contrast.constLast().at(0).toBool(), false);
        if (!font)
            QCOMPARE(QGuiApplication::font(), startFont);
    }
}

// follow and awaitSettings must both return with nobody to answer them. The empty temporary folder
// stands in for the session's runtime folder, so no bus of the real session can be found there.
void tst_DesktopAppearance::noBusNoPortal()
{
    // No bus named and none in the runtime folder: nothing is asked, nothing
    // changes, and no bus is started.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const QPalette before = QGuiApplication::palette();
    DesktopAppearance appearance;
    appearance.follow(environmentOf({"XDG_RUNTIME_DIR=" + runtime.path()}));
    appearance.awaitSettings();
    QCOMPARE(QGuiApplication::palette(), before);
    // A bus started on the way would be expected to leave its socket in this folder.
    QVERIFY(QDir(runtime.path()).isEmpty());
}

QTEST_MAIN(tst_DesktopAppearance)
#include "tst_desktopappearance.moc"
