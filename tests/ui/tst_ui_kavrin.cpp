// The second skin as a Fennox VPN user meets it: the sign-in sheet from the
// page, the server list page with its locked and usable rows and its
// refresh, connecting and disconnecting through the round button, and the
// account line's links. Screenshots in each state at three window sizes.
#include "ui_app.h"
#include "ui_selectors.h"

#include "app_controller.h"
#include "l10n/localizations.h"
#include "model/data_model.h"
#include "platform/preference_store.h"
#include "platform/seams.h"
#include "ui/server_list_controller.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace qx;
using namespace qx::test;
using l10n::text;
using zephyx::ZephyxVpnState;

namespace {
const QString kFreeEmail = QStringLiteral("free@quarnix.example");
const QString kPassword = QStringLiteral("demo-pass-1");
const QSize kPhone(400, 800);
const QList<QSize> kShotSizes{kPhone, QSize(320, 640), QSize(1100, 800)};
} // namespace

class UiKavrinTest : public QObject {
    Q_OBJECT
    UiApp app{QStringLiteral("fennoxvpn")};

    DataModel *model() const { return AppController::instance()->model(); }

    // One picture per window size, back at the phone's size afterwards.
    void shots(const QString &state)
    {
        if (qEnvironmentVariableIsEmpty("QUARNIX_SCREENSHOT_DIR"))
            return;
        for (const QSize &size : kShotSizes) {
            app.window()->resize(size);
            app.screenshot(QStringLiteral("kavrin-%1-%2x%3").arg(state).arg(size.width()).arg(size.height()));
        }
        app.window()->resize(kPhone);
    }

    void signIn(const QString &email) { QVERIFY(app.signIn(email, kPassword)); }

    void tunnelGoes(ZephyxVpnState state) { QVERIFY(app.tunnelGoes(state)); }

    // The address of the first node the account may or may not use.
    QString addressWhere(bool usable) const
    {
        for (const QJsonValue &v : model()->nodeList())
            if (model()->isAllowConect(v.toObject()) == usable)
                return v.toObject().value(QStringLiteral("nasname")).toString();
        return QString();
    }

    int nodeListFetches()
    {
        int count = 0;
        const QJsonArray requests =
            app.control("GET", QStringLiteral("/control/requests")).value(QStringLiteral("requests")).toArray();
        for (const QJsonValue &r : requests)
            if (r.toObject().value(QStringLiteral("path")).toString().startsWith(QStringLiteral("/nodegroup/")))
                ++count;
        return count;
    }

    void openServerList()
    {
        QVERIFY(app.click(ui::kKavrinServerRow));
        QVERIFY(app.waitShown(ui::kServerListPage));
    }

private Q_SLOTS:
    // Every step leaves the screens' QML without a warning.
    void cleanup()
    {
        const QStringList warnings = app.takeQmlWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }
    void initTestCase() { QVERIFY2(app.start(), qPrintable(app.error())); }

    // The page asks for a sign-in at its first build; the sheet signs in and
    // the account line follows.
    void signInFromTheSkin()
    {
        QVERIFY(app.waitShown(ui::kHomeSkinKavrin));
        QVERIFY(app.waitShown(ui::kAuthSheet));
        QCOMPARE(app.text(ui::kKavrinUserLabel), text("moretraff_title"));
        QCOMPARE(app.text(ui::kKavrinSignLink), QStringLiteral("[ ") + text("sign_in") + QStringLiteral(" ]"));
        QVERIFY(!app.find(ui::kKavrinDeleteLink));
        shots(QStringLiteral("signedout"));
        signIn(kFreeEmail);
        QVERIFY(app.waitText(ui::kKavrinUserLabel, QStringLiteral("fr**@qu**.**")));
        QCOMPARE(app.text(ui::kKavrinSignLink), QStringLiteral("[ ") + text("logout") + QStringLiteral(" ]"));
        // The desktop offers no deletion and no banner.
        QVERIFY(!app.find(ui::kKavrinDeleteLink));
        QVERIFY(!app.find(ui::kKavrinBannerSlot));
        QTRY_VERIFY(!model()->nodeList().isEmpty());
        QVERIFY(app.waitText(ui::kKavrinButtonWord, QStringLiteral("Disconnected")));
        QVERIFY(!app.text(ui::kKavrinTraffic).isEmpty());
    }

    // A locked row does nothing; a usable one closes the page, and the
    // skin selects and stores its node.
    void chooseFromServerList()
    {
        const QString locked = addressWhere(false);
        const QString usable = addressWhere(true);
        QVERIFY2(!locked.isEmpty() && !usable.isEmpty(), "the demo node list has usable and locked servers");
        const QJsonObject before = model()->selectedItem();

        openServerList();
        shots(QStringLiteral("serverlist"));
        QVERIFY(app.click(ui::serverListRow(locked)));
        QTest::qWait(300);
        QVERIFY(app.find(ui::kServerListPage));
        QCOMPARE(model()->selectedItem(), before);

        QVERIFY(app.click(ui::serverListRow(usable)));
        QVERIFY(app.waitGone(ui::kServerListPage));
        QCOMPARE(model()->selectedItem().value(QStringLiteral("nasname")).toString(), usable);
        const QJsonObject stored =
            QJsonDocument::fromJson(model()->preferences()->value(QStringLiteral("selectedItem")).toString().toUtf8())
                .object();
        QCOMPARE(stored.value(QStringLiteral("nasname")).toString(), usable);
        QVERIFY(app.waitTextContains(ui::kKavrinServerRow, model()->selectedIPMask()));

        // Back again: the chosen row carries the check, and leaving changes nothing.
        openServerList();
        QVERIFY(app.waitShown(ui::serverListRow(usable)));
        QVERIFY(app.click(ui::kServerListBack));
        QVERIFY(app.waitGone(ui::kServerListPage));
        QCOMPARE(model()->selectedItem().value(QStringLiteral("nasname")).toString(), usable);
    }

    // The refresh fetches the node list again and waits for it; the page
    // stays open through the rebuild that follows.
    void refreshServerList()
    {
        openServerList();
        const int before = nodeListFetches();
        QVERIFY(app.click(ui::kServerListRefresh));
        // The latency probe takes its time: the page shows that it waits.
        QVERIFY(app.waitShown(ui::kServerListBusy));
        QVERIFY(!app.find(ui::kServerListRefresh));
        QTRY_VERIFY_WITH_TIMEOUT(nodeListFetches() > before, UiApp::kStepTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(app.find(ui::kServerListRefresh), UiApp::kStepTimeoutMs);
        QVERIFY(app.find(ui::kServerListPage));
        QVERIFY(app.click(ui::kServerListBack));
        QVERIFY(app.waitGone(ui::kServerListPage));
    }

    void connectAndDisconnect()
    {
        shots(QStringLiteral("disconnected"));
        QVERIFY(app.click(ui::kKavrinConnect));
        QTRY_COMPARE(app.vpn()->connects.size(), 1);
        QCOMPARE(app.vpn()->connects.constFirst().server,
                 model()->selectedItem().value(QStringLiteral("nasname")).toString());

        tunnelGoes(ZephyxVpnState::connecting);
        QVERIFY(app.waitText(ui::kKavrinButtonWord, QStringLiteral("Connecting")));
        QCOMPARE(app.text(ui::kKavrinStatus), model()->vpnStatusString());
        shots(QStringLiteral("connecting"));

        tunnelGoes(ZephyxVpnState::connected);
        QVERIFY(app.waitText(ui::kKavrinButtonWord, QStringLiteral("Connected")));
        // The connection time, counting once a second.
        QVERIFY(app.waitText(ui::kKavrinStatus, model()->vpnStatusString()));
        QVERIFY(!app.text(ui::kKavrinStatus).isEmpty());
        QVERIFY(!app.find(ui::kKavrinReferLink));
        shots(QStringLiteral("connected"));

        const int disconnects = app.vpn()->disconnectCalls;
        QVERIFY(app.click(ui::kKavrinConnect));
        QTRY_COMPARE(app.vpn()->disconnectCalls, disconnects + 1);
        tunnelGoes(ZephyxVpnState::disconnected);
        QVERIFY(app.waitText(ui::kKavrinButtonWord, QStringLiteral("Disconnected")));
        // Near its limit the account is offered more traffic; not now.
        if (app.waitShown(ui::kAlertDialog, 3000)) {
            QVERIFY(app.click(ui::kOfferCancel));
            QVERIFY(app.waitGone(ui::kAlertDialog));
        }
        // A free account without a referer: the refer-code prompt.
        QVERIFY(app.waitText(ui::kKavrinStatus, text("moretraff_title") + QLatin1Char(' ') + text("tap_to_input")));
    }

    void shareButton()
    {
        QGuiApplication::clipboard()->clear();
        QVERIFY(app.click(ui::kKavrinShare));
        QVERIFY(app.waitTextContains(ui::kMessageBarText, QStringLiteral("Share result: success")));
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("https://")));
    }

    void referCodeLink()
    {
        QVERIFY(app.click(ui::kKavrinReferLink));
        QVERIFY(app.waitShown(ui::kTextInputDialog));
        QVERIFY(app.click(ui::kTextInputCancel));
        QVERIFY(app.waitGone(ui::kTextInputDialog));
    }

    // On a phone the line offers the deletion of the account.
    void deleteLinkOnPhones()
    {
        seams::setPlatform(OsPlatform::Android);
        model()->notifyListeners();
        QVERIFY(app.waitShown(ui::kKavrinDeleteLink));
        QCOMPARE(app.text(ui::kKavrinDeleteLink), QStringLiteral("[ ") + text("delete") + QStringLiteral("? ]"));
        QCOMPARE(app.item(ui::kKavrinBannerSlot)->height(), 64.0);
        QVERIFY(app.click(ui::kKavrinDeleteLink));
        QVERIFY(app.waitShown(ui::kDeleteAccountDialog));
        QTest::keyClick(app.window(), Qt::Key_Escape);
        QVERIFY(app.waitGone(ui::kDeleteAccountDialog));
        seams::setPlatform(std::nullopt);
        model()->notifyListeners();
        QVERIFY(app.waitGone(ui::kKavrinDeleteLink));
    }

    // Sign-out, then the sign-in link opens the sheet again.
    void signOutAndIn()
    {
        QVERIFY(app.click(ui::kKavrinSignLink));
        QTRY_COMPARE_WITH_TIMEOUT(model()->_serviceType(), QStringLiteral("NotLogin"), UiApp::kStepTimeoutMs);
        QVERIFY(app.waitText(ui::kKavrinUserLabel, text("moretraff_title")));
        if (app.find(ui::kAuthSheet)) {
            QTest::keyClick(app.window(), Qt::Key_Escape);
            QVERIFY(app.waitGone(ui::kAuthSheet));
        }
        QVERIFY(app.click(ui::kKavrinSignLink));
        signIn(kFreeEmail);
    }
};

QTEST_MAIN(UiKavrinTest)
#include "tst_ui_kavrin.moc"
