// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// metrics_server.py, run for one test: started with posix_spawn() (one
// clone-and-exec, with nothing run in between that a race checker would
// have to follow), its ports read from its first line, and stopped by
// closing its stdin, upon which it exits, and waiting for it.
class LocalServer
{
public:
    LocalServer(const QString& script, const QStringList& arguments)
    {
        int in[2] = {-1, -1};
        int out[2] = {-1, -1};
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        QList<QByteArray> words{QByteArrayLiteral("python3"), script.toLocal8Bit()};
        for (const QString& a : arguments)
            words.append(a.toLocal8Bit());
        QList<char*> argv;
        for (QByteArray& w : words)
            argv.append(w.data());
        argv.append(nullptr);
        if (::posix_spawnp(&m_pid, "python3", &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        m_stdin = in[1];
        m_stdout = out[0];
    }
    ~LocalServer()
    {
        if (m_stdin >= 0)
            ::close(m_stdin);
        if (m_stdout >= 0)
            ::close(m_stdout);
        if (m_pid > 0) {
            int status = 0;
            while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // The numbers of the "ports …" line, or none when the server has not
    // written it within 20 s.
    QList<int> ports()
    {
        QByteArray line;
        while (m_pid > 0 && !line.endsWith('\n')) {
            pollfd p{m_stdout, POLLIN, 0};
            if (::poll(&p, 1, 20000) <= 0)
                return {};
            char c = 0;
            if (::read(m_stdout, &c, 1) != 1)
                return {};
            line.append(c);
        }
        const QList<QByteArray> words = line.trimmed().split(' ');
        if (words.isEmpty() || words.first() != "ports")
            return {};
        QList<int> result;
        for (qsizetype i = 1; i < words.size(); ++i)
            result.append(words[i].toInt());
        return result;
    }

private:
    pid_t m_pid = -1;
    int m_stdin = -1;
    int m_stdout = -1;
};
