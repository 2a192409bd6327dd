// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <utility>

// Reads one HTTP/1.1 reply as its bytes come, within bounds that hold
// whatever the server sends:
//  - the status line and headers take at most maximumHeaderBytes in all
//    (interim 1xx replies included), else "headers over 64 KiB";
//  - the body, framed by Content-Length, chunks or the end of the
//    connection, takes at most maximumBodyBytes as sent (a Content-Length
//    over it fails at once, before any of the body), else "reply over
//    16 MiB"; gzip is undone as the bytes come, and the unpacked body
//    takes at most as much, else "reply over 16 MiB once unpacked".
// Its cost is linear in the bytes fed, each byte looked at a bounded
// number of times. A failure reads as a short lower-case phrase.
class HttpReplyParser
{
public:
    static constexpr qsizetype maximumHeaderBytes = 64 * 1024;

    enum class State
    {
        Headers, // status line and headers still to come
        Body,    // headers read, body under way
        Done,    // the whole reply read
        Failed
    };

    explicit HttpReplyParser(qint64 maximumBodyBytes);
    ~HttpReplyParser();
    HttpReplyParser(const HttpReplyParser&) = delete;
    HttpReplyParser& operator=(const HttpReplyParser&) = delete;

    // Takes the next bytes of the connection. Bytes past the end of the
    // reply are passed over (they make the connection unfit for another
    // request).
    void feed(QByteArrayView bytes);
    // The connection ended: a body that runs to its end is complete there;
    // any other reply not done is cut short.
    void end();

    State state() const { return m_state; }
    bool hasHeaders() const { return m_headersRead; }
    int status() const { return m_status; }
    // The first value of a header, by name in any case; empty when absent.
    QByteArray header(QByteArrayView name) const;
    // The body so far, unpacked.
    const QByteArray& body() const { return m_body; }
    QByteArray takeBody() { return std::exchange(m_body, {}); }
    // Why it failed; empty unless it did.
    const QString& problem() const { return m_problem; }
    // Whether the connection may carry another request once this reply is
    // done: HTTP/1.1, no "Connection: close", a framed body, nothing past it.
    bool keepsConnection() const;

private:
    enum class Framing
    {
        None,
        Length,
        Chunked,
        ToEnd
    };
    enum class ChunkStep
    {
        Size,
        Data,
        DataEnd,
        Trailers
    };

    void fail(const QString& problem);
    void feedHeaders(QByteArrayView& bytes);
    bool parseHead(QByteArrayView head);
    void startBody();
    void feedBody(QByteArrayView bytes);
    void feedChunked(QByteArrayView bytes);
    // A whole line from m_line's bytes and the input, without its line
    // break; false while it is not all there, or when it is longer than
    // limit (a failure: headers over the limit for a trailer).
    bool takeLine(QByteArrayView& bytes, qsizetype limit, QByteArray& line, bool trailer);
    void take(QByteArrayView content);
    // take() of bytes that stay within the limit.
    void takeWithin(QByteArrayView content);
    void append(QByteArrayView bytes);
    void finishBody();
    QString overMessage(bool unpacked) const;

    qint64 m_maximumBodyBytes;
    State m_state = State::Headers;
    bool m_headersRead = false;
    QString m_problem;

    QByteArray m_head;
    qsizetype m_headBytes = 0; // of every head read, interim ones too
    int m_status = 0;
    bool m_http11 = false;
    QList<std::pair<QByteArray, QByteArray>> m_headers; // names in lower case

    Framing m_framing = Framing::None;
    qint64 m_remaining = 0; // of the Content-Length or the chunk
    qint64 m_sent = 0;      // body bytes as sent, before unpacking
    ChunkStep m_chunkStep = ChunkStep::Size;
    QByteArray m_line;
    qsizetype m_trailerBytes = 0;
    bool m_extra = false; // bytes came past the reply's end

    struct Inflater;
    std::unique_ptr<Inflater> m_inflater;
    QByteArray m_body;
};
