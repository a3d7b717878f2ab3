// quarnix-service as a process: start, restart, settings, command line,
// and its control interface with the faults it injects.
#include "service_test.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>

using namespace qx::test;

// Runs the service as a separate process and judges it from outside, by its HTTP answers, its
// control replies and the files it leaves in its data directory. Most tests share the process
// started in initTestCase(); init() runs before each test function and each data row, so accounts
// and faults set by one do not carry over. A typical test prepares state with svc().control() and
// then observes the effect through api(). Tests that need their own arguments, settings or a
// second start create a local ServiceProcess and leave the shared one alone.
class TestServiceControl : public ServiceTest {
    Q_OBJECT

private slots:
    void initTestCase() { startService(); }
    void init() { resetService(); }
    void cleanupTestCase() { stopService(); }

    void startLinesAndPrivateFiles()
    {
        QVERIFY(svc().apiHost().startsWith(QLatin1String("127.0.0.1:")));
        QVERIFY(QFileInfo(svc().caFile()).isAbsolute());
        QCOMPARE(svc().caCertificates().size(), 1);
        for (const char *name : {"ca-key.pem", "server-key.pem", "jwt-key", "control-token", "service.sqlite"}) {
            const QFileInfo f(svc().dataDir() + QLatin1Char('/') + QLatin1String(name));
            QVERIFY2(f.exists(), name);
            // The mask keeps the read and write bits of group and others, and none may remain.
            // Mode 0600 leaves an empty set, while 0640 would leave ReadGroup and fail.
            QCOMPARE(f.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                     QFileDevice::Permissions());
        }
        // The certificate names both 127.0.0.1 and localhost.
        QCOMPARE(api().call("GET", QStringLiteral("/robots.txt"), std::nullopt, {}, true, std::nullopt).status, 404);
        const QString port = svc().apiHost().section(QLatin1Char(':'), 1);
        for (const QString &host : {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")}) {
            const Answer robots = api().get(QStringLiteral("https://%1:%2/robots.txt").arg(host, port));
            QCOMPARE(robots.status, 200);
            QVERIFY(robots.raw.startsWith("User-agent"));
        }
        // HEAD must give the status of the GET above but no body.
        const Answer head = api().call("HEAD", QStringLiteral("https://%1/robots.txt").arg(svc().apiHost()));
        QCOMPARE(head.status, 200);
        QVERIFY(head.raw.isEmpty());
    }

    // Starts two processes one after the other on the same data directory; whatever the second one
    // knows can only have come from the files of the first.
    void restartKeepsCertificatesAndAccounts()
    {
        // Declared before both processes, so it is destroyed after them and the directory outlives
        // their use of it.
        QTemporaryDir dir;
        const QStringList args{QStringLiteral("--data-dir"), dir.path()};
        QByteArray ca;
        {
            // The inner block destroys this process before the second one starts on the same
            // directory. The CA bytes are kept outside the block for the comparison.
            ServiceProcess first(false, args);
            QVERIFY2(first.isReady(), qPrintable(first.errorString()));
            QFile f(first.caFile());
            QVERIFY(f.open(QIODevice::ReadOnly));
            ca = f.readAll();
            first.control("POST", "/control/accounts", {{"email", "keep@example.org"}, {"password", "keep-pass-1"}});
        }
        ServiceProcess second(false, args);
        QVERIFY2(second.isReady(), qPrintable(second.errorString()));
        QFile f(second.caFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The bytes must match, not just the file's presence: a client that trusts the first CA
        // would reject certificates issued by a new one.
        QCOMPARE(f.readAll(), ca);
        ApiClient client(second);
        QCOMPARE(client.signIn("keep@example.org", "keep-pass-1").status, 200);
    }

    // Uses a plain network manager instead of svc().control(), so that the test itself decides
    // which token header is sent, if any.
    void controlNeedsItsToken()
    {
        QNetworkAccessManager nam;
        // The empty entry stands for a request without the header, the other for a header with a
        // wrong value. Both must end in 401.
        for (const QByteArray &token : {QByteArray(), QByteArray("wrong-token")}) {
            QNetworkRequest r(QUrl(svc().controlUrl().toString() + "/control/requests"));
            if (!token.isEmpty())
                r.setRawHeader("X-Control-Token", token);
            QNetworkReply *reply = nam.get(r);
            // Runs the event loop until the reply is finished; without it the asynchronous request
            // would make no progress and have no status to read.
            QTRY_VERIFY(reply->isFinished());
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);
            delete reply;
        }
    }

    void controlRecordsRequests()
    {
        // Empties the record first, so that the count of two below covers just the sign-in and the
        // node group request.
        svc().control("DELETE", "/control/requests");
        api().signIn(kDemoEmail, kDemoPassword);
        api().get("/nodegroup/?deviceid=abc", "null");
        // Entries come in order of arrival: index 0 is the sign-in and index 1 the node group
        // request. Their paths include the query string.
        const QJsonArray requests = svc().control("GET", "/control/requests").object()["requests"].toArray();
        QCOMPARE(requests.size(), 2);
        const QJsonObject signIn = requests[0].toObject();
        QCOMPARE(signIn["method"].toString(), QStringLiteral("POST"));
        QVERIFY(signIn["path"].toString().startsWith("/user/signin/?email="));
        QCOMPARE(signIn["body"]["email"].toString(), kDemoEmail); // opened
        QCOMPARE(signIn["envelope"].toString(), QStringLiteral("sealed"));
        QCOMPARE(requests[1]["path"].toString(), QStringLiteral("/nodegroup/?deviceid=abc"));
        QCOMPARE(requests[1]["headers"]["Authorization"].toString(), QStringLiteral("Bearer null"));
        QVERIFY(!requests[1]["time"].toString().isEmpty());
    }

    void controlAccountsAndTraffic()
    {
        // A null here yields an account whose VIP has no stop time, while the -1 on the next
        // account yields one that has already expired.
        addAccount("inf@example.org", QJsonValue(QJsonValue::Null));
        addAccount("old@example.org", -1);
        const QString inf = accessTokenOf("inf@example.org", "secret-pass-9");
        QJsonObject u = api().get("/user/", inf).object;
        QVERIFY(u["purchased"][0]["stoptime"].isNull());
        u = api().get("/user/", accessTokenOf("old@example.org", "secret-pass-9")).object;
        QCOMPARE(u["allow_groups"].toArray().size(), 1); // expired VIP: free groups only

        int status = 0;
        // The month's use is set one byte above its limit, 1073741825 against 1073741824. The
        // service must report both numbers exactly, without rounding or capping the use at the
        // limit.
        svc().control(
            "POST", "/control/accounts/inf@example.org/traffic",
            {{"month_bytes", 1073741825.0}, {"day_bytes", 5}, {"month_limit", 1073741824.0}, {"day_limit", 0}},
            &status);
        QCOMPARE(status, 200);
        u = api().get("/user/", inf).object;
        // Reading through a const reference selects the const operator[], which cannot add a
        // missing key to the object.
        const QJsonObject &cu = u;
        // Only the sum is checked, because the control call gives one total and the test leaves
        // open how it is divided between sent and received bytes.
        QCOMPARE(cu["connect_summry_thismonth"]["total_send"].toInteger()
                     + cu["connect_summry_thismonth"]["total_receive"].toInteger(),
                 1073741825LL);
        QCOMPARE(cu["connect_limit"]["maxtraff_thismonth"].toInteger(), 1073741824LL);
        // The last two calls check refusals: an unknown account gives 404, and a password of five
        // characters gives 400.
        svc().control("POST", "/control/accounts/nobody@example.org/traffic", {{"month_bytes", 1}}, &status);
        QCOMPARE(status, 404);
        svc().control("POST", "/control/accounts", {{"email", "x@example.org"}, {"password", "short"}}, &status);
        QCOMPARE(status, 400);
    }

    void faultStatusCountsDown()
    {
        int status = 0;
        // With "times" set to 2 the fault answers two requests and is then used up, so the third
        // one gets the normal 200.
        svc().control("POST", "/control/faults", {{"path", "/geoip2/"}, {"status", 426}, {"times", 2}}, &status);
        QCOMPARE(status, 200);
        QCOMPARE(api().get("/geoip2/").status, 426);
        QCOMPARE(api().get("/geoip2/").status, 426);
        QCOMPARE(api().get("/geoip2/").status, 200);
        // Without "times" the fault stays until it is deleted. The question mark belongs to the
        // path to match, so "/user/?deviceid=1" is hit and "/user/signin/" is not.
        svc().control("POST", "/control/faults", {{"path", "/user/?"}, {"status", 500}}, &status);
        QCOMPARE(api().get("/user/?deviceid=1").status, 500);
        QCOMPARE(api().signIn(kDemoEmail, kDemoPassword).status, 200); // other /user/ paths untouched
        svc().control("DELETE", "/control/faults", {}, &status);
        // With the fault gone the request reaches the account path again, which answers 401
        // because no token was sent. A 500 here would mean that the fault survived the DELETE.
        QCOMPARE(api().get("/user/?deviceid=1").status, 401);
        // This entry has no leading slash in its path and names no effect; it must be refused with
        // 400.
        svc().control("POST", "/control/faults", {{"path", "geoip2"}}, &status);
        QCOMPARE(status, 400);
    }

    // Goes through the kinds of fault one by one on the same running service. Each must be used up
    // or deleted before the next is set, or it would also affect the following check.
    void faultShapes()
    {
        svc().control("POST", "/control/faults",
                      {{"path", "/geoip2/"}, {"plain_body", "Server Error"}, {"status", 500}, {"times", 1}});
        Answer a = api().get("/geoip2/");
        QCOMPARE(a.status, 500);
        QCOMPARE(a.raw, QByteArray("Server Error"));
        QVERIFY(a.contentType.startsWith("text/plain"));
        // No status is given, so the plain body goes out with 200. This imitates a maintenance
        // page that looks like a success.
        svc().control("POST", "/control/faults",
                      {{"path", "/token/refresh/"}, {"plain_body", "maintenance"}, {"times", 1}});
        a = api().post("/token/refresh/", {{"refresh", "not-a-token"}});
        QCOMPARE(a.status, 200); // the path itself would have refused
        QCOMPARE(a.raw, QByteArray("maintenance"));

        // The answer still arrives as a sealed 200; the damage shows only when the client checks
        // the MAC. It then sets macMismatch and puts an error object in place of the content.
        svc().control("POST", "/control/faults", {{"path", "/geoip2/"}, {"tamper_mac", true}, {"times", 1}});
        a = api().get("/geoip2/");
        QCOMPARE(a.status, 200);
        QVERIFY(a.sealed);
        QVERIFY(a.macMismatch);
        QCOMPARE(a.object, json(R"({"err":-1})"));

        // Unlimited: the HTTP stack may resend a request once on a dropped
        // keep-alive connection.
        svc().control("POST", "/control/faults", {{"path", "/geoip2/"}, {"drop", true}});
        a = api().get("/geoip2/");
        // Status 0 means that no HTTP answer arrived at all; the reason is in the error text
        // instead.
        QCOMPARE(a.status, 0);
        QVERIFY(!a.error.isEmpty());
        // The drop fault has no "times", so it must be removed here or the delayed request below
        // would be dropped too.
        svc().control("DELETE", "/control/faults");

        svc().control("POST", "/control/faults", {{"path", "/geoip2/"}, {"delay_ms", 700}, {"times", 1}});
        QElapsedTimer t;
        // Started after the fault is set, so that only the delayed request is measured.
        t.start();
        a = api().get("/geoip2/");
        QCOMPARE(a.status, 200);
        // The bound is 50 ms below the requested 700 ms, to leave room for coarse timers. There is
        // no upper bound, so a slow machine does not fail the test.
        QVERIFY(t.elapsed() >= 650);
    }

    void faultExpiredToken()
    {
        svc().control("POST", "/control/faults", {{"path", "/user/signin/"}, {"expired_token", true}, {"times", 1}});
        const QJsonObject pair = api().signIn(kDemoEmail, kDemoPassword).object;
        const QString access = pair["access_token"].toString();
        // A JWT has the form header.payload.signature, each part in base64url. Index 1 is the
        // payload, which holds the "exp" claim in seconds since the epoch.
        const QJsonObject claims = QJsonDocument::fromJson(QByteArray::fromBase64(access.toLatin1().split('.')[1],
                                                                                  QByteArray::Base64UrlEncoding))
                                       .object();
        QVERIFY(claims["exp"].toInteger() < QDateTime::currentSecsSinceEpoch());
        QCOMPARE(api().get("/user/", access).status, 401);
        // The refresh token of that pair still buys a fresh access token.
        const Answer a = api().post("/token/refresh/", {{"refresh", pair["refresh_token"]}});
        QCOMPARE(api().get("/user/", a.object["access"].toString()).status, 200);
        // On an account path the bearer counts as expired.
        svc().control("POST", "/control/faults", {{"path", "/user/?"}, {"expired_token", true}, {"times", 1}});
        // The same access token was accepted just before, so the refusal can only come from the
        // fault.
        QCOMPARE(api().get("/user/?deviceid=1", a.object["access"].toString()).object["code"].toString(),
                 QStringLiteral("token_not_valid"));
    }

    // Leaves an extra account and an unlimited fault behind, then checks that a reset removes
    // both, restores the demo account and leaves the outbox empty.
    void resetWipesAndReseeds()
    {
        addAccount("temp@example.org");
        svc().control("POST", "/control/faults", {{"path", "/geoip2/"}, {"status", 500}});
        int status = 0;
        svc().control("POST", "/control/reset", {}, &status);
        QCOMPARE(status, 200);
        QCOMPARE(api().signIn("temp@example.org", "secret-pass-9").status, 400);
        QCOMPARE(api().signIn(kDemoEmail, kDemoPassword).status, 200);
        QCOMPARE(api().get("/geoip2/").status, 200);
        QCOMPARE(svc().control("GET", "/control/outbox").object()["mails"].toArray().size(), 0);
    }

    void otherSecretIsRefused()
    {
        QTemporaryDir dir;
        QFile settings(dir.filePath("settings.json"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(R"({"shared_secret": "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ", "envelope_swaps": [[1, 2]]})");
        // Closing flushes the buffered text, so the service finds the complete settings when it
        // starts.
        settings.close();
        ServiceProcess other(true, {"--settings", settings.fileName()});
        QVERIFY2(other.isReady(), qPrintable(other.errorString()));
        // The client seals its request with a secret other than the one in the settings, so the
        // right e-mail and password still end in a 400.
        ApiClient client(other); // the build's secret
        const Answer a = client.signIn(kDemoEmail, kDemoPassword);
        QCOMPARE(a.status, 400);
        QVERIFY(a.object.contains("non_field_errors"));
    }

    void existingDataDirIsNarrowed()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("outbox")));
        // Together these bits are mode 0755: full access for the owner, read and enter for
        // everyone else.
        const auto wide = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                          | QFile::ReadOther | QFile::ExeOther;
        // Set explicitly, because QTemporaryDir creates its directory for the owner only and the
        // mode from mkpath() depends on the umask. Without this the directories might be narrow
        // from the start and prove nothing.
        for (const QString &path : {dir.path(), dir.filePath("outbox")})
            QVERIFY(QFile::setPermissions(path, wide));
        ServiceProcess service(false, {QStringLiteral("--data-dir"), dir.path()});
        QVERIFY2(service.isReady(), qPrintable(service.errorString()));
        // Qt also reports the rights of the current user as separate User bits. They are masked
        // out so that the comparison with 0700 sees only owner, group and others.
        for (const QString &path : {dir.path(), dir.filePath("outbox")})
            QCOMPARE(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void controlTokenFromAFile_data()
    {
        QTest::addColumn<QByteArray>("content"); // of the token file; none when empty
        QTest::addColumn<QFile::Permissions>("mode");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("token"); // the control token in use; empty: the start fails
        const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
        // The "%1" stands for the path of the token file, which is known only once the test has
        // made its temporary directory.
        const QStringList fromFile{"--control-token-file", "%1"};
        // The content ends in a line break but the expected token does not: the service must strip
        // it.
        QTest::newRow("private file") << QByteArray("token-from-file\n") << owner << fromFile << "token-from-file";
        QTest::newRow("command line") << QByteArray() << owner << QStringList{"--control-token", "token-on-line"}
                                      << "token-on-line";
        QTest::newRow("readable by others")
            << QByteArray("token-from-file") << (owner | QFile::ReadOther) << fromFile << "";
        QTest::newRow("too short") << QByteArray("short\n") << owner << fromFile << "";
        // Empty content means that no file is written, yet the arguments still name one.
        QTest::newRow("missing") << QByteArray() << owner << fromFile << "";
        // Each option works alone in the rows above; given together they must stop the start.
        QTest::newRow("both ways") << QByteArray("token-from-file") << owner
                                   << (fromFile + QStringList{"--control-token", "token-on-line"}) << "";
    }
    void controlTokenFromAFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QFile::Permissions, mode);
        QFETCH(QStringList, arguments);
        QFETCH(QString, token);
        QTemporaryDir dir;
        const QString file = dir.filePath("token");
        if (!content.isEmpty()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
            f.close();
            QVERIFY(QFile::setPermissions(file, mode));
        }
        // Puts the real path in place of "%1". Arguments without the placeholder, as in the
        // "command line" row, stay as they are.
        for (QString &a : arguments)
            a.replace(QLatin1String("%1"), file);
        ServiceProcess service(false, arguments);
        QCOMPARE(service.isReady(), !token.isEmpty());
        // A failed start is the expected end of these rows, and there is no service left to ask.
        if (token.isEmpty())
            return;
        QCOMPARE(service.controlToken(), token);
        int status = 0;
        // Shows that the running service accepts the token, beyond the comparison of its text
        // above.
        service.control("GET", "/control/faults", {}, &status);
        QCOMPARE(status, 200);
    }

    void badCommandLinesStop_data()
    {
        QTest::addColumn<QStringList>("args");
        // Port 0 asks the system for a free port, so in this row and the next a port already in
        // use cannot be the cause of the failure; only the address is wrong.
        QTest::newRow("public address") << QStringList{"--listen", "0.0.0.0:0"};
        QTest::newRow("control not loopback") << QStringList{"--control", "192.0.2.1:0"};
        QTest::newRow("bad lifetime") << QStringList{"--access-lifetime", "soon"};
        QTest::newRow("unknown option") << QStringList{"--open-wide"};
        QTest::newRow("missing settings") << QStringList{"--settings", "/nonexistent/settings.json"};
    }
    void badCommandLinesStop()
    {
        QFETCH(QStringList, args);
        // Only the failed start is checked, not the message or exit code.
        ServiceProcess bad(false, args);
        QVERIFY(!bad.isReady());
    }
};

QTEST_GUILESS_MAIN(TestServiceControl)
#include "tst_service_control.moc"
