// The transport against small local HTTP servers whose misbehaviour the
// test scripts: answers that trickle in for ever and redirects that leave
// the origin of the base URL.
#include "await_task.h"

#include "model/http_client.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <functional>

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

HttpClient clientFor(const QString &origin, HttpTimeouts timeouts = {1500, 1500, 3000})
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
    // One byte every 200 ms keeps the receive timer from ever firing; the
    // deadline of the whole request still ends it.
    void tricklingAnswerEndsAtTheDeadline()
    {
        LocalHttpServer server([](QTcpSocket *s, const QByteArray &) {
            s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n");
            auto *drip = new QTimer(s);
            QObject::connect(drip, &QTimer::timeout, s, [s] { s->write(" "); });
            drip->start(200);
            // Without a deadline the request would end only here.
            QTimer::singleShot(8000, s, [s] { s->disconnectFromHost(); });
        });
        const HttpTimeouts timeouts{1500, 1000, 2500};
        QElapsedTimer clock;
        clock.start();
        try {
            qx::test::await(clientFor(server.origin(), timeouts).get(QStringLiteral("/user/")));
            QFAIL("the request did not fail");
        } catch (const HttpFailure &f) {
            QCOMPARE(f.kind(), HttpFailureKind::receiveTimeout);
            QVERIFY2(f.message().contains(QStringLiteral("2500 ms")), qPrintable(f.message()));
        }
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(HttpClient::inFlight(), 0);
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
};

QTEST_GUILESS_MAIN(TstHttpTransport)
#include "tst_http_transport.moc"
