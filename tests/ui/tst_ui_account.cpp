// One user's account journey through the window: the sign-in sheet at start,
// its refusals, sign-up with the mailed PIN and the automatic sign-in, the
// settings tabs, the referral code, and the deletion of the account.
#include "ui_app.h"
#include "ui_selectors.h"

#include "app_controller.h"
#include "l10n/localizations.h"
#include "model/data_model.h"
#include "model/pin_countdown.h"
#include "platform/os_platform.h"
#include "platform/seams.h"

#include <QTest>

using namespace qx;
using namespace qx::test;
using l10n::text;

namespace {
// signUpWithMailedPin() creates this account; the later steps rely on it until
// deleteAccountWithPin() removes it.
const QString kNewEmail = QStringLiteral("walker@quarnix.example");
const QString kNewPassword = QStringLiteral("Trail-run-42");
const QString kDemoPassword = QStringLiteral("demo-pass-1");
} // namespace

// The steps share one running app and build on each other in the order they are declared, which is
// the order QtTest runs them in. The user is signed out up to signUpWithMailedPin(), a free user
// from there to deleteAccountWithPin(), and signed out again for signedOutTiles(). Moving a step,
// or running one alone, changes the state it starts from.
class UiAccountTest : public QObject {
    Q_OBJECT
    UiApp app;

    DataModel *model() const { return AppController::instance()->model(); }

    // A click toggles the box, so it is clicked only when its state differs from the wanted one. A
    // failed QVERIFY in a helper like this returns from the helper alone; the test is marked as
    // failed, but its next statements still run.
    void setAgreement(bool on)
    {
        QObject *box = app.find(ui::kAuthAgree);
        QVERIFY(box);
        if (box->property("checked").toBool() != on)
            QVERIFY(app.click(ui::kAuthAgree));
        QTRY_COMPARE(app.find(ui::kAuthAgree)->property("checked").toBool(), on);
    }

    // Leaves the submit to the caller, who may first want to clear the request log.
    void fillSheet(const QString &email, const QString &password, bool agree)
    {
        QVERIFY(app.type(ui::kAuthEmail, email));
        QVERIFY(app.type(ui::kAuthPassword, password));
        setAgreement(agree);
    }

    void openSettingsTab()
    {
        QVERIFY(app.click(ui::tab(1)));
        QVERIFY(app.waitShown(ui::kPageSetting));
    }

private Q_SLOTS:
    // Every step leaves the screens' QML without a warning.
    void cleanup()
    {
        // Runs after every data row too, and takes the warnings gathered so far, so a failure
        // names the step that caused them.
        const QStringList warnings = app.takeQmlWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }
    void initTestCase() { QVERIFY2(app.start(), qPrintable(app.error())); }

    // A signed-out user meets the sheet in sign-in mode over the home page.
    void sheetOpensAtStart()
    {
        QVERIFY(app.waitShown(ui::kAuthSheet));
        QVERIFY(app.waitShown(ui::kHomeSkinPageMain));
        QCOMPARE(app.text(ui::kAuthTitle), QStringLiteral("Quarnix VPN ") + text("sign_in"));
        QVERIFY(app.waitText(ui::titleText("accountTitle"), text("moretraff_title")));
        app.screenshot(QStringLiteral("home-signed-out-sheet"));
    }

    // Each row leaves out one thing and has the rest in place, so the expected status can have
    // just that one cause.
    void incompleteInput_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("agree");
        QTest::addColumn<QString>("status");
        QTest::newRow("agreement unticked")
            << QStringLiteral("free@quarnix.example") << kDemoPassword << false << text("agreefirst");
        QTest::newRow("no e-mail") << QString() << kDemoPassword << true << text("inputenought");
        QTest::newRow("no password") << QStringLiteral("free@quarnix.example") << QString() << true
                                     << text("inputenought");
    }

    // Nothing reaches the service; the sheet stays and says what is missing.
    void incompleteInput()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, agree);
        QFETCH(QString, status);
        fillSheet(email, password, agree);
        // Emptied right before the click, so that sign-ins of earlier steps are not taken for this
        // one.
        app.control("DELETE", QStringLiteral("/control/requests"));
        QVERIFY(app.click(ui::kAuthSubmit));
        QVERIFY(app.waitText(ui::kAuthStatus, status));
        QVERIFY(app.find(ui::kAuthSheet));
        // Read after the status text has appeared, when the submit has been dealt with. Other
        // requests of the running app may be in the log, so it is searched for sign-in paths
        // instead of being expected empty.
        const QJsonArray requests =
            app.control("GET", QStringLiteral("/control/requests")).value(QStringLiteral("requests")).toArray();
        // The service records paths without the "/api" mount point.
        for (const QJsonValue &r : requests)
            QVERIFY(!r.toObject().value(QStringLiteral("path")).toString().startsWith(QStringLiteral("/user/signin")));
    }

    // The service's refusal is shown in the status line in its short form.
    void signInRefused()
    {
        // Complete input with the agreement ticked, so the sheet's own checks pass and the answer
        // comes from the service.
        fillSheet(QStringLiteral("free@quarnix.example"), QStringLiteral("wrong-pass-9"), true);
        QVERIFY(app.click(ui::kAuthSubmit));
        QVERIFY(app.waitText(ui::kAuthStatus,
                             text("fail") + QStringLiteral(" (400) :  Unable to log in with provided credentials.")));
        // A refused sign-in must leave the model signed out as well as keep the sheet open.
        QCOMPARE(model()->_serviceType(), QStringLiteral("NotLogin"));
        QVERIFY(app.find(ui::kAuthSheet));
    }

    // Each field keeps its name above it once it holds text (a remembered
    // e-mail, a typed password), in every mode; the PIN's comes with its hint.
    void fieldLabelsStay_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("pin");
        QTest::newRow("sign in") << 0 << text("password") << false;
        QTest::newRow("sign up") << 1 << text("password") << true;
        QTest::newRow("password reset") << 2 << text("new_password") << true;
    }
    void fieldLabelsStay()
    {
        QFETCH(int, mode);
        QFETCH(QString, password);
        QFETCH(bool, pin);
        // Clicked only if the sheet has a switch to this mode at the moment; the label checks
        // below hold either way.
        if (app.find(ui::authMode(mode)))
            QVERIFY(app.click(ui::authMode(mode)));
        QVERIFY(app.type(ui::kAuthEmail, QStringLiteral("free@quarnix.example")));
        QVERIFY(app.type(ui::kAuthPassword, QStringLiteral("some-pass-1")));
        if (pin)
            QVERIFY(app.type(ui::kAuthPin, QStringLiteral("123456")));
        // Finding the label is not enough: it could be there but hidden, collapsed to no size or
        // fully transparent.
        const auto shown = [&](const QString &name) {
            QQuickItem *label = app.item(name);
            return label && label->isVisible() && label->width() > 0 && label->height() > 0 && label->opacity() > 0;
        };
        QTRY_VERIFY(shown(ui::kAuthEmailLabel));
        QCOMPARE(app.text(ui::kAuthEmailLabel), text("email"));
        QVERIFY(shown(ui::kAuthPasswordLabel));
        QCOMPARE(app.text(ui::kAuthPasswordLabel), password);
        // Compared with `pin` instead of just verified, so sign-in mode also fails if a PIN label
        // or hint turns up.
        QCOMPARE(shown(ui::kAuthPinLabel), pin);
        QCOMPARE(shown(ui::kAuthPinHint), pin);
        if (pin) {
            QCOMPARE(app.text(ui::kAuthPinLabel), text("pin_code_in_email"));
            QCOMPARE(app.text(ui::kAuthPinHint), text("check_inbox_or_trashbox"));
        }
        app.screenshot(QStringLiteral("sheet-labels-mode-%1").arg(mode));
        // Back to sign-in mode, from which the next row and signUpWithMailedPin() switch on.
        if (mode != 0)
            QVERIFY(app.click(ui::authMode(0)));
    }

    // Sign-up: the PIN comes by mail, the submit signs the new account in.
    void signUpWithMailedPin()
    {
        QVERIFY(app.click(ui::kAuthMode1));
        QVERIFY(app.waitText(ui::kAuthTitle, QStringLiteral("Quarnix VPN ") + text("sign_up")));
        QVERIFY(app.waitShown(ui::kAuthPin));
        QVERIFY(app.type(ui::kAuthEmail, kNewEmail));
        // The address has to be in its field by now, since the PIN is mailed to it. This click
        // also starts the countdown that deleteAccountWithPin() later has to wait out.
        QVERIFY(app.click(ui::kAuthPinButton));
        const QString pin = app.mailedPin(kNewEmail);
        QVERIFY2(pin.size() == 6, qPrintable(pin));
        // The PIN button counts the seconds down until another PIN may be asked for.
        QTRY_VERIFY(app.text(ui::kAuthPinButton).endsWith(QStringLiteral(" s")));

        QVERIFY(app.type(ui::kAuthPin, pin));
        QVERIFY(app.type(ui::kAuthPassword, kNewPassword));
        setAgreement(true);
        QVERIFY(app.click(ui::kAuthSubmit));
        QVERIFY(app.waitGone(ui::kAuthSheet));
        // The type is polled because the sheet may be gone before the model has the new account's
        // data.
        QTRY_COMPARE(model()->_serviceType(), QStringLiteral("FreeUser"));
        QCOMPARE(model()->userInfo().value(QStringLiteral("email")).toString(), kNewEmail);
        QVERIFY(app.waitText(ui::titleAction("accountTitle"), text("share_app")));
        app.screenshot(QStringLiteral("home-signed-in-disconnected"));
    }

    // The chosen tab is stored and survives every rebuild of the window.
    void tabIsKept()
    {
        openSettingsTab();
        QCOMPARE(model()->currentTabIndex(), 1);
        // Makes the window rebuild its content; the settings page must come back, and not the home
        // page.
        model()->notifyListeners();
        QVERIFY(app.waitShown(ui::kPageSetting));
        QVERIFY(!app.find(ui::kHomeSkinPageMain));
        QVERIFY(app.click(ui::tab(0)));
        QVERIFY(app.waitShown(ui::kHomeSkinPageMain));
        QCOMPARE(model()->currentTabIndex(), 0);
    }

    void freeUserTiles()
    {
        openSettingsTab();
        QVERIFY(app.waitText(ui::tileValue("usertype"), QStringLiteral("FreeUser")));
        // The first two characters of the name and of the domain stay, the rest is starred:
        // "walker" becomes "wa**", "quarnix" becomes "qu**", and of "example" just "**" is left.
        QCOMPARE(app.text(ui::tileValue("email")), QStringLiteral("wa**@qu**.**"));
        QCOMPARE(app.text(ui::tileValue("loginlogout")), text("logout"));
        QCOMPARE(app.text(ui::tileValue("refercode")), text("tap_to_input"));
        // The value is not known beforehand, so it need only be there; signedOutTiles() expects it
        // empty.
        QVERIFY(!app.text(ui::tileValue("affiliate")).isEmpty());
        QVERIFY(!app.find(ui::tile("delete"))); // desktops have no deletion
        app.screenshot(QStringLiteral("settings-free"));
    }

    // On Apple platforms the referral dialog takes the system look.
    void appleDialogLook()
    {
        // The override has to be set before notifyListeners(), since it is the rebuild that makes
        // the screens look at the platform again.
        seams::setPlatform(OsPlatform::Ios);
        model()->notifyListeners();
        openSettingsTab();
        QVERIFY(app.click(ui::tile("refercode")));
        QVERIFY(app.waitShown(ui::kTextInputDialog));
        QVERIFY(app.find(ui::kTextInputDialog)->property("appleLook").toBool());
        app.screenshot(QStringLiteral("referral-dialog-ios"));
        // Cancelled so that referralCode() opens a new dialog, after the override is lifted, in
        // the look of the real platform.
        QVERIFY(app.click(ui::kTextInputCancel));
        QVERIFY(app.waitGone(ui::kTextInputDialog));
        seams::setPlatform(std::nullopt);
        model()->notifyListeners();
    }

    // The order of the rows matters: the two invalid codes leave the dialog open for the row after
    // them, and the accepted code comes last because the tile shows it from then on. "000900" has
    // the right form, six digits, so it gets as far as the service, which refuses it.
    void referralCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("outcome"); // "invalid", "refused" or "accepted"
        QTest::newRow("five digits") << QStringLiteral("00090") << QStringLiteral("invalid");
        QTest::newRow("letters") << QStringLiteral("ABC123") << QStringLiteral("invalid");
        QTest::newRow("nobody's code") << QStringLiteral("000900") << QStringLiteral("refused");
        QTest::newRow("another account's code") << QString() << QStringLiteral("accepted");
    }

    void referralCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, outcome);
        // The empty code stands for the demo account's own, which is known only at run time.
        // toVariant() reads it whether the JSON holds a string or a number.
        if (code.isEmpty()) {
            const QJsonObject other = app.control("GET", QStringLiteral("/control/accounts/free@quarnix.example"));
            code = other.value(QStringLiteral("refercode")).toVariant().toString();
            QVERIFY2(!code.isEmpty(), "the demo account has no referral code");
        }
        openSettingsTab();
        // Still open if the previous row's code was invalid.
        if (!app.find(ui::kTextInputDialog)) {
            QVERIFY(app.click(ui::tile("refercode")));
            QVERIFY(app.waitShown(ui::kTextInputDialog));
            if (outcome == QLatin1String("invalid"))
                app.screenshot(QStringLiteral("referral-dialog"));
        }
        QVERIFY(app.type(ui::kTextInputField, code));
        QVERIFY(app.click(ui::kTextInputOk));
        // A malformed code is turned down inside the dialog, which stays open, so there is no
        // alert to wait for.
        if (outcome == QLatin1String("invalid")) {
            QVERIFY(app.waitText(ui::kTextInputInvalid, QStringLiteral("Not OK")));
            QVERIFY(app.find(ui::kTextInputDialog));
            return;
        }
        // A well-formed code closes the dialog whether the service takes it or not; the outcome
        // comes in an alert.
        QVERIFY(app.waitGone(ui::kTextInputDialog));
        QVERIFY(app.waitShown(ui::kAlertDialog));
        if (outcome == QLatin1String("refused")) {
            // The start is enough to show the status; the wording after it is left open.
            QVERIFY(app.text(ui::kAlertMessage).startsWith(QStringLiteral("(400) : ")));
        } else {
            QVERIFY(app.waitText(ui::kAlertMessage, l10n::message("traff_limit_monthly", {QStringLiteral("12.0 GB")})));
        }
        QVERIFY(app.click(ui::kAlertOk));
        QVERIFY(app.waitGone(ui::kAlertDialog));
        // The alert is dismissed first, then the tile must show the code in place of the
        // invitation to enter one.
        if (outcome == QLatin1String("accepted"))
            QVERIFY(app.waitText(ui::tileValue("refercode"), code));
    }

    // Deletion exists on the phones: a PIN to the account's own address.
    void deleteAccountWithPin()
    {
        // The tile for deletion is missing on desktops, so the phone platform must be set and the
        // window rebuilt before the settings are opened.
        seams::setPlatform(OsPlatform::Android);
        model()->notifyListeners();
        openSettingsTab();
        QVERIFY(app.click(ui::tile("delete")));
        QVERIFY(app.waitShown(ui::kDeleteAccountDialog));
        // The PIN countdown of the sign-up still blocks new PINs; let it run out.
        PinCountdown::of(*model()).setStepInterval(10);
        // With steps of 10 ms the remaining countdown is over in a moment. The normal step is set
        // again afterwards, so the countdown of the deletion's own PIN runs at its real pace.
        QTRY_VERIFY_WITH_TIMEOUT(!PinCountdown::of(*model()).blocked(), UiApp::kStepTimeoutMs);
        PinCountdown::of(*model()).setStepInterval(PinCountdown::kStepMs);
        // Only a typed address other than the account's shows the hint.
        QVERIFY(!app.find(ui::kDeleteEmailMessage));
        QVERIFY(app.type(ui::kDeleteEmail, QStringLiteral("someone@else.example")));
        // The hint names the account's address, so the user sees which one is expected.
        QVERIFY(app.waitText(ui::kDeleteEmailMessage, kNewEmail));
        QVERIFY(app.type(ui::kDeleteEmail, kNewEmail));
        QVERIFY(app.waitGone(ui::kDeleteEmailMessage));
        QVERIFY(app.click(ui::kDeletePinButton));
        // The sign-up already had a PIN mailed to this address, so the one wanted here is the
        // second.
        const QString pin = app.mailedPin(kNewEmail, 2);
        QVERIFY(!pin.isEmpty());
        app.screenshot(QStringLiteral("delete-dialog"));
        QVERIFY(app.type(ui::kDeletePin, pin));
        QVERIFY(app.click(ui::kDeleteOk));
        QVERIFY(app.waitGone(ui::kDeleteAccountDialog));
        QTRY_COMPARE_WITH_TIMEOUT(model()->_serviceType(), QStringLiteral("NotLogin"), UiApp::kStepTimeoutMs);
        int status = 0;
        // Asks the service itself: being signed out in the window would not prove that the account
        // is gone, the 404 does.
        app.service().control("GET", QStringLiteral("/control/accounts/walker@quarnix.example"), {}, &status);
        QCOMPARE(status, 404);
        seams::setPlatform(std::nullopt);
    }

    // Relies on the deletion before it to have signed the user out. The sign-in tile changes both
    // its title and its value, while the account's own values must be empty and not left over from
    // the deleted account.
    void signedOutTiles()
    {
        openSettingsTab();
        QVERIFY(app.waitText(ui::tileValue("usertype"), QStringLiteral("NotLogin")));
        QCOMPARE(app.text(ui::tileValue("email")), QString());
        QCOMPARE(app.text(ui::tileTitle("loginlogout")), text("moretraff_title"));
        QCOMPARE(app.text(ui::tileValue("loginlogout")), text("sign_in"));
        QCOMPARE(app.text(ui::tileValue("refercode")), QString());
        QCOMPARE(app.text(ui::tileValue("affiliate")), QString());
    }
};

QTEST_MAIN(UiAccountTest)
#include "tst_ui_account.moc"
