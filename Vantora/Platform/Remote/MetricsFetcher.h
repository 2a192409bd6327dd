#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>

// Fetches one URL with HTTP GET, one request at a time, on the thread it
// lives on, without ever blocking it. A fetch ends in fetched() or failed(),
// never both, and never inside fetch() itself:
//  - an answer takes at most timeout() in all, however slowly its bytes come;
//  - a body over maximumBytes() (after gzip, which is asked for) is cut off
//    and fails;
//  - a redirect is followed only to the same scheme (http stays http), and
//    redirected() says where to; with credentials, only to the same scheme,
//    host and port, so that they never reach another server;
//  - the Authorization header, when given, goes with every request, and a
//    401 or 403 answer reads as credentials asked for or refused;
//  - https checks the certificate against the system's store and fails on
//    any error, naming the certificate's subject.
// Failures read as a short lower-case phrase: "connection refused".
class MetricsFetcher : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultTimeout{2000};
    static constexpr qint64 defaultMaximumBytes = 16 * 1024 * 1024;

    explicit MetricsFetcher(QUrl url, QObject* parent = nullptr);
    ~MetricsFetcher() override;

    const QUrl& url() const { return m_url; }
    std::chrono::milliseconds timeout() const { return m_timeout; }
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    qint64 maximumBytes() const { return m_maximumBytes; }
    void setMaximumBytes(qint64 bytes) { m_maximumBytes = bytes; }
    // Extra request headers; never logged.
    void setRawHeader(const QByteArray& name, const QByteArray& value);
    // The Authorization header's value ("Basic …", "Bearer …"), or empty
    // for none; never logged, never sent to another origin.
    void setAuthorization(const QByteArray& value) { m_authorization = value; }
    bool hasAuthorization() const { return !m_authorization.isEmpty(); }

    // Starts a request unless one is in flight; whether it started one.
    bool fetch();
    bool busy() const { return m_reply != nullptr; }

signals:
    void fetched(const QByteArray& body);
    void failed(const QString& problem);
    // A redirect that is being followed.
    void redirected(const QUrl& to);

private:
    void onReadyRead();
    void onFinished();
    void stop(const QString& problem);
    QString describe(QNetworkReply* reply) const;
    QString statusProblem(int status) const;

    QUrl m_url;
    std::chrono::milliseconds m_timeout = defaultTimeout;
    qint64 m_maximumBytes = defaultMaximumBytes;
    QList<std::pair<QByteArray, QByteArray>> m_headers;
    QByteArray m_authorization;
    QNetworkAccessManager m_network;
    QTimer m_deadline;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    // Why the reply in flight was aborted, when it was.
    QString m_abortReason;
    QString m_tlsProblem;
};
