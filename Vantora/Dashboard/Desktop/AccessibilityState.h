// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessible>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// Whether an assistive technology (a screen reader) is listening. Texts
// that only it reads are worked out while it is, and not every second for
// nobody. In QML it is the singleton AccessibilityState.
class AccessibilityState : public QObject, private QAccessible::ActivationObserver
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)

public:
    explicit AccessibilityState(QObject* parent = nullptr);
    ~AccessibilityState() override;

    bool active() const { return m_active; }

signals:
    void activeChanged();

private:
    void accessibilityActiveChanged(bool active) override;

    bool m_active = false;
};
