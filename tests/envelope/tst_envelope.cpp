#include "model/envelope.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

using qx::Envelope;
using qx::EnvelopeError;

namespace {
// A test key, not the build's secret: it is passed to openssl on its command
// line below.
const QByteArray kTestSecret = "0123456789abcdefghijklmnopqrstuv";
const QList<QPair<int, int>> kTestSwaps = {{0, 63}, {5, 40}, {12, 29}, {17, 51}, {22, 33}};

Envelope testEnvelope() { return Envelope(kTestSecret, kTestSwaps); }

QJsonObject json(const char *text) { return QJsonDocument::fromJson(text).object(); }

// The raw bytes B of an envelope.
QByteArray envelopeBytes(const Envelope &env, const QJsonObject &sealed)
{
    const QString t = env.rebuild(sealed.value("encryptdata").toString());
    return QByteArray::fromBase64(t.toLatin1());
}

QJsonObject fromBytes(const Envelope &env, const QByteArray &b)
{
    return {{"encryptdata", env.rebuild(QString::fromLatin1(b.toBase64()))}};
}

// Replaces one character of T (the text before the rearrangement) with
// another Base64 character.
QJsonObject tamperText(const Envelope &env, const QJsonObject &sealed, int position)
{
    QString t = env.rebuild(sealed.value("encryptdata").toString());
    t[position] = t[position] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    return {{"encryptdata", env.rebuild(t)}};
}

QByteArray runOpenssl(const QStringList &args, const QByteArray &input)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForStarted())
        return {};
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qWarning() << "openssl failed:" << p.readAllStandardError();
    return p.readAllStandardOutput();
}

QByteArray opensslHmac(const QByteArray &data)
{
    const QByteArray out = runOpenssl(
        {"dgst", "-sha256", "-mac", "HMAC", "-macopt", "hexkey:" + QString::fromLatin1(kTestSecret.toHex())}, data);
    // "HMAC-SHA2-256(stdin)= <hex>"
    return QByteArray::fromHex(out.trimmed().split(' ').last());
}

QByteArray opensslAes(bool encrypt, const QByteArray &iv, const QByteArray &data)
{
    return runOpenssl({"enc", encrypt ? "-e" : "-d", "-aes-256-cbc", "-K", QString::fromLatin1(kTestSecret.toHex()),
                       "-iv", QString::fromLatin1(iv.toHex())},
                      data);
}
} // namespace

class TestEnvelope : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("empty") << QJsonObject{};
        QTest::newRow("flat") << json(R"({"email":"a@b.example","password":"x"})");
        QTest::newRow("nested") << json(R"({"results":[{"nodes":[{"nasname":"127.0.0.2","port":500}]}],"n":null})");
        QTest::newRow("unicode") << json("{\"city\":\"Zürich 東京 😀\",\"q\":\"\\\"\\\\/\"}");
        QJsonObject large;
        for (int i = 0; i < 500; ++i)
            large.insert(QString::number(i), QString(40, QLatin1Char('x')));
        QTest::newRow("large") << large;
    }
    void roundTrip()
    {
        QFETCH(QJsonObject, body);
        const Envelope env = testEnvelope();
        const QJsonObject sealed = env.seal(body);
        QCOMPARE(sealed.keys(), QStringList{"encryptdata"});
        const Envelope::Opened opened = env.open(sealed);
        QVERIFY(!opened.macMismatch);
        QCOMPARE(opened.object, body);
    }

    void sizes_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("chars");
        QTest::newRow("{} is one block") << QJsonObject{} << 64 << 88;
        // {"a":"12345678"} is exactly 16 bytes: a whole padding block follows.
        QTest::newRow("16 bytes is two blocks") << json(R"({"a":"12345678"})") << 80 << 108;
    }
    void sizes()
    {
        QFETCH(QJsonObject, body);
        QFETCH(int, bytes);
        QFETCH(int, chars);
        const Envelope env = testEnvelope();
        const QJsonObject sealed = env.seal(body);
        QCOMPARE(sealed.value("encryptdata").toString().size(), chars);
        QCOMPARE(envelopeBytes(env, sealed).size(), bytes);
    }

    void ivIsTheFirstSixteenBytes()
    {
        const Envelope env = testEnvelope();
        const QByteArray iv = "AbCdEfGh12345678";
        QCOMPARE(envelopeBytes(env, env.seal({{"k", 1}}, iv)).left(16), iv);
        QVERIFY_THROWS_EXCEPTION(EnvelopeError, env.seal({}, "short"));
    }

    void rebuildIsItsOwnInverse()
    {
        const Envelope env = testEnvelope();
        QString text;
        for (int i = 0; i < 100; ++i)
            text.append(QChar(u'!' + i % 90));
        const QString once = env.rebuild(text);
        QVERIFY(once != text);
        QCOMPARE(once.mid(64), text.mid(64));
        QCOMPARE(once[0], text[63]);
        QCOMPARE(once[63], text[0]);
        QCOMPARE(once[40], text[5]);
        QCOMPARE(env.rebuild(once), text);
        QCOMPARE(env.rebuild(text.left(64)), once.left(64));
        QVERIFY_THROWS_EXCEPTION(EnvelopeError, env.rebuild(text.left(63)));
    }

    void freshIvsAreDistinctAndAlphanumeric()
    {
        QSet<QString> seen;
        QSet<QChar> used;
        constexpr int kDraws = 2000;
        for (int i = 0; i < kDraws; ++i) {
            const QString s = Envelope::randomString();
            QCOMPARE(s.size(), 16);
            for (QChar c : s) {
                QVERIFY2(c.isDigit() || (c.isLetter() && c.unicode() < 0x80), qPrintable(s));
                used.insert(c);
            }
            seen.insert(s);
        }
        QCOMPARE(seen.size(), kDraws);
        QCOMPARE(used.size(), 62); // every letter and digit turns up

        const Envelope env = testEnvelope();
        const QByteArray a = envelopeBytes(env, env.seal({}));
        const QByteArray b = envelopeBytes(env, env.seal({}));
        QVERIFY(a.left(16) != b.left(16));
    }

    void tamper_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("macArea");
        // T characters 22..63 carry only MAC bytes (16..47); 64 on carry the
        // ciphertext.
        for (int p : {22, 30, 45, 63})
            QTest::addRow("mac %d", p) << p << true;
        for (int p : {64, 70, 85, 90, 100, 120})
            QTest::addRow("cipher %d", p) << p << false;
    }
    void tamper()
    {
        QFETCH(int, position);
        QFETCH(bool, macArea);
        const Envelope env = testEnvelope();
        const QJsonObject sealed = env.seal(json(R"({"email":"demo@quarnix.example","token":"123456","x":"y"})"));
        const QJsonObject bad = tamperText(env, sealed, position);
        QVERIFY(bad != sealed);
        try {
            const Envelope::Opened opened = env.open(bad);
            QVERIFY(opened.macMismatch);
            QCOMPARE(opened.object, json(R"({"err":-1})"));
            QCOMPARE(opened.computedMac.size(), 32);
            QCOMPARE(opened.receivedMac.size(), 32);
            QVERIFY(opened.computedMac != opened.receivedMac);
        } catch (const EnvelopeError &) {
            QVERIFY2(!macArea, "a changed MAC must not fail the padding");
        }
    }

    void wrongSecretIsNoticed()
    {
        const QJsonObject sealed = testEnvelope().seal({{"a", 1}});
        const Envelope other(QByteArray(32, 'z'), kTestSwaps);
        try {
            QCOMPARE(other.open(sealed).object, json(R"({"err":-1})"));
        } catch (const EnvelopeError &) {
        }
    }

    void passThrough()
    {
        const QJsonObject plain = json(R"({"non_field_errors":["Unable to log in."],"err":0})");
        const Envelope::Opened opened = testEnvelope().open(plain);
        QCOMPARE(opened.object, plain);
        QVERIFY(!opened.macMismatch);
        QVERIFY(opened.computedMac.isEmpty());
    }

    void garbageThrows_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("empty") << QJsonValue("");
        QTest::newRow("short") << QJsonValue("QUJD");
        QTest::newRow("not base64") << QJsonValue(QString(100, QLatin1Char('!')));
        QTest::newRow("not ascii") << QJsonValue(QString(100, QChar(0x00e9)));
        QTest::newRow("number") << QJsonValue(5);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("50 bytes") << QJsonValue(QString::fromLatin1(QByteArray(50, 'a').toBase64()));
        QTest::newRow("no cipher block") << QJsonValue(
            QString::fromLatin1(QByteArray(48, 'a').toBase64() + "AAAAAAAAAAAAAAAAAAAA"));
        QTest::newRow("ragged blocks") << QJsonValue(QString::fromLatin1(QByteArray(48 + 20, 'a').toBase64()));
    }
    void garbageThrows()
    {
        QFETCH(QJsonValue, value);
        QVERIFY_THROWS_EXCEPTION(EnvelopeError, testEnvelope().open({{"encryptdata", value}}));
    }

    void badPaddingThrows()
    {
        // A last block that decrypts to 0x00 padding is never valid PKCS7.
        const QByteArray iv = "0000000000000000";
        QByteArray plain(16, '\0');
        const QByteArray cipher = opensslAes(true, iv, plain).left(16); // first block only
        const QByteArray b = iv + QByteArray(32, 'm') + cipher;
        QVERIFY_THROWS_EXCEPTION(EnvelopeError, testEnvelope().open(fromBytes(testEnvelope(), b)));
    }

    void authenticTextThatIsNotJsonThrows()
    {
        const QByteArray iv = "1111111111111111";
        const QByteArray plain = "not json";
        const QByteArray b = iv + opensslHmac(plain) + opensslAes(true, iv, plain);
        QVERIFY_THROWS_EXCEPTION(EnvelopeError, testEnvelope().open(fromBytes(testEnvelope(), b)));
    }

    void malformedUtf8GivesMacMismatch()
    {
        const QByteArray iv = "2222222222222222";
        const QByteArray plain = "{\"a\":\"\xff\xfe\"}";
        const QByteArray b = iv + opensslHmac(plain) + opensslAes(true, iv, plain);
        const Envelope::Opened opened = testEnvelope().open(fromBytes(testEnvelope(), b));
        QVERIFY(opened.macMismatch);
    }

    void sealedMatchesOpenssl()
    {
        if (QStandardPaths::findExecutable("openssl").isEmpty())
            QSKIP("openssl command line missing");
        const Envelope env = testEnvelope();
        const QJsonObject body = json(R"({"email":"ü@example.org","n":[1,2,3]})");
        const QByteArray b = envelopeBytes(env, env.seal(body));
        const QByteArray plain = QJsonDocument(body).toJson(QJsonDocument::Compact);
        QCOMPARE(opensslAes(false, b.left(16), b.mid(48)), plain);
        QCOMPARE(opensslHmac(plain), b.mid(16, 32));
    }

    void opensslSealedOpens()
    {
        if (QStandardPaths::findExecutable("openssl").isEmpty())
            QSKIP("openssl command line missing");
        const QByteArray iv = "Zz09Yy18Xx27Ww36";
        const QByteArray plain = R"({"access":"a.b.c","city":"Zürich"})";
        const QByteArray b = iv + opensslHmac(plain) + opensslAes(true, iv, plain);
        const Envelope::Opened opened = testEnvelope().open(fromBytes(testEnvelope(), b));
        QVERIFY(!opened.macMismatch);
        QCOMPARE(opened.object, QJsonDocument::fromJson(plain).object());
    }

    void helpers()
    {
        QCOMPARE(Envelope::bytesText(QByteArray("\x01\x02\xff", 3)), QStringLiteral("[1, 2, 255]"));
        QCOMPARE(Envelope::bytesText({}), QStringLiteral("[]"));
        QVERIFY(Envelope::listEquals("abc", "abc"));
        QVERIFY(!Envelope::listEquals("abc", "abd"));
        QVERIFY(!Envelope::listEquals("abc", "abcd"));
        QVERIFY(Envelope::listEquals({}, {}));
    }

    void refusesBadSettings()
    {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Envelope(QByteArray(31, 'a'), {}));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Envelope(kTestSecret, {{0, 64}}));
        // The build's own settings make a working envelope.
        const Envelope env = Envelope::fromSettings();
        QCOMPARE(env.open(env.seal({{"a", 1}})).object, json(R"({"a":1})"));
    }
};

QTEST_GUILESS_MAIN(TestEnvelope)
#include "tst_envelope.moc"
