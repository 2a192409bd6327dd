// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <chrono>
#include <optional>
#include <vector>

// One thing the user wants to hear about: a figure past a threshold that
// has held for a while. It starts once the figure has been past the
// threshold for holdSeconds, and ends once it has been back by more than
// clearMargin for as long, so a figure wavering at the threshold neither
// starts nor ends it again and again. Every condition is off until the
// user turns it on.
//
// The figures, fed by whoever reads them:
// - Cpu, Memory, Swap, FileSystem, the pressures: percent, past means above;
// - Temperature: degrees between the hottest sensor and its critical value,
//   past means at or below (within N degrees of critical);
// - MachineSilent: seconds since the machine last answered, past means above.
struct AlertCondition
{
    enum class Kind
    {
        Cpu,
        Memory,
        Swap,
        FileSystem, // of `target`, a mount point
        CpuPressure,
        MemoryPressure,
        IoPressure,
        Temperature,
        MachineSilent, // `target`, a machine's address
    };

    Kind kind = Kind::Cpu;
    QString target;
    double threshold = 0.0;
    int holdSeconds = 0;
    double clearMargin = 0.0;
    bool enabled = false;

    // The defaults, all off: one of each kind that needs no target.
    static std::vector<AlertCondition> defaults();
    static AlertCondition defaultFor(Kind kind, const QString& target = QString());

    // "cpu", "filesystem:/home", "machine:http://pf9:9100": what names the
    // condition in the settings, the engine and the probe.
    QString id() const;
    // "CPU", "File system /home", "pf9:9100".
    QString title() const;
    // "CPU above 50 %", "Hottest sensor within 10 °C of critical".
    QString summary() const;
    // "CPU back below 40 %": what it is once it ends.
    QString endSummary() const;
    // "62 % for 10 s": the figure as the condition reads it, and how long
    // it has held.
    QString figureText(double figure) const;
    static QString heldText(int seconds);

    // A pressure condition as the kernel's trigger watches it: the window,
    // the hold rounded up to a whole multiple of 2 s within 2 to 10 s
    // (what the kernel takes from a process without privileges), and the
    // stall, the threshold's share of it. Nothing for the other kinds.
    struct PressureWindow
    {
        std::chrono::microseconds stall{0};
        std::chrono::microseconds window{0};
    };
    std::optional<PressureWindow> pressureWindow() const;
    // What the user is to know of a kind's hold: for the pressures, that
    // the kernel counts it in windows of whole multiples of 2 s, at most
    // 10 s. Empty for the others.
    static QString holdLimits(Kind kind);

    // Whether the figure is past the threshold, and back past the margin.
    bool isPast(double figure) const;
    bool isClear(double figure) const;

    static QString kindName(Kind kind);
    static std::optional<Kind> kindNamed(const QString& name);

    // The condition as the settings keep it, and back; anything not
    // written by toMap() (an unknown kind, a missing target, a figure that
    // is no number) reads as nothing, and out-of-range numbers are brought
    // within range.
    QVariantMap toMap() const;
    static std::optional<AlertCondition> fromMap(const QVariantMap& map);
    // A list of them: each one read, the bad ones passed over, the first
    // of two with the same id kept.
    static QVariantList toList(const std::vector<AlertCondition>& conditions);
    static std::vector<AlertCondition> fromList(const QVariant& list);

    bool operator==(const AlertCondition& other) const;
    bool operator!=(const AlertCondition& other) const { return !(*this == other); }

    // The longest hold a condition takes: a day.
    static constexpr int maximumHoldSeconds = 24 * 3600;
};
