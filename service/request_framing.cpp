/*
 * Tracks where each request of a connection begins and ends, without keeping its body. feed() runs
 * a state machine over the incoming bytes: the header block goes through collect() to headDone(),
 * which picks the next state from the length headers, and chunked bodies cycle through size line,
 * data and closing CRLF until a zero chunk leads to the trailers. finishRequest() returns to the
 * start, so one call may cover several requests. m_line is shared by all states that gather text,
 * and so must be empty whenever a new piece begins.
 */
#include "request_framing.h"

#include <QList>

#include <algorithm>
#include <cctype>

namespace qx::service {

namespace {
constexpr QByteArrayView kCrlf = "\r\n";
constexpr QByteArrayView kEndOfHead = "\r\n\r\n";
constexpr int kMaxHexDigits = 15;     // keeps a chunk size within qint64
constexpr int kMaxDecimalDigits = 18; // keeps a length within qint64

// The cast matters because a negative char passed to std::isdigit is undefined behaviour.
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool allOf(const QByteArray &text, bool (*test)(char))
{
    // Empty text fails, so a blank Content-Length or chunk size is refused and not read as zero.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), test);
}

RequestFraming::Refusal bad(const QString &why) { return {400, why}; }
RequestFraming::Refusal tooLarge(qint64 limit)
{
    return {413, QStringLiteral("Request body too large (limit %1 bytes).").arg(limit)};
}
RequestFraming::Refusal headTooLarge() { return {431, QStringLiteral("Request header fields too large.")}; }
} // namespace

// Appends all remaining input first and hands back the surplus afterwards. The search starts
// slightly before the old end of m_line so that a terminator split between two calls is found:
// with 10 bytes held and a four-byte `end`, it starts at 7.
bool RequestFraming::collect(QByteArrayView bytes, qsizetype *at, QByteArrayView end)
{
    // Search only where the end can newly appear.
    const qsizetype from = qMax<qsizetype>(0, m_line.size() - (end.size() - 1));
    const qsizetype take = bytes.size() - *at;
    m_line.append(bytes.sliced(*at, take));
    const qsizetype found = m_line.indexOf(end, from);
    if (found < 0) {
        *at += take;
        return false;
    }
    // Give back what follows the end: it belongs to what comes next.
    const qsizetype extra = m_line.size() - (found + end.size());
    // After this m_line ends exactly with `end`. If 100 bytes were taken and 30 follow the
    // terminator, *at moves on by 70.
    m_line.chop(extra);
    *at += take - extra;
    return true;
}

std::optional<RequestFraming::Refusal> RequestFraming::feed(QByteArrayView bytes)
{
    qsizetype at = 0;
    // Each pass either consumes input or, in Start, moves on to Head, so the loop cannot stall.
    while (at < bytes.size()) {
        switch (m_state) {
        case State::Start:
            // Blank lines before a request line are allowed.
            if (bytes[at] == '\r' || bytes[at] == '\n') {
                ++at;
                break;
            }
            // The byte is not consumed here; it is the first one that Head collects.
            m_state = State::Head;
            m_line.clear();
            break;
        case State::Head: {
            const bool done = collect(bytes, &at, kEndOfHead);
            // Checked after collect() has given back any body bytes, so only the header block
            // counts. An unfinished block is refused as soon as it passes the limit.
            if (m_line.size() > m_limits.maxHeaderBytes)
                return headTooLarge();
            if (done)
                if (auto r = headDone())
                    return r;
            break;
        }
        case State::Body:
        case State::ChunkData: {
            // Body bytes are counted and skipped, not stored. m_remaining is above zero on entry,
            // because headDone() and chunkSizeDone() handle a size of zero themselves.
            const qint64 take = qMin<qint64>(m_remaining, bytes.size() - at);
            at += take;
            m_remaining -= take;
            if (m_remaining == 0) {
                if (m_state == State::Body)
                    finishRequest();
                else
                    m_state = State::ChunkDataEnd;
                m_line.clear();
            }
            break;
        }
        case State::ChunkDataEnd:
            // Goes byte by byte because the CRLF may be split between calls. A lone CR is a valid
            // prefix and waits for more; CR followed by anything but LF is refused.
            m_line.append(bytes[at++]);
            if (!kCrlf.startsWith(m_line))
                return bad(QStringLiteral("A chunk does not end with CRLF."));
            if (m_line.size() == kCrlf.size()) {
                m_state = State::ChunkSize;
                m_line.clear();
            }
            break;
        case State::ChunkSize: {
            const bool done = collect(bytes, &at, kCrlf);
            if (m_line.size() > kMaxChunkLineBytes)
                return bad(QStringLiteral("A chunk-size line is too long."));
            if (done)
                if (auto r = chunkSizeDone())
                    return r;
            break;
        }
        case State::Trailer: {
            // Trailer fields end with an empty line, like the header block;
            // a body without trailers ends with CRLF right away.
            const qsizetype before = at;
            const bool done = collect(bytes, &at, kCrlf);
            // m_line is emptied after each trailer field, so its size alone would not limit their
            // number. This sum covers all of them together.
            m_trailerBytes += at - before;
            if (m_trailerBytes > m_limits.maxHeaderBytes)
                return headTooLarge();
            if (done) {
                if (m_line == kCrlf)
                    finishRequest();
                else
                    m_line.clear(); // a trailer field, ignored
            }
            break;
        }
        }
    }
    return std::nullopt;
}

std::optional<RequestFraming::Refusal> RequestFraming::headDone()
{
    // Each line keeps its CR; the empty line at the end is left out.
    const QList<QByteArray> lines = m_line.chopped(kCrlf.size()).split('\n');
    std::optional<qint64> length;
    bool chunked = false;
    // Skips the request line at index 0 and the empty piece after the last LF. A block with one
    // header splits into request line, header and empty piece, so only i = 1 is visited.
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        QByteArray line = lines[i];
        // A bare LF also splits the block, and shows up here as a line without its CR.
        if (!line.endsWith('\r'))
            return bad(QStringLiteral("Header lines must end with CRLF."));
        line.chop(1);
        if (line.startsWith(' ') || line.startsWith('\t'))
            return bad(QStringLiteral("Folded header lines are not accepted."));
        const qsizetype colon = line.indexOf(':');
        // Refuses a missing colon (-1), an empty name (0) and blanks inside or after the name,
        // which another parser might read as a different header.
        if (colon <= 0 || line.left(colon).contains(' ') || line.left(colon).contains('\t'))
            return bad(QStringLiteral("Malformed header line."));
        const QByteArray name = line.left(colon).toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            if (!allOf(value, isDigit))
                return bad(QStringLiteral("Malformed Content-Length."));
            // More than 18 digits become -1 and are refused as too large without being converted.
            // Leading zeros count as digits too.
            const qint64 n = value.size() <= kMaxDecimalDigits ? value.toLongLong() : -1;
            if (n < 0 || n > m_limits.maxBodyBytes)
                return tooLarge(m_limits.maxBodyBytes);
            // Repeating the same length is accepted; only a different value is a conflict.
            if (length && *length != n)
                return bad(QStringLiteral("Conflicting Content-Length headers."));
            length = n;
        } else if (name == "transfer-encoding") {
            // A list such as "gzip, chunked" or a second Transfer-Encoding header is refused,
            // since only a single plain "chunked" is followed here.
            if (value.toLower() != "chunked" || chunked)
                return Refusal{501, QStringLiteral("Only the chunked transfer coding is supported.")};
            chunked = true;
        }
    }
    if (length && chunked)
        return bad(QStringLiteral("Content-Length and Transfer-Encoding together."));
    m_line.clear();
    m_bodyBytes = 0;
    if (chunked) {
        m_state = State::ChunkSize;
    } else if (length.value_or(0) > 0) {
        // Bodies of known length enter Body only when there is something to wait for; a missing or
        // zero length completes the request at once.
        m_state = State::Body;
        m_remaining = *length;
    } else {
        finishRequest();
    }
    return std::nullopt;
}

std::optional<RequestFraming::Refusal> RequestFraming::chunkSizeDone()
{
    QByteArray size = m_line.chopped(kCrlf.size());
    const qsizetype semicolon = size.indexOf(';'); // chunk extensions are ignored
    if (semicolon >= 0)
        size.truncate(semicolon);
    // The line "1A;x=1" is cut to "1A" and read as 26 bytes.
    size = size.trimmed();
    if (!allOf(size, isHexDigit))
        return bad(QStringLiteral("Malformed chunk size."));
    const qint64 n = size.size() <= kMaxHexDigits ? size.toLongLong(nullptr, 16) : -1;
    // The limit applies to the sum of all chunks, and is tested on the announced size before any
    // of that chunk's data arrives. With a limit of 100 and 90 bytes counted, a chunk of 0xB (11)
    // is refused.
    if (n < 0 || m_bodyBytes + n > m_limits.maxBodyBytes)
        return tooLarge(m_limits.maxBodyBytes);
    m_line.clear();
    if (n == 0) {
        m_state = State::Trailer;
        m_trailerBytes = 0;
        return std::nullopt;
    }
    m_bodyBytes += n;
    m_remaining = n;
    m_state = State::ChunkData;
    return std::nullopt;
}

void RequestFraming::finishRequest()
{
    m_state = State::Start;
    m_line.clear();
    m_remaining = 0;
    ++m_completed;
}

} // namespace qx::service
