// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

// Sends everything written to one of the process's streams (stdout or
// stderr), by the program or by anything it runs in the process, into a
// temporary file until the capture ends; text() reads what came so far.
class OutputCapture
{
public:
    explicit OutputCapture(std::FILE* stream) : m_stream(stream), m_fd(::fileno(stream))
    {
        std::fflush(m_stream);
        if (m_fd >= 0 && m_file.open()) {
            m_saved = ::dup(m_fd);
            if (m_saved >= 0 && ::dup2(m_file.handle(), m_fd) < 0) {
                ::close(m_saved);
                m_saved = -1;
            }
        }
    }
    // Whatever came during a failing test is passed on to the stream, so
    // that nothing of the failure goes missing: Qt Test writes its message
    // to stdout, the program its reasons to stderr.
    ~OutputCapture()
    {
        const bool failed = QTest::currentTestFailed();
        const QByteArray captured = failed ? text() : QByteArray();
        if (m_saved >= 0) {
            std::fflush(m_stream);
            ::dup2(m_saved, m_fd);
            ::close(m_saved);
        }
        if (failed) {
            std::fwrite(captured.constData(), 1, std::size_t(captured.size()), m_stream);
            std::fflush(m_stream);
        }
    }
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    bool capturing() const { return m_saved >= 0; }

    // What was written so far; capturing goes on.
    QByteArray text()
    {
        std::fflush(m_stream);
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    std::FILE* m_stream;
    int m_fd;
    QTemporaryFile m_file;
    int m_saved = -1;
};
