// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// HttpReplyParser on hand-made replies, each fed whole and a byte at a
// time: how a body is framed, gzip undone, when the connection can carry
// the next request, and the limits that hold whatever a server sends.

#include "HttpReplyParser.h"

#include <QTest>

Q_DECLARE_METATYPE(HttpReplyParser::State)

namespace {

using State = HttpReplyParser::State;

// gzip of "node_load1 1\n", and of 1,000 '#' and a newline.
const QByteArray gzipLoad("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xcb\xcb\x4f\x49\x8d\xcf\xc9"
                          "\x4f\x4c\x31\x54\x30\xe4\x02\x00\x3e\x74\x7d\xd8\x0d\x00\x00\x00",
                          33);
const QByteArray gzipHashes("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\x53\x56\x1e\x05\xa3\x60"
                            "\x14\x0c\x77\xc0\x05\x00\xbf\x46\xea\x4e\xe9\x03\x00\x00",
                            30);

QByteArray ok(const QByteArray& headers)
{
    return "HTTP/1.1 200 OK\r\n" + headers + "\r\n";
}

} // namespace

class tst_HttpReplyParser : public QObject
{
    Q_OBJECT

private slots:
    void readsReplies_data();
    void readsReplies();
};

void tst_HttpReplyParser::readsReplies_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("closed"); // the connection ends after the input
    QTest::addColumn<State>("state");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("keeps"); // the connection can carry another request
    QTest::addColumn<QString>("problem");

    // The body limit is 100 bytes throughout.
    const QByteArray hundred(100, 'x');
    QTest::newRow("Content-Length") << ok("Content-Length: 5\r\n") + "hello" << false << State::Done
                                    << 200 << QByteArray("hello") << true << QString();
    QTest::newRow("Content-Length not all there yet")
        << ok("Content-Length: 5\r\n") + "hel" << false << State::Body << 200 << QByteArray("hel")
        << false << QString();
    QTest::newRow("Content-Length cut short by the server")
        << ok("Content-Length: 5\r\n") + "hel" << true << State::Failed << 200 << QByteArray()
        << false << QStringLiteral("reply cut short");
    QTest::newRow("bytes past the body")
        << ok("Content-Length: 2\r\n") + "hiHTTP/1.1" << false << State::Done << 200
        << QByteArray("hi") << false << QString();
    QTest::newRow("at the limit") << ok("Content-Length: 100\r\n") + hundred << false << State::Done
                                  << 200 << hundred << true << QString();
    QTest::newRow("Content-Length over the limit, before any of the body")
        << ok("Content-Length: 101\r\n") << false << State::Failed << 200 << QByteArray() << false
        << QStringLiteral("reply over 100 bytes");
    QTest::newRow("Content-Length of 30 digits")
        << ok("Content-Length: 123456789012345678901234567890\r\n") << false << State::Failed << 200
        << QByteArray() << false << QStringLiteral("reply over 100 bytes");
    QTest::newRow("two Content-Lengths that differ")
        << ok("Content-Length: 2\r\nContent-Length: 3\r\n") + "abc" << false << State::Failed << 200
        << QByteArray() << false << QStringLiteral("not an HTTP reply");
    QTest::newRow("chunks, with an extension and a trailer")
        << ok("Transfer-Encoding: chunked\r\n") + "3;x=y\r\nabc\r\n2\r\nde\r\n0\r\nT: 1\r\n\r\n"
        << false << State::Done << 200 << QByteArray("abcde") << true << QString();
    QTest::newRow("chunks with bare line feeds")
        << QByteArray("HTTP/1.1 200 OK\ntransfer-encoding: Chunked\n\n3\nabc\n0\n\n") << false
        << State::Done << 200 << QByteArray("abc") << true << QString();
    QTest::newRow("chunks over the limit")
        << ok("Transfer-Encoding: chunked\r\n") + "40\r\n" + QByteArray(64, 'x') + "\r\n40\r\n"
        << false << State::Failed << 200 << QByteArray() << false
        << QStringLiteral("reply over 100 bytes");
    QTest::newRow("a chunk size of 20 hex digits")
        << ok("Transfer-Encoding: chunked\r\n") + "ffffffffffffffffffff\r\n"
        << false << State::Failed << 200 << QByteArray() << false
        << QStringLiteral("reply over 100 bytes");
    QTest::newRow("a chunk size that is no number")
        << ok("Transfer-Encoding: chunked\r\n") + "zz\r\n"
        << false << State::Failed << 200 << QByteArray() << false
        << QStringLiteral("not an HTTP reply");
    QTest::newRow("a chunk longer than it said")
        << ok("Transfer-Encoding: chunked\r\n") + "2\r\nabc\r\n"
        << false << State::Failed << 200 << QByteArray() << false
        << QStringLiteral("not an HTTP reply");
    QTest::newRow("endless trailers") << ok("Transfer-Encoding: chunked\r\n") + "0\r\n" +
                                             QByteArray("X: ") + QByteArray(70 * 1024, 'x')
                                      << false << State::Failed << 200 << QByteArray() << false
                                      << QStringLiteral("headers over 64 KiB");
    QTest::newRow("to the end of the connection") << ok(QByteArray()) + "abc" << true << State::Done
                                                  << 200 << QByteArray("abc") << false << QString();
    QTest::newRow("to the end, over the limit")
        << ok(QByteArray()) + hundred + "y" << false << State::Failed << 200 << QByteArray()
        << false << QStringLiteral("reply over 100 bytes");
    QTest::newRow("HTTP/1.0") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 1\r\n\r\na")
                              << false << State::Done << 200 << QByteArray("a") << false
                              << QString();
    QTest::newRow("Connection: close")
        << ok("Content-Length: 1\r\nConnection: keep-alive, Close\r\n") + "a" << false
        << State::Done << 200 << QByteArray("a") << false << QString();
    QTest::newRow("interim 100 Continue, then the reply")
        << QByteArray("HTTP/1.1 100 Continue\r\n\r\n") + ok("Content-Length: 1\r\n") + "a" << false
        << State::Done << 200 << QByteArray("a") << true << QString();
    QTest::newRow("no body for 304") << QByteArray("HTTP/1.1 304 Not Modified\r\n\r\n") << false
                                     << State::Done << 304 << QByteArray() << true << QString();
    QTest::newRow("a redirect") << QByteArray("HTTP/1.1 302 Found\r\nLocation: /x\r\n\r\n") << false
                                << State::Body << 302 << QByteArray() << false << QString();

    QTest::newRow("gzip") << ok("Content-Encoding: gzip\r\nContent-Length: 33\r\n") + gzipLoad
                          << false << State::Done << 200 << QByteArray("node_load1 1\n") << true
                          << QString();
    QTest::newRow("gzip over the limit once unpacked")
        << ok("Content-Encoding: gzip\r\nContent-Length: 30\r\n") + gzipHashes << false
        << State::Failed << 200 << QByteArray() << false
        << QStringLiteral("reply over 100 bytes once unpacked");
    QTest::newRow("gzip cut short")
        << ok("Content-Encoding: gzip\r\nContent-Length: 20\r\n") + gzipLoad.first(20) << false
        << State::Failed << 200 << QByteArray() << false << QStringLiteral("reply cut short");
    QTest::newRow("not gzip") << ok("Content-Encoding: gzip\r\nContent-Length: 5\r\n") + "hello"
                              << false << State::Failed << 200 << QByteArray() << false
                              << QStringLiteral("reply not readable as gzip");
    QTest::newRow("an encoding not asked for")
        << ok("Content-Encoding: br\r\nContent-Length: 5\r\n") + "hello" << false << State::Failed
        << 200 << QByteArray() << false << QStringLiteral("reply in an encoding not asked for: br");

    QTest::newRow("headers over 64 KiB")
        << "HTTP/1.1 200 OK\r\n" + QByteArray("X-Filler: ") + QByteArray(64 * 1024, 'x') << false
        << State::Failed << 0 << QByteArray() << false << QStringLiteral("headers over 64 KiB");
    QTest::newRow("interim replies over 64 KiB in all")
        << QByteArray("HTTP/1.1 100 Continue\r\nX: ").append(40 * 1024, 'x') +
               "\r\n\r\nHTTP/1.1 100 Continue\r\nX: " + QByteArray(40 * 1024, 'x') + "\r\n\r\n"
        << false << State::Failed << 100 << QByteArray() << false
        << QStringLiteral("headers over 64 KiB");
    QTest::newRow("not HTTP") << QByteArray("SSH-2.0-OpenSSH_9.2\r\n\r\n") << false << State::Failed
                              << 0 << QByteArray() << false << QStringLiteral("not an HTTP reply");
    QTest::newRow("closed before the headers ended")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-") << true << State::Failed << 0 << QByteArray()
        << false << QStringLiteral("the server closed the connection");
}

void tst_HttpReplyParser::readsReplies()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, closed);
    QFETCH(State, state);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, keeps);
    QFETCH(QString, problem);

    for (const bool byteByByte : {false, true}) {
        HttpReplyParser reply(100);
        if (byteByByte) {
            for (qsizetype i = 0; i < input.size(); ++i)
                reply.feed(QByteArrayView(input).sliced(i, 1));
        } else
            reply.feed(input);
        if (closed)
            reply.end();
        const char* const how = byteByByte ? "a byte at a time" : "whole";
        QVERIFY2(reply.state() == state, how);
        QVERIFY2(reply.status() == status, how);
        QVERIFY2(reply.body() == body, how);
        QVERIFY2(reply.keepsConnection() == keeps, how);
        QVERIFY2(reply.problem() == problem, qPrintable(reply.problem()));
    }
}

QTEST_GUILESS_MAIN(tst_HttpReplyParser)
#include "tst_httpreplyparser.moc"
