// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MetricsFetcher.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <QTcpSocket>

namespace {

bool isHttps(const QUrl& url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

int portOf(const QUrl& url)
{
    return url.port(isHttps(url) ? 443 : 80);
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && portOf(a) == portOf(b);
}

QString shown(const QUrl& url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo);
}

} // namespace

// A fetch runs from fetch() through request(), which sends on the kept connection or opens one, to
// onReadyRead(), which feeds the parser, and replyRead(), which judges what came. A redirect goes
// back to request(); the ends are succeed() and fail(), which clear the state before they signal.
// The deadline timer runs beside all this and ends the fetch through fail() like any other
// problem.
MetricsFetcher::MetricsFetcher(QUrl url, QObject* parent) : QObject(parent), m_url(std::move(url))
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("no answer within %1 s")
                 .arg(static_cast<double>(m_timeout.count()) / 1000.0));
    });
}

MetricsFetcher::~MetricsFetcher()
{
    if (m_socket) {
        // Disconnected first, so that nothing the socket emits while it is closed calls into an
        // object being destroyed.
        m_socket->disconnect(this);
        m_socket->abort();
        delete m_socket;
    }
}

void MetricsFetcher::setCaFile(const QString& path)
{
    m_caFile = path;
    // Both are cleared before the file is tried, so a failed read can't leave the previous file's
    // certificates or problem in force.
    m_caCertificates.clear();
    m_caProblem.clear();
    m_keepSocket = false; // a connection checked otherwise
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Only kept here: request() reports it, and for https alone, so a bad CA file doesn't stop
        // plain http fetches.
        m_caProblem = QStringLiteral("CA file %1: %2").arg(path, file.errorString());
        return;
    }
    // A CA bundle is small; anything past 1 MiB is not one.
    const QByteArray pem = file.read(1024 * 1024);
    m_caCertificates = QSslCertificate::fromData(pem, QSsl::Pem);
    if (m_caCertificates.isEmpty())
        m_caProblem = QStringLiteral("CA file %1 holds no PEM certificate").arg(path);
}

void MetricsFetcher::setRawHeader(const QByteArray& name, const QByteArray& value)
{
    m_headers.append({name, value});
}

bool MetricsFetcher::fetch()
{
    if (m_busy)
        return false;
    m_busy = true;
    // While this is set, succeed() and fail() queue themselves instead of signalling, so a request
    // that fails at once still reports after fetch() has returned.
    m_inFetch = true;
    m_current = m_url;
    m_redirects = 0;
    // Started here and not in request(), so redirects and the retry on a new connection share one
    // allowance.
    m_deadline.start(m_timeout);
    request(false);
    m_inFetch = false;
    return true;
}

// Makes one request to m_current: the first of a fetch, one after a redirect, or the retry. With
// fresh set, the kept connection is not considered.
void MetricsFetcher::request(bool fresh)
{
    const QString scheme = m_current.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        fail(QStringLiteral("not an http or https address"));
        return;
    }
    if (!m_caProblem.isEmpty() && scheme == QLatin1String("https")) {
        fail(m_caProblem);
        return;
    }
    // A new parser for each request, so nothing of a redirect's reply gets into the next one.
    m_reply.emplace(m_maximumBytes);
    m_received = 0;
    m_tlsProblem.clear();
    // Has to be worked out before m_keepSocket is cleared below. The origin is compared because
    // setUrl() may have changed the address since the connection was made.
    m_reused = !fresh && m_socket && m_keepSocket && sameOrigin(m_socketOrigin, m_current) &&
               m_socket->state() == QAbstractSocket::ConnectedState;
    // From here the connection counts as not reusable until replyRead() has seen a 200 reply
    // through to its end.
    m_keepSocket = false;
    if (m_reused) {
        send();
        return;
    }
    dropSocket();
    connectSocket();
}

void MetricsFetcher::connectSocket()
{
    m_socketOrigin = m_current;
    if (isHttps(m_current)) {
        auto* socket = new QSslSocket(this);
        m_socket = socket;
        if (!m_caCertificates.isEmpty()) {
            QSslConfiguration tls = socket->sslConfiguration();
            // Replaces the list of authorities rather than adding to it, so only the given file's
            // certificates vouch for the server.
            tls.setCaCertificates(m_caCertificates);
            socket->setSslConfiguration(tls);
        }
        // Waits for encrypted, not connected: the request and its Authorization header go out only
        // once the handshake has succeeded.
        connect(socket, &QSslSocket::encrypted, this, &MetricsFetcher::send);
        connect(socket, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
            // Never ignored: the handshake fails with the first error's words.
            if (errors.isEmpty())
                return;
            const QSslError& first = errors.first();
            QString subject;
            if (!first.certificate().isNull())
                subject = first.certificate().subjectDisplayName();
            // Only remembered here. The failed handshake then arrives in onSocketError(), and
            // socketProblem() prefers this text because it can name the certificate.
            m_tlsProblem = subject.isEmpty()
                               ? QStringLiteral("TLS error: %1").arg(first.errorString())
                               : QStringLiteral("TLS error: %1 (certificate of \"%2\")")
                                     .arg(first.errorString(), subject);
        });
    } else {
        m_socket = new QTcpSocket(this);
        connect(m_socket, &QAbstractSocket::connected, this, &MetricsFetcher::send);
    }
    m_socket->setReadBufferSize(readAheadBytes);
    connect(m_socket, &QAbstractSocket::readyRead, this, &MetricsFetcher::onReadyRead);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &MetricsFetcher::onSocketError);
    // The connection starts after all the signals are connected, so an early error is not missed.
    if (auto* tls = qobject_cast<QSslSocket*>(m_socket))
        tls->connectToHostEncrypted(m_current.host(), static_cast<quint16>(portOf(m_current)));
    else
        m_socket->connectToHost(m_current.host(), static_cast<quint16>(portOf(m_current)));
}

void MetricsFetcher::send()
{
    // The fully encoded form is plain ASCII, so toLatin1() loses nothing.
    QByteArray target = m_current.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (m_current.hasQuery())
        target += '?' + m_current.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = m_current.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (m_current.port() != -1)
        host += ':' + QByteArray::number(m_current.port());

    QByteArray message = "GET " + target + " HTTP/1.1\r\nHost: " + host +
                         "\r\nUser-Agent: Vantora\r\nAccept: text/plain;version=0.0.4\r\n"
                         "Accept-Encoding: gzip\r\n";
    for (const auto& [name, value] : m_headers)
        message += name + ": " + value + "\r\n";
    if (!m_authorization.isEmpty())
        message += "Authorization: " + m_authorization + "\r\n";
    message += "\r\n";
    m_socket->write(message);
}

// Feeds the parser up to 64 KiB at a time until the reply can be judged. onSocketError() calls it
// too, for bytes that came together with the close.
void MetricsFetcher::onReadyRead()
{
    if (!m_busy || !m_reply) {
        // A kept connection has nothing to say between fetches.
        dropSocket();
        return;
    }
    char buffer[64 * 1024];
    while (m_busy && m_socket && m_reply->state() != HttpReplyParser::State::Done) {
        const qint64 n = m_socket->read(buffer, sizeof buffer);
        // Nothing more for now; the parser keeps its place and the next readyRead goes on from
        // there.
        if (n <= 0)
            break;
        m_received += n;
        m_reply->feed(QByteArrayView(buffer, n));
        // Stops at a parse failure, at the end of the reply, or as soon as the headers show a
        // status whose body isn't wanted: a 404 is reported without waiting for its page.
        if (m_reply->state() == HttpReplyParser::State::Failed ||
            (m_reply->hasHeaders() && !readsWholeBody(m_reply->status())) ||
            m_reply->state() == HttpReplyParser::State::Done) {
            replyRead();
            return;
        }
    }
}

void MetricsFetcher::onSocketError()
{
    // A kept connection closed while idle is no failure to report; the next fetch just opens a new
    // one.
    if (!m_busy) {
        dropSocket();
        return;
    }
    const QAbstractSocket::SocketError error = m_socket->error();
    if (error == QAbstractSocket::RemoteHostClosedError) {
        // Read what came with the close first.
        onReadyRead();
        if (!m_busy || !m_reply)
            return;
        // A kept connection that the server closed before this request
        // reached it: once more on a new one.
        if (m_reused && m_received == 0) {
            // Can happen only once a fetch for the same request, because a fresh request leaves
            // m_reused false. Any byte received rules it out, since the server had then begun to
            // answer.
            request(true);
            return;
        }
        // HTTP lets a body without a stated length end with the connection, so a close isn't an
        // error by itself. The parser's state after end() decides in replyRead().
        m_reply->end();
        replyRead();
        return;
    }
    fail(socketProblem());
}

// Decides what a reply means from as much of it as has come. It returns without ending the fetch
// while a 200 or 400 still has body to come.
void MetricsFetcher::replyRead()
{
    HttpReplyParser& reply = *m_reply;
    if (reply.state() == HttpReplyParser::State::Failed) {
        fail(reply.problem());
        return;
    }
    if (!reply.hasHeaders())
        return;
    const int status = reply.status();
    if (status == 200) {
        if (reply.state() != HttpReplyParser::State::Done)
            return;
        // Bytes left over after the body would be read as the start of the next reply, so such a
        // connection isn't kept. Must be set before succeed(), which drops the socket otherwise.
        m_keepSocket = reply.keepsConnection() && m_socket->bytesAvailable() == 0;
        succeed(reply.takeBody());
        return;
    }
    // A redirect status without a Location header falls through and is reported by its number.
    if ((status == 301 || status == 302 || status == 303 || status == 307 || status == 308) &&
        !reply.header("location").isEmpty()) {
        followRedirect();
        return;
    }
    if (status == 400) {
        if (reply.state() != HttpReplyParser::State::Done)
            return;
        // What a Go server (node_exporter, Prometheus) serving TLS answers
        // a plain http request.
        if (reply.body().contains("HTTP request to an HTTPS server")) {
            fail(QStringLiteral("the server expects https"));
            return;
        }
    }
    fail(statusProblem(status));
}

void MetricsFetcher::followRedirect()
{
    const QUrl to = m_current.resolved(QUrl::fromEncoded(m_reply->header("location")));
    const QString scheme = to.scheme().toLower();
    if (!to.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // Cut to 20 characters because the server chooses this text and it is shown to the user.
        fail(QStringLiteral("redirect to %1:// refused")
                 .arg(to.scheme().isEmpty() ? QStringLiteral("?") : to.scheme().left(20)));
        return;
    }
    // Checked ahead of sameOrigin(), which would refuse it too, so that the message can say it is
    // the scheme that differs. This stops http to https as well.
    if (scheme != m_current.scheme().toLower()) {
        fail(QStringLiteral("redirected to %1, not followed: another scheme").arg(shown(to)));
        return;
    }
    // Another server's figures would be shown as this machine's, and the
    // credentials would go to it: the user adds that address if it is the
    // one they meant.
    if (!sameOrigin(to, m_current)) {
        if (!m_authorization.isEmpty())
            fail(QStringLiteral("redirected to %1, not followed: the credentials are for %2")
                     .arg(shown(to), m_url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemovePath |
                                                           QUrl::RemoveQuery)));
        else
            fail(QStringLiteral("redirected to %1, not followed").arg(shown(to)));
        return;
    }
    // Counted before comparing: the fifth redirect is followed and the sixth fails.
    if (++m_redirects > maximumRedirects) {
        fail(QStringLiteral("too many redirects"));
        return;
    }
    // m_url stays as it was, so the next fetch starts from the configured address again.
    m_current = to;
    emit redirected(to);
    // The rest of the redirect's body is not read: a new connection.
    request(true);
}

void MetricsFetcher::succeed(QByteArray body)
{
    if (m_inFetch) {
        // m_busy stays true until the queued call runs, so another fetch() in between is refused.
        QMetaObject::invokeMethod(
            this, [this, body = std::move(body)]() mutable { succeed(std::move(body)); },
            Qt::QueuedConnection);
        return;
    }
    // All state is settled before the signal at the end, so a slot may call fetch() straight away
    // and find the kept connection ready.
    m_busy = false;
    m_deadline.stop();
    m_reply.reset();
    if (!m_keepSocket)
        dropSocket();
    emit fetched(body);
}

void MetricsFetcher::fail(QString problem)
{
    // A problem that arrives after the fetch has ended is dropped, which keeps it to one closing
    // signal.
    if (!m_busy)
        return;
    if (m_inFetch) {
        QMetaObject::invokeMethod(
            this, [this, problem] { fail(problem); }, Qt::QueuedConnection);
        return;
    }
    m_busy = false;
    m_deadline.stop();
    m_reply.reset();
    // A failed reply may have been left half read, so its connection is never reused.
    m_keepSocket = false;
    dropSocket();
    emit failed(problem);
}

void MetricsFetcher::dropSocket()
{
    if (!m_socket)
        return;
    // Without this, abort() could call back into the handlers here in the middle of the clean-up.
    m_socket->disconnect(this);
    m_socket->abort();
    // Not deleted at once, because this often runs in a slot called by the socket itself.
    m_socket->deleteLater();
    m_socket = nullptr;
    m_keepSocket = false;
}

// Needs m_socket, so it has to be called before fail() drops it; onSocketError() does so by
// passing the result as the argument.
QString MetricsFetcher::socketProblem() const
{
    switch (m_socket->error()) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("connection refused");
    case QAbstractSocket::RemoteHostClosedError:
        return QStringLiteral("the server closed the connection");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("host not found");
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("no answer within %1 s")
            .arg(static_cast<double>(m_timeout.count()) / 1000.0);
    case QAbstractSocket::SslHandshakeFailedError:
        return m_tlsProblem.isEmpty() ? QStringLiteral("TLS error: %1").arg(m_socket->errorString())
                                      : m_tlsProblem;
    default:
        break;
    }
    if (!m_tlsProblem.isEmpty())
        return m_tlsProblem;
    return m_socket->errorString();
}

bool MetricsFetcher::readsWholeBody(int status)
{
    // The figures, and a Bad Request's few words, which may tell why.
    return status == 200 || status == 400;
}

QString MetricsFetcher::statusProblem(int status) const
{
    if (status == 401 || status == 403) {
        if (!m_authorization.isEmpty())
            return QStringLiteral("credentials refused");
        // A 403 without credentials set goes on to the general message, "the server answered HTTP
        // 403".
        if (status == 401)
            return QStringLiteral("the server asks for credentials");
    }
    return QStringLiteral("the server answered HTTP %1").arg(status);
}
