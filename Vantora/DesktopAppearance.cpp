// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DesktopAppearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Turns desktop settings into the application's palette, font and high-contrast signal. Before the
// application object exists, prepare() changes environment variables that restoreEnvironment()
// later puts back. follow() then subscribes to the portal and asks its first questions; answers
// reach settingChanged() through take(), later changes through portalSignal(). Both end in
// apply(), which compares the new settings with m_settings and touches only what differs. The
// scope given at construction limits what is asked for and what is applied.
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString gnomeGroup = QStringLiteral("org.gnome.desktop.interface");
const QString gnomeAccessibilityGroup = QStringLiteral("org.gnome.desktop.a11y.interface");
// Handed to each call, so a portal that stays silent ends in an error after 200 ms and
// awaitSettings() cannot hang on it.
constexpr int answerTimeoutMs = 200;

// The portal wraps a setting's value in one variant or, in its older Read
// method, two.
QVariant unwrapped(QVariant value)
{
    // Looping copes with no wrapping, one or two alike; the exact type test makes sure that only a
    // real D-Bus variant is opened.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

DesktopAppearance::DesktopAppearance(QObject* parent) : DesktopAppearance(Scope::Everything, parent)
{}

// The starting font is kept here, before apply() can replace it, because each later scaling is
// worked out from it.
DesktopAppearance::DesktopAppearance(Scope scope, QObject* parent)
    : QObject(parent), m_defaultFont(QGuiApplication::font()), m_scope(scope)
{}

DesktopAppearance::~DesktopAppearance()
{
    // Answers still on their way are dropped with their watchers.
    qDeleteAll(m_pending);
    m_pending.clear();
    // The name stays empty when follow() was not called or found no bus address, and then there is
    // nothing to close.
    if (!m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
}

QString DesktopAppearance::themeInsteadOfGtk(const QProcessEnvironment& environment)
{
    if (!environment.value(QStringLiteral("QT_QPA_PLATFORMTHEME")).isEmpty())
        return {};
    // The desktops for which Qt picks its gtk3 theme.
    static const QStringList gtkDesktops{QStringLiteral("GNOME"), QStringLiteral("X-CINNAMON"),
                                         QStringLiteral("UNITY"), QStringLiteral("MATE"),
                                         QStringLiteral("XFCE"),  QStringLiteral("LXDE")};
    // The variable may list several names, and upper case makes the match ignore case:
    // "ubuntu:GNOME" becomes UBUNTU and GNOME, and the second one matches.
    const QString current = environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")).toUpper();
    bool gtk = false;
    if (!current.isEmpty()) {
        for (const QString& desktop : current.split(QLatin1Char(':'), Qt::SkipEmptyParts))
            gtk = gtk || gtkDesktops.contains(desktop);
    } else {
        // These older variables count only when XDG_CURRENT_DESKTOP is empty or absent, so a
        // desktop that does name itself is never overruled by them.
        gtk = environment.value(QStringLiteral("DESKTOP_SESSION"))
                      .compare(QStringLiteral("gnome"), Qt::CaseInsensitive) == 0 ||
              environment.contains(QStringLiteral("GNOME_DESKTOP_SESSION_ID"));
    }
    return gtk ? QStringLiteral("gnome") : QString();
}

namespace {

// What Qt reads to tell the desktop, and so to pick its gtk3 theme.
const char* const desktopVariables[] = {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                                        "GNOME_DESKTOP_SESSION_ID"};

} // namespace

// Reads the environment passed in but writes to the process's own. The caller's copy therefore
// still holds the old values, which restoreEnvironment() needs.
bool DesktopAppearance::prepare(const QProcessEnvironment& environment)
{
    // GTK opens an OpenGL context to choose its X11 visuals, which loads
    // Mesa and LLVM; the theme draws nothing with it.
    if (environment.value(QStringLiteral("QT_QPA_PLATFORMTHEME"))
                .compare(QStringLiteral("gtk3"), Qt::CaseInsensitive) == 0 &&
        !environment.contains(QStringLiteral("GDK_GL")))
        qputenv("GDK_GL", "disable");
    // Any theme already named gives an empty answer here, so with gtk3 named only GDK_GL is set
    // and the result is false.
    const QString theme = themeInsteadOfGtk(environment);
    if (theme.isEmpty())
        return false;
    // Qt tries a theme plugin for every name on its list before it makes a
    // theme of its own, and on a GTK desktop the list holds gtk3 whatever
    // QT_QPA_PLATFORMTHEME names. So while the application object is made
    // the desktop goes unnamed; restoreEnvironment() names it again.
    qputenv("QT_QPA_PLATFORMTHEME", theme.toUtf8());
    for (const char* name : desktopVariables)
        qunsetenv(name);
    return true;
}

// Needs the environment as it was before prepare(). Read afterwards, the "gnome" that prepare()
// set would pass for a theme the user named, and the answer would be ContrastOnly instead of
// Everything.
DesktopAppearance::Scope DesktopAppearance::scopeFor(const QProcessEnvironment& environment)
{
    if (!themeInsteadOfGtk(environment).isEmpty())
        return Scope::Everything;
    if (!environment.value(QStringLiteral("QT_QPA_PLATFORMTHEME")).isEmpty())
        return Scope::ContrastOnly;
    // Qt's KDE theme reads the desktop's colours and font itself.
    const QString current = environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")).toUpper();
    // Compares whole entries of the list, so KDE is found in any position but not as part of a
    // longer name.
    if (current.split(QLatin1Char(':'), Qt::SkipEmptyParts).contains(QStringLiteral("KDE")))
        return Scope::ContrastOnly;
    return Scope::Colours;
}

// Meant only for after prepare() has returned true, with the same environment: called otherwise,
// it would drop a theme that the user named.
void DesktopAppearance::restoreEnvironment(const QProcessEnvironment& environment)
{
    // prepare() sets this only where it was empty or absent, so there is no earlier value to bring
    // back.
    qunsetenv("QT_QPA_PLATFORMTHEME");
    for (const char* name : desktopVariables) {
        const QString variable = QString::fromLatin1(name);
        // A variable that was absent stays absent instead of coming back empty.
        if (environment.contains(variable))
            qputenv(name, environment.value(variable).toLocal8Bit());
    }
}

// A stated scheme beats the theme name: with 2, even "Adwaita-dark" counts as light. With 0,
// another number or no answer, the end of the theme name decides.
bool DesktopAppearance::prefersDark(const Settings& settings)
{
    if (settings.colorScheme == 1u)
        return true;
    if (settings.colorScheme == 2u)
        return false;
    return settings.gtkTheme.endsWith(QStringLiteral("-dark"), Qt::CaseInsensitive) ||
           settings.gtkTheme.endsWith(QStringLiteral(":dark"), Qt::CaseInsensitive);
}

// Reads the name from its right end: first the size, then style words until one is not known, and
// what is left is the family. "Noto Sans Bold 10.5" gives 10.5 points, bold, and the family "Noto
// Sans". Without a positive size there is no font, and fontFor() falls back on the starting one.
std::optional<QFont> DesktopAppearance::fontFrom(const QString& gnomeFontName)
{
    // "<family> [<style>...] <size in points>"
    QStringList words = gnomeFontName.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2)
        return std::nullopt;
    bool isNumber = false;
    const double points = words.takeLast().toDouble(&isNumber);
    if (!isNumber || points <= 0)
        return std::nullopt;
    QFont font;
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    static const QHash<QString, QFont::Weight> weights{
        {QStringLiteral("thin"), QFont::Thin},
        {QStringLiteral("light"), QFont::Light},
        {QStringLiteral("regular"), QFont::Normal},
        {QStringLiteral("book"), QFont::Normal},
        {QStringLiteral("medium"), QFont::Medium},
        {QStringLiteral("semi-bold"), QFont::DemiBold},
        {QStringLiteral("semibold"), QFont::DemiBold},
        {QStringLiteral("bold"), QFont::Bold},
        {QStringLiteral("ultra-bold"), QFont::ExtraBold},
        {QStringLiteral("heavy"), QFont::Black}};
    // The last word left is never taken as a style, so "Bold 11" keeps Bold as its family. With
    // two weight words the left one wins, since it is read later.
    while (words.size() > 1) {
        const QString style = words.constLast().toLower();
        if (weights.contains(style))
            font.setWeight(weights.value(style));
        else if (style == QLatin1String("italic") || style == QLatin1String("oblique"))
            font.setItalic(true);
        else
            break;
        words.removeLast();
    }
    QString family = words.join(QLatin1Char(' '));
    // A comma may part family and style: "Cantarell, Bold 11" leaves "Cantarell," once the style
    // is gone.
    if (family.endsWith(QLatin1Char(',')))
        family.chop(1);
    font.setFamily(family);
    font.setPointSizeF(points);
    return font;
}

QFont DesktopAppearance::fontFor(const Settings& settings, const QFont& startFont)
{
    QFont font = fontFrom(settings.fontName).value_or(startFont);
    // The limits keep an extreme setting from making text unreadable: 4 counts as 3, and 0.1 as
    // 0.5.
    const double scale = std::clamp(settings.textScale, 0.5, 3.0);
    if (scale != 1.0) {
        // A QFont has its size in points or in pixels and gives -1 for the other, so the unit in
        // use is the one to scale. 11 points at 1.25 become 13.75.
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * scale);
        else if (font.pixelSize() > 0)
            font.setPixelSize(qRound(font.pixelSize() * scale));
    }
    return font;
}

QPalette DesktopAppearance::darkPalette()
{
    const QColor text(0xf0, 0xf0, 0xf0), window(0x32, 0x32, 0x32), disabled(0x82, 0x82, 0x82);
    QPalette p;
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Disabled widgets get their own shades in some roles only; the other roles have one
        // colour for all three groups.
        const bool off = group == QPalette::Disabled;
        p.setColor(group, QPalette::WindowText, off ? disabled : text);
        p.setColor(group, QPalette::Button, window);
        p.setColor(group, QPalette::Light, QColor(0x4b, 0x4b, 0x4b));
        p.setColor(group, QPalette::Midlight, QColor(0x2a, 0x2a, 0x2a));
        p.setColor(group, QPalette::Dark,
                   off ? QColor(0xbe, 0xbe, 0xbe) : QColor(0x21, 0x21, 0x21));
        p.setColor(group, QPalette::Mid, QColor(0x26, 0x26, 0x26));
        p.setColor(group, QPalette::Text, off ? disabled : text);
        p.setColor(group, QPalette::BrightText, QColor(0x4b, 0x4b, 0x4b));
        p.setColor(group, QPalette::ButtonText, off ? disabled : text);
        p.setColor(group, QPalette::Base, off ? window : QColor(0x24, 0x24, 0x24));
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::Shadow,
                   off ? QColor(0x25, 0x25, 0x25) : QColor(0x19, 0x19, 0x19));
        p.setColor(group, QPalette::Highlight,
                   off ? QColor(0x91, 0x91, 0x91) : QColor(0x30, 0x8c, 0xc6));
        p.setColor(group, QPalette::HighlightedText, text);
        p.setColor(group, QPalette::Link, QColor(0x30, 0x8c, 0xc6));
        p.setColor(group, QPalette::LinkVisited, QColor(0xff, 0x00, 0xff));
        p.setColor(group, QPalette::AlternateBase, QColor(0x2b, 0x2b, 0x2b));
        p.setColor(group, QPalette::ToolTipBase, QColor(0xff, 0xff, 0xdc));
        p.setColor(group, QPalette::ToolTipText, Qt::black);
        p.setColor(group, QPalette::PlaceholderText, QColor(0xf0, 0xf0, 0xf0, 0x80));
    }
    return p;
}

void DesktopAppearance::follow(const QProcessEnvironment& environment)
{
    // Only a bus that is there: never one that libdbus would launch.
    QString address = environment.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // With no address named, the usual socket in the runtime folder is tried, but only if it
    // exists; otherwise nothing is followed and the application keeps its looks.
    if (address.isEmpty()) {
        const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
        const QString socket = runtime + QStringLiteral("/bus");
        if (runtime.isEmpty() || !QFileInfo(socket).exists())
            return;
        address = QStringLiteral("unix:path=") + socket;
    }
    m_connectionName = QStringLiteral("vantora-desktop-appearance");
    // A connection under a name of its own can be closed by the destructor without closing the
    // shared session bus for other users in the process.
    QDBusConnection bus = QDBusConnection::connectToBus(address, m_connectionName);
    if (!bus.isConnected())
        return;
    // Subscribed before the first question is sent, so that a change made while the answers are on
    // their way is not missed.
    bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"),
                this, SLOT(portalSignal(QDBusMessage)));
    // The scope decides which questions are sent; the two on contrast further down go out under
    // each scope.
    if (m_scope != Scope::ContrastOnly)
        ask(appearanceGroup, QStringLiteral("color-scheme"));
    if (m_scope == Scope::Everything) {
        ask(gnomeGroup, QStringLiteral("gtk-theme"));
        ask(gnomeGroup, QStringLiteral("font-name"));
        ask(gnomeGroup, QStringLiteral("text-scaling-factor"));
    }
    ask(appearanceGroup, QStringLiteral("contrast"));
    ask(gnomeAccessibilityGroup, QStringLiteral("high-contrast"));
}

// Sends one question without waiting. It needs the connection that follow() opened under
// m_connectionName.
void DesktopAppearance::ask(const QString& group, const QString& key)
{
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface,
                                                       QStringLiteral("Read"));
    call << group << key;
    auto* watcher = new QDBusPendingCallWatcher(
        QDBusConnection(m_connectionName).asyncCall(call, answerTimeoutMs), this);
    // The reply carries the value alone, so the watcher has to remember which setting was asked
    // for.
    watcher->setProperty("group", group);
    watcher->setProperty("key", key);
    m_pending.append(watcher);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &DesktopAppearance::take);
}

// Reached from the finished signal and from awaitSettings(), possibly for the same watcher.
// Whichever comes first removes it from m_pending, and the other then finds nothing to do.
void DesktopAppearance::take(QDBusPendingCallWatcher* answered)
{
    if (!m_pending.removeOne(answered))
        return; // taken already
    // Deleted later because this may be running inside the watcher's own signal, and its
    // properties are still read below.
    answered->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *answered;
    if (reply.isError())
        return; // no portal, or no such setting: nothing changes
    settingChanged(answered->property("group").toString(), answered->property("key").toString(),
                   QVariant::fromValue(reply.value()));
}

// The questions go out together and their timeouts run side by side, so the whole wait is about
// one timeout, not the sum of them.
void DesktopAppearance::awaitSettings()
{
    // Each waits no longer than its own timeout, counted from its asking.
    while (!m_pending.isEmpty()) {
        QDBusPendingCallWatcher* next = m_pending.constFirst();
        next->waitForFinished();
        // Taking the answer shortens the list, which is what ends the loop.
        take(next);
    }
}

void DesktopAppearance::portalSignal(const QDBusMessage& message)
{
    // SettingChanged(group, key, value)
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() == 3)
        settingChanged(arguments[0].toString(), arguments[1].toString(), arguments[2]);
}

// Changes one field in a copy and passes it to apply(). m_settings must stay as it is until then,
// because apply() compares the two to see what changed.
void DesktopAppearance::settingChanged(const QString& group, const QString& key,
                                       const QVariant& value)
{
    const QVariant v = unwrapped(value);
    Settings next = m_settings;
    if (group == appearanceGroup && key == QLatin1String("color-scheme")) {
        bool ok = false;
        const uint scheme = v.toUInt(&ok);
        // A value that is no number counts as no preference stated.
        next.colorScheme = ok ? std::optional<uint>(scheme) : std::nullopt;
    } else if (group == gnomeGroup && key == QLatin1String("gtk-theme")) {
        next.gtkTheme = v.toString();
    } else if (group == gnomeGroup && key == QLatin1String("font-name")) {
        next.fontName = v.toString();
    } else if (group == gnomeGroup && key == QLatin1String("text-scaling-factor")) {
        bool ok = false;
        const double scale = v.toDouble(&ok);
        // Zero, negative or unreadable scales count as 1, which leaves the font at its own size.
        next.textScale = ok && scale > 0 ? scale : 1.0;
    } else if (group == appearanceGroup && key == QLatin1String("contrast")) {
        bool ok = false;
        const uint contrast = v.toUInt(&ok);
        next.contrast = ok ? std::optional<uint>(contrast) : std::nullopt;
    } else if (group == gnomeAccessibilityGroup && key == QLatin1String("high-contrast")) {
        next.gnomeHighContrast = v.toBool();
    } else {
        // The signal also tells of settings not handled here; they must not reach apply(), whose
        // first call has effects even when nothing differs.
        return;
    }
    apply(next);
}

void DesktopAppearance::apply(const Settings& settings)
{
    // The old wishes are worked out before m_settings is overwritten. Results are compared, not
    // raw values: going from scheme 0 to 2 under a light theme leaves the palette alone.
    const bool darkBefore = prefersDark(m_settings);
    const bool highBefore = prefersHighContrast(m_settings);
    const bool fontChanged =
        m_settings.fontName != settings.fontName || m_settings.textScale != settings.textScale;
    // The first call applies everything in scope, since an unchanged default says nothing about
    // what the application is showing.
    const bool first = !m_applied;
    m_settings = settings;
    const bool everything = m_scope == Scope::Everything;
    const bool colours = m_scope != Scope::ContrastOnly;
    // A default palette takes the dark colours away and lets Qt's theme supply its own again.
    if (colours && (first || prefersDark(settings) != darkBefore))
        QGuiApplication::setPalette(prefersDark(settings) ? darkPalette() : QPalette());
    // Scaling starts from the font kept at construction, not the current one; otherwise going from
    // 1.25 to 1.5 would multiply both.
    if (everything && (first || fontChanged))
        QGuiApplication::setFont(fontFor(settings, m_defaultFont));
    m_applied = true;
    // Emitted last, so that a receiver calling highContrast() gets the new answer.
    if (first || prefersHighContrast(settings) != highBefore)
        emit highContrastChanged(prefersHighContrast(settings));
}

// One of the three signs is enough: GNOME's switch counts even when the portal's contrast is 0.
// The theme is matched by its beginning, so "HighContrastInverse" counts too.
bool DesktopAppearance::prefersHighContrast(const Settings& settings)
{
    return settings.contrast == 1u || settings.gnomeHighContrast ||
           settings.gtkTheme.startsWith(QLatin1String("HighContrast"), Qt::CaseInsensitive);
}
