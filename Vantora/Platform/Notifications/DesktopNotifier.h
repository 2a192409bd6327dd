// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

#include <memory>

// Notifications on the user's desktop, each under a key of the caller's
// ("cpu"): showing one under a key already shown replaces it, closing it
// takes it away. Clicking one gives activated() with its key, for the
// window to come forward. Nothing waits for the desktop's answer; a
// desktop that does not answer is said once on stderr
// (vantora.platform.notifications) and the notification is lost.
class DesktopNotifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The desktop's notifications on the session bus: through the
    // notification portal when the app runs sandboxed (/.flatpak-info
    // there), else org.freedesktop.Notifications itself.
    static std::unique_ptr<DesktopNotifier> forThisDesktop();

    virtual void show(const QString& key, const QString& summary, const QString& body) = 0;
    virtual void close(const QString& key) = 0;

signals:
    void activated(const QString& key);
};
