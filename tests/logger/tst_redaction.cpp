// What the log lines show of user records, token answers and request paths.
#include "logger/redaction.h"
#include "logger/text_form.h"
#include "model/http_client.h"

#include <QJsonDocument>
#include <QTest>

using namespace qx;

namespace {
// Qt 5's fromJson() takes an object or array at the top level, so the brackets let a bare string
// parse too, and at(0) unwraps it. Broken text gives Undefined, and two Undefined values compare
// equal, so both columns of a row must hold valid JSON.
QJsonValue json(const char *text) { return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0); }
} // namespace

// Checks that secrets are masked by JSON member name and e-mail addresses by query parameter name.
// Qt Test fills the rows from a _data() function, then runs the test of the same name once per
// row; hits stand beside near misses that must stay as they are. The last test sends one answer
// through logEntry() and textForm() to check the finished line.
class TstRedaction : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void secretsHidden_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("user record") << R"({"email":"a@b.c","vpnusername":"u1","vpnpassword":"pw-1"})"
                                     << R"({"email":"a@b.c","vpnpassword":"***","vpnusername":"u1"})";
        QTest::newRow("refresh answer") << R"({"access":"eyJ.a.b","refresh":"eyJ.c.d"})"
                                        << R"({"access":"***","refresh":"***"})";
        QTest::newRow("sign-in answer") << R"({"email":"a@b.c","access_token":"x","refresh_token":"y","id":3})"
                                        << R"({"access_token":"***","email":"a@b.c","id":3,"refresh_token":"***"})";
        // The search goes down through objects and lists, and a secret member is replaced whole,
        // even when its value is an object.
        QTest::newRow("nodes in a list") << R"({"results":[{"name":"n1","vpnpassword":{"nested":"pw"}}]})"
                                         << R"({"results":[{"name":"n1","vpnpassword":"***"}]})";
        // Names must match in full: "refresh_after" is not "refresh", and "access" inside a value
        // is plain text.
        QTest::newRow("nothing secret") << R"({"detail":"access denied","refresh_after":5})"
                                        << R"({"detail":"access denied","refresh_after":5})";
        QTest::newRow("not an object") << R"("vpnpassword")"
                                       << R"("vpnpassword")";
    }
    void secretsHidden()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        const QJsonValue redacted = redactSecrets(json(value.toUtf8().constData()));
        QCOMPARE(redacted, json(shown.toUtf8().constData()));
    }

    void emailHiddenInQueries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("path") << "/user/signin/?email=alice%40example.com"
                              << "/user/signin/?email=***";
        QTest::newRow("later parameter") << "/x/?deviceid=d1&email=a@b.c&mode=1"
                                         << "/x/?deviceid=d1&email=***&mode=1";
        // The masked value ends at the blank, so the rest of the message survives.
        QTest::newRow("URL in a message")
            << "no answer within 15000 ms: https://h/api/user/signup/?email=a@b.c (closed)"
            << "no answer within 15000 ms: https://h/api/user/signup/?email=*** (closed)";
        QTest::newRow("empty value") << "/user/signin/?email="
                                     << "/user/signin/?email=***";
        QTest::newRow("other parameters kept") << "/user/?deviceid=email"
                                               << "/user/?deviceid=email";
        // "email" must be the whole parameter name; "myemail" merely ends in it.
        QTest::newRow("emails elsewhere") << "/pin/?myemail=a@b.c"
                                          << "/pin/?myemail=a@b.c";
    }
    void emailHiddenInQueries()
    {
        QFETCH(QString, text);
        QTEST(redactQuery(text), "shown");
    }

    // The trace line of an answer hides both at once.
    void responseLogEntry()
    {
        HttpResponse r;
        r.statusCode = 200;
        r.path = QStringLiteral("/user/signin/?email=a@b.c");
        r.data = json(R"({"email":"a@b.c","access_token":"tok-S1","vpnpassword":"pw-S2"})");
        r.isJson = true;
        const QString line = textForm(QVariant(r.logEntry()));
        // S1 and S2 occur nowhere but in the two secrets, so finding either means a leak, however
        // the line is laid out. The address in the body may stay; the one in the path may not.
        QVERIFY2(!line.contains(QStringLiteral("S1")) && !line.contains(QStringLiteral("S2"))
                     && !line.contains(QStringLiteral("email=a@")),
                 qPrintable(line));
        QVERIFY2(line.contains(QStringLiteral("200")), qPrintable(line));
    }
};

QTEST_GUILESS_MAIN(TstRedaction)
#include "tst_redaction.moc"
