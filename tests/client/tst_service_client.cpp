// The service clients against the substitute service: headers, exempt
// paths, the bearer header, the status rule and transport failures.
#include "client_fixture.h"
#include "log_capture.h"

#include "model/common_headers.h"
#include "model/service_steps.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace qx;
using namespace qx::test;

// Exercises the two HTTP clients the model hands out, and the helpers behind them, over real
// connections to a substitute service process. A test usually sends a request through a fresh
// ClientFixture and then compares either the answer or the request as the service recorded it,
// headers included. Faults set on a path make the service answer with another status or body,
// answer late or drop the connection. A status, whatever it is, comes back as a response; a
// request without an answer ends in an HttpFailure. The pure helpers for paths, languages and
// bodies are checked directly with data rows.
class TstServiceClient : public QObject {
    Q_OBJECT
    std::unique_ptr<ServiceProcess> m_service;

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<ServiceProcess>();
        QVERIFY(!m_service->apiHost().isEmpty());
    }
    void cleanupTestCase() { m_service.reset(); }

    void headersBeforeAndAfterRegistration()
    {
        ClientFixture fx(*m_service);
        // The network type is the last part of the User-Agent, so it is read from the running
        // client instead of being fixed in the expected text.
        const QString net = globals().currentNetworkType;
        await(fx.model->getDioBase().get(QStringLiteral("/geoip2/")));
        const QJsonValue before = fx.requests(QStringLiteral("/geoip2/")).last();
        // Before the device is registered there is no device record. The two app headers are then
        // left out altogether, while the User-Agent keeps its shape and shows the word null for
        // each missing part.
        QVERIFY(!hasRecordedHeader(before, QStringLiteral("X-App-Id")));
        QVERIFY(!hasRecordedHeader(before, QStringLiteral("X-App-Version")));
        QCOMPARE(recordedHeader(before, QStringLiteral("User-Agent")),
                 QStringLiteral("null-null.null linux-null ") + runtimeVersion() + QLatin1Char(' ') + net);
        QCOMPARE(recordedHeader(before, QStringLiteral("X-App-Platform")), QStringLiteral("linux"));
        QCOMPARE(recordedHeader(before, QStringLiteral("Content-Type")), QStringLiteral("application/json"));
        // Compared through the same helper the client uses, so the check holds on a machine with
        // another locale; acceptLanguageText pins the text itself.
        QCOMPARE(recordedHeader(before, QStringLiteral("Accept-Language")), acceptLanguage(QLocale::system().name()));
        QVERIFY(!hasRecordedHeader(before, QStringLiteral("Authorization")));

        // The registration stores the device record from which later requests take their app
        // headers, so the same path is asked again afterwards to show the difference.
        await(fx.model->update_deviceInfo());
        QCOMPARE(fx.requests(QStringLiteral("/device/")).size(), 1);
        await(fx.model->getDio().get(QStringLiteral("/geoip2/")));
        const QJsonValue after = fx.requests(QStringLiteral("/geoip2/")).last();
        QCOMPARE(recordedHeader(after, QStringLiteral("X-App-Id")), QStringLiteral("com.zentari.quarnixvpn"));
        QCOMPARE(recordedHeader(after, QStringLiteral("X-App-Version")), QStringLiteral("1.0.0"));
        QCOMPARE(recordedHeader(after, QStringLiteral("User-Agent")),
                 QStringLiteral("com.zentari.quarnixvpn-1.0.0.1 linux-6.1.0-test ") + runtimeVersion()
                     + QLatin1Char(' ') + net);
    }

    // Underscores become hyphens in the full tag, and the part before the first underscore follows
    // with a weight of 0.7: zh_Hant_TW gives zh-Hant-TW,zh;q=0.7. A bare language is simply named
    // twice.
    void acceptLanguageText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en_US") << "en_US"
                               << "en-US,en;q=0.7";
        QTest::newRow("zh_Hant_TW") << "zh_Hant_TW"
                                    << "zh-Hant-TW,zh;q=0.7";
        QTest::newRow("no country") << "de"
                                    << "de,de;q=0.7";
    }
    void acceptLanguageText()
    {
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        QCOMPARE(acceptLanguage(locale), expected);
    }

    // Values from the device record cannot add header lines.
    void headerValuesStayOnOneLine()
    {
        ClientFixture fx(*m_service);
        // The line break would end the header and start a second one. It is removed while the rest
        // of the value is kept, so "evil", CR, LF, "X-Injected: 1" is sent as the single value
        // "evilX-Injected: 1".
        fx.model->setDeviceInfo({{QStringLiteral("package"), QStringLiteral("evil\r\nX-Injected: 1")},
                                 {QStringLiteral("version"), QStringLiteral("1")}});
        await(fx.model->getDioBase().get(QStringLiteral("/geoip2/")));
        const QJsonValue r = fx.requests(QStringLiteral("/geoip2/")).last();
        QVERIFY(!hasRecordedHeader(r, QStringLiteral("X-Injected")));
        QCOMPARE(recordedHeader(r, QStringLiteral("X-App-Id")), QStringLiteral("evilX-Injected: 1"));
    }

    // The paths under /user/ are not exempt as a group: signing in, signing up, the "from" paths
    // and the password reset are, while sign-out and refer code need the token. The sign-in row
    // also shows that a query string does not get in the way of the match.
    void exemptPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("exempt");
        QTest::newRow("token refresh") << "/token/refresh/" << true;
        QTest::newRow("sign-in") << "/user/signin/?email=a%40b.example" << true;
        QTest::newRow("sign-up") << "/user/signup/" << true;
        QTest::newRow("from") << "/user/fromgoogle/" << true;
        QTest::newRow("password reset") << "/user/passwordreset/" << true;
        QTest::newRow("device") << "/device/" << false;
        QTest::newRow("logout") << "/user/logout/" << false;
        QTest::newRow("refer code") << "/user/refercode/" << false;
    }
    // An exempt path gets neither a token check nor a bearer header, so the
    // token refresh can never call itself.
    void exemptPaths()
    {
        QFETCH(QString, path);
        QFETCH(bool, exempt);
        // Checks the rule by itself first; the request below then shows that the client acts on
        // it.
        QCOMPARE(isExemptPath(path), exempt);

        ClientFixture fx(*m_service);
        // Expired access token with a refresh token the service refuses:
        // a token check would show up as a request to /token/refresh/.
        fx.model->setUserJWT({{QStringLiteral("access_token"), jwtExpiringIn(-60)},
                              {QStringLiteral("refresh_token"), jwtExpiringIn(3600)}});
        fx.fault({{QStringLiteral("path"), QStringLiteral("/token/")}, {QStringLiteral("status"), 500}});
        // The call returns although the refresh is answered with 500: a refused refresh does not
        // stop the request that asked for it.
        await(fx.model->getDio().post(path, {{QStringLiteral("probe"), 1}}));
        const QJsonArray all = fx.requests();
        // The refresh has to come before the request it serves, so the request under test is the
        // last one recorded in both cases.
        const QJsonValue sent = all.last();
        QCOMPARE(sent.toObject().value(QStringLiteral("path")).toString(), path);
        QCOMPARE(hasRecordedHeader(sent, QStringLiteral("Authorization")), !exempt);
        // An exempt path is sent alone. Any other path adds one refresh attempt in front, which
        // makes two.
        QCOMPARE(all.size(), exempt ? 1 : 2);
    }

    void bearerNullWhenSignedOut()
    {
        ClientFixture fx(*m_service);
        // Signed out, the header is still sent, with the word null in place of the token. The
        // resulting 401 is handed back as an ordinary answer, not thrown.
        const HttpResponse r = await(fx.model->getDio().get(QStringLiteral("/user/?deviceid=abc")));
        QCOMPARE(r.statusCode, 401);
        const QJsonArray all = fx.requests();
        QCOMPARE(all.size(), 1); // no refresh attempted without a token
        QCOMPARE(recordedHeader(all.last(), QStringLiteral("Authorization")), QStringLiteral("Bearer null"));
    }

    void bearerCarriesStoredToken()
    {
        ClientFixture fx(*m_service);
        const QJsonObject answer = fx.signIn(QStringLiteral("bearer@quarnix.example"));
        // Drops the requests made by the sign-in, so the last recorded one below is the request
        // under test.
        fx.service.control("DELETE", QStringLiteral("/control/requests"));
        const HttpResponse r = await(fx.model->getDio().get(QStringLiteral("/user/?deviceid=abc")));
        QCOMPARE(r.statusCode, 200);
        QCOMPARE(recordedHeader(fx.requests().last(), QStringLiteral("Authorization")),
                 QStringLiteral("Bearer ") + answer.value(QStringLiteral("access_token")).toString());
        QCOMPARE(r.data.toObject().value(QStringLiteral("email")).toString(), QStringLiteral("bearer@quarnix.example"));
    }

    // Every status is an answer: 500 comes back like 200.
    void status500HandedBack()
    {
        ClientFixture fx(*m_service);
        // The fault is set without a "times" limit because both clients have to meet it, one after
        // the other.
        fx.fault({{QStringLiteral("path"), QStringLiteral("/geoip2/")}, {QStringLiteral("status"), 500}});
        for (const HttpClient &client : {fx.model->getDioBase(), fx.model->getDio()}) {
            const HttpResponse r = await(client.get(QStringLiteral("/geoip2/")));
            QCOMPARE(r.statusCode, 500);
            QCOMPARE(r.path, QStringLiteral("/geoip2/"));
        }
    }

    void answerBodyDecodedByContentType()
    {
        ClientFixture fx(*m_service);
        const HttpResponse json = await(fx.model->getDio().get(QStringLiteral("/geoip2/")));
        QVERIFY(json.isObject());
        QVERIFY(json.data.toObject().contains(QStringLiteral("ip")));
        fx.fault({{QStringLiteral("path"), QStringLiteral("/geoip2/")},
                  {QStringLiteral("plain_body"), QStringLiteral("not json")}});
        const HttpResponse text = await(fx.model->getDio().get(QStringLiteral("/geoip2/")));
        // The body arrives as a plain string, with isJson telling the caller that nothing was
        // parsed.
        QVERIFY(!text.isJson);
        QCOMPARE(text.data.toString(), QStringLiteral("not json"));

        bool isJson = false;
        QCOMPARE(decodeAnswerBody("application/json; charset=utf-8", "[1,2]", &isJson), QJsonValue(QJsonArray{1, 2}));
        QVERIFY(isJson);
        // A subtype ending in +json is parsed as well, and a lone JSON string is a valid body: the
        // quotes are gone from the result. isJsonContainerText() is narrower and refuses such a
        // string.
        QCOMPARE(decodeAnswerBody("application/problem+json", "\"x\"", &isJson), QJsonValue(QStringLiteral("x")));
        QVERIFY(isJson);
        // Text that claims to be JSON but does not parse is not an error. It comes back unchanged
        // as a string, and isJson is set to false.
        QCOMPARE(decodeAnswerBody("application/json", "{broken", &isJson), QJsonValue(QStringLiteral("{broken")));
        QVERIFY(!isJson);
        // The content type has the last word here: "{}" would parse, but as text/plain it stays a
        // string.
        QCOMPARE(decodeAnswerBody("text/plain", "{}", &isJson), QJsonValue(QStringLiteral("{}")));
        QVERIFY(!isJson);
    }

    // Only the content type and the brackets decide: the values are not read.
    void jsonContainerText_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("container");
        // The closing brace inside the string "}" must not be counted, otherwise the object would
        // seem to end too early. The array row does the same with a square bracket.
        QTest::newRow("object") << QByteArray("application/json") << QByteArray("{\"a\":[1,{\"b\":\"}\"}]}") << true;
        QTest::newRow("array") << QByteArray("application/json; charset=utf-8") << QByteArray("[1,\"]\",{}]") << true;
        QTest::newRow("empty object") << QByteArray("text/json") << QByteArray("{}") << true;
        QTest::newRow("blanks around") << QByteArray("application/problem+json") << QByteArray(" \r\n{\"a\" : 1}\t\n")
                                       << true;
        // The type is compared without regard to case, to blanks around it or to the parameters
        // that follow.
        QTest::newRow("type in capitals") << QByteArray(" Application/JSON ;charset=UTF-8") << QByteArray("[]") << true;
        // The misspelt value is let through, so a true result means that the text has the outline
        // of an object or array, not that it will parse.
        QTest::newRow("values not parsed") << QByteArray("application/json") << QByteArray(R"({"a":tru})") << true;
        QTest::newRow("text/plain") << QByteArray("text/plain") << QByteArray("{}") << false;
        QTest::newRow("no content type") << QByteArray() << QByteArray("{}") << false;
        // Only the media type before the semicolon counts, not a JSON type that turns up in a
        // parameter.
        QTest::newRow("json in a parameter only")
            << QByteArray("text/html; x=application/json") << QByteArray("{}") << false;
        // Strings, numbers and null are valid JSON documents but not containers, so they are
        // refused even with the right content type.
        QTest::newRow("string") << QByteArray("application/json") << QByteArray("\"{}\"") << false;
        QTest::newRow("number") << QByteArray("application/json") << QByteArray("5") << false;
        QTest::newRow("null") << QByteArray("application/json") << QByteArray("null") << false;
        QTest::newRow("unclosed object") << QByteArray("application/json") << QByteArray("{broken") << false;
        // The inner array is closed and the outer one is not: two brackets open and one closes, so
        // depth is left over at the end.
        QTest::newRow("unclosed array") << QByteArray("application/json") << QByteArray("[1,[2]") << false;
        // The only closing brace sits inside the string, which leaves the object open.
        QTest::newRow("bracket in a string") << QByteArray("application/json") << QByteArray("{\"a\":\"}\"") << false;
        QTest::newRow("garbage after") << QByteArray("application/json") << QByteArray("{} x") << false;
        // The text has to end with the first container, apart from blanks; a second object after
        // it is refused like any other trailing text.
        QTest::newRow("two objects") << QByteArray("application/json") << QByteArray("{}{}") << false;
        // Although values are not read, the order of names, colons and values still matters: a
        // second colon after a value is refused, and so is a name without quotes in the next row.
        QTest::newRow("colon after a text")
            << QByteArray("application/json") << QByteArray(R"({"a":"b":"c"})") << false;
        QTest::newRow("name not a string") << QByteArray("application/json") << QByteArray("{a:1}") << false;
        QTest::newRow("empty") << QByteArray("application/json") << QByteArray() << false;
        QTest::newRow("blank") << QByteArray("application/json") << QByteArray(" \n") << false;
    }
    void jsonContainerText()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, container);
        QCOMPARE(isJsonContainerText(contentType, body), container);
    }

    // A request that asks for its answer as text: a JSON object's text,
    // opened when sealed, with `data` left undefined; any other answer as
    // before.
    void answerAsText_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("fault");
        // Empty means that the exact bytes are not known beforehand, as with the sealed answer.
        // The text is then parsed and compared with the same answer fetched as an object.
        QTest::addColumn<QByteArray>("text"); // when known to the byte
        QTest::addColumn<QJsonValue>("data"); // undefined: expect the text
        QTest::newRow("unsealed object") << "/no-such-path/" << QJsonObject{}
                                         << QByteArray(R"({"detail":"Not found."})")
                                         << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("sealed object") << "/geoip2/" << QJsonObject{} << QByteArray()
                                       << QJsonValue(QJsonValue::Undefined);
        // An envelope that fails its check is replaced by the object {"err":-1}. As that is a JSON
        // object too, it is delivered as text like a real answer.
        QTest::newRow("tampered envelope") << "/geoip2/" << QJsonObject{{"tamper_mac", true}}
                                           << QByteArray(R"({"err":-1})") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("plain text") << "/geoip2/" << QJsonObject{{"plain_body", "not json"}} << QByteArray()
                                    << QJsonValue("not json");
        // The body looks like an object but is not sent as JSON, so it ends up in data as a string
        // and text stays empty.
        QTest::newRow("object as plain text")
            << "/geoip2/" << QJsonObject{{"plain_body", R"({"a":1})"}} << QByteArray() << QJsonValue(R"({"a":1})");
    }
    void answerAsText()
    {
        QFETCH(QString, path);
        QFETCH(QJsonObject, fault);
        QFETCH(QByteArray, text);
        QFETCH(QJsonValue, data);
        ClientFixture fx(*m_service);
        // The same answer as a parsed object, for the sealed path.
        const QJsonObject parsed = await(fx.model->getDio().get(path)).data.toObject();
        if (!fault.isEmpty()) {
            fault.insert("path", path);
            fx.fault(fault);
        }
        HttpRequest request;
        request.method = "GET";
        request.path = path;
        request.answerAsText = true;
        const HttpResponse r = await(fx.model->getDio().send(request));
        QCOMPARE(r.path, path);
        // A row with defined data expects the request for text to make no difference: the body is
        // in data, text is empty, and the checks for object text are skipped.
        if (!data.isUndefined()) {
            QVERIFY(!r.isJson);
            QCOMPARE(r.data, data);
            QVERIFY(r.text.isEmpty());
            return;
        }
        QVERIFY(r.isJson);
        // With the text handed over unparsed, data is undefined and isObject() is false. Callers
        // that ask for text have to test isObjectText() instead.
        QCOMPARE(r.data.type(), QJsonValue::Undefined);
        QVERIFY(!r.isObject());
        QVERIFY(r.isObjectText());
        if (!text.isEmpty())
            QCOMPARE(r.text, text);
        else
            QCOMPARE(QJsonDocument::fromJson(r.text).object(), parsed);
        // Text that fails to parse gives an empty object, which would equal an empty parsed one.
        // Requiring a known name in the reference answer rules out such an empty match.
        QVERIFY(parsed.contains(QStringLiteral("detail")) || parsed.contains(QStringLiteral("ip")));
    }

    // Requests that get no answer: the error step logs once, the caller logs
    // once, the call fails and nothing stays pending.
    void transportFailures_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("kind");
        QTest::newRow("connection time-out") << "silent"
                                             << "connectionTimeout";
        QTest::newRow("receive time-out") << "delay"
                                          << "receiveTimeout";
        QTest::newRow("refused") << "closed"
                                 << "connectionError";
        QTest::newRow("dropped") << "drop"
                                 << "connectionError";
        QTest::newRow("untrusted certificate") << "untrusted"
                                               << "connectionError";
    }
    void transportFailures()
    {
        QFETCH(QString, how);
        QFETCH(QString, kind);
        ClientFixture fx(*m_service);
        // The TCP connection itself succeeds, but the TLS handshake is never answered. That this
        // ends as connectionTimeout shows that the connect limit covers the handshake as well.
        QTcpServer silent; // accepts and never speaks TLS
        if (how == QLatin1String("silent")) {
            QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
            fx.pointAt(QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()));
        } else if (how == QLatin1String("closed")) {
            fx.pointAt(QStringLiteral("127.0.0.1:%1").arg(closedPort()));
        } else if (how == QLatin1String("delay")) {
            // Four seconds are longer than the receive limit the tests run with, so the client
            // gives up before the answer arrives.
            fx.fault({{QStringLiteral("path"), QStringLiteral("/geoip2/")}, {QStringLiteral("delay_ms"), 4000}});
        } else if (how == QLatin1String("drop")) {
            fx.fault({{QStringLiteral("path"), QStringLiteral("/geoip2/")}, {QStringLiteral("drop"), true}});
        } else if (how == QLatin1String("untrusted")) {
            // Replaces the settings with ones that name the host but no CA file. The service is
            // reachable, yet its certificate is no longer accepted.
            seams::setBuildSettings(
                BuildSettings::withOverrides({{QStringLiteral("service_host"), fx.service.apiHost()}}));
        }
        // Stored beforehand to show that a failed update leaves the last known address in place.
        const QJsonObject stored{{QStringLiteral("ip"), QStringLiteral("203.0.113.9")}};
        fx.model->setIPInfo(stored);

        LogCapture log;
        QElapsedTimer clock;
        clock.start();
        await(fx.model->update_IPInfo());
        // The worst case is the full connect limit followed by the full receive limit; the extra
        // two seconds are slack for a busy machine. A call that hung or tried again would go over
        // it.
        QVERIFY2(clock.elapsed() < kTestConnectMs + kTestReceiveMs + 2000,
                 qPrintable(QString::number(clock.elapsed())));
        // The two patterns do not overlap. The error step writes the kind directly after the
        // bracket, while the caller puts "update_IPInfo " in between, so each count sees just its
        // own line.
        QCOMPARE(log.count(QStringLiteral("ERROR [") + kind + QStringLiteral(", ")), 1);
        QCOMPARE(log.count(QStringLiteral("ERROR [update_IPInfo ") + kind + QStringLiteral(", ")), 1);
        QCOMPARE(fx.model->IPInfo(), stored);
        QCOMPARE(HttpClient::inFlight(), 0);

        // The call itself fails with that kind.
        try {
            // update_IPInfo() catches the failure and logs it, which hides the exception. A direct
            // request on the same broken connection shows the kind that callers of the client get
            // to see.
            await(fx.model->getDio().get(QStringLiteral("/geoip2/")));
            QFAIL("the request did not fail");
        } catch (const HttpFailure &f) {
            QCOMPARE(f.kindName(), kind);
        }
        QCOMPARE(HttpClient::inFlight(), 0);
    }

    // The error lines of a failed request keep the e-mail address of its
    // path out of the shared log file.
    void failureLinesHideTheEmail()
    {
        ClientFixture fx(*m_service);
        // The delay goes past the receive limit, so the request fails with its path, and the
        // address in it, at hand for the error lines.
        fx.fault({{QStringLiteral("path"), QStringLiteral("/user/signin/")}, {QStringLiteral("delay_ms"), 4000}});
        LogCapture log;
        const QString path = QStringLiteral("/user/signin/?email=") + pathValue(QStringLiteral("alice@example.com"));
        QVERIFY_THROWS_EXCEPTION(HttpFailure, await(fx.model->getDio().post(path, {{"device", "d1"}})));
        QCOMPARE(log.count(QStringLiteral("ERROR [receiveTimeout")), 1);
        // Searches for the name instead of the whole address, because the path carries the @ as
        // %40 and a search for the plain form would miss a leaked encoded one.
        QCOMPARE(log.count(QStringLiteral("alice")), 0);
    }

    // Time-outs and broken connections are logged; a refused answer or a
    // cancelled request is reported to the service instead.
    void failureReport_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("deviceid"); // empty: none stored
        QTest::addColumn<bool>("reported");
        QTest::newRow("cancel") << int(HttpFailureKind::cancel) << "0123abcd" << true;
        QTest::newRow("bad response, odd id") << int(HttpFailureKind::badResponse) << "dev 1/&x" << true;
        QTest::newRow("cancel, no device") << int(HttpFailureKind::cancel) << "" << true;
        QTest::newRow("connection time-out") << int(HttpFailureKind::connectionTimeout) << "0123abcd" << false;
        QTest::newRow("unknown") << int(HttpFailureKind::unknown) << "0123abcd" << false;
    }
    void failureReport()
    {
        QFETCH(int, kind);
        QFETCH(QString, deviceid);
        QFETCH(bool, reported);
        ClientFixture fx(*m_service);
        if (!deviceid.isEmpty())
            fx.model->setDeviceInfo({{"deviceid", deviceid}});
        // The reports are counted below, so the list starts empty.
        fx.service.control("DELETE", QStringLiteral("/control/requests"));
        // The message contains a blank, an ampersand and a question mark, which would break up the
        // query of the report if they were not encoded.
        const HttpFailure failure(HttpFailureKind(kind), QStringLiteral("stopped & gone?"), QStringLiteral("/x/"));
        LogCapture log;
        // Calls the error step directly with a made-up failure, so kinds that are hard to provoke
        // on a real connection can be tested too.
        await(serviceErrorStep(&fx.model->serviceClients(), failure));
        const QJsonArray reports =
            fx.service.control("GET", QStringLiteral("/control/reports")).object().value("requests").toArray();
        QCOMPARE(reports.size(), reported ? 1 : 0);
        // A failure takes exactly one of the two ways: what is reported is not logged, and what is
        // logged is not reported.
        QCOMPARE(log.count(QStringLiteral("ERROR [") + failure.kindName() + QStringLiteral(", stopped & gone?]")),
                 reported ? 0 : 1);
        if (reported) {
            // Without a stored device id the report is still sent, with the word "unknown" in its
            // place.
            const QString id = deviceid.isEmpty() ? QStringLiteral("unknown") : deviceid;
            QCOMPARE(reports.first().toObject().value("path").toString(),
                     QStringLiteral("/logerror/?deviceid=") + pathValue(id) + QStringLiteral("&catch=")
                         + pathValue(failure.kindName() + QStringLiteral(": stopped & gone?")));
            // The report goes out without a bearer header.
            QVERIFY(!hasRecordedHeader(reports.first(), QStringLiteral("Authorization")));
        }
    }

    // A service CA file that cannot be read trusts nothing extra.
    void unreadableCaFile()
    {
        ClientFixture fx(*m_service);
        // The file name points into the fixture's directory, where no such file was put. The
        // client logs that once and goes on without the extra CA, so the connection to the service
        // fails as it does for an untrusted certificate.
        seams::setBuildSettings(BuildSettings::withOverrides(
            {{QStringLiteral("service_host"), fx.service.apiHost()},
             {QStringLiteral("service_ca_file"), fx.dir.filePath(QStringLiteral("missing.pem"))}}));
        LogCapture log;
        QVERIFY_THROWS_EXCEPTION(HttpFailure, await(fx.model->getDioBase().get(QStringLiteral("/geoip2/"))));
        QCOMPARE(log.count(QStringLiteral("service_ca_file not usable")), 1);
    }

    // Values in paths are percent-encoded; letters and digits stay as they are.
    void pathValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("plain") << "0123abcdEF"
                               << "0123abcdEF";
        // The plus sign has to be encoded as well, since many servers read a bare + in a query as
        // a blank.
        QTest::newRow("e-mail") << "a+b@c.example"
                                << "a%2Bb%40c.example";
        QTest::newRow("query breaker") << "x&catch=y#z"
                                       << "x%26catch%3Dy%23z";
        // Dots stay as they are. The slashes are encoded, which keeps the value inside a single
        // path segment, so "../" cannot climb to another path.
        QTest::newRow("path breaker") << "../admin/?"
                                      << "..%2Fadmin%2F%3F";
        // Characters outside ASCII are encoded byte by byte from their UTF-8 form: é is the two
        // bytes C3 A9.
        QTest::newRow("non-ASCII") << QString::fromUtf8("é") << "%C3%A9";
    }
    void pathValues()
    {
        QFETCH(QString, value);
        QFETCH(QString, encoded);
        QCOMPARE(pathValue(value), encoded);
    }
};

// A QCoreApplication is enough for sockets, timers and awaits, so the tests run without a display.
// The moc include has to follow because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstServiceClient)
#include "tst_service_client.moc"
