/*
 * Counts a new socket against the cap, puts a watch on it, then hands it to the HTTP server: plain
 * TCP at once, TLS once the handshake is done. The watch is a child of its socket and dies with
 * it. It peeks at arriving bytes, feeds them to the framing and either lets the server read them
 * or takes the connection over, answers with the refusal and drains the rest. Two timers cut slow
 * or silent clients. The order matters: the watch must exist before the handover, or the server
 * would read first.
 */
#include "connection_guard.h"

#include "http_front.h"
#include "service_log.h"

#include <QPointer>
#include <QSslSocket>
#include <QTimer>

#include <unistd.h>

namespace qx::service {

namespace {
// Also the room the socket's read buffer has above the unanswered cap, so that the count can pass
// the cap and lead to a 413.
constexpr qint64 kDrainChunk = 64 * 1024;

// Follows one connection: its framing, its timers and, once refused, the
// draining of what the client still sends.
class ConnectionWatch : public QObject {
public:
    ConnectionWatch(QTcpSocket *socket, const ConnectionLimits &limits)
        : QObject(socket)
        , m_socket(socket)
        , m_limits(limits)
        , m_framing({ConnectionLimits::kMaxHeaderBytes, limits.maxBodyBytes})
    {
        m_headerTimer.setSingleShot(true);
        m_idleTimer.setSingleShot(true);
        connect(&m_headerTimer, &QTimer::timeout, this, [this] { cut("its headers took too long"); });
        connect(&m_idleTimer, &QTimer::timeout, this, [this] { cut("it was idle"); });
        // Connected before the HTTP server connects its own, so this runs
        // first and sees every byte before the server buffers it.
        connect(socket, &QIODevice::readyRead, this, &ConnectionWatch::onReadyRead);
        // Any written byte counts as an answer, so the count covers what came in since the last
        // write.
        connect(socket, &QIODevice::bytesWritten, this, [this] {
            m_unanswered = 0;
            m_idleTimer.start(m_limits.idleTimeoutMs);
        });
        // Both timers run from accepting, so a client that sends nothing, or stalls in the TLS
        // handshake, is cut too.
        m_headerTimer.start(m_limits.headerTimeoutMs);
        m_idleTimer.start(m_limits.idleTimeoutMs);
    }

private:
    void onReadyRead()
    {
        m_idleTimer.start(m_limits.idleTimeoutMs);
        // Only what the server has not read yet: it reads everything each time.
        const QByteArray fresh = m_socket->peek(m_socket->bytesAvailable());
        m_unanswered += fresh.size();
        std::optional<RequestFraming::Refusal> refusal = m_framing.feed(fresh);
        // A framing refusal goes first, as its status is more exact. With a body limit of 65536
        // the cap is 2 * (16384 + 65536) = 163840 bytes.
        if (!refusal && m_unanswered > m_limits.maxUnansweredBytes())
            refusal = RequestFraming::Refusal{413, QStringLiteral("Too much unanswered data.")};
        if (refusal) {
            refuse(*refusal);
            return;
        }
        // A running header timer is not restarted, so a client that trickles header bytes cannot
        // stretch its deadline.
        if (!m_framing.inHeaders())
            m_headerTimer.stop();
        else if (!m_headerTimer.isActive())
            m_headerTimer.start(m_limits.headerTimeoutMs);
    }

    void refuse(const RequestFraming::Refusal &refusal)
    {
        serviceLog(QStringLiteral("refused a request from %1: %2 %3")
                       .arg(m_socket->peerAddress().toString())
                       .arg(refusal.status)
                       .arg(refusal.message));
        // Take the connection from the HTTP server, and drop what it kept.
        disconnect(m_socket, &QIODevice::readyRead, nullptr, nullptr);
        connect(m_socket, &QIODevice::readyRead, this, &ConnectionWatch::drain);
        // Bytes the server read inside a transaction are still held by the socket; committing
        // discards them.
        if (m_socket->isTransactionStarted())
            m_socket->commitTransaction();
        m_socket->write(httpResponse(Reply::detail(refusal.status, refusal.message), false, true));
        m_headerTimer.stop();
        drain();
        // The watch is the timer's context, so nothing fires if the socket is gone by then.
        QTimer::singleShot(ConnectionLimits::kLingerMs, this, [this] { m_socket->abort(); });
    }

    void drain()
    {
        while (m_socket->bytesAvailable() > 0)
            m_socket->skip(qMin(m_socket->bytesAvailable(), kDrainChunk));
    }

    void cut(const char *why)
    {
        serviceLog(QStringLiteral("closed a connection from %1: %2")
                       .arg(m_socket->peerAddress().toString(), QLatin1String(why)));
        m_socket->abort();
    }

    QTcpSocket *m_socket;
    ConnectionLimits m_limits;
    RequestFraming m_framing;
    QTimer m_headerTimer;
    QTimer m_idleTimer;
    qint64 m_unanswered = 0;
};
} // namespace

GuardedServer::GuardedServer(ConnectionLimits limits, std::optional<QSslConfiguration> tls, QObject *parent)
    : QTcpServer(parent)
    , m_limits(limits)
    , m_tls(std::move(tls))
{
}

void GuardedServer::incomingConnection(qintptr handle)
{
    // Checked before a socket object exists, so the raw descriptor has to be closed by hand.
    if (m_open >= m_limits.maxConnections) {
        serviceLog(QStringLiteral("turned a connection away: %1 are open").arg(m_open));
        ::close(int(handle));
        return;
    }
    QTcpSocket *socket = m_tls ? new QSslSocket(this) : new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        ::close(int(handle));
        delete socket;
        return;
    }
    ++m_open;
    // The count falls when the socket object is destroyed, not when it disconnects, so a closed
    // socket awaiting deletion still takes a place.
    connect(socket, &QObject::destroyed, this, [this] { --m_open; });
    // The readers cap what the socket itself buffers, too.
    socket->setReadBufferSize(m_limits.maxUnansweredBytes() + kDrainChunk);
    watch(socket);
    auto *tls = qobject_cast<QSslSocket *>(socket);
    if (!tls) {
        addPendingConnection(socket);
        return;
    }
    // Until the handshake is done the connection is this listener's alone.
    QPointer<QSslSocket> guard(tls);
    connect(tls, &QSslSocket::encrypted, this, [this, guard] {
        if (guard) {
            guard->setProperty("handedOver", true);
            addPendingConnection(guard);
        }
    });
    // Before the handover nobody else would delete the socket, so a failed handshake frees it
    // here. Afterwards its deletion is left to whoever took it.
    connect(tls, &QAbstractSocket::disconnected, tls, [guard] {
        if (guard && !guard->property("handedOver").toBool())
            guard->deleteLater();
    });
    tls->setSslConfiguration(*m_tls);
    tls->startServerEncryption();
}

void GuardedServer::watch(QTcpSocket *socket) { new ConnectionWatch(socket, m_limits); }

} // namespace qx::service
