// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// A file for its user's eyes only (0600, in a folder of 0700), read and
// written by name without ever following a link there or opening anything
// there that is not a regular file: a FIFO would hang the reader, a device
// node or a link's target is not ours to replace. A write goes to a new
// file in the same folder, is flushed to the disk and then renamed over
// the old one, so a failure at any step (a full disk, a size limit) or a
// crash leaves the old file as it was (the new file a crash leaves behind
// is removed by a later write); a link at the name is replaced
// itself, its target left alone. The folder is the file's own: made 0700
// where missing, and narrowed to 0700 where it is the user's and open to
// others (a shared folder with the sticky bit, /tmp, is left as it is).
class PrivateFile
{
public:
    enum class Kind
    {
        Missing,
        Regular,
        Link,
        // A folder, FIFO, socket or device node.
        Other,
    };

    struct Reading
    {
        std::optional<QByteArray> bytes;
        Kind kind = Kind::Missing;
        // Why there are no bytes of a file that is there, "too large"
        // beyond `limit`.
        QString problem;
    };

    // At most `limit` bytes; a larger file gives none.
    static Reading read(const QString& path, qint64 limit);
    // Empty when written, otherwise why not.
    static QString write(const QString& path, QByteArrayView bytes);
    // Renames the file at `path` to `to` in the same folder, replacing what
    // is there; empty when done, otherwise why not.
    static QString rename(const QString& path, const QString& to);
    // What is at `path`, links not followed.
    static Kind kindOf(const QString& path);
};
