// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LinuxPressureSource.h"

#include "ErrorText.h"
#include "PressureParser.h"

#include <cerrno>
#include <optional>

// Reads the three pressure files in turn and returns their stall totals together, or the first
// failure met. A failure marked absent is remembered in m_missing and m_missingReason, and later
// calls return it without touching the files.
LinuxPressureSource::LinuxPressureSource(const QByteArray& procRoot)
    : m_cpu(procRoot + "/pressure/cpu"), m_memory(procRoot + "/pressure/memory"),
      m_io(procRoot + "/pressure/io")
{}

Reading<PressureReading> LinuxPressureSource::pressure()
{
    if (m_missing.load(std::memory_order_acquire))
        return ReadingFailure::missing(m_missingReason);
    std::optional<ReadingFailure> failure;
    const auto someTotal = [&failure](const ProcFile& file) -> std::optional<quint64> {
        ProcFile::Text text;
        int error = 0;
        if (!file.read(text, &error)) {
            failure = ReadingFailure::failed(ErrorText::of(file.path(), error));
            // EOPNOTSUPP comes from a file that exists while pressure accounting is switched off.
            // Neither error is expected to pass, unlike the others, which leave absent unset.
            failure->absent = error == ENOENT || error == EOPNOTSUPP;
            return std::nullopt;
        }
        std::optional<quint64> total =
            PressureParser::someTotal(QByteArrayView(text.constData(), text.size()));
        if (!total)
            failure = ReadingFailure::failed(ErrorText::notUnderstood(file.path()));
        return total;
    };
    const std::optional<quint64> cpu = someTotal(m_cpu);
    // Each file is read only if the one before it gave a total, so failure keeps the first reason
    // and is set whenever io is empty.
    const std::optional<quint64> memory = cpu ? someTotal(m_memory) : std::nullopt;
    const std::optional<quint64> io = memory ? someTotal(m_io) : std::nullopt;
    if (!io) {
        if (failure->absent) {
            m_missingReason = failure->reason;
            m_missing.store(true, std::memory_order_release);
        }
        return *std::move(failure);
    }
    return PressureReading{*cpu, *memory, *io};
}
