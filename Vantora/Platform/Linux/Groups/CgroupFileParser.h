// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

// Reads the figures of a cgroup v2 group from the text of its files, in the
// formats of the kernel's cgroup-v2 document. Each gives nothing when the
// text is truncated (no final newline) or the figure is missing or does not
// fit in 64 bits. The pressure files are read by PressureParser.
class CgroupFileParser
{
public:
    struct IoBytes
    {
        quint64 read = 0;
        quint64 written = 0;
        friend bool operator==(const IoBytes&, const IoBytes&) = default;
    };

    // cpu.stat: the "usage_usec N" line, in microseconds.
    static std::optional<quint64> cpuUsageMicroseconds(QByteArrayView text);
    // memory.current: one number of bytes.
    static std::optional<quint64> memoryCurrent(QByteArrayView text);
    // io.stat: a line a device, "MAJ:MIN rbytes=N wbytes=N rios=N wios=N
    // dbytes=N dios=N", the keys in any order; rbytes and wbytes summed over
    // the devices. No lines at all (a group that has done no I/O) is zero.
    static std::optional<IoBytes> ioBytes(QByteArrayView text);
};
