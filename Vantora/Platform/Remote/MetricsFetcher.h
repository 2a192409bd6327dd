// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "HttpReplyParser.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

class QAbstractSocket;

// Fetches one URL with HTTP GET, one request at a time, on the thread it
// lives on, without ever blocking it. A fetch ends in fetched() or failed(),
// never both, and never inside fetch() itself. Whatever the server sends,
// what a fetch holds and costs stays bounded:
//  - an answer takes at most timeout() in all, from the connection to the
//    body's last byte, redirects included, however slowly its bytes come;
//  - its headers take at most 64 KiB, its body at most maximumBytes(), as
//    sent and once gzip (which is asked for) is undone; a Content-Length
//    over it fails before any of the body, and reading stops at the limit;
//  - the socket holds at most readAheadBytes that have not been read yet,
//    so a server that sends faster than the body is read waits for it;
//  - a redirect is followed only to the same scheme, host and port, at
//    most five times, and redirected() says where to; one elsewhere stops
//    the fetch with a message that names the new address, so that the user
//    can add it if that is the machine they meant;
//  - the Authorization header, when given, goes with every request, and a
//    401 or 403 answer reads as credentials asked for or refused;
//  - https checks the certificate against the system's store, or the CA
//    file given instead, and fails on any error, naming the certificate's
//    subject; a CA file that gives no certificate fails every request.
// The connection is kept for the next fetch when the server allows it.
// Failures read as a short lower-case phrase: "connection refused".
class MetricsFetcher : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultTimeout{2000};
    static constexpr qint64 defaultMaximumBytes = 16 * 1024 * 1024;
    static constexpr int maximumRedirects = 5;
    // What the socket reads ahead of the parser: enough for a large reply
    // to come in a few turns of a busy event loop.
    static constexpr qint64 readAheadBytes = 1024 * 1024;

    explicit MetricsFetcher(QUrl url, QObject* parent = nullptr);
    ~MetricsFetcher() override;

    const QUrl& url() const { return m_url; }
    // Another URL for the fetches after the one in flight.
    void setUrl(QUrl url) { m_url = std::move(url); }
    std::chrono::milliseconds timeout() const { return m_timeout; }
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    qint64 maximumBytes() const { return m_maximumBytes; }
    void setMaximumBytes(qint64 bytes) { m_maximumBytes = bytes; }
    // Extra request headers; never logged.
    void setRawHeader(const QByteArray& name, const QByteArray& value);
    // The Authorization header's value ("Basic …", "Bearer …"), or empty
    // for none; never logged.
    void setAuthorization(const QByteArray& value) { m_authorization = value; }
    bool hasAuthorization() const { return !m_authorization.isEmpty(); }
    // The PEM file of the certificate authorities that an https server's
    // certificate is checked against instead of the system's store (a
    // private CA); empty for the store. Read here, once.
    void setCaFile(const QString& path);
    const QString& caFile() const { return m_caFile; }

    // Starts a request unless one is in flight; whether it started one.
    bool fetch();
    bool busy() const { return m_busy; }

signals:
    void fetched(const QByteArray& body);
    void failed(const QString& problem);
    // A redirect that is being followed.
    void redirected(const QUrl& to);

private:
    void request(bool fresh);
    void connectSocket();
    void send();
    void onReadyRead();
    void onSocketError();
    void replyRead();
    void followRedirect();
    void succeed(QByteArray body);
    // By value: the problem may be the reply's own, which this ends.
    void fail(QString problem);
    void dropSocket();
    QString socketProblem() const;
    // Whether a reply of that status is read to its end, not stopped at
    // its headers.
    static bool readsWholeBody(int status);
    QString statusProblem(int status) const;

    QUrl m_url;
    std::chrono::milliseconds m_timeout = defaultTimeout;
    qint64 m_maximumBytes = defaultMaximumBytes;
    QList<std::pair<QByteArray, QByteArray>> m_headers;
    QByteArray m_authorization;
    QString m_caFile;
    QList<QSslCertificate> m_caCertificates;
    QString m_caProblem;
    QTimer m_deadline;

    bool m_busy = false;
    bool m_inFetch = false;
    QUrl m_current; // where the request in flight goes, after redirects
    int m_redirects = 0;
    // The connection, and whether the request in flight went on one kept
    // from the fetch before (which the server may have closed meanwhile).
    QAbstractSocket* m_socket = nullptr;
    QUrl m_socketOrigin;
    bool m_keepSocket = false;
    bool m_reused = false;
    qint64 m_received = 0;
    std::optional<HttpReplyParser> m_reply;
    QString m_tlsProblem;
};
