// Desktop notifications against a stand-in notification server on a private
// session bus: what a tunnel change says while the window is not the active
// one, the failed connect with the error dialog's text, and a session
// without a notification server.
#include "connection_fixture.h"
#include "private_bus.h"
#include "stand_ins.h"

#include "await_task.h"
#include "desktop/desktop_notifier.h"
#include "logger/logger.h"
#include "model/tunnel_reactions.h"

#include <QGuiApplication>
#include <QTest>

using namespace qx;
using namespace qx::test;
using zephyx::ZephyxVpnState;

namespace {
// Usage reports go nowhere: nothing listens on the discard port.
constexpr auto kNoService = "127.0.0.1:9";
constexpr auto kClientConnection = "notifier-client";
constexpr auto kNoTunnel = "NetworkManager is not running";
constexpr auto kAppName = "Quarnix VPN";
constexpr auto kAppId = "com.zentari.quarnixvpn";
} // namespace

class DesktopNotificationsTest : public QObject {
    Q_OBJECT
    PrivateBus bus;
    StandInDesktop desktop;

    struct Client {
        ConnectionFixture fixture{QLatin1String(kNoService), QString()};
        DesktopNotifier notifier;
        bool windowActive = false;

        explicit Client(const QString &address)
            : notifier(QDBusConnection::connectToBus(address, QLatin1String(kClientConnection)))
        {
            notifier.setWindowActive([this] { return windowActive; });
            notifier.follow(fixture.model.get());
        }
        ~Client() { QDBusConnection::disconnectFromBus(QLatin1String(kClientConnection)); }

        void tunnel(ZephyxVpnState state)
        {
            fixture.vpn->current = state;
            await(fixture.model->connection().applyState(state));
        }
    };

    // The notes the stand-in received after the first `skip`, once `count` are there.
    QList<ReceivedNote> notesAfter(qsizetype skip, qsizetype count)
    {
        (void)QTest::qWaitFor([&] { return desktop.notifications.notes().size() >= skip + count; }, 5000);
        QTest::qWait(100); // and nothing more comes
        return desktop.notifications.notes().mid(skip);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QGuiApplication::setApplicationDisplayName(QLatin1String(kAppName));
        QGuiApplication::setDesktopFileName(QLatin1String(kAppId));
        const QString error = bus.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString standIn = desktop.start(bus.address());
        QVERIFY2(standIn.isEmpty(), qPrintable(standIn));
    }

    // Up and down while the user is elsewhere; the place is the selected server's.
    void tunnelUpAndDown()
    {
        Client client(bus.address());
        const qsizetype before = desktop.notifications.notes().size();
        QSignalSpy delivered(&client.notifier, &DesktopNotifier::delivered);
        client.tunnel(ZephyxVpnState::connecting);
        client.tunnel(ZephyxVpnState::connected);
        QVERIFY(delivered.wait());
        client.tunnel(ZephyxVpnState::disconnecting);
        client.tunnel(ZephyxVpnState::disconnected);

        const QList<ReceivedNote> notes = notesAfter(before, 2);
        QCOMPARE(notes.size(), qsizetype(2));
        const QString place = client.fixture.model->selectedLocation();
        QVERIFY(!place.isEmpty());
        QCOMPARE(notes[0].summary, QStringLiteral("Connected"));
        QCOMPARE(notes[0].body, QStringLiteral("The VPN tunnel is up: %1.").arg(place));
        QCOMPARE(notes[1].summary, QStringLiteral("Disconnected"));
        QCOMPARE(notes[1].body, QStringLiteral("The VPN tunnel is down."));
        for (const ReceivedNote &note : notes) {
            QCOMPARE(note.appName, QLatin1String(kAppName));
            QCOMPARE(note.icon, QLatin1String(kAppId));
            QCOMPARE(note.hints.value(QStringLiteral("desktop-entry")).toString(), QLatin1String(kAppId));
        }
        for (const ReceivedNote &note : notes)
            appendEvidence(QStringLiteral("notifications.txt"), note.dump());
        // The second replaces the first: one bubble per tunnel, not a pile.
        QCOMPARE(notes[0].replaces, 0u);
        QVERIFY(notes[1].replaces != 0u);
    }

    // The notification server may take markup in a body, and fetch what an
    // <img> names: a place from the service shows as it was written.
    void placeShownAsWritten()
    {
        Client client(bus.address());
        const qsizetype before = desktop.notifications.notes().size();
        QJsonObject node = client.fixture.model->selectedItem();
        node.insert(QStringLiteral("country"),
                    QJsonObject{{QStringLiteral("name"), QStringLiteral("<img src=\"http://127.0.0.1:9/x.png\">A&B")}});
        node.insert(QStringLiteral("city"), QStringLiteral("<b>\"Ci'ty\"</b>"));
        client.fixture.model->setSelectedItem(node);
        client.tunnel(ZephyxVpnState::connecting);
        client.tunnel(ZephyxVpnState::connected);
        const QList<ReceivedNote> notes = notesAfter(before, 1);
        QCOMPARE(notes.size(), qsizetype(1));
        QCOMPARE(notes[0].body,
                 QStringLiteral("The VPN tunnel is up: &lt;img src=&quot;http://127.0.0.1:9/x.png&quot;&gt;"
                                "A&amp;B &lt;b&gt;&quot;Ci'ty&quot;&lt;/b&gt;."));
    }

    // The active window shows the state itself; a connect that never got
    // past connecting says nothing either.
    void quietCases()
    {
        Client client(bus.address());
        const qsizetype before = desktop.notifications.notes().size();
        client.windowActive = true;
        client.tunnel(ZephyxVpnState::connected);
        client.tunnel(ZephyxVpnState::disconnected);
        client.windowActive = false;
        client.tunnel(ZephyxVpnState::connecting);
        client.tunnel(ZephyxVpnState::disconnected);
        QCOMPARE(notesAfter(before, 0).size(), qsizetype(0));
    }

    // Both kinds of failed connect carry the text their error dialog shows.
    void failedConnect_data()
    {
        QTest::addColumn<bool>("unavailable");
        QTest::addColumn<QString>("body");
        QTest::newRow("no tunnel service") << true << QString::fromLatin1(kNoTunnel);
        QTest::newRow("tunnel error") << false << QStringLiteral("Error: AUTH_FAILED");
    }
    void failedConnect()
    {
        QFETCH(bool, unavailable);
        QFETCH(QString, body);
        Client client(bus.address());
        const qsizetype before = desktop.notifications.notes().size();
        if (unavailable) {
            client.fixture.vpn->unavailable = kNoTunnel;
            await(client.fixture.model->connection().toggleVpn());
        } else {
            client.fixture.vpn->error = zephyx::CharonErrorState::AUTH_FAILED;
            TunnelReactions reactions(client.fixture.model.get());
            await(reactions.react(ZephyxVpnState::error));
        }
        const QList<ReceivedNote> notes = notesAfter(before, 1);
        QCOMPARE(notes.size(), qsizetype(1));
        QCOMPARE(notes[0].summary, QStringLiteral("Connection failed"));
        QCOMPARE(notes[0].body, body);
        appendEvidence(QStringLiteral("notifications.txt"), notes[0].dump());
    }

    // No notification server: the send fails quietly, with one warning in
    // the log however often it is tried.
    void withoutServer()
    {
        PrivateBus emptyBus;
        const QString error = emptyBus.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        Client client(emptyBus.address());
        QSignalSpy delivered(&client.notifier, &DesktopNotifier::delivered);
        QFile log(logger().filePath());
        const qint64 start = log.open(QIODevice::ReadOnly) ? log.size() : 0;
        client.tunnel(ZephyxVpnState::connected);
        client.tunnel(ZephyxVpnState::disconnected);
        QTest::qWait(500);
        QVERIFY(delivered.isEmpty());
        log.seek(start);
        QCOMPARE(QString::fromUtf8(log.readAll()).count(QStringLiteral("desktop notifications unavailable")), 1);
    }
};

QTEST_MAIN(DesktopNotificationsTest)
#include "tst_desktop_notifications.moc"
