#pragma once

#include <QByteArray>
#include <QHash>

// What a link dump tells of one link besides its counters: its name in
// UTF-8 and whether a device is behind it (no kind named in its link info).
struct RtnlLinkName
{
    QByteArray name;
    bool physical = false;

    friend bool operator==(const RtnlLinkName&, const RtnlLinkName&) = default;
};

// The links by their interface index.
using RtnlLinkNames = QHash<int, RtnlLinkName>;
