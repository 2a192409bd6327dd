#pragma once

#include <QByteArray>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

// Sends everything written to file descriptor 2 into a temporary file
// until the capture ends; text() reads what came so far.
class StderrCapture
{
public:
    StderrCapture()
    {
        std::fflush(stderr);
        if (m_file.open()) {
            m_saved = ::dup(STDERR_FILENO);
            ::dup2(m_file.handle(), STDERR_FILENO);
        }
    }
    // Qt Test writes a failure's message to stdout, but whatever else went
    // to stderr during a failing test is passed on, so nothing goes missing.
    ~StderrCapture()
    {
        const bool failed = QTest::currentTestFailed();
        const QByteArray captured = failed ? text() : QByteArray();
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
        if (failed) {
            std::fwrite(captured.constData(), 1, std::size_t(captured.size()), stderr);
            std::fflush(stderr);
        }
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    bool capturing() const { return m_saved >= 0; }

    QByteArray text()
    {
        std::fflush(stderr);
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};
