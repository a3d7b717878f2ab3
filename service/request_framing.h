#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace qx::service {

// Follows the HTTP/1.1 requests of one connection as their bytes arrive,
// keeping only the header block being read: just enough to know where each
// header block and body ends, so that an oversized or ill-framed request is
// refused before anything buffers it. Ambiguous framing (a length and
// chunking together, differing lengths, folded header lines) is refused too,
// so that this view and the HTTP parser behind it cannot disagree.
class RequestFraming {
public:
    static constexpr qsizetype kMaxChunkLineBytes = 1024;

    struct Limits {
        qsizetype maxHeaderBytes = 0; // request line and headers
        qint64 maxBodyBytes = 0;      // body, without chunk framing
    };
    struct Refusal {
        int status = 400;
        QString message;
    };

    explicit RequestFraming(Limits limits)
        : m_limits(limits)
    {
    }

    // Takes the next bytes; after a refusal the connection is done.
    std::optional<Refusal> feed(QByteArrayView bytes);
    // A request has begun and its header block is not complete yet.
    bool inHeaders() const { return m_state == State::Head; }
    // Between requests (nothing of the next one seen yet).
    bool betweenRequests() const { return m_state == State::Start; }
    int completedRequests() const { return m_completed; }

private:
    enum class State { Start, Head, Body, ChunkSize, ChunkData, ChunkDataEnd, Trailer };

    std::optional<Refusal> headDone();
    std::optional<Refusal> chunkSizeDone();
    // Collects bytes of a line (or header block) up to `end`; true once it
    // holds the whole of it.
    bool collect(QByteArrayView bytes, qsizetype *at, QByteArrayView end);
    void finishRequest();

    Limits m_limits;
    State m_state = State::Start;
    QByteArray m_line; // the header block, chunk-size line or trailer being read
    qint64 m_remaining = 0;
    qint64 m_bodyBytes = 0;
    qsizetype m_trailerBytes = 0;
    int m_completed = 0;
};

} // namespace qx::service
