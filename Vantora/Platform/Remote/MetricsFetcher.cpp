#include "MetricsFetcher.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslError>

namespace {

int portOf(const QUrl& url)
{
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443
                                                                                           : 80);
}

} // namespace

MetricsFetcher::MetricsFetcher(QUrl url, QObject* parent) : QObject(parent), m_url(std::move(url))
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        stop(QStringLiteral("no answer within %1 s")
                 .arg(static_cast<double>(m_timeout.count()) / 1000.0));
    });
    // Every fetch asks afresh; nothing is kept on disk.
    m_network.setCookieJar(nullptr);
}

MetricsFetcher::~MetricsFetcher()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
    }
}

void MetricsFetcher::setRawHeader(const QByteArray& name, const QByteArray& value)
{
    m_headers.append({name, value});
}

bool MetricsFetcher::fetch()
{
    if (m_reply)
        return false;
    QNetworkRequest request(m_url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Vantora"));
    request.setRawHeader("Accept", "text/plain;version=0.0.4");
    for (const auto& [name, value] : m_headers)
        request.setRawHeader(name, value);
    if (!m_authorization.isEmpty())
        request.setRawHeader("Authorization", m_authorization);
    // Qt asks for gzip itself and undoes it as the bytes come.

    m_body.clear();
    m_abortReason.clear();
    m_tlsProblem.clear();
    m_reply = m_network.get(request);
    QNetworkReply* const reply = m_reply;
    connect(reply, &QNetworkReply::readyRead, this, &MetricsFetcher::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &MetricsFetcher::onFinished);
    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& to) {
        if (to.scheme().compare(m_url.scheme(), Qt::CaseInsensitive) != 0) {
            stop(QStringLiteral("redirected to %1, not followed: another scheme")
                     .arg(to.toDisplayString(QUrl::RemoveUserInfo)));
            return;
        }
        // A redirect carries the request's headers along: the credentials
        // go to the server they were given for and to no other.
        if (!m_authorization.isEmpty() &&
            (to.host().compare(m_url.host(), Qt::CaseInsensitive) != 0 ||
             portOf(to) != portOf(m_url))) {
            stop(QStringLiteral("redirected to %1, not followed: the credentials are for %2")
                     .arg(to.toDisplayString(QUrl::RemoveUserInfo),
                          m_url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemovePath |
                                                QUrl::RemoveQuery)));
            return;
        }
        emit redirected(to);
        emit reply->redirectAllowed();
    });
    connect(reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError>& errors) {
        // Never ignored: the reply fails with the first error's words.
        if (errors.isEmpty())
            return;
        const QSslError& first = errors.first();
        QString subject;
        if (!first.certificate().isNull())
            subject = first.certificate().subjectDisplayName();
        m_tlsProblem = subject.isEmpty() ? QStringLiteral("TLS error: %1").arg(first.errorString())
                                         : QStringLiteral("TLS error: %1 (certificate of \"%2\")")
                                               .arg(first.errorString(), subject);
    });
    m_deadline.start(m_timeout);
    return true;
}

void MetricsFetcher::onReadyRead()
{
    if (!m_reply)
        return;
    m_body += m_reply->readAll();
    if (m_body.size() > m_maximumBytes)
        stop(QStringLiteral("reply over %1 MiB").arg(m_maximumBytes / (1024 * 1024)));
}

void MetricsFetcher::stop(const QString& problem)
{
    if (!m_reply)
        return;
    m_abortReason = problem;
    // Finishes the reply, which lands in onFinished() at once.
    m_reply->abort();
}

void MetricsFetcher::onFinished()
{
    QNetworkReply* const reply = m_reply;
    if (!reply)
        return;
    m_reply = nullptr;
    m_deadline.stop();
    reply->disconnect(this);
    reply->deleteLater();

    if (!m_abortReason.isEmpty()) {
        m_body.clear();
        emit failed(m_abortReason);
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        // What a Go server (node_exporter, Prometheus) serving TLS answers
        // a plain http request.
        const bool wantsTls =
            reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 400 &&
            (m_body + reply->readAll()).contains("HTTP request to an HTTPS server");
        m_body.clear();
        emit failed(wantsTls ? QStringLiteral("the server expects https") : describe(reply));
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200) {
        m_body.clear();
        emit failed(statusProblem(status));
        return;
    }
    m_body += reply->readAll();
    if (m_body.size() > m_maximumBytes) {
        m_body.clear();
        emit failed(QStringLiteral("reply over %1 MiB").arg(m_maximumBytes / (1024 * 1024)));
        return;
    }
    emit fetched(std::exchange(m_body, {}));
}

QString MetricsFetcher::describe(QNetworkReply* reply) const
{
    if (!m_tlsProblem.isEmpty())
        return m_tlsProblem;
    switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("connection refused");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("the server closed the connection");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("host not found");
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("no answer within %1 s")
            .arg(static_cast<double>(m_timeout.count()) / 1000.0);
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("TLS error: %1").arg(reply->errorString());
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("too many redirects");
    case QNetworkReply::AuthenticationRequiredError:
        return statusProblem(401);
    default:
        break;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 0)
        return statusProblem(status);
    return reply->errorString();
}

QString MetricsFetcher::statusProblem(int status) const
{
    if (status == 401 || status == 403) {
        if (!m_authorization.isEmpty())
            return QStringLiteral("credentials refused");
        if (status == 401)
            return QStringLiteral("the server asks for credentials");
    }
    return QStringLiteral("the server answered HTTP %1").arg(status);
}
