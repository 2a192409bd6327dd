// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// Whether a network interface has a device behind it, as sysfs shows it:
// /sys/class/net/NAME links to the interface's directory under the device
// it belongs to, and a link that software made (lo, bridges, veth, tun,
// WireGuard...) belongs to none and lies under /sys/devices/virtual/net.
class SysClassNet
{
public:
    // Nothing when sysfs has no such interface: sysfs is not mounted, the
    // interface went away, or sysfs shows another network namespace.
    static std::optional<bool> hasDevice(const QString& name);
    // Whether the target of a /sys/class/net/NAME link
    // ("../../devices/pci0000:00/0000:00:03.0/virtio2/net/eth0", say)
    // leads to a device: somewhere under devices/, but not devices/virtual/.
    static bool targetHasDevice(QByteArrayView target);
};
