// quarnix-service under clients that send too much, too slowly or too often:
// oversized requests are refused before they are buffered, the process stays
// small while a client pushes 150 MiB, slow and idle connections are closed,
// and connections are capped. Loopback only; every client is bounded in
// bytes and time.
#include "service_test.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSslSocket>
#include <QTcpSocket>
#include <vector>

using namespace qx::test;

namespace {
constexpr qint64 kMiB = 1024 * 1024;
constexpr qint64 kHugeBody = 150 * kMiB;
constexpr qint64 kRssBound = 100 * 1000 * 1000; // bytes
constexpr qint64 kInFlight = 4 * kMiB;          // the client's own send buffer
constexpr int kSendBudgetMs = 60 * 1000;        // the most one huge send may take
constexpr int kAnswerWaitMs = 5000;
constexpr int kTinyCap = 4;
constexpr int kTrickleMs = 100;
constexpr int kLingerMs = 2000; // how long the service still reads a refused client

// The peak resident size of a process, from /proc (VmHWM, in bytes).
qint64 peakRss(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

quint16 portOf(const QString &hostAndPort) { return quint16(hostAndPort.section(QLatin1Char(':'), 1).toUInt()); }

// A client of the API port (TLS) or the control port (plain).
std::unique_ptr<QTcpSocket> connectTo(ServiceProcess &svc, bool tls)
{
    if (!tls) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, quint16(svc.controlUrl().port()));
        return socket->waitForConnected(kAnswerWaitMs) ? std::move(socket) : nullptr;
    }
    auto socket = std::make_unique<QSslSocket>();
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificates(svc.caCertificates());
    socket->setSslConfiguration(ssl);
    socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), portOf(svc.apiHost()));
    return socket->waitForEncrypted(kAnswerWaitMs) ? std::move(socket) : nullptr;
}

qint64 unsent(QTcpSocket &socket)
{
    auto *tls = qobject_cast<QSslSocket *>(&socket);
    return socket.bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0);
}

// Sends up to `total` bytes from `next` (which hands out the next piece),
// keeping at most kInFlight unsent, until the server closes the connection or
// the budget runs out. Returns the bytes handed to the socket.
qint64 pushBytes(QTcpSocket &socket, qint64 total, const std::function<QByteArray()> &next, QByteArray *answer)
{
    QElapsedTimer timer;
    timer.start();
    qint64 sent = 0;
    while (sent < total && socket.state() == QAbstractSocket::ConnectedState && timer.elapsed() < kSendBudgetMs) {
        if (unsent(socket) < kInFlight) {
            const QByteArray piece = next();
            sent += socket.write(piece);
        } else {
            socket.waitForBytesWritten(100);
        }
        *answer += socket.readAll();
    }
    while (socket.state() == QAbstractSocket::ConnectedState && !answer->contains("\r\n\r\n")
           && socket.waitForReadyRead(kAnswerWaitMs))
        *answer += socket.readAll();
    *answer += socket.readAll();
    return sent;
}

// Waits until the server closes `socket`; returns how long that took, or -1.
qint64 closedAfter(QTcpSocket &socket, int withinMs)
{
    QElapsedTimer timer;
    timer.start();
    while (socket.state() == QAbstractSocket::ConnectedState && timer.elapsed() < withinMs)
        socket.waitForDisconnected(50);
    return socket.state() == QAbstractSocket::ConnectedState ? -1 : timer.elapsed();
}
} // namespace

class TestServiceConnections : public ServiceTest {
    Q_OBJECT

private slots:
    void initTestCase() { startService(); }
    void cleanupTestCase()
    {
        m_quick.reset();
        stopService();
    }

    void declaredLengthOverTheLimitIsRefusedAtOnce()
    {
        auto socket = connectTo(svc(), true);
        QVERIFY(socket);
        // The body never comes: the refusal must not wait for it.
        socket->write("POST /api/user/signin/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                      "Content-Length: "
                      + QByteArray::number(kHugeBody) + "\r\n\r\n");
        QByteArray answer;
        while (!answer.contains("}") && socket->waitForReadyRead(kAnswerWaitMs))
            answer += socket->readAll();
        QVERIFY2(answer.startsWith("HTTP/1.1 413 "), answer.constData());
        QVERIFY(answer.contains("Connection: close"));
        QVERIFY(answer.contains("\"detail\""));
        QVERIFY(closedAfter(*socket, kLingerMs + kAnswerWaitMs) >= 0);
    }

    void hugeBodiesKeepTheServiceSmall_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("chunked");
        QTest::newRow("declared length") << "POST /api/device/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: "
                                                + QByteArray::number(kHugeBody) + "\r\n\r\n"
                                         << false;
        QTest::newRow("chunked") << QByteArray("POST /api/device/ HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                               "Transfer-Encoding: chunked\r\n\r\n")
                                 << true;
        QTest::newRow("endless header") << QByteArray("POST /api/device/ HTTP/1.1\r\nX-Filler: ") << false;
    }
    void hugeBodiesKeepTheServiceSmall()
    {
        QFETCH(QByteArray, head);
        QFETCH(bool, chunked);
        ServiceProcess fresh(false);
        QVERIFY2(fresh.isReady(), qPrintable(fresh.errorString()));
        auto socket = connectTo(fresh, true);
        QVERIFY(socket);
        const qint64 before = peakRss(fresh.processId());

        const QByteArray piece(kMiB, 'x');
        const QByteArray chunk = QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
        bool first = true;
        QByteArray answer;
        const qint64 sent = pushBytes(
            *socket, kHugeBody,
            [&] {
                const QByteArray next = first ? head + (chunked ? chunk : piece) : chunked ? chunk : piece;
                first = false;
                return next;
            },
            &answer);
        const qint64 peak = peakRss(fresh.processId());
        qInfo("%s: %.1f MiB sent; service peak RSS %.1f MB (%.1f MB at the start)", QTest::currentDataTag(),
              double(sent) / kMiB, peak / 1e6, before / 1e6);
        QVERIFY(peak > 0);
#ifndef QUARNIX_SANITIZED // AddressSanitizer keeps freed memory in quarantine
        QVERIFY2(peak < kRssBound, qPrintable(QStringLiteral("peak RSS %1 bytes").arg(peak)));
#endif
        QVERIFY2(answer.startsWith("HTTP/1.1 4"), answer.left(200).constData());

        // The service goes on serving.
        ApiClient client(fresh);
        QCOMPARE(client.get(QStringLiteral("/geoip2/")).status, 200);
    }

    // With the timeouts shortened to 1 s for headers and 3 s for silence.
    void slowAndIdleConnectionsAreClosed_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<QByteArray>("trickle"); // sent a byte at a time, never finishing the headers
        QTest::addColumn<bool>("answerFirst");   // one whole request answered first
        QTest::addColumn<int>("minMs");
        QTest::addColumn<int>("maxMs");
        const QByteArray headers = QByteArray("GET /control/requests HTTP/1.1\r\nX-Pad: ").append(64, 'p');
        QTest::newRow("silent, TLS not begun") << true << QByteArray() << false << 800 << 2500;
        QTest::newRow("silent") << false << QByteArray() << false << 800 << 2500;
        QTest::newRow("headers trickling in") << false << headers << false << 800 << 2500;
        QTest::newRow("idle after an answer") << false << QByteArray() << true << 2500 << 5000;
        QTest::newRow("slow headers after an answer") << false << headers << true << 800 << 2500;
    }
    void slowAndIdleConnectionsAreClosed()
    {
        QFETCH(bool, tls);
        QFETCH(QByteArray, trickle);
        QFETCH(bool, answerFirst);
        QFETCH(int, minMs);
        QFETCH(int, maxMs);
        if (!m_quick) {
            m_quick =
                std::make_unique<ServiceProcess>(false, QStringList{"--header-timeout", "1", "--idle-timeout", "3"});
            QVERIFY2(m_quick->isReady(), qPrintable(m_quick->errorString()));
        }
        std::unique_ptr<QTcpSocket> socket;
        if (tls) {
            // A bare TCP connection to the TLS port that never says hello.
            socket = std::make_unique<QTcpSocket>();
            socket->connectToHost(QHostAddress::LocalHost, portOf(m_quick->apiHost()));
            QVERIFY(socket->waitForConnected(kAnswerWaitMs));
        } else {
            socket = connectTo(*m_quick, false);
            QVERIFY(socket);
        }
        if (answerFirst) {
            socket->write("GET /control/requests HTTP/1.1\r\nX-Control-Token: " + m_quick->controlToken().toUtf8()
                          + "\r\n\r\n");
            QByteArray answer;
            while (!answer.contains("\r\n\r\n") && socket->waitForReadyRead(kAnswerWaitMs))
                answer += socket->readAll();
            QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.constData());
        }
        QElapsedTimer timer;
        timer.start();
        for (qsizetype i = 0; i < trickle.size() && socket->state() == QAbstractSocket::ConnectedState; ++i) {
            socket->write(trickle.mid(i, 1));
            socket->waitForDisconnected(kTrickleMs);
        }
        const qint64 closed = closedAfter(*socket, maxMs);
        QVERIFY2(closed >= 0, "still open");
        const qint64 total = timer.elapsed();
        QVERIFY2(total >= minMs && total <= maxMs, qPrintable(QString::number(total)));
    }

    void connectionsAreCapped()
    {
        ServiceProcess capped(false, {"--max-connections", QString::number(kTinyCap)});
        QVERIFY2(capped.isReady(), qPrintable(capped.errorString()));
        std::vector<std::unique_ptr<QTcpSocket>> open;
        for (int i = 0; i < kTinyCap; ++i) {
            open.push_back(connectTo(capped, false));
            QVERIFY(open.back());
        }
        // One more is closed at once, long before any timeout.
        auto extra = connectTo(capped, false);
        QVERIFY(!extra || closedAfter(*extra, kAnswerWaitMs) >= 0);
        for (const auto &s : open)
            QCOMPARE(s->state(), QAbstractSocket::ConnectedState);
        // Room again once one of them goes.
        open.front()->disconnectFromHost();
        QVERIFY(open.front()->state() == QAbstractSocket::UnconnectedState
                || open.front()->waitForDisconnected(kAnswerWaitMs));
        QTRY_COMPARE(capped.control("GET", "/control/faults").object().contains("faults"), true);
    }

private:
    std::unique_ptr<ServiceProcess> m_quick;
};

QTEST_GUILESS_MAIN(TestServiceConnections)
#include "tst_service_connections.moc"
