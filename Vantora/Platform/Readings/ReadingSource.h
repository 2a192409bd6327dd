// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// One resource's readings as a reader offers them: a resource beyond the
// ones every reader takes (processors, memory, file systems, network) has
// an interface of its own, derived from this, in its folder under
// Readings/, and a reader that takes it adds its source
// (SystemReader::source()).
class ReadingSource
{
public:
    virtual ~ReadingSource() = default;

protected:
    ReadingSource() = default;
    ReadingSource(const ReadingSource&) = default;
    ReadingSource& operator=(const ReadingSource&) = default;
};
