// The sign-in sheet, the account actions and the share report against the
// substitute service: PINs come from its outbox, refusals are its own.
#include "fake_dialogs.h"
#include "fake_identity_layers.h"
#include "fake_vpn_platform.h"
#include "service_process.h"

#include "l10n/localizations.h"
#include "model/account_actions.h"
#include "model/app_globals.h"
#include "model/data_model.h"
#include "model/engagement.h"
#include "model/pin_countdown.h"
#include "platform/analytics.h"
#include "platform/preference_store.h"
#include "platform/seams.h"
#include "platform/share_sheet.h"
#include "platform/task_group.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace qx;
using namespace qx::test;

namespace {
// Runs sign-up, sign-in, password reset, account deletion, referral, sign-out and sharing from end
// to end against one service process that serves the whole program. The cases act through
// AuthSheet, the dialogs and the account functions, then check both sides: the model, dialogs and
// analytics here, and what the service recorded, read back through its /control/ paths. Those
// paths also create accounts, hand out mailed PINs and inject faults. Model, store and dialogs are
// new for each case, but init() clears only the service's faults and request log, so each case
// uses e-mail addresses of its own.
constexpr int kTasksDoneMs = 10000;
constexpr auto kPassword = "Secret-pass-1";
} // namespace

class AccountServiceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ServiceProcess> service;
    // Outlives the model of each case, which holds a reference to it, so its disconnect counter
    // has to be set back in init().
    test::FakeVpnPlatform fakeVpn;
    test::FakeVpnPlatform *vpn = &fakeVpn;
    std::unique_ptr<QTemporaryDir> dir;
    // The model keeps a plain pointer to this store, and the store works in dir. They are created
    // in the order dir, store, model and released in reverse.
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<DataModel> model;
    std::unique_ptr<DialogsInstalled> dialogs;
    RecordingAnalytics analytics;

    RecordingDialogs &shown() { return dialogs->dialogs; }

    // Sends one command to the service's control interface and returns the answer as an object,
    // which is empty if the answer is no JSON object. Pass status to learn the HTTP code, as the
    // check for a deleted account does.
    QJsonObject control(const QByteArray &method, const QString &path, const QJsonObject &body = {},
                        int *status = nullptr)
    {
        return service->control(method, path, body, status).object();
    }

    // Sets up an account directly in the service, without the PIN mail and sign-up that a user
    // goes through.
    void createAccount(const QString &email, const QString &password = QLatin1String(kPassword))
    {
        control("POST", QStringLiteral("/control/accounts"),
                {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}});
    }

    // The last PIN mailed to `email`.
    QString mailedPin(const QString &email)
    {
        // Each match overwrites the one before, so the last mail in the outbox wins. It stays
        // empty if nothing was mailed, which callers check before they rely on it.
        QString pin;
        for (const QJsonValue &m :
             control("GET", QStringLiteral("/control/outbox")).value(QStringLiteral("mails")).toArray())
            if (m.toObject().value(QStringLiteral("to")).toString() == email)
                pin = m.toObject().value(QStringLiteral("pin")).toString();
        return pin;
    }

    // Reads one of the service's logs, /control/requests or /control/reports, and keeps the
    // entries whose path starts with pathPrefix. End a prefix with a slash to keep longer names
    // out: "/user/delaccount/" does not match "/user/delaccountpre/".
    QJsonArray recorded(const QString &what, const QString &pathPrefix)
    {
        QJsonArray out;
        for (const QJsonValue &r : control("GET", what).value(QStringLiteral("requests")).toArray())
            if (r.toObject().value(QStringLiteral("path")).toString().startsWith(pathPrefix))
                out.append(r);
        return out;
    }

    // Signs in through the sheet, as a user would.
    void signInWithSheet(const QString &email, const QString &password = QLatin1String(kPassword))
    {
        AuthSheet sheet(*model);
        sheet.setAuthMode(AuthSheet::AuthMode::SignIn);
        sheet.setEmail(email);
        sheet.setPassword(password);
        QCoro::waitFor(sheet.submitTask());
        // A successful sign-in closes the sheet; if it stays open, its message is printed as the
        // reason.
        QVERIFY2(sheet.isClosed(), qPrintable(sheet.sheetMessage()));
        QCOMPARE(shown().notices.last(), QStringLiteral("SIGN IN OK"));
        QVERIFY(model->userJWT().value(QStringLiteral("access_token")).isString());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(l10n::install(QStringLiteral("en")));
        // The service has to be up before the build settings are made, because they take its host
        // and CA file from the running process.
        service = std::make_unique<ServiceProcess>(false);
        QVERIFY2(service->isReady(), qPrintable(service->errorString()));
        seams::setBuildSettings(BuildSettings::withOverrides({{QStringLiteral("service_host"), service->apiHost()},
                                                              {QStringLiteral("service_ca_file"), service->caFile()}}));
        // The report paths checked in later cases contain the version from this record.
        globals().packageInfo = buildPackageInfo();
    }
    void init()
    {
        // A new directory gives each case an empty store, so no sign-in is carried over from the
        // case before.
        dir = std::make_unique<QTemporaryDir>();
        store = std::make_unique<PreferenceStore>(dir->path());
        model = std::make_unique<DataModel>(store.get(), &analytics, *vpn);
        dialogs = std::make_unique<DialogsInstalled>();
        analytics.clear();
        authInputs() = AuthInputs{};
        vpn->disconnectCalls = 0;
        seams::setPlatform(OsPlatform::Linux);
        // Faults go first, then the log, so each case counts only its own requests. Accounts and
        // mails stay in the service.
        control("DELETE", QStringLiteral("/control/faults"));
        control("DELETE", QStringLiteral("/control/requests"));
    }
    void cleanup()
    {
        // What a case started in the background (reports, the node list's
        // probe window) ends before the next case or the process does.
        QTRY_COMPARE_WITH_TIMEOUT(detachedRunning(), 0, kTasksDoneMs);
        // Runs after the wait, since background tasks may still use the model. The model goes
        // before the store it points to, and the store before its directory.
        dialogs.reset();
        model.reset();
        store.reset();
        dir.reset();
        seams::setPlatform(std::nullopt);
    }
    void cleanupTestCase()
    {
        seams::setBuildSettings(std::nullopt);
        // Stopped last, once no case is left that could send it a request.
        service.reset();
    }

    void signUpThenSignIn()
    {
        const QString email = QStringLiteral("new.user@example.com");
        AuthSheet sheet(*model);
        QStringList messages;
        // The changed signal also fires for changes other than the message, so a text is added
        // only when it differs from the last one. This catches the short-lived messages that are
        // gone when submitTask() returns.
        connect(&sheet, &AuthSheet::changed, this, [&] {
            if (messages.isEmpty() || messages.last() != sheet.sheetMessage())
                messages.append(sheet.sheetMessage());
        });
        sheet.setAuthMode(AuthSheet::AuthMode::SignUp);
        sheet.setEmail(email);
        QCoro::waitFor(sheet.requestPinTask());
        QCOMPARE(sheet.sheetMessage(), QStringLiteral("Check Inbox or Trashbox : ") + email);
        // The mailed PIN starts the countdown at 60, and the button shows the same number.
        QCOMPARE(model->sendPinCooldown(), 60);
        QCOMPARE(sheet.pinButtonText(), QStringLiteral("60 s"));
        const QString pin = mailedPin(email);
        QVERIFY(!pin.isEmpty());

        sheet.setPin(pin);
        // Padded on purpose: the recorded sign-up body further down must hold the password without
        // these spaces.
        sheet.setPassword(QStringLiteral("  ") + QLatin1String(kPassword) + QStringLiteral(" "));
        QCoro::waitFor(sheet.submitTask());
        QVERIFY(sheet.isClosed());
        QVERIFY(messages.contains(QStringLiteral("SIGN UP OK")));
        QVERIFY(messages.contains(QStringLiteral("SIGN UP OK, login now.")));
        QCOMPARE(sheet.sheetMessage(), QStringLiteral("Register & Login Done"));
        QCOMPARE(shown().notices, QStringList{QStringLiteral("Register & Login Done")});
        // After signing up the sheet signs in with the same input, so it ends in sign-in mode and
        // the password is wiped from the shared inputs.
        QCOMPARE(sheet.authMode(), AuthSheet::AuthMode::SignIn);
        QVERIFY(authInputs().password.isEmpty());
        QCOMPARE(model->userInfo().value(QStringLiteral("email")).toString(), email);
        QVERIFY(model->userJWT().value(QStringLiteral("refresh_token")).isString());
        // The tokens belong in userJWT() alone; the account record must not hold a second copy.
        QVERIFY(!model->userInfo().contains(QStringLiteral("access_token")));
        QVERIFY(!model->userInfo().contains(QStringLiteral("refresh_token")));
        QCOMPARE(model->_serviceType(), QStringLiteral("FreeUser"));
        // The node list of the new account is fetched before the tunnel goes down.
        QTRY_COMPARE(vpn->disconnectCalls, 1);
        // No waiting is needed here: the node list is requested before the disconnect that the
        // line above has already seen.
        QCOMPARE(recorded(QStringLiteral("/control/requests"), QStringLiteral("/nodegroup/")).size(), 1);

        // The passwords went out trimmed, with the short device record.
        const QJsonArray signup = recorded(QStringLiteral("/control/requests"), QStringLiteral("/user/signup/"));
        QCOMPARE(signup.size(), 1);
        const QJsonObject body = signup.at(0).toObject().value(QStringLiteral("body")).toObject();
        QCOMPARE(body.value(QStringLiteral("password1")).toString(), QLatin1String(kPassword));
        QCOMPARE(body.value(QStringLiteral("token")).toString(), pin);
        QVERIFY(body.contains(QStringLiteral("package")));
        QStringList events;
        for (const auto &e : analytics.events())
            events.append(e.name);
        // The whole list is compared, so both the order and the absence of further events count.
        // The sign-up logs a login of its own because it signs in afterwards.
        QCOMPARE(events,
                 (QStringList{QStringLiteral("send_pin_code"), QStringLiteral("sign_up"), QStringLiteral("login")}));
    }

    void refusalsInStatusLine_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<QString>("status");
        // An empty fault leaves the service alone, so this refusal is its real answer to a wrong
        // password. The two spaces after the colon come from the dropped non_field_errors key.
        QTest::newRow("wrong password") << QJsonObject{}
                                        << QStringLiteral("Fail (400) :  Unable to log in with provided credentials.");
        // The service's text may hold "**" as a placeholder, which the sheet replaces with the
        // app's short name: "the ** app" becomes "the quarnixvpn app".
        QTest::newRow("plain text with **")
            << QJsonObject{{QStringLiteral("path"), QStringLiteral("/user/signin/")},
                           {QStringLiteral("status"), 500},
                           {QStringLiteral("plain_body"), QStringLiteral("Update the ** app")}}
            << QStringLiteral("Fail (500) : Update the quarnixvpn app");
        // The connection is dropped without an answer, so there is no status code to show and only
        // the start of the line is fixed.
        QTest::newRow("no answer") << QJsonObject{{QStringLiteral("path"), QStringLiteral("/user/signin/")},
                                                  {QStringLiteral("drop"), true}}
                                   << QStringLiteral("Fail ");
    }
    void refusalsInStatusLine()
    {
        QFETCH(QJsonObject, fault);
        QFETCH(QString, status);
        createAccount(QStringLiteral("refused@example.com"));
        if (!fault.isEmpty())
            control("POST", QStringLiteral("/control/faults"), fault);
        // Shorter timeouts keep the row without an answer from holding up the run.
        model->serviceClients().setTimeouts({2000, 2000});
        AuthSheet sheet(*model);
        // No mode is set: the inputs were reset in init(), and their default is sign-in.
        sheet.setEmail(QStringLiteral("refused@example.com"));
        sheet.setPassword(QStringLiteral("wrong-password"));
        QCoro::waitFor(sheet.submitTask());
        QVERIFY2(sheet.statusText().startsWith(status), qPrintable(sheet.statusText()));
        QVERIFY(!sheet.isBusy());
        QVERIFY(!sheet.isClosed());
        QVERIFY(model->userJWT().isEmpty());
        // A refusal keeps the typed password so the user can correct it, whereas a successful
        // sign-up clears it.
        QCOMPARE(authInputs().password, QStringLiteral("wrong-password"));
    }

    void passwordReset()
    {
        const QString email = QStringLiteral("forgetful@example.com");
        createAccount(email, QStringLiteral("Old-pass-123"));
        AuthSheet sheet(*model);
        // Set before the PIN is requested, so that the PIN is asked for and used in the same mode.
        sheet.setAuthMode(AuthSheet::AuthMode::ResetPassword);
        sheet.setEmail(email);
        QCoro::waitFor(sheet.requestPinTask());
        sheet.setPin(mailedPin(email));
        sheet.setPassword(QStringLiteral("New-pass-456"));
        sheet.setAgreed(false); // not looked at in this mode
        QCoro::waitFor(sheet.submitTask());
        QCOMPARE(sheet.sheetMessage(), QStringLiteral("RESET PASSWORD OK"));
        // A reset does not sign the user in: the sheet stays open and no token is stored.
        QVERIFY(!sheet.isClosed());
        QVERIFY(model->userJWT().isEmpty());
        // Signing in with the new password shows that the service really changed it, beyond what
        // the sheet's message says.
        signInWithSheet(email, QStringLiteral("New-pass-456"));
    }

    void deleteAccountWithPin()
    {
        const QString email = QStringLiteral("leaving@example.com");
        // Replaces the identity layers for this case, so the Google sign-out at the end can be
        // counted. It has to live until that last check.
        IdentityLayersInstalled layers;
        createAccount(email);
        signInWithSheet(email);
        control("DELETE", QStringLiteral("/control/requests"));

        // The task runs up to the open dialog and stays suspended until the dialog closes. It is
        // kept in a variable so the test can work the dialog meanwhile and await the end later.
        auto flow = deleteAccount(*model);
        QTRY_VERIFY(shown().deleteDialog);
        DeleteAccountDialog *dialog = shown().deleteDialog;
        QCOMPARE(dialog->title(), QStringLiteral("Delete: ") + email + QStringLiteral(" ?"));

        // Another address: a hint, and neither button does anything.
        dialog->setEmailInput(QStringLiteral("other@example.com"));
        QCOMPARE(dialog->emailMessage(), email);
        // Both tasks return without effect while the typed address differs from the account's: the
        // status stays empty and the dialog stays open.
        QCoro::waitFor(dialog->sendPinTask());
        QCoro::waitFor(dialog->confirmTask());
        QVERIFY(dialog->status().isEmpty());
        QVERIFY(!dialog->isClosed());

        dialog->setEmailInput(email);
        QVERIFY(dialog->emailMessage().isEmpty());
        QCoro::waitFor(dialog->sendPinTask());
        QCOMPARE(dialog->status(), QStringLiteral("OK ") + email + QStringLiteral(" :\nCheck Inbox or Trashbox"));
        QCOMPARE(dialog->pinButtonText(), QStringLiteral("60 s"));
        const QString pin = mailedPin(email);
        QVERIFY(!pin.isEmpty());

        // Picks a PIN that is certain to be wrong: "000000", or "111111" if the mailed PIN happens
        // to be "000000".
        dialog->setPinInput(QStringLiteral("000000") == pin ? QStringLiteral("111111") : QStringLiteral("000000"));
        QCoro::waitFor(dialog->confirmTask());
        QVERIFY2(dialog->status().startsWith(QStringLiteral("Fail (400) : ")), qPrintable(dialog->status()));
        QVERIFY(!dialog->isClosed());

        // The spaces must be trimmed before sending, or the right PIN would be refused. The wrong
        // attempt before it does not use up the PIN.
        dialog->setPinInput(QStringLiteral(" ") + pin + QStringLiteral(" "));
        QCoro::waitFor(dialog->confirmTask());
        // The confirmed dialog has closed by now, so the flow can finish. The final notice and the
        // cleared token are checked only after that.
        QCoro::waitFor(std::move(flow));
        QCOMPARE(shown().notices.last(), QStringLiteral("OK"));
        QVERIFY(model->userJWT().isEmpty());
        int status = 0;
        control("GET", QStringLiteral("/control/accounts/") + email, {}, &status);
        // The service itself no longer knows the account, so the deletion did not just happen in
        // the local model.
        QCOMPARE(status, 404);

        const QJsonArray reports = recorded(QStringLiteral("/control/reports"), QStringLiteral("/logdelete/"));
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports.at(0).toObject().value(QStringLiteral("path")).toString(),
                 QStringLiteral("/logdelete/quarnixvpn/") + globals().packageInfo.version
                     + QStringLiteral("/?deviceid=leaving%40example.com"));
        QStringList events;
        for (const auto &e : analytics.events())
            events.append(e.name);
        QVERIFY(events.contains(QStringLiteral("account_delete")));
        QVERIFY(events.contains(QStringLiteral("delete_account")));
        // The Google client is signed out with the account, on any platform.
        QTRY_COMPARE(layers.google.signOutCalls, 1);
    }

    void deleteCancelledOrUnanswered()
    {
        const QString email = QStringLiteral("staying@example.com");
        createAccount(email);
        signInWithSheet(email);
        shown().notices.clear(); // the sheet's own "SIGN IN OK"
        control("DELETE", QStringLiteral("/control/requests"));
        // Drops the answer only for the request that asks for the PIN; the sign-in before it was
        // not affected.
        control("POST", QStringLiteral("/control/faults"),
                {{QStringLiteral("path"), QStringLiteral("/user/delaccountpre/")}, {QStringLiteral("drop"), true}});
        model->serviceClients().setTimeouts({2000, 2000});

        auto flow = deleteAccount(*model);
        QTRY_VERIFY(shown().deleteDialog);
        DeleteAccountDialog *dialog = shown().deleteDialog;
        dialog->setEmailInput(email);
        QCoro::waitFor(dialog->sendPinTask());
        QVERIFY(!dialog->busy());
        QVERIFY2(dialog->status().startsWith(QStringLiteral("Fail ")), qPrintable(dialog->status()));
        // A failed request must not start the countdown, so the user can ask for a PIN again at
        // once.
        QCOMPARE(model->sendPinCooldown(), 0);

        dialog->cancel();
        QCoro::waitFor(std::move(flow));
        QVERIFY(shown().notices.isEmpty());
        // The trailing slash matters: the dropped request went to /user/delaccountpre/, while this
        // looks for the deletion itself, which must never have been sent.
        QVERIFY(recorded(QStringLiteral("/control/requests"), QStringLiteral("/user/delaccount/")).isEmpty());
        QVERIFY(model->userJWT().value(QStringLiteral("access_token")).isString());
    }

    void referralCodes()
    {
        createAccount(QStringLiteral("referrer@example.com"));
        // The code is made by the service, so it is read back from the referrer's account rather
        // than written here.
        const QString code = control("GET", QStringLiteral("/control/accounts/referrer@example.com"))
                                 .value(QStringLiteral("refercode"))
                                 .toString();
        QVERIFY(!code.isEmpty());
        const QString email = QStringLiteral("referee@example.com");
        createAccount(email);
        signInWithSheet(email);

        // Refused by the service: no account owns this code.
        shown().typedInputs = {QStringLiteral("99999999")};
        QCoro::waitFor(referCode(*model));
        QCOMPARE(shown().alerts.size(), 1);
        QCOMPARE(shown().alerts.at(0).title, QStringLiteral("Fail"));
        // The alert shows the service error text as field and message, with refer_id as the field.
        QCOMPARE(shown().alerts.at(0).message, QStringLiteral("(400) : refer_id: No account has this refer code."));

        // The dialog refuses what is no 6 to 8 digit code, then takes one.
        shown().typedInputs = {QStringLiteral("00090"), QStringLiteral("ABC123"), code};
        // The first text has only five digits and the second has letters, so the dialog rejects
        // both and takes the real code as the third.
        QCoro::waitFor(referCode(*model));
        QCOMPARE(shown().rejectedInputs, (QStringList{QStringLiteral("00090"), QStringLiteral("ABC123")}));
        QCOMPARE(shown().inputRequests.last().invalidText, QStringLiteral("Not OK"));
        QCOMPARE(shown().inputRequests.last().title, QStringLiteral("Want More Traffic ?"));
        QCOMPARE(shown().alerts.size(), 2);
        QCOMPARE(shown().alerts.at(1).title, QStringLiteral("Tip"));
        QCOMPARE(shown().alerts.at(1).message,
                 QStringLiteral("of monthly limit ") + gigabytesText(model->limitThismonth()));
        // The accepted code is stored in the record as referer, and this field is what makes the
        // guard refuse the next attempt.
        QCOMPARE(model->userInfo().value(QStringLiteral("referer")).toString(), code);

        // With a referer the guard refuses a second code before any dialog.
        const int asked = shown().inputRequests.size();
        // The count of input requests must not change: the guard answers with its notice before a
        // dialog is opened.
        QCoro::waitFor(referCode(*model));
        QCOMPARE(shown().inputRequests.size(), asked);
        QCOMPARE(shown().notices.last(), QStringLiteral("Must SIGN IN First"));
    }

    void signOut()
    {
        const QString email = QStringLiteral("goodbye@example.com");
        createAccount(email);
        signInWithSheet(email);
        control("DELETE", QStringLiteral("/control/requests"));
        // Attached after the sign-in, so the notifications that caused are not counted as part of
        // the sign-out.
        QSignalSpy notified(model.get(), &DataModel::listenersNotified);
        QCoro::waitFor(loginlogout(*model));
        QCOMPARE(recorded(QStringLiteral("/control/requests"), QStringLiteral("/user/logout/")).size(), 1);
        QVERIFY(model->userJWT().isEmpty());
        // Signing out moves the address from "email" to "_email", so it is still at hand for the
        // next sign-in although the account data is gone.
        QCOMPARE(model->userInfo().value(QStringLiteral("_email")).toString(), email);
        QCOMPARE(model->_serviceType(), QStringLiteral("NotLogin"));
        QVERIFY(notified.size() >= 1);
        QCOMPARE(analytics.events().last().name, QStringLiteral("logout"));
    }

    void shareReport()
    {
        const QString email = QStringLiteral("sharer@example.com");
        createAccount(email);
        signInWithSheet(email);
        RecordingShareSheet sheet;
        // DialogsInstalled does not cover the share sheet, so it is installed here. It is a local
        // object, so the pointer has to be taken back before the function ends.
        setShareSheet(&sheet);
        QCoro::waitFor(shareApp(*model));
        setShareSheet(nullptr);
        QCOMPARE(sheet.shares().size(), 1);
        // The report is sent in the background and may arrive after shareApp() has returned, so
        // this check polls. Once it holds, the entry can be read directly.
        QTRY_COMPARE(recorded(QStringLiteral("/control/reports"), QStringLiteral("/logshare/")).size(), 1);
        QCOMPARE(recorded(QStringLiteral("/control/reports"), QStringLiteral("/logshare/"))
                     .at(0)
                     .toObject()
                     .value(QStringLiteral("path"))
                     .toString(),
                 QStringLiteral("/logshare/quarnixvpn/") + globals().packageInfo.version
                     + QStringLiteral("/?deviceid=sharer%40example.com"));
    }
};

// Supplies main() with the application object whose event loop the awaited tasks and the QTRY
// checks need.
QTEST_MAIN(AccountServiceTest)
#include "tst_account_service.moc"
