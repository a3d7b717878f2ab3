// Sign-in with Google and Apple through the sheet: the recording identity
// layers hand over tokens that the substitute service issued, and the
// service checks them, answers and records the /logauth/ reports.
#include "await_task.h"
#include "fake_dialogs.h"
#include "fake_identity_layers.h"
#include "fake_vpn_platform.h"
#include "service_process.h"

#include "l10n/localizations.h"
#include "model/account_actions.h"
#include "model/app_globals.h"
#include "model/data_model.h"
#include "platform/analytics.h"
#include "platform/preference_store.h"
#include "platform/seams.h"
#include "platform/task_group.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace qx;
using namespace qx::test;

// Lets the enum travel in a QVariant for the data columns. The macro has to stand outside any
// namespace and before the first use of the type.
Q_DECLARE_METATYPE(qx::OsPlatform)

namespace {
// Limit for the wait in cleanup(), twice the five seconds that QTRY_COMPARE allows by default.
constexpr int kTasksDoneMs = 10000;
const QString kDevice = QStringLiteral("dev-identity-7");
const QString kAlice = QStringLiteral("alice@example.com");
const QString kCancelText = QStringLiteral("Tip : SIGN IN CANCEL");

// Id and name are fixed, so accounts made here differ in the e-mail only.
GoogleAccount googleAccount(const QString &email) { return {QStringLiteral("g-1"), email, QStringLiteral("Alice")}; }
} // namespace

// Drives AuthSheet through Google and Apple sign-in against a running service process, with fake
// identity layers supplying the accounts. A case has the service issue a token, lets a layer hand
// it over, awaits the sheet's task and then checks three sides: the sheet and the model, the
// /user/from requests the service recorded, and the /logauth/ reports. The process lives for the
// whole run and is reset in init(), which also builds a new model, store, dialogs and layers for
// each case.
class IdentitySignInTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ServiceProcess> service;
    FakeVpnPlatform vpn;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<DataModel> model;
    std::unique_ptr<DialogsInstalled> dialogs;
    std::unique_ptr<IdentityLayersInstalled> layers;
    // Shared by all cases and passed to each model by address. It is declared after the model and
    // would be destroyed first, so cleanup() has to drop the model beforehand.
    RecordingAnalytics analytics;

    // The helpers below read the reply by key, and a missing key comes out as an empty string or
    // list.
    QJsonObject control(const QByteArray &method, const QString &path, const QJsonObject &body = {},
                        int *status = nullptr)
    {
        return service->control(method, path, body, status).object();
    }
    // An identity token of the service for `email`; `extra` as the control
    // interface takes it (expires_in, audience).
    QString tokenFor(const QString &source, const QString &email, const QJsonObject &extra = {})
    {
        QJsonObject body = extra;
        // Inserted after the copy of extra, so the email argument wins over an email given there.
        body.insert(QStringLiteral("email"), email);
        return control("POST", QStringLiteral("/control/identity/") + source, body)
            .value(QStringLiteral("token"))
            .toString();
    }
    // Paths of the recorded API requests or reports that start with `prefix`.
    QStringList paths(const QString &what, const QString &prefix)
    {
        QStringList out;
        for (const QJsonValue &r : control("GET", what).value(QStringLiteral("requests")).toArray()) {
            const QString path = r.toObject().value(QStringLiteral("path")).toString();
            // The recorded path includes the query, as in /user/fromgoogle/?email=..., hence the
            // match by prefix. Order and repeats are kept, so comparing a whole list also proves
            // the number of requests.
            if (path.startsWith(prefix))
                out.append(path);
        }
        return out;
    }
    QStringList authReports() { return paths(QStringLiteral("/control/reports"), QStringLiteral("/logauth/")); }
    // Later matches overwrite earlier ones, which leaves the body of the last request; with no
    // match the object is empty.
    QJsonObject lastBody(const QString &prefix)
    {
        QJsonObject body;
        for (const QJsonValue &r :
             control("GET", QStringLiteral("/control/requests")).value(QStringLiteral("requests")).toArray())
            if (r.toObject().value(QStringLiteral("path")).toString().startsWith(prefix))
                body = r.toObject().value(QStringLiteral("body")).toObject();
        return body;
    }
    // A cancelled sign-in leaves this list empty, while one that the service refused still appears
    // in it.
    QVariantList loginMethods()
    {
        QVariantList out;
        for (const auto &e : analytics.events())
            if (e.name == QLatin1String("login"))
                out.append(e.parameters.value(QStringLiteral("method")));
        return out;
    }
    // After a successful identity sign-in: stored as an e-mail sign-in stores.
    void checkSignedIn(const AuthSheet &sheet, const QString &email, const QString &notice)
    {
        // A failed check returns from this helper only: the caller runs on, with the case already
        // marked as failed. The status text is printed because it names the reason when the sheet
        // stayed open.
        QVERIFY2(sheet.isClosed(), qPrintable(sheet.statusText()));
        QCOMPARE(dialogs->dialogs.notices.last(), notice);
        QCOMPARE(model->userInfo().value(QStringLiteral("email")).toString(), email);
        QVERIFY(model->userJWT().value(QStringLiteral("access_token")).isString());
        QVERIFY(model->userJWT().value(QStringLiteral("refresh_token")).isString());
        // The tokens belong in userJWT alone and must not be left in the user record as well.
        QVERIFY(!model->userInfo().contains(QStringLiteral("access_token")));
        QCOMPARE(model->_serviceType(), QStringLiteral("FreeUser"));
        QTRY_COMPARE(vpn.disconnectCalls, 1); // the node list, then the old tunnel goes down
    }
    QString encoded(const QString &email) { return pathValue(email); }

private Q_SLOTS:
    void initTestCase()
    {
        // Status lines and notices are compared word for word in English, so the language is fixed
        // before any sheet exists.
        QVERIFY(l10n::install(QStringLiteral("en")));
        service = std::make_unique<ServiceProcess>(false);
        QVERIFY2(service->isReady(), qPrintable(service->errorString()));
        // The host and CA file come from the started process, so the settings follow the readiness
        // check and precede the first model.
        seams::setBuildSettings(BuildSettings::withOverrides({{QStringLiteral("service_host"), service->apiHost()},
                                                              {QStringLiteral("service_ca_file"), service->caFile()}}));
        globals().packageInfo = buildPackageInfo();
    }
    void init()
    {
        // Cases compare complete lists of requests and reports, so the records of the previous
        // case have to go first.
        control("POST", QStringLiteral("/control/reset"));
        dir = std::make_unique<QTemporaryDir>();
        // A new directory for each case keeps stored sign-ins from carrying over.
        store = std::make_unique<PreferenceStore>(dir->path());
        model = std::make_unique<DataModel>(store.get(), &analytics, vpn);
        model->setDeviceInfo({{QStringLiteral("deviceid"), kDevice}});
        dialogs = std::make_unique<DialogsInstalled>();
        layers = std::make_unique<IdentityLayersInstalled>();
        // The Google layer gets its token at sign-in time, for whichever account it settled on.
        // Apple has no such hook here: its cases put a token into the credential themselves.
        layers->google.idTokenFor = [this](const QString &email) { return tokenFor(QStringLiteral("google"), email); };
        // Cleared after the model is built, so anything sent during set-up stays out of the event
        // checks.
        analytics.clear();
        // authInputs() returns a reference to state that outlives a sheet; assigning a default
        // value stops one case's inputs from reaching the next.
        authInputs() = AuthInputs{};
        vpn.disconnectCalls = 0;
    }
    void cleanup()
    {
        // What a case started in the background (reports, the node list's
        // probe window) ends before the next case or the process does.
        QTRY_COMPARE_WITH_TIMEOUT(detachedRunning(), 0, kTasksDoneMs);
        // Torn down against the order of construction: the model holds a pointer to the store, and
        // the store works in the directory, so each goes before what it uses.
        layers.reset();
        dialogs.reset();
        model.reset();
        store.reset();
        dir.reset();
        // Drops the platform the case chose, so it cannot leak into the next one.
        seams::setPlatform(std::nullopt);
    }
    void cleanupTestCase()
    {
        // The settings name the process's host and CA file, so they are withdrawn before it ends.
        seams::setBuildSettings(std::nullopt);
        service.reset();
    }

    // The button, and which source it runs, by platform.
    void buttonByPlatform_data()
    {
        QTest::addColumn<OsPlatform>("platform");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("apple");
        QTest::newRow("android") << OsPlatform::Android << "🇬 Google Sign In" << false;
        QTest::newRow("ios") << OsPlatform::Ios << "Sign in with Apple" << true;
        QTest::newRow("macos") << OsPlatform::Macos << "Sign in with Apple" << true;
        // An empty text stands for a platform without an identity source. The test derives from it
        // that the button is hidden and that a press starts nothing.
        QTest::newRow("linux") << OsPlatform::Linux << "" << false;
        QTest::newRow("windows") << OsPlatform::Windows << "" << false;
    }
    void buttonByPlatform()
    {
        QFETCH(OsPlatform, platform);
        QFETCH(QString, text);
        QFETCH(bool, apple);
        seams::setPlatform(platform);
        AuthSheet sheet(*model);
        QCOMPARE(sheet.identityButtonText(), text);
        QCOMPARE(sheet.appleStyle(), apple);
        QCOMPARE(sheet.identityVisible(), !text.isEmpty());
        // Resetting a password hides the button even where a source exists. The mode is then set
        // back so that the press below happens in sign-in mode.
        sheet.setAuthMode(AuthSheet::AuthMode::ResetPassword);
        QVERIFY(!sheet.identityVisible());
        sheet.setAuthMode(AuthSheet::AuthMode::SignIn);
        // A press where no source exists does nothing at all.
        sheet.identitySignIn();
        // Where a source exists the press does start an attempt; its outcome is left to the
        // journey cases.
        if (text.isEmpty()) {
            QVERIFY(!sheet.isBusy());
            QCOMPARE(layers->google.silentCalls + int(layers->apple.requests.size()), 0);
        }
    }

    void agreementClearedReportsNothing_data()
    {
        QTest::addColumn<OsPlatform>("platform");
        QTest::newRow("google") << OsPlatform::Android;
        QTest::newRow("apple") << OsPlatform::Ios;
    }
    void agreementClearedReportsNothing()
    {
        QFETCH(OsPlatform, platform);
        seams::setPlatform(platform);
        AuthSheet sheet(*model);
        sheet.setAgreed(false);
        // The source's task is awaited directly, so the checks below run after the attempt has
        // ended.
        await(platform == OsPlatform::Android ? sheet.googleSignInTask() : sheet.appleSignInTask());
        QCOMPARE(sheet.statusText(), QStringLiteral("Must Agree First!"));
        QVERIFY(!sheet.isBusy());
        QCOMPARE(layers->google.silentCalls + layers->google.chooserCalls, 0);
        QVERIFY(layers->apple.requests.isEmpty());
        QTest::qWait(100); // a report would have been sent by now
        QVERIFY(authReports().isEmpty());
        QVERIFY(analytics.events().isEmpty());
    }

    // A remembered account signs in without the chooser; otherwise the
    // chooser gives it. Either way the journey ends as an e-mail sign-in.
    void googleJourney_data()
    {
        QTest::addColumn<bool>("remembered");
        QTest::newRow("remembered account, silent") << true;
        QTest::newRow("account from the chooser") << false;
    }
    void googleJourney()
    {
        QFETCH(bool, remembered);
        seams::setPlatform(OsPlatform::Android);
        (remembered ? layers->google.remembered : layers->google.chosen) = googleAccount(kAlice);
        AuthSheet sheet(*model);
        await(sheet.googleSignInTask());
        checkSignedIn(sheet, kAlice, QStringLiteral("Google SIGN IN OK"));
        // The silent attempt comes first in both rows, and the chooser opens only when it finds
        // nobody: counts of 1 and 0 with a remembered account, 1 and 1 without.
        QCOMPARE(layers->google.silentCalls, 1);
        QCOMPARE(layers->google.chooserCalls, remembered ? 0 : 1);
        QCOMPARE(sheet.currentUser()->email, kAlice);

        QCOMPARE(paths(QStringLiteral("/control/requests"), QStringLiteral("/user/from")),
                 QStringList{QStringLiteral("/user/fromgoogle/?email=") + encoded(kAlice)});
        const QJsonObject body = lastBody(QStringLiteral("/user/fromgoogle/"));
        // The account carries the name Alice, but the Google request sends an empty full name; the
        // Apple request is the one that fills it.
        QCOMPARE(body.value(QStringLiteral("fullname")).toString(), QString());
        QCOMPARE(body.value(QStringLiteral("device_id")).toString(), kDevice);
        for (const char *key : {"token", "package", "version", "buildNumber"})
            QVERIFY2(body.contains(QLatin1String(key)), key);
        // Reports go out in the background and may arrive after the task has ended, so the check
        // retries. The start report knows only the device, the done report adds the address.
        QTRY_COMPARE(authReports(), (QStringList{QStringLiteral("/logauth/googlestart/?deviceid=") + kDevice,
                                                 QStringLiteral("/logauth/googledone/?email=") + encoded(kAlice)
                                                     + QStringLiteral("&deviceid=") + kDevice}));
        QCOMPARE(loginMethods(), QVariantList{QStringLiteral("fromgoogle")});
    }

    // The full name is "given family", a missing part counting as empty:
    // without either it is a single blank.
    void appleJourney_data()
    {
        QTest::addColumn<std::optional<QString>>("given");
        QTest::addColumn<std::optional<QString>>("family");
        QTest::addColumn<std::optional<QString>>("credentialEmail");
        QTest::addColumn<QString>("fullname");
        // The query value exactly as sent: the encoded address, or the literal word null when the
        // credential has no e-mail.
        QTest::addColumn<QString>("doneEmail");
        const std::optional<QString> none;
        const std::optional<QString> alice(kAlice);
        QTest::newRow("both parts") << std::optional<QString>(QStringLiteral("Ada"))
                                    << std::optional<QString>(QStringLiteral("Lovelace")) << alice << "Ada Lovelace"
                                    << encoded(kAlice);
        QTest::newRow("neither part") << none << none << alice << " " << encoded(kAlice);
        QTest::newRow("given only") << std::optional<QString>(QStringLiteral("Ada")) << none << alice << "Ada "
                                    << encoded(kAlice);
        // Apple gives the e-mail only at the first authorisation; the token
        // still names the account.
        QTest::newRow("later sign-in, no e-mail") << none << none << none << " "
                                                  << "null";
    }
    void appleJourney()
    {
        QFETCH(std::optional<QString>, given);
        QFETCH(std::optional<QString>, family);
        QFETCH(std::optional<QString>, credentialEmail);
        QFETCH(QString, fullname);
        QFETCH(QString, doneEmail);
        seams::setPlatform(OsPlatform::Ios);
        // The token is issued for Alice in each row, even where the credential itself carries no
        // e-mail.
        layers->apple.credential = {QStringLiteral("001234.abcd"), tokenFor(QStringLiteral("apple"), kAlice),
                                    credentialEmail, given, family};
        AuthSheet sheet(*model);
        await(sheet.appleSignInTask());
        checkSignedIn(sheet, kAlice, QStringLiteral("Apple SIGN IN OK"));
        QCOMPARE(layers->apple.requests, QList<QStringList>{QStringList{QStringLiteral("email")}});
        // The row without a credential e-mail expects Alice here too, so the address has to be
        // read from the token. The done report below uses the credential's own e-mail and shows
        // null in that row.
        QCOMPARE(paths(QStringLiteral("/control/requests"), QStringLiteral("/user/from")),
                 QStringList{QStringLiteral("/user/fromapple/?email=") + encoded(kAlice)});
        QCOMPARE(lastBody(QStringLiteral("/user/fromapple/")).value(QStringLiteral("fullname")).toString(), fullname);
        QTRY_COMPARE(authReports(), (QStringList{QStringLiteral("/logauth/applestart/?deviceid=") + kDevice,
                                                 QStringLiteral("/logauth/appledone/?email=") + doneEmail
                                                     + QStringLiteral("&deviceid=") + kDevice}));
        QCOMPARE(loginMethods(), QVariantList{QStringLiteral("fromapple")});
    }

    // Closing the chooser (or Apple's sheet) says so and leaves the sheet
    // usable: the next press signs in.
    void cancelledThenAgain_data()
    {
        QTest::addColumn<OsPlatform>("platform");
        QTest::newRow("google chooser closed") << OsPlatform::Android;
        QTest::newRow("apple sheet closed") << OsPlatform::Ios;
    }
    void cancelledThenAgain()
    {
        QFETCH(OsPlatform, platform);
        seams::setPlatform(platform);
        const bool google = platform == OsPlatform::Android;
        // Apple is cancelled by this flag. Google needs none: the new layer has neither a
        // remembered nor a chosen account, so its chooser gives nobody.
        layers->apple.cancel = true;
        AuthSheet sheet(*model);
        await(google ? sheet.googleSignInTask() : sheet.appleSignInTask());
        QCOMPARE(sheet.statusText(), kCancelText);
        QVERIFY(!sheet.isBusy());
        QVERIFY(!sheet.isClosed());
        QVERIFY(paths(QStringLiteral("/control/requests"), QStringLiteral("/user/from")).isEmpty());
        // One report instead of the two of a completed sign-in.
        QTRY_COMPARE(authReports().size(), 1);
        QVERIFY(loginMethods().isEmpty());

        // Both sources are made ready whichever the row uses, and the same sheet is pressed again.
        // The Google account is a chosen one, so the second attempt goes through the chooser too.
        layers->google.chosen = googleAccount(kAlice);
        layers->apple.cancel = false;
        layers->apple.credential.identityToken = tokenFor(QStringLiteral("apple"), kAlice);
        await(google ? sheet.googleSignInTask() : sheet.appleSignInTask());
        checkSignedIn(sheet, kAlice, google ? QStringLiteral("Google SIGN IN OK") : QStringLiteral("Apple SIGN IN OK"));
    }

    void appleWithoutIdentityToken()
    {
        seams::setPlatform(OsPlatform::Macos);
        // Only the e-mail is set; the credential's identity token stays at its default.
        layers->apple.credential.email = kAlice;
        AuthSheet sheet(*model);
        await(sheet.appleSignInTask());
        QVERIFY(sheet.statusText().isEmpty());
        QVERIFY(!sheet.isBusy());
        QVERIFY(!sheet.isClosed());
        // As many reports as a completed sign-in sends, yet no request to the service: without a
        // token the attempt ends there, with an empty status line and the sheet still open.
        QTRY_COMPARE(authReports().size(), 2);
        QVERIFY(paths(QStringLiteral("/control/requests"), QStringLiteral("/user/from")).isEmpty());
    }

    // The service's refusals in the status line, after the source's name.
    void refusalsInStatusLine_data()
    {
        QTest::addColumn<QJsonObject>("tokenExtra");
        QTest::addColumn<QString>("accountEmail"); // the account the Google layer gives
        QTest::addColumn<QString>("status");
        // A negative lifetime makes the token expired from the moment it is issued.
        QTest::newRow("expired token")
            << QJsonObject{{QStringLiteral("expires_in"), -10}} << kAlice
            << QStringLiteral(
                   "Google Fail (401) : code: token_not_valid, detail: Identity token is invalid or expired");
        // A wrong audience gets the same answer as an expired token, so the status line does not
        // tell the two apart.
        QTest::newRow("token of another client")
            << QJsonObject{{QStringLiteral("audience"), QStringLiteral("another-app")}} << kAlice
            << QStringLiteral(
                   "Google Fail (401) : code: token_not_valid, detail: Identity token is invalid or expired");
        // The token itself is valid but was issued for Alice, while the account gives another
        // address. The service answers 400 here, not the 401 of a bad token.
        QTest::newRow("token of another address")
            << QJsonObject{} << QStringLiteral("mallory@example.com")
            << QStringLiteral("Google Fail (400) :  The e-mail address does not match the identity token.");
    }
    void refusalsInStatusLine()
    {
        QFETCH(QJsonObject, tokenExtra);
        QFETCH(QString, accountEmail);
        QFETCH(QString, status);
        seams::setPlatform(OsPlatform::Android);
        layers->google.remembered = googleAccount(accountEmail);
        // Replaces the hook from init() and ignores the address asked for, which makes the
        // mismatch possible. It captures local variables by reference, so it must not be called
        // once the case has returned.
        layers->google.idTokenFor = [&](const QString &) {
            return tokenFor(QStringLiteral("google"), kAlice, tokenExtra);
        };
        AuthSheet sheet(*model);
        await(sheet.googleSignInTask());
        QCOMPARE(sheet.statusText(), status);
        QVERIFY(!sheet.isBusy());
        QVERIFY(!sheet.isClosed());
        QVERIFY(model->userJWT().isEmpty());
        // The event counts the attempt, not its success: it is there although the service refused
        // and no token was stored.
        QCOMPARE(loginMethods(), QVariantList{QStringLiteral("fromgoogle")});
    }

    // A sign-in the service never answers (the connection dropped, or no
    // answer within the time-out) stops the spinner, names the failure in the
    // status line, leaves every button usable and reports the error.
    void noAnswerEndsTheWait_data()
    {
        QTest::addColumn<OsPlatform>("platform");
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<QString>("status");
        const QJsonObject drop{{QStringLiteral("drop"), true}};
        // Longer than the 2000 set for both time-outs below, so the client gives up well before
        // the answer comes.
        const QJsonObject late{{QStringLiteral("delay_ms"), 6000}};
        QTest::newRow("google, dropped") << OsPlatform::Android << drop << "Google Fail connectionError: ";
        QTest::newRow("google, too late") << OsPlatform::Android << late << "Google Fail receiveTimeout: ";
        QTest::newRow("apple, dropped") << OsPlatform::Ios << drop << "Apple Fail connectionError: ";
        QTest::newRow("apple, too late") << OsPlatform::Ios << late << "Apple Fail receiveTimeout: ";
    }
    void noAnswerEndsTheWait()
    {
        QFETCH(OsPlatform, platform);
        QFETCH(QJsonObject, fault);
        QFETCH(QString, status);
        seams::setPlatform(platform);
        const bool google = platform == OsPlatform::Android;
        layers->google.remembered = googleAccount(kAlice);
        layers->apple.credential = {QStringLiteral("001234.abcd"), tokenFor(QStringLiteral("apple"), kAlice), kAlice,
                                    std::nullopt, std::nullopt};
        // The fault covers the sign-in path alone, so the /logauth/ reports checked below still
        // reach the service.
        fault.insert(QStringLiteral("path"),
                     google ? QStringLiteral("/user/fromgoogle/") : QStringLiteral("/user/fromapple/"));
        control("POST", QStringLiteral("/control/faults"), fault);
        // Set on this case's own model, which cleanup() discards, so the short time-outs do not
        // reach other cases.
        model->serviceClients().setTimeouts({2000, 2000});
        AuthSheet sheet(*model);
        await(google ? sheet.googleSignInTask() : sheet.appleSignInTask());
        QVERIFY2(sheet.statusText().startsWith(status), qPrintable(sheet.statusText()));
        QVERIFY(!sheet.isBusy());
        QVERIFY(!sheet.isClosed());
        QVERIFY(model->userJWT().isEmpty());
        // One more than a completed sign-in sends; the error report comes last.
        QTRY_COMPARE(authReports().size(), 3);
        const QString error = authReports().last();
        QVERIFY2(error.startsWith(QStringLiteral("/logauth/error/?deviceid=") + kDevice + QStringLiteral("&catch=")),
                 qPrintable(error));
        // The marker is 7 characters long, so its index plus 7 is where the value begins. A longer
        // string proves that the report names an error.
        QVERIFY(error.size() > error.indexOf(QStringLiteral("&catch=")) + 7);

        // The next tap is taken: it asks the service again.
        control("DELETE", QStringLiteral("/control/faults"));
        // Counted just before the second tap, and only growth is checked, so it makes no
        // difference whether the service recorded the failed first request.
        const qsizetype asked = paths(QStringLiteral("/control/requests"), QStringLiteral("/user/from")).size();
        await(google ? sheet.googleSignInTask() : sheet.appleSignInTask());
        QVERIFY(paths(QStringLiteral("/control/requests"), QStringLiteral("/user/from")).size() > asked);
        QVERIFY(!sheet.isBusy());
    }

    // On Android an open sheet follows the client's current account, and
    // tries a silent sign-in as it opens; a closed sheet is left alone.
    void openSheetFollowsGoogleAccount()
    {
        seams::setPlatform(OsPlatform::Android);
        AuthSheet sheet(*model);
        sheet.startIdentitySource();
        QCOMPARE(layers->google.silentCalls, 1);
        // The account changes at the client, with no sign-in run on the sheet, and the open sheet
        // has to take it over.
        layers->google.setCurrent(googleAccount(kAlice));
        QCOMPARE(sheet.currentUser()->email, kAlice);
        sheet.close();
        layers->google.setCurrent(googleAccount(QStringLiteral("bob@example.com")));
        QCOMPARE(sheet.currentUser()->email, kAlice);

        seams::setPlatform(OsPlatform::Ios);
        AuthSheet apple(*model);
        apple.startIdentitySource();
        // Still the one call from the Android sheet above: opening a sheet on iOS leaves the
        // Google client alone.
        QCOMPARE(layers->google.silentCalls, 1);
    }

    // Signing out signs the Google client out on Android only; deleting the
    // account signs it out wherever the client exists.
    void googleSignOutAfterSignOut_data()
    {
        QTest::addColumn<OsPlatform>("platform");
        QTest::addColumn<int>("signOuts");
        QTest::newRow("android") << OsPlatform::Android << 1;
        QTest::newRow("ios") << OsPlatform::Ios << 0;
        QTest::newRow("linux") << OsPlatform::Linux << 0;
    }
    void googleSignOutAfterSignOut()
    {
        QFETCH(OsPlatform, platform);
        QFETCH(int, signOuts);
        // Each row signs in as Android first, so the Google client has an account to sign out. The
        // row's platform is set only afterwards and affects nothing but the sign-out.
        seams::setPlatform(OsPlatform::Android);
        layers->google.remembered = googleAccount(kAlice);
        AuthSheet sheet(*model);
        await(sheet.googleSignInTask());
        QVERIFY(sheet.isClosed());
        seams::setPlatform(platform);
        await(loginlogout(*model));
        QCOMPARE(model->_serviceType(), QStringLiteral("NotLogin"));
        // Retried, since the client's sign-out may follow after loginlogout() has returned.
        QTRY_COMPARE(layers->google.signOutCalls, signOuts);
    }
};

// A core application without a display is enough, as the sheet is driven through its state and
// tasks and the dialogs are fakes.
QTEST_GUILESS_MAIN(IdentitySignInTest)
#include "tst_identity_sign_in.moc"
