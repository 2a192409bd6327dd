// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "HttpReplyParser.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

// Turns the bytes of a reply into a status, headers and an unpacked body, moving m_state from
// Headers through Body to Done, or to Failed. feed() first gathers the head up to its blank line;
// startBody() then picks the framing, and feedBody() or feedChunked() cuts the content out of the
// stream and hands it to take(), which counts it on its way to m_body, through zlib when packed.
// All progress is kept in members, so a piece may end anywhere, even within a line. The owner must
// call end() when the connection closes, as a body without a length is finished nowhere else.
struct HttpReplyParser::Inflater
{
    // Zeroed because inflateInit2 reads zalloc, zfree and opaque; null there picks zlib's own
    // allocator.
    z_stream stream{};
    // inflateEnd may run only after a successful inflateInit2; startBody() fails the reply when
    // this stayed false.
    bool ready = false;
    bool ended = false;

    Inflater() { ready = inflateInit2(&stream, 16 + MAX_WBITS) == Z_OK; } // gzip only
    ~Inflater()
    {
        if (ready)
            inflateEnd(&stream);
    }
};

namespace {

// A chunk's size line: hex digits, then perhaps extensions after ';'.
constexpr qsizetype maximumChunkLine = 1024;

// Narrows the view without copying, so the result lives no longer than the bytes passed in. Only
// spaces and tabs are dropped.
QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The tokens of a comma-separated header value, trimmed, in lower case.
QList<QByteArray> tokens(const QByteArray& value)
{
    QList<QByteArray> result;
    for (const QByteArray& part : value.split(',')) {
        const QByteArrayView token = trimmed(part);
        if (!token.isEmpty())
            result.append(token.toByteArray().toLower());
    }
    return result;
}

} // namespace

HttpReplyParser::HttpReplyParser(qint64 maximumBodyBytes) : m_maximumBodyBytes(maximumBodyBytes) {}

// Defined here, where Inflater is a complete type; the unique_ptr could not delete it from the
// header, which only declares it.
HttpReplyParser::~HttpReplyParser() = default;

QByteArray HttpReplyParser::header(QByteArrayView name) const
{
    const QByteArray lower = name.toByteArray().toLower();
    for (const auto& [key, value] : m_headers) {
        if (key == lower)
            return value;
    }
    return {};
}

bool HttpReplyParser::keepsConnection() const
{
    // A body framed by ToEnd uses up the connection. A 204 or 304 leaves m_framing at None and so
    // can still pass.
    return m_state == State::Done && m_http11 && m_framing != Framing::ToEnd && !m_extra &&
           !tokens(header("connection")).contains("close");
}

// Ends the parse for good. The first problem is kept and later ones are dropped; the partial body
// and the inflater go at once, so a caller must return without touching the zlib stream again.
void HttpReplyParser::fail(const QString& problem)
{
    if (m_state == State::Failed)
        return;
    m_state = State::Failed;
    m_problem = problem;
    m_body.clear();
    m_inflater.reset();
}

// A limit of 16777216 reads as "16 MiB"; one that is no whole number of MiB, such as 1000, reads
// as "1000 bytes".
QString HttpReplyParser::overMessage(bool unpacked) const
{
    const QString size = m_maximumBodyBytes % (1024 * 1024) == 0
                             ? QStringLiteral("%1 MiB").arg(m_maximumBodyBytes / (1024 * 1024))
                             : QStringLiteral("%1 bytes").arg(m_maximumBodyBytes);
    return unpacked ? QStringLiteral("reply over %1 once unpacked").arg(size)
                    : QStringLiteral("reply over %1").arg(size);
}

void HttpReplyParser::feed(QByteArrayView bytes)
{
    // feedHeaders() moves bytes past the head, so what is left below belongs to the body, or is
    // surplus when the reply ended with its headers.
    if (m_state == State::Headers)
        feedHeaders(bytes);
    if (bytes.isEmpty())
        return;
    if (m_state == State::Done)
        m_extra = true;
    if (m_state != State::Body)
        return;
    if (m_framing == Framing::Chunked)
        feedChunked(bytes);
    else
        feedBody(bytes);
}

void HttpReplyParser::feedHeaders(QByteArrayView& bytes)
{
    while (m_state == State::Headers && !bytes.isEmpty()) {
        const qsizetype before = m_head.size();
        // Heads already read count too, so a run of interim replies shares one budget with the
        // final head.
        const qsizetype room = maximumHeaderBytes - m_headBytes - before;
        const qsizetype taken = std::min(bytes.size(), room);
        m_head.append(bytes.first(taken));
        // The head ends at an empty line: "\n\r\n" or "\n\n". Only what came
        // now, and the two bytes before it, can hold a new end.
        qsizetype end = -1;
        const char* const data = m_head.constData();
        const qsizetype size = m_head.size();
        for (qsizetype i = std::max<qsizetype>(0, before - 2); i < size; ++i) {
            const void* found = std::memchr(data + i, '\n', static_cast<std::size_t>(size - i));
            if (!found)
                break;
            i = static_cast<const char*>(found) - data;
            if (i + 1 < size && data[i + 1] == '\n') {
                end = i + 2;
                break;
            }
            if (i + 2 < size && data[i + 1] == '\r' && data[i + 2] == '\n') {
                end = i + 3;
                break;
            }
        }
        if (end < 0) {
            bytes = bytes.sliced(taken);
            if (m_headBytes + m_head.size() >= maximumHeaderBytes)
                fail(QStringLiteral("headers over %1 KiB").arg(maximumHeaderBytes / 1024));
            return;
        }
        // end counts from the start of m_head, whose first before bytes came in earlier calls:
        // with before = 100 and end = 120, only 20 of the new bytes belong to the head. The rest
        // was appended as well and is cut off by the truncate.
        bytes = bytes.sliced(end - before);
        m_head.truncate(end);
        m_headBytes += end;
        // Leaves m_head empty, so that the head after an interim reply starts afresh.
        const QByteArray head = std::exchange(m_head, {});
        if (!parseHead(head))
            return;
        // An interim answer ("100 Continue") is followed by the real one.
        if (m_status >= 100 && m_status < 200 && m_status != 101) {
            // Otherwise header() would find the interim reply's values before those of the final
            // one.
            m_headers.clear();
            continue;
        }
        m_headersRead = true;
        startBody();
    }
}

// Strict about the status line, which needs at least the 12 characters of "HTTP/1.1 200" (the
// reason may be missing), and lenient about header lines, where an unusable one is skipped.
bool HttpReplyParser::parseHead(QByteArrayView head)
{
    bool first = true;
    while (!head.isEmpty()) {
        const qsizetype newline = head.indexOf('\n');
        QByteArrayView line = newline < 0 ? head : head.first(newline);
        head = newline < 0 ? QByteArrayView() : head.sliced(newline + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (first) {
            first = false;
            // "HTTP/1.1 200 OK"
            if (!line.startsWith("HTTP/1.") || line.size() < 12 || line[8] != ' ' ||
                !isDigit(line[9]) || !isDigit(line[10]) || !isDigit(line[11]) ||
                (line.size() > 12 && line[12] != ' ')) {
                fail(QStringLiteral("not an HTTP reply"));
                return false;
            }
            // Any minor version but 0 counts as 1.1. The size check above makes the fixed
            // positions safe to index.
            m_http11 = line[7] != '0';
            m_status = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
            continue;
        }
        if (line.isEmpty())
            continue;
        // A folded line, or one without a name, carries nothing read here.
        if (line.front() == ' ' || line.front() == '\t')
            continue;
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        m_headers.append({line.first(colon).toByteArray().toLower(),
                          trimmed(line.sliced(colon + 1)).toByteArray()});
    }
    if (first) {
        fail(QStringLiteral("not an HTTP reply"));
        return false;
    }
    return true;
}

// Decides in a fixed order: a status that has no body, then Transfer-Encoding, then
// Content-Length, and failing those the end of the connection. The inflater is set up before the
// framing because the Length branch and finishBody() look at it.
void HttpReplyParser::startBody()
{
    m_state = State::Body;
    if ((m_status >= 100 && m_status < 200) || m_status == 204 || m_status == 304) {
        m_state = State::Done;
        return;
    }
    const QByteArray encoding = header("content-encoding").trimmed().toLower();
    if (encoding == "gzip" || encoding == "x-gzip") {
        m_inflater = std::make_unique<Inflater>();
        if (!m_inflater->ready) {
            fail(QStringLiteral("reply not readable as gzip"));
            return;
        }
    } else if (!encoding.isEmpty() && encoding != "identity") {
        fail(QStringLiteral("reply in an encoding not asked for: %1")
                 .arg(QString::fromLatin1(encoding.left(40))));
        return;
    }

    // Transfer-Encoding wins, and Content-Length is then not looked at. Only chunked as the last
    // coding marks where the body ends; with another one it runs until the connection closes.
    const QList<QByteArray> transfer = tokens(header("transfer-encoding"));
    if (!transfer.isEmpty()) {
        m_framing = transfer.last() == "chunked" ? Framing::Chunked : Framing::ToEnd;
        return;
    }
    bool hasLength = false;
    qint64 length = 0;
    for (const auto& [key, value] : m_headers) {
        if (key != "content-length")
            continue;
        for (const QByteArray& token : tokens(value)) {
            qint64 number = 0;
            for (const char c : token) {
                // Stops long before a qint64 could overflow: with a limit of 16777216, digits are
                // no longer added once number is over 167772170, and the check against the limit
                // below refuses it.
                if (!isDigit(c) || number > (m_maximumBodyBytes + 1) * 10) {
                    if (isDigit(c))
                        break; // far too long a number: over the limit all the same
                    fail(QStringLiteral("not an HTTP reply"));
                    return;
                }
                number = number * 10 + (c - '0');
            }
            // Repeated lengths must agree: "5, 5" reads as 5, while "5, 6" fails, as the end of
            // the body would be in doubt.
            if (hasLength && number != length) {
                fail(QStringLiteral("not an HTTP reply"));
                return;
            }
            hasLength = true;
            length = number;
        }
    }
    if (!hasLength) {
        m_framing = Framing::ToEnd;
        return;
    }
    if (length > m_maximumBodyBytes) {
        fail(overMessage(false));
        return;
    }
    m_framing = Framing::Length;
    m_remaining = length;
    // The length is known to be within the limit here, so one allocation can hold the whole body.
    // A packed body's final size is unknown, and append() grows it instead.
    if (!m_inflater)
        m_body.reserve(static_cast<qsizetype>(length));
    // An empty body may be followed by no more bytes, so feedBody() might never run to finish it.
    if (length == 0)
        finishBody();
}

void HttpReplyParser::feedBody(QByteArrayView bytes)
{
    if (m_framing == Framing::ToEnd) {
        take(bytes);
        return;
    }
    // With 10 bytes remaining and 14 given, 10 are taken and the other 4 only set m_extra.
    const qsizetype n = static_cast<qsizetype>(std::min<qint64>(bytes.size(), m_remaining));
    take(bytes.first(n));
    if (m_state != State::Body)
        return;
    m_remaining -= n;
    if (m_remaining == 0)
        finishBody();
    if (bytes.size() > n && m_state == State::Done)
        m_extra = true;
}

bool HttpReplyParser::takeLine(QByteArrayView& bytes, qsizetype limit, QByteArray& line,
                               bool trailer)
{
    const qsizetype newline = bytes.indexOf('\n');
    const qsizetype taken = newline < 0 ? bytes.size() : newline;
    // The one byte above the limit leaves room for the '\r', which is dropped only once the line
    // is whole. With limit 0 this lets through just the line break after a chunk's data.
    if (m_line.size() + taken > limit + 1) {
        fail(trailer ? QStringLiteral("headers over %1 KiB").arg(maximumHeaderBytes / 1024)
                     : QStringLiteral("not an HTTP reply"));
        return false;
    }
    // A line still without its '\n' waits in m_line for the next call.
    m_line.append(bytes.first(taken));
    if (newline < 0) {
        bytes = {};
        return false;
    }
    bytes = bytes.sliced(newline + 1);
    if (m_line.endsWith('\r'))
        m_line.chop(1);
    line = std::exchange(m_line, {});
    return true;
}

// Goes round Size, Data and DataEnd for each chunk until a size of 0 leads to Trailers.
// m_chunkStep, m_remaining and m_line keep the place between calls, so "5\r\nhello\r\n" may be
// split at any byte.
void HttpReplyParser::feedChunked(QByteArrayView bytes)
{
    QByteArray line;
    while (m_state == State::Body && !bytes.isEmpty()) {
        switch (m_chunkStep) {
        case ChunkStep::Size: {
            if (!takeLine(bytes, maximumChunkLine, line, false))
                return;
            QByteArrayView digits = line;
            if (const qsizetype semicolon = digits.indexOf(';'); semicolon >= 0)
                digits = digits.first(semicolon);
            digits = trimmed(digits);
            qint64 size = 0;
            for (const char c : digits) {
                const int d = hexDigit(c);
                // Tested before the multiplication, so size stays below 16 times the limit plus
                // 16. "1F" gives 1 * 16 + 15 = 31.
                if (d < 0 || size > m_maximumBodyBytes) {
                    if (d >= 0)
                        break; // over the limit all the same
                    fail(QStringLiteral("not an HTTP reply"));
                    return;
                }
                size = size * 16 + d;
            }
            // Without this, a line holding no digits would leave size at 0 and pass for the last
            // chunk.
            if (digits.isEmpty()) {
                fail(QStringLiteral("not an HTTP reply"));
                return;
            }
            if (size == 0) {
                m_chunkStep = ChunkStep::Trailers;
            } else if (m_sent + size > m_maximumBodyBytes) {
                // Refused on the announced size, before any of its data: with 10 bytes left under
                // the limit, a chunk of 11 fails here.
                fail(overMessage(false));
                return;
            } else {
                m_remaining = size;
                m_chunkStep = ChunkStep::Data;
            }
            break;
        }
        case ChunkStep::Data: {
            const qsizetype n = static_cast<qsizetype>(std::min<qint64>(bytes.size(), m_remaining));
            take(bytes.first(n));
            bytes = bytes.sliced(n);
            m_remaining -= n;
            if (m_remaining == 0)
                m_chunkStep = ChunkStep::DataEnd;
            break;
        }
        case ChunkStep::DataEnd:
            if (!takeLine(bytes, 0, line, false))
                return;
            if (!line.isEmpty()) {
                fail(QStringLiteral("not an HTTP reply"));
                return;
            }
            m_chunkStep = ChunkStep::Size;
            break;
        case ChunkStep::Trailers:
            if (!takeLine(bytes, maximumHeaderBytes - m_trailerBytes, line, true))
                return;
            // Each line costs two bytes more for its line break, so many short trailers also reach
            // the limit.
            m_trailerBytes += line.size() + 2;
            if (line.isEmpty()) {
                finishBody();
                if (!bytes.isEmpty() && m_state == State::Done)
                    m_extra = true;
                return;
            }
            break;
        }
    }
}

void HttpReplyParser::take(QByteArrayView content)
{
    if (content.isEmpty())
        return;
    // The bytes up to the limit go in before the one past it is told, so
    // that a reply reads the same however its pieces came.
    const qint64 allowed = m_maximumBodyBytes - m_sent;
    if (content.size() > allowed) {
        takeWithin(content.first(static_cast<qsizetype>(std::max<qint64>(allowed, 0))));
        if (m_state != State::Failed)
            fail(overMessage(false));
        return;
    }
    takeWithin(content);
}

void HttpReplyParser::takeWithin(QByteArrayView content)
{
    if (content.isEmpty())
        return;
    // Counted before the check for the stream's end, so bytes trailing a finished gzip stream
    // still use up the limit.
    m_sent += content.size();
    if (!m_inflater) {
        append(content);
        return;
    }
    if (m_inflater->ended)
        return; // past the end of the gzip stream
    z_stream& z = m_inflater->stream;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    z.avail_in = static_cast<uInt>(content.size());
    char out[64 * 1024];
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(out);
        // No more than one byte past the limit at a time, so that a reply
        // over it is told at the same byte however its pieces came, before
        // anything the stream holds further on.
        const qint64 room = m_maximumBodyBytes - static_cast<qint64>(m_body.size()) + 1;
        const uInt given = static_cast<uInt>(std::min<qint64>(qint64(sizeof out), room));
        z.avail_out = given;
        const int result = inflate(&z, Z_NO_FLUSH);
        const qsizetype produced = static_cast<qsizetype>(given - z.avail_out);
        // Checked before append(), so m_body never grows past the limit and room is at least 1 on
        // the next round.
        if (m_body.size() + produced > m_maximumBodyBytes) {
            fail(overMessage(true));
            return;
        }
        append(QByteArrayView(out, produced));
        if (result == Z_STREAM_END) {
            m_inflater->ended = true;
            return;
        }
        if (result != Z_OK && result != Z_BUF_ERROR) {
            fail(QStringLiteral("reply not readable as gzip"));
            return;
        }
        // With the input used up and output space to spare, zlib holds nothing back. A full output
        // buffer may hide more, so the loop then goes on even without input, until inflate reports
        // Z_BUF_ERROR with nothing produced.
        if (z.avail_in == 0 && z.avail_out != 0)
            return;
        if (result == Z_BUF_ERROR && produced == 0)
            return;
    }
}

void HttpReplyParser::append(QByteArrayView bytes)
{
    // Room grows by doubling, as QByteArray's own would, but never past the
    // limit: a body at the limit holds 16 MiB, not the 32 that the next
    // doubling would make.
    const qsizetype needed = m_body.size() + bytes.size();
    if (needed > m_body.capacity()) {
        const qsizetype doubled = std::max<qsizetype>(2 * m_body.capacity(), 64 * 1024);
        // With a limit of 16 MiB, a full buffer of 10 MiB grows to 16 and not to 20.
        m_body.reserve(static_cast<qsizetype>(
            std::min<qint64>(std::max(doubled, needed), m_maximumBodyBytes)));
    }
    m_body.append(bytes);
}

// Reached when the framing says the body is over. A gzip stream that has not reached its own end
// by then makes the reply a failure, even though every announced byte came.
void HttpReplyParser::finishBody()
{
    if (m_inflater && !m_inflater->ended) {
        fail(QStringLiteral("reply cut short"));
        return;
    }
    m_inflater.reset();
    m_state = State::Done;
}

// Changes nothing once the reply is Done or Failed, so it can be called on every close. A packed
// body that runs to the end still has to pass the gzip check in finishBody().
void HttpReplyParser::end()
{
    if (m_state == State::Headers)
        fail(QStringLiteral("the server closed the connection"));
    else if (m_state == State::Body) {
        if (m_framing == Framing::ToEnd)
            finishBody();
        else
            fail(QStringLiteral("reply cut short"));
    }
}
