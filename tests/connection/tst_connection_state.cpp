// The connection controller on its own, over a store and a stand-in for the
// rest of the model: the state it holds is read from the store once and
// written through on every change.
#include "connection_fixture.h"

#include "model/connection_controller.h"
#include "model/node_selection.h"

using namespace qx;
using namespace qx::test;

namespace {
// The rest of the model, as the connection and the selection ask it: a
// signed-out device with nothing to refresh. Reports go nowhere.
class QuietAccount final : public ConnectionAccount, public NodeListSource {
public:
    QJsonObject userInfo() const override { return {}; }
    QJsonObject deviceInfo() const override { return {}; }
    QJsonObject deviceInfoMin() const override { return {}; }
    Analytics *analyticsObserver() const override { return nullptr; }
    // The base address is port 1 on loopback, so a request made through this client stays on the
    // machine. getDio() hands out the same client.
    HttpClient getDioBase() const override { return HttpClient({QStringLiteral("https://127.0.0.1:1/api"), {}}); }
    HttpClient getDio() override { return getDioBase(); }
    // The status is built from an empty user record, with the time taken from seams::now(), so it
    // follows the clock a test installs.
    AccountStatus accountStatus() const override { return AccountStatus(UserRecord(), false, seams::now()); }
    QString caCertificate() const override { return {}; }
    QString legacyCaCertificate() const override { return {}; }
    // Finishes without suspending, so a caller that awaits it carries on at once and finds the
    // account unchanged.
    QCoro::Task<> update_userInfo(bool) override { co_return; }
    QDateTime userInfoCheckTime() const override { return seams::now(); }
    void setUserInfoCheckTime(const QDateTime &) override { }
    void notifyListeners() override { }
};
} // namespace

class TestConnectionState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The controller reads its state from the store once, when it is made,
    // and writes each change straight through: the store holds the new text
    // without anyone reading it back, and a later change in the store alone
    // is not taken up.
    void stateLoadedOnceAndWrittenThrough_data()
    {
        // The first three columns seed the store, loaded and loadedSince are checked right after
        // construction, and the written columns are checked after event was applied. Each row
        // streams its values in this column order.
        QTest::addColumn<QString>("storedState");
        QTest::addColumn<QString>("storedError");
        QTest::addColumn<QString>("storedSince");
        QTest::addColumn<QString>("loaded");      // state, error
        QTest::addColumn<QString>("loadedSince"); // connectDuration() at load
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("writtenState");
        QTest::addColumn<QString>("writtenSince");
        // Missing keys load as disconnected with NO_ERROR and give an empty duration. Connecting
        // alone leaves the time unset.
        QTest::newRow("nothing stored") << ""
                                        << ""
                                        << ""
                                        << "disconnected NO_ERROR"
                                        << ""
                                        << "connecting"
                                        << "ZephyxVpnState.connecting"
                                        << "";
        // The stored 08:00 against the fixed clock of 08:30 gives 00:30:00. Disconnecting changes
        // the state text but keeps the time of the connect.
        QTest::newRow("up for half an hour") << "ZephyxVpnState.connected"
                                             << "CharonErrorState.NO_ERROR"
                                             << "2024-05-01T08:00:00.000"
                                             << "connected NO_ERROR"
                                             << "00:30:00"
                                             << "disconnecting"
                                             << "ZephyxVpnState.disconnecting"
                                             << "2024-05-01T08:00:00.000";
        QTest::newRow("an error kept") << "ZephyxVpnState.error"
                                       << "CharonErrorState.AUTH_FAILED"
                                       << ""
                                       << "error AUTH_FAILED"
                                       << ""
                                       << "connecting"
                                       << "ZephyxVpnState.connecting"
                                       << "";
        // Unknown state and error texts load like missing ones, and a time that cannot be parsed
        // gives an empty duration. The text "soon" must still be in the store afterwards, since
        // connecting does not touch the time.
        QTest::newRow("texts naming nothing") << "ZephyxVpnState.sideways"
                                              << "CharonErrorState.nope"
                                              << "soon"
                                              << "disconnected NO_ERROR"
                                              << ""
                                              << "connecting"
                                              << "ZephyxVpnState.connecting"
                                              << "soon";
        // Only the connected event stamps a time: the fixed 08:30 is written as local time with
        // three millisecond digits and no zone.
        QTest::newRow("a connect stamps the time") << "ZephyxVpnState.connecting"
                                                   << ""
                                                   << ""
                                                   << "connecting NO_ERROR"
                                                   << ""
                                                   << "connected"
                                                   << "ZephyxVpnState.connected"
                                                   << "2024-05-01T08:30:00.000";
    }
    void stateLoadedOnceAndWrittenThrough()
    {
        QFETCH(QString, storedState);
        QFETCH(QString, storedError);
        QFETCH(QString, storedSince);
        QFETCH(QString, loaded);
        QFETCH(QString, loadedSince);
        QFETCH(QString, event);
        QFETCH(QString, writtenState);
        QFETCH(QString, writtenSince);
        SeamsReset resetSeams;
        seams::setPlatform(OsPlatform::Linux);
        // The stored times carry no zone and are read as local time, so the clock has to be local
        // too. With a UTC clock the half hour would shift by the machine's offset.
        const QDateTime clock(QDate(2024, 5, 1), QTime(8, 30), Qt::LocalTime);
        seams::setClock([clock] { return clock; });
        QTemporaryDir dir;
        PreferenceStore store(dir.path());
        const std::pair<const char *, QString> stored[] = {
            {"zephyxVpnState", storedState}, {"charonErrorState", storedError}, {"lasttimeConnected", storedSince}};
        // An empty column means the key is left out of the store, not that it is stored with an
        // empty text.
        for (const auto &[key, text] : stored)
            if (!text.isEmpty())
                store.setValue(QLatin1String(key), text);

        // The store must be filled before this point, because the controller reads it in its
        // constructor. Locals are destroyed in reverse order, so the controller goes before the
        // store, selection, platform and account it was given.
        QuietAccount account;
        FakeVpnPlatform vpn;
        NodeSelection nodes(store, account);
        ConnectionController connection(store, nodes, vpn, account);
        QCOMPARE(zephyx::name(connection.state()) + QLatin1Char(' ') + zephyx::name(connection.error()), loaded);
        QCOMPARE(connection.connectDuration(), loadedSince);

        QVERIFY(!run([&connection, event] { return connection.applyState(stateNamed(event)); }));
        QCOMPARE(store.string(QStringLiteral("zephyxVpnState")), writtenState);
        // The same text holds for each row, including the one that began with AUTH_FAILED:
        // applying one of these events also clears the error in the store.
        QCOMPARE(store.string(QStringLiteral("charonErrorState")), QStringLiteral("CharonErrorState.NO_ERROR"));
        QCOMPARE(store.string(QStringLiteral("lasttimeConnected")), writtenSince);

        // Changes the store behind the controller's back. In the first row the store now says
        // error while state() must still say connecting, so a getter that read the store again
        // would fail here.
        store.setValue(QStringLiteral("zephyxVpnState"), QStringLiteral("ZephyxVpnState.error"));
        QCOMPARE(connection.state(), stateNamed(event));
        ConnectionFixture::settle();
    }
};

// A main without a GUI application: the test gets an event loop but needs no display.
QTEST_GUILESS_MAIN(TestConnectionState)
#include "tst_connection_state.moc"
