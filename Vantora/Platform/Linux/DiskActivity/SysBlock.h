// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Whether a block device is a whole disk with a device behind it, as sysfs
// shows it: /sys/block/NAME/device exists for disks on a bus (SATA, NVMe,
// virtio, USB, MMC) and not for partitions (which are not in /sys/block at
// all), loop, ram, zram, device-mapper or md devices.
class SysBlock
{
public:
    // False too when sysfs is not mounted or the device went away. A "/" in
    // a kernel name ("cciss/c0d0") is a "!" in sysfs.
    static bool hasDevice(const QString& name);
};
