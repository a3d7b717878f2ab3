// The transport against small local HTTP servers whose misbehaviour the
// test scripts: answers that come slowly, trickle in for ever or stop, and
// redirects that leave the origin of the base URL; and a process that quits
// in the middle of a TLS handshake.
#include "await_task.h"
#include "service_process.h"

#include "model/http_client.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace qx;

namespace {

// Plain HTTP on 127.0.0.1. Each request's head is recorded; `answer` writes
// the reply on the socket.
class LocalHttpServer : public QObject {
public:
    using Answer = std::function<void(QTcpSocket *, const QByteArray &head)>;

    explicit LocalHttpServer(Answer answer)
        : m_answer(std::move(answer))
    {
        QVERIFY(m_server.listen(QHostAddress::LocalHost, 0));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QTcpSocket::readyRead, this, [this, s] {
                    QByteArray &buffer = m_buffers[s];
                    buffer += s->readAll();
                    const qsizetype end = buffer.indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QByteArray head = buffer.left(end);
                    buffer.remove(0, end + 4);
                    heads.append(head);
                    m_answer(s, head);
                });
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

    QList<QByteArray> heads;

private:
    QTcpServer m_server;
    Answer m_answer;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

void writeJson(QTcpSocket *s, const QByteArray &body)
{
    s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
             + "\r\n\r\n" + body);
}

// Passes TCP between a client and `upstream`, holding what upstream sends
// until release(): a TLS handshake that has begun and not ended.
class HoldingRelay : public QObject {
public:
    explicit HoldingRelay(quint16 upstream)
        : m_upstream(upstream)
    {
        QVERIFY(m_server.listen(QHostAddress::LocalHost, 0));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *client = m_server.nextPendingConnection()) {
                ++connections;
                auto *up = new QTcpSocket(client);
                up->connectToHost(QHostAddress::LocalHost, m_upstream);
                auto toUp = std::make_shared<QByteArray>();
                connect(client, &QTcpSocket::readyRead, up, [client, up, toUp, this] {
                    *toUp += client->readAll();
                    if (up->state() == QAbstractSocket::ConnectedState)
                        up->write(std::exchange(*toUp, {}));
                    clientSpoke = true;
                });
                connect(up, &QTcpSocket::connected, up, [up, toUp] { up->write(std::exchange(*toUp, {})); });
                auto held = std::make_shared<QByteArray>();
                m_held.append({client, held});
                connect(up, &QTcpSocket::readyRead, client, [client, up, held, this] {
                    *held += up->readAll();
                    if (m_released)
                        client->write(std::exchange(*held, {}));
                });
                connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    void release()
    {
        m_released = true;
        for (const auto &[client, held] : std::as_const(m_held))
            if (client)
                client->write(std::exchange(*held, {}));
    }

    bool clientSpoke = false;
    int connections = 0;

private:
    QTcpServer m_server;
    quint16 m_upstream;
    bool m_released = false;
    QList<std::pair<QPointer<QTcpSocket>, std::shared_ptr<QByteArray>>> m_held;
};

HttpClient clientFor(const QString &origin, HttpTimeouts timeouts = {1500, 1500, 3000, 4096})
{
    HttpClient::Options o;
    o.baseUrl = origin + QStringLiteral("/api");
    o.timeouts = timeouts;
    o.headers = {{"Authorization", "Bearer secret-token"}};
    return HttpClient(o);
}

} // namespace

class TstHttpTransport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Limits of a slow answer, shortened: no piece for 600 ms ends it, and
    // the whole answer gets 1500 ms plus a second per 4 KiB that arrived. An
    // answer that keeps coming at a useful rate completes however long it
    // takes; one that only keeps the connection alive is cut.
    void slowAnswers_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("completes");
        QTest::addColumn<QString>("message"); // part of the failure's message
        QTest::addColumn<int>("atLeastMs");
        QTest::addColumn<int>("withinMs");
        QTest::newRow("steady slow answer, 64 KiB at 20 KiB/s") << "steady" << true << "" << 2500 << 8000;
        QTest::newRow("a byte every 200 ms") << "drip" << false << "bytes arrived)" << 1300 << 3500;
        QTest::newRow("silent after the head") << "head only" << false << "no answer within 600 ms" << 500 << 1400;
        QTest::newRow("silent from the start") << "silent" << false << "no answer within 600 ms" << 500 << 1400;
    }
    void slowAnswers()
    {
        QFETCH(QString, server);
        QFETCH(bool, completes);
        QFETCH(QString, message);
        QFETCH(int, atLeastMs);
        QFETCH(int, withinMs);
        constexpr int kBodyBytes = 64 * 1024;
        constexpr int kPieceBytes = 2 * 1024; // every 100 ms: 20 KiB/s
        LocalHttpServer local([server](QTcpSocket *s, const QByteArray &) {
            if (server == QLatin1String("silent"))
                return;
            s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                     + QByteArray::number(server == QLatin1String("steady") ? kBodyBytes : 100000) + "\r\n\r\n");
            if (server == QLatin1String("head only"))
                return;
            auto *timer = new QTimer(s);
            if (server == QLatin1String("drip")) {
                QObject::connect(timer, &QTimer::timeout, s, [s] { s->write(" "); });
                timer->start(200);
            } else {
                auto sent = std::make_shared<int>(0);
                QObject::connect(timer, &QTimer::timeout, s, [s, timer, sent] {
                    QByteArray piece(kPieceBytes, ' ');
                    if (*sent == 0)
                        piece[0] = '[';
                    if (*sent + kPieceBytes >= kBodyBytes) {
                        piece[kPieceBytes - 1] = ']';
                        timer->stop();
                    }
                    *sent += kPieceBytes;
                    s->write(piece);
                });
                timer->start(100);
            }
            // Without the limits the request would end only here.
            QTimer::singleShot(15000, s, [s] { s->disconnectFromHost(); });
        });
        const HttpTimeouts timeouts{1500, 600, 1500, 4096};
        QElapsedTimer clock;
        clock.start();
        try {
            const HttpResponse r = qx::test::await(clientFor(local.origin(), timeouts).get(QStringLiteral("/nodes/")));
            QVERIFY2(completes, "the request was not cut");
            QCOMPARE(r.statusCode, 200);
            QVERIFY(r.data.isArray());
        } catch (const HttpFailure &f) {
            QVERIFY2(!completes, qPrintable(f.message() + QStringLiteral(" after %1 ms").arg(clock.elapsed())));
            QCOMPARE(f.kind(), HttpFailureKind::receiveTimeout);
            QVERIFY2(f.message().contains(message), qPrintable(f.message()));
        }
        QVERIFY2(clock.elapsed() >= atLeastMs && clock.elapsed() < withinMs,
                 qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(HttpClient::inFlight(), 0);
    }

    // The production limits: a 2 MB node list at 50 KB/s completes, a byte
    // every 10 s never lets the idle limit fire but is cut within the
    // allowance of an answer that has hardly begun.
    void allowanceOfTheDefaults_data()
    {
        QTest::addColumn<qint64>("bytesPerPiece");
        QTest::addColumn<qint64>("pieceEveryMs");
        QTest::addColumn<qint64>("totalBytes");
        QTest::addColumn<qint64>("cutByMs"); // 0: completes
        QTest::newRow("2 MB at 50 KB/s") << qint64(5000) << qint64(100) << qint64(2000000) << qint64(0);
        QTest::newRow("2 MB at 5 KB/s") << qint64(500) << qint64(100) << qint64(2000000) << qint64(0);
        QTest::newRow("a byte every 10 s") << qint64(1) << qint64(10000) << qint64(1000000) << qint64(31000);
        QTest::newRow("1 KB/s") << qint64(1000) << qint64(1000) << qint64(2000000) << qint64(45000);
    }
    void allowanceOfTheDefaults()
    {
        QFETCH(qint64, bytesPerPiece);
        QFETCH(qint64, pieceEveryMs);
        QFETCH(qint64, totalBytes);
        QFETCH(qint64, cutByMs);
        const HttpTimeouts defaults;
        QVERIFY(pieceEveryMs < defaults.receiveMs);
        // Piece n arrives at n * pieceEveryMs; the answer is cut when the
        // time passes the allowance of what had arrived before it.
        qint64 received = 0;
        qint64 at = 0;
        while (received < totalBytes) {
            at += pieceEveryMs;
            if (at >= answerAllowanceMs(defaults, received))
                break;
            received += bytesPerPiece;
        }
        if (cutByMs == 0) {
            QVERIFY2(received >= totalBytes, qPrintable(QStringLiteral("cut at %1 ms").arg(at)));
        } else {
            QVERIFY2(received < totalBytes, "not cut");
            QVERIFY2(at <= cutByMs, qPrintable(QStringLiteral("cut at %1 ms").arg(at)));
        }
    }

    // A redirect is followed only to the same scheme, host and port; any
    // other target fails the request before a byte is sent there.
    void redirectsStayWithinTheOrigin_data()
    {
        QTest::addColumn<QString>("location"); // %1: this server's port, %2: the other server's
        QTest::addColumn<bool>("followed");
        QTest::newRow("relative path") << "/api/next" << true;
        QTest::newRow("same origin, absolute") << "http://127.0.0.1:%1/api/next" << true;
        QTest::newRow("other port") << "http://127.0.0.1:%2/api/next" << false;
        QTest::newRow("other host") << "http://localhost:%1/api/next" << false;
        QTest::newRow("other scheme") << "https://127.0.0.1:%1/api/next" << false;
    }
    void redirectsStayWithinTheOrigin()
    {
        QFETCH(QString, location);
        QFETCH(bool, followed);
        LocalHttpServer other([](QTcpSocket *s, const QByteArray &) { writeJson(s, R"({"where":"other"})"); });
        QString target;
        LocalHttpServer server([&target](QTcpSocket *s, const QByteArray &head) {
            if (head.startsWith("GET /api/next "))
                return writeJson(s, R"({"where":"next"})");
            s->write("HTTP/1.1 302 Found\r\nLocation: " + target.toUtf8() + "\r\nContent-Length: 0\r\n\r\n");
        });
        target = QString(location)
                     .replace(QStringLiteral("%1"), QString::number(server.port()))
                     .replace(QStringLiteral("%2"), QString::number(other.port()));

        try {
            const HttpResponse r = qx::test::await(clientFor(server.origin()).get(QStringLiteral("/start")));
            QVERIFY2(followed, "a redirect to another origin was followed");
            QCOMPARE(r.statusCode, 200);
            QCOMPARE(r.data.toObject().value(QStringLiteral("where")).toString(), QStringLiteral("next"));
            QVERIFY(server.heads.last().startsWith("GET /api/next "));
            QVERIFY(server.heads.last().contains("Authorization: Bearer secret-token"));
        } catch (const HttpFailure &f) {
            QVERIFY2(!followed, qPrintable(f.message()));
            QCOMPARE(f.kind(), HttpFailureKind::connectionError);
            for (const QByteArray &head : server.heads)
                QVERIFY(head.startsWith("GET /api/start "));
        }
        QVERIFY(other.heads.isEmpty());
        QCOMPARE(HttpClient::inFlight(), 0);
    }

    // Quit while a request's TLS handshake is under way, the handshake ending
    // during the rest of the teardown: the process still ends with its
    // teardown, not five seconds later, and the report of the cancelled
    // request is not sent.
    void quitDuringHandshakeEndsPromptly()
    {
        qx::test::ServiceProcess service;
        QVERIFY2(service.isReady(), qPrintable(service.errorString()));
        HoldingRelay relay(quint16(service.apiHost().section(QLatin1Char(':'), -1).toUInt()));
        constexpr int kTeardownMs = 1500;
        QProcess probe;
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.start(QStringLiteral(TRANSPORT_QUIT_PROBE), {QStringLiteral("https://127.0.0.1:%1/api").arg(relay.port()),
                                                           service.caFile(), QString::number(kTeardownMs)});
        QVERIFY2(probe.waitForStarted(), qPrintable(probe.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(relay.clientSpoke, 15000);

        QElapsedTimer sinceQuit;
        sinceQuit.start();
        probe.write("quit\n");
        probe.closeWriteChannel();
        QTest::qWait(300);
        relay.release(); // the handshake ends while the probe tears down
        QTRY_VERIFY_WITH_TIMEOUT(probe.state() == QProcess::NotRunning, 15000);
        QVERIFY2(sinceQuit.elapsed() < kTeardownMs + 2000, qPrintable(QString::number(sinceQuit.elapsed())));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);
        QCOMPARE(relay.connections, 1);
    }
};

QTEST_GUILESS_MAIN(TstHttpTransport)
#include "tst_http_transport.moc"
