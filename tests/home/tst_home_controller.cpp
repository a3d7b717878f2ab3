// The home controller's own rules: the note's ending, single-page mode, the
// stored tab, the quota check while connected, and cards that follow the
// selection and the tunnel without a rebuild.
#include "await_task.h"
#include "fake_vpn_platform.h"
#include "model_fixture.h"

#include "l10n/localizations.h"
#include "platform/preference_store.h"
#include "ui/home_controller.h"
#include "ui/view_types.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace qx;
using zephyx::ZephyxVpnState;

namespace {
// Builds a server record in which only address and group vary. City and country are fixed, so the
// tests can expect "Japan Tokyo" for whichever server they pick.
QJsonObject node(const char *address, const char *group)
{
    return QJsonObject{{QStringLiteral("nasname"), QLatin1String(address)},
                       {QStringLiteral("group"), QLatin1String(group)},
                       {QStringLiteral("city"), QStringLiteral("Tokyo")},
                       {QStringLiteral("country"), QJsonObject{{QStringLiteral("code"), QStringLiteral("JP")},
                                                               {QStringLiteral("name"), QStringLiteral("Japan")}}}};
}
} // namespace

// Each test declares its fixture before the controller. The controller is given a plain pointer to
// the fixture's model, and locals are destroyed in reverse order, so the model outlives it. State
// set before construction covers the starting view; signal spies cover what happens afterwards.
class TestHomeController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // If this check fails, Qt Test skips the remaining tests, so a missing language shows up here
    // and not as many wrong texts.
    void initTestCase() { QVERIFY(l10n::install(QStringLiteral("en"))); }

    void noteEnding_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("countryCode");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("ending");
        const QString linuxHint = QStringLiteral("Make sure network-manager strongswan is INSTALLED.");
        QTest::newRow("the platform's hint") << linuxHint << "JP" << false << linuxHint;
        // With no hint to show, the note ends with the city of the user's own address and a line
        // break. No server is selected in this row, so "Tokyo" can only come from the address
        // record.
        QTest::newRow("no hint on this platform") << QString() << "JP" << false << "Tokyo\n";
        // The mainland rule replaces the hint only while no server is selected; the next row
        // selects one and gets the hint back.
        QTest::newRow("mainland address, nothing selected") << linuxHint << "CN" << false << "ban_mainland_ip";
        QTest::newRow("mainland address, a server selected") << linuxHint << "CN" << true << linuxHint;
    }
    void noteEnding()
    {
        QFETCH(QString, hint);
        QFETCH(QString, countryCode);
        QFETCH(bool, selected);
        QFETCH(QString, ending);
        test::ModelFixture f;
        f.vpn.setupHintAnswer = hint;
        f.model->setIPInfo({{"ip", "198.51.100.7"}, {"countrycode", countryCode}, {"city", "Tokyo"}});
        if (selected)
            f.model->setSelectedItem(node("203.0.113.7", "free"));
        HomeController home(f.model.get(), nullptr);
        // The row holds a text key instead of the text, because the same column also carries
        // literal endings. It is resolved here, once the language is in place.
        const QString expected = ending == QLatin1String("ban_mainland_ip") ? l10n::text("ban_mainland_ip") : ending;
        // Only the ending is compared, so the earlier part of the note may change freely. A
        // failure prints the whole note.
        QVERIFY2(home.noteText().endsWith(expected), qPrintable(home.noteText()));
    }

    void singlePage_data()
    {
        QTest::addColumn<QString>("applicationId");
        QTest::addColumn<bool>("single");
        QTest::newRow("driskelvpn") << "com.zentari.driskelvpn" << true;
        // Anything may stand before "_bellothvpn", but the underscore belongs to the match, as the
        // next row shows.
        QTest::newRow("ends with _bellothvpn") << "com.zentari.x_bellothvpn" << true;
        QTest::newRow("bellothvpn without the underscore") << "com.zentari.bellothvpn" << false;
        QTest::newRow("this build") << "com.zentari.quarnixvpn" << false;
    }
    void singlePage()
    {
        QFETCH(QString, applicationId);
        // The application id goes in through the fixture, since the controller takes its mode from
        // the model.
        test::ModelFixture f(applicationId);
        HomeController home(f.model.get(), nullptr);
        QTEST(home.singlePage(), "single");
    }

    void tabIsStoredOnlyWhenItChanges()
    {
        test::ModelFixture f;
        HomeController home(f.model.get(), nullptr);
        QSignalSpy changed(&home, &HomeController::tabIndexChanged);
        // Tab 0 is already current, so choosing it reports no change and must not write the key to
        // the store.
        QVERIFY(!home.selectTab(0));
        QVERIFY(!f.store->contains(QStringLiteral("currentTabIndex")));
        QVERIFY(home.selectTab(1));
        QCOMPARE(f.model->currentTabIndex(), 1);
        QVERIFY(!home.selectTab(1));
        // Three calls, one real change: the signal is sent only for the move from 0 to 1.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(home.tabIndex(), 1);
    }

    void quotaCheckWhileConnected_data()
    {
        QTest::addColumn<ZephyxVpnState>("state");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("checked");
        // These two rows bracket the interval: one minute after the last check is too early, two
        // minutes is enough. The other states are not checked even after five.
        QTest::newRow("connected, one minute") << ZephyxVpnState::connected << 1 << false;
        QTest::newRow("connected, two minutes") << ZephyxVpnState::connected << 2 << true;
        QTest::newRow("connecting, five minutes") << ZephyxVpnState::connecting << 5 << false;
        QTest::newRow("disconnected, five minutes") << ZephyxVpnState::disconnected << 5 << false;
    }
    void quotaCheckWhileConnected()
    {
        QFETCH(ZephyxVpnState, state);
        QFETCH(int, minutes);
        QFETCH(bool, checked);
        test::ModelFixture f;
        // A record fetched just now: the started fetch returns at once.
        f.model->setUserInfo({{"email", "user@example.com"}, {"updateTime", "2024-05-01T08:30:00.000"}});
        f.model->setZephyxVpnState(state);
        // Taken before the clock moves, so it is the value that must survive when no check is due.
        const QDateTime start = f.model->userInfoCheckTime();
        // The test moves the fixture's clock by hand instead of waiting for minutes to pass.
        f.clock = f.clock.addSecs(60 * minutes);
        HomeController home(f.model.get(), nullptr);
        QSignalSpy redraws(&home, &HomeController::connectionChanged);
        home.runningTick();
        // One tick redraws the connection card once, whether or not a quota check is due.
        QCOMPARE(redraws.size(), 1);
        // A check leaves the current clock time in the model, which shows that it began without
        // needing an answer from a server.
        QCOMPARE(f.model->userInfoCheckTime(), checked ? f.clock : start);
    }

    // Without any notification of the model, the card follows the tapped
    // recent server and the tunnel state.
    void connectionFollowsWithoutRebuild()
    {
        test::ModelFixture f;
        f.model->setNodeList(QJsonArray{node("203.0.113.7", "free")});
        // The second recent server is missing from the node list, so the card has to take its text
        // from the recent entry itself.
        f.model->setNodeLatest(QJsonArray{node("203.0.113.7", "free"), node("198.51.100.9", "free")});
        HomeController home(f.model.get(), nullptr);
        QSignalSpy changed(&home, &HomeController::connectionChanged);
        // Watching the model as well as the controller tells a redraw of the card apart from a
        // notification to all listeners.
        QSignalSpy notified(f.model.get(), &DataModel::listenersNotified);

        home.selectRecent(1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(home.connection().line1, QStringLiteral("198.*.*.9"));
        QCOMPARE(home.connection().line2, QStringLiteral("Japan Tokyo"));

        // The fake platform is moved to the same state first, so that it agrees with the state the
        // model is told about.
        f.vpn.current = ZephyxVpnState::connecting;
        test::await(f.model->update_zephyxVpnState(ZephyxVpnState::connecting));
        QCOMPARE(home.connection().state, Tunnel::State::Connecting);
        QVERIFY(home.connection().on);
        // A lower bound: one signal came from the selection, and the tunnel change must add at
        // least one more.
        QVERIFY(changed.size() >= 2);
        QCOMPARE(notified.size(), 1); // the state change itself notifies; selecting did not
    }

    // A long stored list is read once the process asks for it: the model
    // knows at once that there are nodes, and the rows come in, all of
    // them, once the list is read.
    void serverRowsComeOnceTheListIsRead()
    {
        test::ModelFixture f;
        QJsonArray nodes;
        for (int i = 0; i < 300; ++i)
            nodes.append(node("203.0.113.7", "free"));
        f.model->setNodeList(nodes);
        // The model works on the store through a plain pointer, so it has to go before the store
        // does.
        f.model.reset();
        f.store.reset(); // saved
        // A new store on the same directory stands in for the next start of the process.
        f.store = std::make_unique<PreferenceStore>(f.dir.path());
        f.model = std::make_unique<DataModel>(f.store.get(), nullptr, f.vpn);
        QVERIFY(f.model->hasNodes());
        HomeController home(f.model.get(), nullptr);
        const QAbstractItemModel *rows = home.serverRows();
        // The model already knows that it has nodes, but no row may appear before the list has
        // been read.
        QCOMPARE(rows->rowCount(), 0);
        QVERIFY(!f.model->isNodeListRead());
        // From here on the list may be read; the checks above depend on this call coming after
        // them.
        f.store->startReadingLater();
        // Runs the event loop until the count matches or the time limit passes, since the rows
        // arrive later.
        QTRY_COMPARE(rows->rowCount(), nodes.size());
        QVERIFY(f.model->isNodeListRead());
        // The last of the 300 rows is read to show that the end of the list arrived with usable
        // contents.
        QCOMPARE(rows->index(299, 0).data(Qt::UserRole + 1).value<NodeView>().location, QStringLiteral("Japan Tokyo"));
    }
};

QTEST_GUILESS_MAIN(TestHomeController)
#include "tst_home_controller.moc"
