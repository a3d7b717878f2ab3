// The tunnel event reactions: the log line, the hand-over to the controller,
// the rating prompt and interstitial, the more-traffic and error dialogs.
#include "connection_fixture.h"

#include "l10n/localizations.h"
#include "logger/logger.h"
#include "model/tunnel_reactions.h"

#include <QFile>
#include <QTcpServer>

using namespace qx;
using namespace qx::test;
using zephyx::CharonErrorState;
using zephyx::ZephyxVpnState;

// QtTest keeps column values in QVariant, so both enums must be known to the metatype system
// before addColumn and QFETCH use them. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(qx::OsPlatform)
Q_DECLARE_METATYPE(zephyx::ZephyxVpnState)

namespace {
// The arguments of one showAlert call as they came in. An unset colour means the caller passed
// none, which is what the iOS row of errorDialog checks.
struct Alert {
    QString title, message, ok, cancel;
    std::optional<quint32> colour;
};

// Stands in for the dialogs: it notes the request and answers at once, so a reaction that awaits
// the user's choice runs to its end without one.
class RecordingAlerts final : public AlertService {
public:
    // The button the user is taken to press: true is OK, false is cancel. In moreTraffic true
    // leads to shareApp and false, depending on the flavour, to referCode.
    bool answer = false;
    QList<Alert> shown;
    QCoro::Task<bool> showAlert(QString title, QString message, QString ok, QString cancel,
                                std::optional<quint32> colour) override
    {
        shown.append({title, message, ok, cancel, colour});
        co_return answer;
    }
};

// Notes each call by name in the order it came. The tests compare the joined list, so an extra
// call fails as well: "rateApp,showInterstitial" is not "rateApp".
class RecordingEngagement final : public EngagementLayer {
public:
    QStringList calls;
    QCoro::Task<> rateApp() override
    {
        calls << "rateApp";
        co_return;
    }
    QCoro::Task<> shareApp() override
    {
        calls << "shareApp";
        co_return;
    }
    QCoro::Task<> referCode() override
    {
        calls << "referCode";
        co_return;
    }
    void showInterstitial() override { calls << "showInterstitial"; }
};

// 64 bits are needed because 10 * kGiB is 10737418240, beyond the range of a 32-bit int.
constexpr qint64 kGiB = 1073741824;

// A free account (token pair, e-mail, no purchases) with this month's
// traffic and limit.
QJsonObject freeUser(qint64 traffic, qint64 limit)
{
    // All traffic is booked as sent and none as received, so the month's sum is exactly the
    // traffic argument. freeUser(7 * kGiB, 10 * kGiB) thus stands for 0.7 of the limit.
    return {{"email", "user@example.com"},
            {"refercode", "RC123"},
            {"connect_summry_thismonth", QJsonObject{{"total_send", traffic}, {"total_receive", 0}}},
            {"connect_limit", QJsonObject{{"maxtraff_thismonth", limit}, {"maxtraff_thisday", 0}}}};
}
} // namespace

// The two recorders are shared by all tests and registered globally for the whole run, while each
// test or data row makes its own model through fixture().
class TestTunnelReactions : public QObject {
    Q_OBJECT
    RecordingAlerts alerts;
    RecordingEngagement engagement;
    // Host and port that nothing listens on, filled in by initTestCase() before the first fixture
    // is made.
    QString closedHost;

    // A model whose reports go nowhere (a closed loopback port).
    std::unique_ptr<ConnectionFixture> fixture(OsPlatform platform = OsPlatform::Linux)
    {
        auto f = std::make_unique<ConnectionFixture>(closedHost, QString(), platform);
        f->model->setUserJWT({{"access_token", "token"}});
        return f;
    }
    // Runs the event loop until the reaction has finished, so dialogs and calls it awaits are
    // recorded on return. The hand-over to the controller can finish later, which is why the tests
    // poll its effects with QTRY_COMPARE.
    static void react(TunnelReactions &r, ZephyxVpnState s) { QCoro::waitFor(r.react(s)); }

private Q_SLOTS:
    void initTestCase()
    {
        // The dialog checks compare English texts literally, so the language is fixed before any
        // reaction runs.
        QVERIFY(l10n::install(QStringLiteral("en_US")));
        setAlertService(&alerts);
        setEngagementLayer(&engagement);
        // Port 0 lets the system pick a free port. The server is a local, so the port is closed
        // again when this function returns, and connections to it are then refused.
        QTcpServer s;
        s.listen(QHostAddress::LocalHost, 0);
        closedHost = QStringLiteral("127.0.0.1:%1").arg(s.serverPort());
    }
    void cleanupTestCase()
    {
        // The services were given pointers to members of this object, so they are taken back
        // before it is destroyed.
        setAlertService(nullptr);
        setEngagementLayer(nullptr);
    }
    void init()
    {
        // QtTest calls init() before each test function and each data row. Without the reset,
        // calls from an earlier row would be counted in the next.
        alerts.shown.clear();
        alerts.answer = false;
        engagement.calls.clear();
    }

    void logLineAndHandOver()
    {
        auto f = fixture();
        // Single digits and 42 milliseconds show the padding in the log line: 7:5:9 becomes
        // 07:05:09.042.
        f->model->setTime2rate(QDateTime(QDate(2024, 5, 20), QTime(7, 5, 9, 42), Qt::LocalTime));
        globals().isAuthShow = true;
        TunnelReactions r(f->model.get());
        react(r, ZephyxVpnState::connecting);
        const QString line = QStringLiteral("ZephyxVpn Event ZephyxVpnState.connecting. dm.isVIP=false "
                                            "dm.showAds=false isAuthShow=true time2rate=2024-05-20 07:05:09.042.");
        QCOMPARE(TunnelReactions::eventLine(*f->model, ZephyxVpnState::connecting), line);
        // The line must be in the file by the time react() returns. The file may hold other lines,
        // so the check is for containment.
        QFile log(logger().filePath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(line));
        QTRY_COMPARE(f->model->zephyxVpnState(), ZephyxVpnState::connecting);
        QVERIFY(alerts.shown.isEmpty());
        QVERIFY(engagement.calls.isEmpty());
    }

    void attachesOnceToTheStateStream()
    {
        auto f = fixture();
        TunnelReactions r(f->model.get());
        // The second attach() must not add a listener. With two of them, the one event below would
        // be handled twice, and a single detach() could not bring the count to zero.
        r.attach();
        r.attach();
        QCOMPARE(f->vpn->stream.listenerCount(), 1);
        // Here the event comes in through the stream, as from the platform, instead of by a direct
        // react() call.
        f->vpn->stream.add(ZephyxVpnState::connecting);
        QTRY_COMPARE(f->model->zephyxVpnState(), ZephyxVpnState::connecting);
        QCOMPARE(f->notified->size(), 1);
        r.detach();
        QCOMPARE(f->vpn->stream.listenerCount(), 0);
    }

    // After a connect: the rating prompt when due, else the interstitial
    // from the second connect on phones for accounts that are not VIP.
    void afterConnect_data()
    {
        // showAds is the flag before the connect, and calls is the joined list of engagement calls
        // expected after it.
        QTest::addColumn<OsPlatform>("platform");
        QTest::addColumn<bool>("vip");
        QTest::addColumn<bool>("rateDue");
        QTest::addColumn<qint64>("traffic");
        QTest::addColumn<bool>("showAds");
        QTest::addColumn<QString>("calls");

        QTest::newRow("first connect: no interstitial")
            << OsPlatform::Android << false << false << qint64(0) << false << "";
        QTest::newRow("later connect: interstitial")
            << OsPlatform::Android << false << false << qint64(0) << true << "showInterstitial";
        QTest::newRow("iOS too") << OsPlatform::Ios << false << false << qint64(0) << true << "showInterstitial";
        // Apart from vip this matches the iOS row above, so the purchase alone holds the
        // interstitial back. The desktop row does the same for the platform.
        QTest::newRow("VIP: none") << OsPlatform::Ios << true << false << qint64(0) << true << "";
        QTest::newRow("desktop: none") << OsPlatform::Linux << false << false << qint64(0) << true << "";
        // Both the rating and the interstitial could come here. The rating wins and the
        // interstitial is dropped for this connect, while with no traffic, as in the next row, the
        // rating gives way.
        QTest::newRow("rating due with traffic: rating instead")
            << OsPlatform::Android << false << true << 2 * kGiB << true << "rateApp";
        QTest::newRow("rating due without traffic: interstitial")
            << OsPlatform::Android << false << true << qint64(0) << true << "showInterstitial";
    }
    void afterConnect()
    {
        QFETCH(OsPlatform, platform);
        QFETCH(bool, vip);
        QFETCH(bool, rateDue);
        QFETCH(qint64, traffic);
        QFETCH(bool, showAds);
        QFETCH(QString, calls);
        auto f = fixture(platform);
        QJsonObject user = freeUser(traffic, 10 * kGiB);
        // A purchase whose stop time lies far ahead is what makes the account VIP.
        if (vip)
            user.insert("purchased", QJsonArray{QJsonObject{{"stoptime", "2099-01-01 00:00:00+0000"}}});
        f->model->setUserInfo(user);
        // A rating time one day before the fixture's clock is due, one a day after it is not.
        f->model->setTime2rate(f->clock.addDays(rateDue ? -1 : 1));
        f->model->setShowAds(showAds);
        TunnelReactions r(f->model.get());
        react(r, ZephyxVpnState::connected);
        QCOMPARE(engagement.calls.join(','), calls);
        // A connect leaves the flag set in each row. This is how the first connect, which starts
        // with false, shows nothing while the next one may.
        QCOMPARE(f->model->showAds(), true);
    }

    void moreTraffic_data()
    {
        QTest::addColumn<QJsonObject>("user");
        QTest::addColumn<QString>("flavour");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QString>("calls");

        // At 9 of 10 GiB the account is well over 0.6, so only the referer entry can hold the
        // offer back. The VIP account below has the same traffic for the same reason.
        QJsonObject referred = freeUser(9 * kGiB, 10 * kGiB);
        referred.insert("referer", "FRIEND1");
        QJsonObject vip = freeUser(9 * kGiB, 10 * kGiB);
        vip.insert("purchased", QJsonArray{QJsonObject{{"stoptime", "2099-01-01 00:00:00+0000"}}});
        const QString q = QStringLiteral("com.zentari.quarnixvpn");

        // A limit of 0 allows no ratio, so the traffic itself decides: nothing used gives no
        // dialog, a single byte, as in the next row, does.
        QTest::newRow("limit 0, no traffic: none") << freeUser(0, 0) << q << false << false << "";
        QTest::newRow("limit 0, some traffic: offered") << freeUser(1, 0) << q << false << true << "referCode";
        QTest::newRow("over 0.6, OK shares") << freeUser(7 * kGiB, 10 * kGiB) << q << true << true << "shareApp";
        QTest::newRow("at 0.5: none") << freeUser(5 * kGiB, 10 * kGiB) << q << false << false << "";
        QTest::newRow("referred account: none") << referred << q << false << false << "";
        QTest::newRow("VIP: none") << vip << q << false << false << "";
        QTest::newRow("bellothvpn: cancel does nothing")
            << freeUser(9 * kGiB, 10 * kGiB) << "com.zentari.bellothvpn" << false << true << "";
        QTest::newRow("joltrinvpn: cancel opens the code entry")
            << freeUser(9 * kGiB, 10 * kGiB) << "com.zentari.joltrinvpn" << false << true << "referCode";
    }
    void moreTraffic()
    {
        QFETCH(QJsonObject, user);
        QFETCH(QString, flavour);
        QFETCH(bool, answer);
        QFETCH(bool, dialog);
        QFETCH(QString, calls);
        auto f = fixture();
        // The flavour is read from the globals, so it has to be in place before react() runs.
        globals().packageInfo.packageName = flavour;
        f->model->setUserInfo(user);
        alerts.answer = answer;
        TunnelReactions r(f->model.get());
        react(r, ZephyxVpnState::disconnected);
        QCOMPARE(alerts.shown.size(), dialog ? 1 : 0);
        QCOMPARE(engagement.calls.join(','), calls);
        // With no dialog the list is empty, and at(0) below would abort the test program.
        if (!dialog)
            return;
        const Alert &a = alerts.shown.at(0);
        QCOMPARE(a.title, QString("Want More Traffic ?"));
        // RC123 is the account's own code from freeUser(), so the message must be filled in from
        // the model's user data.
        QVERIFY2(a.message.contains("\"Rate & Review\"") && a.message.contains("RC123"), qPrintable(a.message));
        QCOMPARE(a.ok, QString("Share App"));
        QCOMPARE(a.cancel, QString("CANCEL"));
        QCOMPARE(a.colour, std::optional<quint32>(0xFF2633C5));
    }

    void errorDialog_data()
    {
        QTest::addColumn<OsPlatform>("platform");
        QTest::addColumn<QString>("pluginError"); // "" for none
        QTest::addColumn<QString>("message");
        QTest::newRow("NO_ERROR is still shown") << OsPlatform::Linux << "NO_ERROR"
                                                 << "Error: NO_ERROR";
        QTest::newRow("AUTH_FAILED") << OsPlatform::Android << "AUTH_FAILED"
                                     << "Error: AUTH_FAILED";
        QTest::newRow("iOS: no plugin error, stored one, platform look") << OsPlatform::Ios << ""
                                                                         << "Error: GENERIC_ERROR";
    }
    void errorDialog()
    {
        QFETCH(OsPlatform, platform);
        QFETCH(QString, pluginError);
        QFETCH(QString, message);
        auto f = fixture(platform);
        // The stored error differs from each plugin error in the table, so the message shows which
        // one was used. The plugin's comes first, even NO_ERROR, and the stored one only when the
        // plugin has none, as in the iOS row.
        f->model->setCharonErrorState(CharonErrorState::GENERIC_ERROR);
        // An empty column leaves just the prefix, which names no error and so stands for none.
        f->vpn->error = zephyx::charonErrorStateFromText("CharonErrorState." + pluginError);
        TunnelReactions r(f->model.get());
        react(r, ZephyxVpnState::error);
        QCOMPARE(alerts.shown.size(), 1);
        const Alert &a = alerts.shown.at(0);
        QCOMPARE(a.title, QString("VPN Fail"));
        QCOMPARE(a.message, message);
        QCOMPARE(a.cancel, QString());
        QCOMPARE(a.colour.has_value(), platform != OsPlatform::Ios);
        QTRY_COMPARE(f->vpn->disconnectCalls, 1); // the controller's part
    }

    // A connect the system cannot carry at all (no NetworkManager) raises no
    // tunnel event; the controller itself has to tell the user.
    void connectWithoutTunnelSupport_data()
    {
        QTest::addColumn<ZephyxVpnState>("before");
        QTest::addColumn<bool>("unavailable");
        QTest::newRow("unavailable") << ZephyxVpnState::disconnected << true;
        QTest::newRow("unavailable after an error") << ZephyxVpnState::error << true;
        QTest::newRow("connect accepted: nothing shown") << ZephyxVpnState::disconnected << false;
    }
    void connectWithoutTunnelSupport()
    {
        QFETCH(ZephyxVpnState, before);
        QFETCH(bool, unavailable);
        const QString reason = QStringLiteral("NetworkManager is not available.");
        auto f = fixture();
        // Sets the state the user starts from. From disconnected as well as from error,
        // toggleVpn() must try to connect.
        f->model->setZephyxVpnState(before);
        if (unavailable)
            f->vpn->unavailable = reason.toStdString();
        QCoro::waitFor(f->model->toggleVpn());
        // The attempt reaches the platform once in all rows, also when it is refused.
        QCOMPARE(f->vpn->connects.size(), 1);
        if (!unavailable) {
            // That nothing appears cannot be polled for, so a dialog that comes late gets 50 ms to
            // show up. The state stays as before, since no tunnel event was sent.
            QTest::qWait(50);
            QVERIFY(alerts.shown.isEmpty());
            QCOMPARE(f->model->zephyxVpnState(), before);
            return;
        }
        QTRY_COMPARE(alerts.shown.size(), 1);
        const Alert &a = alerts.shown.at(0);
        QCOMPARE(a.title, QString("VPN Fail"));
        QCOMPARE(a.message, reason);
        QCOMPARE(a.cancel, QString());
        // A refused connect ends in disconnected, also when it began in error, so the old error
        // does not remain.
        QCOMPARE(f->model->zephyxVpnState(), ZephyxVpnState::disconnected);
        QVERIFY(!f->model->isVpnOn());
    }
};

QTEST_GUILESS_MAIN(TestTunnelReactions)
#include "tst_tunnel_reactions.moc"
