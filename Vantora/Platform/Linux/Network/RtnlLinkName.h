// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QString>

// What a link dump tells of one link besides its counters: its name, as
// text once so that the statistics dumps between link dumps don't decode
// it again, and whether a device is behind it (no kind named in its link
// info).
struct RtnlLinkName
{
    QString name;
    bool physical = false;

    friend bool operator==(const RtnlLinkName&, const RtnlLinkName&) = default;
};

// The links by their interface index.
using RtnlLinkNames = QHash<int, RtnlLinkName>;
