#pragma once

#include "request_framing.h"

#include <QSslConfiguration>
#include <QTcpServer>

#include <optional>

namespace qx::service {

// What a listener lets a connection do.
struct ConnectionLimits {
    static constexpr int kDefaultMaxConnections = 64;
    static constexpr int kDefaultHeaderTimeoutMs = 10 * 1000;
    static constexpr int kDefaultIdleTimeoutMs = 30 * 1000;
    static constexpr qsizetype kMaxHeaderBytes = 16 * 1024;
    // A refused client may still be sending; its bytes are read and dropped
    // this long so that it gets to read the refusal, then it is cut off.
    static constexpr int kLingerMs = 2000;

    qint64 maxBodyBytes = 0;
    int maxConnections = kDefaultMaxConnections;
    int headerTimeoutMs = kDefaultHeaderTimeoutMs; // from accepting, or a request's first byte
    int idleTimeoutMs = kDefaultIdleTimeoutMs;     // without a byte either way

    // The most bytes a client may send before it is answered: one request
    // with the largest header block and body, chunk framing included.
    qint64 maxUnansweredBytes() const { return 2 * (kMaxHeaderBytes + maxBodyBytes); }
};

// A TCP (or TLS) listener that watches every connection before and while the
// HTTP server reads it. The HTTP server keeps each request whole in memory,
// body and all, with no limit; this listener follows the framing of the
// bytes as they come and refuses a request whose header block or body is too
// large (413, 431) or ill-framed (400, 501) before the server gets to buffer
// it. It also closes connections whose headers are not complete in time or
// that stay idle, and turns away connections beyond the cap.
class GuardedServer : public QTcpServer {
    Q_OBJECT
public:
    GuardedServer(ConnectionLimits limits, std::optional<QSslConfiguration> tls, QObject *parent = nullptr);

    int openConnections() const { return m_open; }

protected:
    void incomingConnection(qintptr handle) override;

private:
    void watch(QTcpSocket *socket);

    ConnectionLimits m_limits;
    std::optional<QSslConfiguration> m_tls;
    int m_open = 0;
};

} // namespace qx::service
