// The home tab of a signed-in user: the quota card and its gauge for several
// traffic figures, the three outcomes of a tap on a server row, connecting
// and disconnecting through the switch, and the settings of a VIP account.
#include "ui_app.h"
#include "ui_selectors.h"

#include "app_controller.h"
#include "l10n/localizations.h"
#include "model/data_model.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using namespace qx;
using namespace qx::test;
using l10n::text;
using zephyx::ZephyxVpnState;

namespace {
// The tests switch between these two accounts: the free one serves every test up to vipAccount,
// which signs it out and signs in the VIP one.
const QString kFreeEmail = QStringLiteral("free@quarnix.example");
const QString kVipEmail = QStringLiteral("demo@quarnix.example");
const QString kPassword = QStringLiteral("demo-pass-1");
constexpr double kMiB = 1024.0 * 1024.0;
constexpr double kGiB = 1024.0 * kMiB;
// Bounds the retries in tapRow. Each attempt waits up to 900 ms for a notice, so a row that never
// answers fails the test instead of looping.
constexpr int kTapAttempts = 3;
} // namespace

// One running application serves all the tests, and Qt Test calls the slots in the order they are
// declared, so state carries over. initTestCase signs in and waits for the nodes, serverRowTaps
// leaves a selected node that connectAndDisconnect needs, and clearRecentServers expects recent
// nodes to exist already. vipAccount changes the account, so a test that needs the free one
// belongs before it. The helpers drive the screens through UiApp, while expected values are read
// from the model.
class UiHomeTest : public QObject {
    Q_OBJECT
    UiApp app;

    DataModel *model() const { return AppController::instance()->model(); }

    // QVERIFY returns only from the function it stands in: a failure in this helper marks the test
    // as failed, but the calling test goes on with its next line.
    void signIn(const QString &email) { QVERIFY(app.signIn(email, kPassword)); }

    // The first row of the node list that the account may or may not use.
    int rowWhere(bool usable) const
    {
        // The index found here serves both as a position in nodeList() and as the row number in
        // tapRow, so list order and row order have to agree.
        const QJsonArray nodes = model()->nodeList();
        for (int i = 0; i < nodes.size(); ++i)
            if (model()->isAllowConect(nodes.at(i).toObject()) == usable)
                return i;
        // With no matching node the result is -1, which callers must rule out before using it as
        // an index.
        return -1;
    }

    void tunnelGoes(ZephyxVpnState state) { QVERIFY(app.tunnelGoes(state)); }

    // Scrolls the row into existence, taps it and checks the notice's text and action label. It
    // returns only after the notice is gone, so the next call cannot mistake the old notice for
    // its own.
    void tapRow(int index, const QString &notice, const QString &action)
    {
        QVERIFY(index >= 0);
        const QString name = ui::serverRow(index);
        // The list makes rows only near its view, and a notification of the
        // model rebuilds the page, whose list starts at its top again: a tap
        // that met a page going away is made again on the new one.
        bool noticed = false;
        for (int attempt = 0; attempt < kTapAttempts && !noticed; ++attempt) {
            QVERIFY(QTest::qWaitFor(
                [&] {
                    // The list is looked up again at each poll, since a rebuild may have replaced
                    // it. While no list exists the scroll is skipped and the poll simply repeats.
                    if (QObject *list = app.find(ui::kHomeList))
                        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 3));
                    return app.find(name) != nullptr;
                },
                UiApp::kStepTimeoutMs));
            QVERIFY(app.click(ui::serverRowTap(index)));
            // Any non-empty notice ends the loop, even a wrong one. The comparisons below then
            // fail on it, so a wrong answer is not hidden by another tap.
            noticed = QTest::qWaitFor([&] { return !app.text(ui::kServerNoticeText).isEmpty(); }, 900);
        }
        QVERIFY(noticed);
        QCOMPARE(app.text(ui::kServerNoticeText), notice);
        QCOMPARE(app.text(ui::kServerNoticeAction), action);
        // The notice lasts one second.
        QVERIFY(app.waitGone(ui::kServerNotice, 3000));
    }

private Q_SLOTS:
    // Every step leaves the screens' QML without a warning.
    void cleanup()
    {
        // Qt Test runs cleanup after each data row too, so a warning is reported against the
        // quotaCard or windowResized row that caused it.
        const QStringList warnings = app.takeQmlWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }
    void initTestCase()
    {
        QVERIFY2(app.start(), qPrintable(app.error()));
        signIn(kFreeEmail);
        // The node list arrives some time after the sign-in, and the row tests cannot pick a
        // server before it is there.
        QTRY_VERIFY(!model()->nodeList().isEmpty());
    }

    // The first four columns are byte counts given to the service, the others are what the card
    // must show. The size of the monthly limit picks the unit for both the used figure and the
    // limit. A daily limit above zero adds "/500" to the day's figure; without one the text ends
    // in the "thisday" wording.
    void quotaCard_data()
    {
        QTest::addColumn<double>("month");
        QTest::addColumn<double>("day");
        QTest::addColumn<double>("monthLimit");
        QTest::addColumn<double>("dayLimit");
        QTest::addColumn<QString>("used");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("dayText");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<bool>("bell");

        const QString daily = QStringLiteral(" MB ") + text("traff_limit_daily");
        const QString thisDay = QStringLiteral(" MB ") + text("thisday");
        QTest::newRow("a fifth of 10 GB") << 2 * kGiB << 100 * kMiB << 10 * kGiB << 500 * kMiB << "2.00"
                                          << "GB"
                                          << "10.0 GB" << QString("100.0/500" + daily) << "20" << false;
        // 8 of 10 GB is exactly 80 %, and the bell must stay away: it needs more than 80 %. The
        // next row, with 8.2 of 10 GB, gives 82 and the bell.
        QTest::newRow("80 % exactly: no bell") << 8 * kGiB << 0.0 << 10 * kGiB << 500 * kMiB << "8.00"
                                               << "GB"
                                               << "10.0 GB" << QString("0.0/500" + daily) << "80" << false;
        QTest::newRow("just above 80 %: bell") << 8.2 * kGiB << 0.0 << 10 * kGiB << 500 * kMiB << "8.20"
                                               << "GB"
                                               << "10.0 GB" << QString("0.0/500" + daily) << "82" << true;
        // 512 MiB used reads "0.50 GB" here because the limit reaches 1 GB. In the next row the
        // limit is one byte smaller, so the same usage reads "512.00 MB" and the limit,
        // 1023.999999 MB, rounds to "1024.0 MB".
        QTest::newRow("1 GB limit counts in GB") << 512 * kMiB << 12.3 * kMiB << 1 * kGiB << 0.0 << "0.50"
                                                 << "GB"
                                                 << "1.0 GB" << QString("12.3" + thisDay) << "50" << false;
        QTest::newRow("just under 1 GB counts in MB") << 512 * kMiB << 0.0 << 1 * kGiB - 1 << 0.0 << "512.00"
                                                      << "MB"
                                                      << "1024.0 MB" << QString("0.0" + thisDay) << "50" << false;
        // A limit of zero must give 0 percent rather than a division by zero, yet 5 MB used still
        // brings the bell. With nothing used, as in the next row, there is no bell.
        QTest::newRow("no monthly limit") << 5 * kMiB << 0.0 << 0.0 << 0.0 << "5.00"
                                          << "MB"
                                          << "0.0 MB" << QString("0.0" + thisDay) << "0" << true;
        QTest::newRow("nothing used, no limit") << 0.0 << 0.0 << 0.0 << 0.0 << "0.00"
                                                << "MB"
                                                << "0.0 MB" << QString("0.0" + thisDay) << "0" << false;
    }

    void quotaCard()
    {
        QFETCH(double, month);
        QFETCH(double, day);
        QFETCH(double, monthLimit);
        QFETCH(double, dayLimit);
        QFETCH(QString, used);
        QFETCH(QString, unit);
        QFETCH(QString, limit);
        QFETCH(QString, dayText);
        QFETCH(QString, percent);
        QFETCH(bool, bell);

        QVERIFY(app.setTraffic(kFreeEmail, month, day, monthLimit, dayLimit));
        // Waiting for this text shows that the new figures have reached the card, since
        // neighbouring rows expect different used values. The other texts can then be compared at
        // once.
        QVERIFY(app.waitText(ui::kQuotaUsed, used));
        QCOMPARE(app.text(ui::kQuotaUnit), unit);
        QCOMPARE(app.text(ui::kQuotaLimit), l10n::message("traff_limit_monthly", {limit}));
        QCOMPARE(app.text(ui::kQuotaDay), dayText);
        QCOMPARE(app.text(ui::kWavePercentValue), percent);
        // The bell is judged by whether its item exists at all, not by its visibility.
        QCOMPARE(app.find(ui::kQuotaBellText) != nullptr, bell);
        QVERIFY(app.text(ui::kQuotaReset).startsWith(text("reset_time") + QLatin1Char(' ')));
        QVERIFY(app.text(ui::kQuotaReset).endsWith(QStringLiteral(":00")));
    }

    void serverRowTaps()
    {
        // The last quotaCard row left all figures at zero, so the account gets 2 of 10 GB again
        // before its rows are sorted into usable and blocked.
        QVERIFY(app.setTraffic(kFreeEmail, 2 * kGiB, 0, 10 * kGiB, 500 * kMiB));
        const int usable = rowWhere(true);
        const int blocked = rowWhere(false);
        QVERIFY2(usable >= 0 && blocked >= 0, "the demo node list has usable and blocked servers");
        const QJsonObject node = model()->nodeList().at(usable).toObject();
        // Kept to show that a refused tap leaves the whole selection as it was.
        const QJsonObject before = model()->selectedItem();

        tapRow(blocked, QStringLiteral("not allow"), QStringLiteral("Fail"));
        QCOMPARE(model()->selectedItem(), before);

        tapRow(usable, text("selected"), QStringLiteral("OK"));
        QCOMPARE(model()->selectedItem().value(QStringLiteral("nasname")), node.value(QStringLiteral("nasname")));
        // The connection card shows the new selection at its next redraw.
        QVERIFY(app.waitTextContains(ui::kRunningLine1, model()->selectedIPMask()));

        // The blocked row is tapped again on purpose: it answered "not allow" before, so the
        // different notice shows that the tunnel check comes first.
        tunnelGoes(ZephyxVpnState::connecting);
        // A running tunnel is refused first, whichever row it is.
        tapRow(blocked, QStringLiteral("disconnect vpn first"), QStringLiteral("Fail"));
        QCOMPARE(model()->selectedItem().value(QStringLiteral("nasname")), node.value(QStringLiteral("nasname")));
        // The next test starts from a disconnected tunnel, so the state is put back here.
        tunnelGoes(ZephyxVpnState::disconnected);
    }

    // The switch asks the platform for the tunnel; the card follows its states.
    void connectAndDisconnect()
    {
        QVERIFY(!model()->selectedItem().isEmpty());
        // The row taps may have left the list scrolled down, so it returns to its top before the
        // switch is clicked.
        QMetaObject::invokeMethod(app.find(ui::kHomeList), "positionViewAtBeginning");
        QVERIFY(app.click(ui::kVpnSwitch));
        // Exactly one request in total also shows that the row taps before did not ask for a
        // tunnel.
        QTRY_COMPARE(app.vpn()->connects.size(), 1);
        QCOMPARE(app.vpn()->connects.constFirst().server,
                 model()->selectedItem().value(QStringLiteral("nasname")).toString());

        // The click only yields a recorded request; the test itself plays the tunnel's state
        // changes from here on.
        tunnelGoes(ZephyxVpnState::connecting);
        QVERIFY(app.waitTextContains(ui::titleText("statusTitle"), QStringLiteral("Connecting")));
        app.screenshot(QStringLiteral("home-connecting"));

        tunnelGoes(ZephyxVpnState::connected);
        QVERIFY(app.waitTextContains(ui::titleText("statusTitle"), QStringLiteral("Connected")));
        QVERIFY(app.waitTextContains(ui::kNoteText, text("vpn_connected")));
        app.screenshot(QStringLiteral("home-connected"));

        // The count is taken just before the click, so disconnect calls made earlier do not
        // matter.
        const int disconnects = app.vpn()->disconnectCalls;
        QVERIFY(app.click(ui::kVpnSwitch));
        QTRY_COMPARE(app.vpn()->disconnectCalls, disconnects + 1);
        tunnelGoes(ZephyxVpnState::disconnected);
        QVERIFY(app.waitTextContains(ui::titleText("statusTitle"), QStringLiteral("Disconnected")));
    }

    // Without NetworkManager the switch says so in a dialog and stays off.
    void connectWithoutTunnelService()
    {
        const QString reason =
            QStringLiteral("NetworkManager is not available, so the VPN tunnel cannot be brought up.");
        // While this holds a reason, the tunnel counts as unavailable and the reason must appear
        // in the dialog. It is reset at the end so that later tests find the service available.
        app.vpn()->unavailable = reason.toStdString();
        QVERIFY(app.click(ui::kVpnSwitch));
        QVERIFY(app.waitShown(ui::kAlertDialog));
        QVERIFY(app.waitTextContains(ui::kAlertMessage, reason));
        QVERIFY(app.click(ui::kAlertOk));
        QVERIFY(app.waitGone(ui::kAlertDialog));
        QCOMPARE(model()->zephyxVpnState(), ZephyxVpnState::disconnected);
        QVERIFY(app.waitTextContains(ui::titleText("statusTitle"), QStringLiteral("Disconnected")));
        app.vpn()->unavailable.reset();
    }

    // The app bar's share copies the store page on the desktop and says so.
    void shareFromAppBar()
    {
        // Emptied first, so that an address copied earlier cannot satisfy the check below.
        QGuiApplication::clipboard()->clear();
        QVERIFY(app.click(ui::kShareButton));
        QVERIFY(app.waitTextContains(ui::kMessageBarText, QStringLiteral("Share result: success")));
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("https://")));
    }

    // The recent servers' title clears the strip.
    void clearRecentServers()
    {
        QVERIFY(!model()->nodeLatest().isEmpty());
        QMetaObject::invokeMethod(app.find(ui::kHomeList), "positionViewAtBeginning");
        QVERIFY(app.waitShown(ui::kRecentServers));
        QVERIFY(app.click(ui::titleAction("recentTitle")));
        QVERIFY(app.waitGone(ui::kRecentServers));
        // Checked besides the strip, because hiding the strip alone would not prove that the
        // stored list was emptied.
        QVERIFY(model()->nodeLatest().isEmpty());
    }

    // A VIP account: purchases instead of the referral tiles, the type on the card.
    void vipAccount()
    {
        QVERIFY(app.click(ui::tab(1)));
        QVERIFY(app.click(ui::tile("loginlogout")));
        // The same tile signs out and signs in, so the second tap must wait until the first has
        // taken effect.
        QTRY_COMPARE(model()->_serviceType(), QStringLiteral("NotLogin"));
        QVERIFY(app.click(ui::tile("loginlogout")));
        signIn(kVipEmail);
        QVERIFY(app.waitText(ui::tileValue("usertype"), QStringLiteral("VIP")));
        QVERIFY(app.find(ui::tile("purchased0")));
        QVERIFY(app.text(ui::tileValue("purchased0")).endsWith(QStringLiteral(" End")));
        QVERIFY(!app.find(ui::tile("refercode")));
        QCOMPARE(app.text(ui::tileValue("email")), QStringLiteral("de**@qu**.**"));
        app.screenshot(QStringLiteral("settings-vip"));

        QVERIFY(app.click(ui::tab(0)));
        // For a VIP account the line that held the reset time shows the account type instead.
        QVERIFY(app.waitText(ui::kQuotaReset, l10n::message("user_type", {QStringLiteral("VIP")})));
        QVERIFY(app.waitText(ui::titleText("accountTitle"), text("tip")));
    }

    // The page follows the window: cards span the width, the tabs stay at the bottom.
    void windowResized_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wide") << QSize(900, 640);
        QTest::newRow("small phone") << QSize(320, 568);
    }

    void windowResized()
    {
        QFETCH(QSize, size);
        app.window()->resize(size);
        // Up to 640 wide the page spans the window; wider, it stays a centred column.
        const qreal pageWidth = qMin(size.width(), 640);
        QQuickItem *list = app.item(ui::kHomeList);
        // The layout follows the resize with a delay, hence the retry. At 900 wide the list must
        // be 640 wide and start at (900 - 640) / 2 = 130; at 320 it fills the window and starts at
        // 0.
        QTRY_COMPARE(list->width(), pageWidth);
        QCOMPARE(list->mapToScene(QPointF(0, 0)).x(), (size.width() - pageWidth) / 2);
        QQuickItem *card = app.item(ui::kWaterView);
        QVERIFY(card);
        const QRectF cardRect = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
        QVERIFY(cardRect.left() >= 0 && cardRect.right() <= size.width());
        QQuickItem *bar = app.item(ui::kBottomBar);
        // Maps the bar's lower edge into the scene, where it must meet the window's height
        // exactly.
        QTRY_COMPARE(bar->mapToScene(QPointF(0, bar->height())).y(), qreal(size.height()));
        app.screenshot(QStringLiteral("home-%1x%2").arg(size.width()).arg(size.height()));
    }
};

// The Q_OBJECT class is defined in this source file, so its generated moc code has to be included
// below it.
QTEST_MAIN(UiHomeTest)
#include "tst_ui_home.moc"
