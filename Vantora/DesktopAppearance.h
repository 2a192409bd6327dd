// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusMessage>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QProcessEnvironment>
#include <QString>
#include <QVariant>

#include <optional>

class QDBusPendingCallWatcher;

// Follows the desktop's light or dark choice, and a GTK-based desktop's
// (GNOME's) interface font without Qt's gtk3 platform theme, which loads GTK and, for
// its X11 visuals, Mesa's OpenGL with LLVM: some 65 MB more resident memory
// for a palette and a font. On such a desktop the app asks Qt for its own
// GNOME theme, and reads the rest from the freedesktop settings portal over
// the session bus: org.freedesktop.appearance color-scheme, and GNOME's
// gtk-theme, font-name and text-scaling-factor, following them as they
// change. Any theme the
// user names (QT_QPA_PLATFORMTHEME: qt6ct, gtk3, kde...) is left alone; so
// are desktops whose theme Qt takes from elsewhere (KDE): there only the
// portal's contrast is followed (Scope::ContrastOnly). On any other desktop
// (sway, i3, openbox...), where Qt's own theme has no colours of its own,
// the portal's colour scheme and contrast are followed (Scope::Colours).
// Without a session bus it stays light, and starts none.
class DesktopAppearance : public QObject
{
    Q_OBJECT

public:
    // What the portal says of the desktop.
    struct Settings
    {
        // color-scheme: 0 no preference, 1 prefer dark, 2 prefer light.
        std::optional<uint> colorScheme;
        QString gtkTheme;
        QString fontName;
        // GNOME's text-scaling-factor: how much larger than the font's own
        // size text is drawn ("Large Text" makes it 1.25).
        double textScale = 1.0;
        // org.freedesktop.appearance contrast: 0 no preference, 1 higher.
        std::optional<uint> contrast;
        // GNOME's own high-contrast switch.
        bool gnomeHighContrast = false;
    };

    // What to take from the desktop: everything above; the colour scheme
    // and contrast alone, where no GNOME settings are to be had; or, under
    // a Qt theme that gives the palette and font itself, only the wish for
    // high contrast, which no Qt theme passes on.
    enum class Scope
    {
        Everything,
        Colours,
        ContrastOnly
    };

    explicit DesktopAppearance(QObject* parent = nullptr);
    explicit DesktopAppearance(Scope scope, QObject* parent = nullptr);
    // Lets go of its bus connection.
    ~DesktopAppearance() override;

    // The platform theme to ask Qt for before the application object
    // exists: "gnome" on a GTK-based desktop when no theme is named, else
    // empty (Qt's own choice stands).
    static QString themeInsteadOfGtk(const QProcessEnvironment& environment);
    // Applies that choice, and keeps GTK from loading OpenGL when the gtk3
    // theme is named; call before the application object exists. True
    // when the portal is to be followed; then call restoreEnvironment()
    // once the application object exists.
    static bool prepare(const QProcessEnvironment& environment);
    // What to follow on the desktop the environment names: everything
    // where prepare() asks for Qt's GNOME theme, the contrast alone under a
    // named theme or KDE's, else the colour scheme and contrast.
    static Scope scopeFor(const QProcessEnvironment& environment);
    // Puts back the variables that prepare() changed.
    static void restoreEnvironment(const QProcessEnvironment& environment);

    // Whether the desktop wants dark windows: its colour scheme, or, with
    // no preference stated, a GTK theme named dark ("Adwaita-dark").
    static bool prefersDark(const Settings& settings);
    // Whether the desktop asks for high contrast: the portal's contrast,
    // GNOME's switch, or a high-contrast GTK theme ("HighContrast").
    static bool prefersHighContrast(const Settings& settings);
    // The same for the settings applied last.
    bool highContrast() const { return prefersHighContrast(m_settings); }
    // A GNOME font name ("Cantarell 11", "Noto Sans Bold 10.5") as a font.
    static std::optional<QFont> fontFrom(const QString& gnomeFontName);
    // The application's font for the settings: the named font, else the
    // one it started with, grown by the text scaling (held to 0.5-3).
    static QFont fontFor(const Settings& settings, const QFont& startFont);
    // The palette of dark windows, as Qt's gtk3 theme gives it.
    static QPalette darkPalette();

    // Asks the portal on the session bus (when there is one: the
    // environment names it or the runtime folder holds it) for the
    // desktop's settings and follows their changes; applies the answers to
    // the application as they come.
    void follow(const QProcessEnvironment& environment);
    // Waits for the answers to the first questions, at most a fifth of a
    // second after they were asked: call when the window is made and not
    // yet drawn, so that it opens in the desktop's colours.
    void awaitSettings();
    // Applies settings to the application's palette and font.
    void apply(const Settings& settings);

signals:
    // The desktop's wish for high contrast, on applying the first settings
    // and whenever it changes.
    void highContrastChanged(bool high);

private slots:
    // The portal's SettingChanged signal.
    void portalSignal(const QDBusMessage& message);

private:
    void ask(const QString& group, const QString& key);
    void settingChanged(const QString& group, const QString& key, const QVariant& value);
    // Applies an answer, once.
    void take(QDBusPendingCallWatcher* answered);

    QString m_connectionName;
    QList<QDBusPendingCallWatcher*> m_pending;
    Settings m_settings;
    bool m_applied = false;
    QFont m_defaultFont;
    Scope m_scope = Scope::Everything;
};
