/*
 * Checks the sealing and opening of encrypted JSON bodies, both against each other and against the
 * openssl command line as an independent reference. A sealed body is one "encryptdata" text:
 * Base64 of a 16-byte IV, a 32-byte HMAC-SHA256 of the plain JSON and the AES-256-CBC ciphertext,
 * with pairs of characters swapped among the first 64. The helpers turn that text into raw bytes
 * and back, so a test can damage one part at a time. The openText() tests take open() of the
 * parsed body as their reference, and the UTF-8 tests take Qt's own conversion.
 */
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
// The ten positions are distinct and below 64, so no swap disturbs another and applying the list
// twice restores the text.
const QList<QPair<int, int>> kTestSwaps = {{0, 63}, {5, 40}, {12, 29}, {17, 51}, {22, 33}};

Envelope testEnvelope() { return Envelope(kTestSecret, kTestSwaps); }

// Meant for literals that hold a JSON object: text that does not parse, or that holds an array,
// comes out as an empty object without an error.
QJsonObject json(const char *text) { return QJsonDocument::fromJson(text).object(); }

// The raw bytes B of an envelope.
QByteArray envelopeBytes(const Envelope &env, const QJsonObject &sealed)
{
    // rebuild() undoes itself, so calling it on the sealed text gives back plain Base64, which
    // decodes to the IV (bytes 0 to 15), the MAC (16 to 47) and the ciphertext (48 on).
    const QString t = env.rebuild(sealed.value("encryptdata").toString());
    return QByteArray::fromBase64(t.toLatin1());
}

// The inverse of envelopeBytes(). It does not check the bytes, so tests can wrap a wrong MAC or a
// bad ciphertext. `b` needs at least 46 bytes: they give 64 Base64 characters, the fewest
// rebuild() takes.
QJsonObject fromBytes(const Envelope &env, const QByteArray &b)
{
    return {{"encryptdata", env.rebuild(QString::fromLatin1(b.toBase64()))}};
}

// Replaces one character of T (the text before the rearrangement) with
// another Base64 character.
QJsonObject tamperText(const Envelope &env, const QJsonObject &sealed, int position)
{
    QString t = env.rebuild(sealed.value("encryptdata").toString());
    // An 'A' becomes 'B' and anything else becomes 'A', so the text changes whatever stood there
    // before.
    t[position] = t[position] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    return {{"encryptdata", env.rebuild(t)}};
}

// Feeds `input` to openssl on stdin and returns its stdout. The result is empty if the program
// does not start; after a failed run stderr goes to the test log and the caller still gets
// whatever was printed.
QByteArray runOpenssl(const QStringList &args, const QByteArray &input)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForStarted())
        return {};
    p.write(input);
    // openssl reads stdin up to its end. Without this close it would keep waiting for more input
    // and waitForFinished() would run into its timeout.
    p.closeWriteChannel();
    p.waitForFinished();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qWarning() << "openssl failed:" << p.readAllStandardError();
    return p.readAllStandardOutput();
}

QByteArray opensslHmac(const QByteArray &data)
{
    // The key goes over in hex so that openssl uses its exact bytes. Only the part of the output
    // after the last space is decoded, so the label in front of it does not matter.
    const QByteArray out = runOpenssl(
        {"dgst", "-sha256", "-mac", "HMAC", "-macopt", "hexkey:" + QString::fromLatin1(kTestSecret.toHex())}, data);
    // "HMAC-SHA2-256(stdin)= <hex>"
    return QByteArray::fromHex(out.trimmed().split(' ').last());
}

// With -K and -iv openssl takes the key and IV as given, with no password derivation and no salt
// header in the output. It adds PKCS7 padding when encrypting and strips it when decrypting, so 16
// bytes in give 32 bytes out.
QByteArray opensslAes(bool encrypt, const QByteArray &iv, const QByteArray &data)
{
    return runOpenssl({"enc", encrypt ? "-e" : "-d", "-aes-256-cbc", "-K", QString::fromLatin1(kTestSecret.toHex()),
                       "-iv", QString::fromLatin1(iv.toHex())},
                      data);
}
// An envelope's "encryptdata" text for `plain` as it stands (any bytes, not
// only compact JSON), made with the openssl command line.
QByteArray authenticToken(const QByteArray &plain, const QByteArray &iv)
{
    // The MAC covers the plain text, not the ciphertext, so a reader has to decrypt before it can
    // compare MACs. That is why bad padding and a wrong MAC are separate outcomes in the tests
    // below.
    const QByteArray b = iv + opensslHmac(plain) + opensslAes(true, iv, plain);
    return fromBytes(testEnvelope(), b).value("encryptdata").toString().toLatin1();
}

QByteArray bodyWith(const QByteArray &token) { return "{\"encryptdata\":\"" + token + "\"}"; }

// What openText() makes of a body's text.
enum class TextOutcome { asGiven, opens, macMismatch, throws };
} // namespace

// Lets a test data column carry the enum. The macro has to stand at global scope, hence its place
// after the unnamed namespace is closed.
Q_DECLARE_METATYPE(TextOutcome)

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
        // 500 members of 40 characters each make a plain text of well over 20000 bytes, so the
        // chaining runs across many cipher blocks.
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

    // Pins the size arithmetic. {} is 2 bytes, padded to 16: 16 + 32 + 16 = 64 bytes, which Base64
    // turns into 22 groups of 4, or 88 characters. A 16-byte body is padded to 32: 80 bytes, 27
    // groups, 108 characters.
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

    // seal() takes an optional IV, which makes its output repeatable. The IV travels unencrypted
    // at the front of the envelope, and one that is too short is refused with an exception rather
    // than padded out.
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
        // The characters run from '!' and repeat only after 90, so the first 64 are all different
        // and a swap that is missed or sent to the wrong place shows up.
        for (int i = 0; i < 100; ++i)
            text.append(QChar(u'!' + i % 90));
        const QString once = env.rebuild(text);
        QVERIFY(once != text);
        QCOMPARE(once.mid(64), text.mid(64));
        QCOMPARE(once[0], text[63]);
        QCOMPARE(once[63], text[0]);
        QCOMPARE(once[40], text[5]);
        QCOMPARE(env.rebuild(once), text);
        // 64 characters are the shortest text the swaps fit in, since position 63 is the highest
        // they may use; one character fewer has to throw.
        QCOMPARE(env.rebuild(text.left(64)), once.left(64));
        QVERIFY_THROWS_EXCEPTION(EnvelopeError, env.rebuild(text.left(63)));
    }

    // The chance of a false failure is negligible: 2000 draws give 32000 characters, about 516 for
    // each of the 62 letters and digits, and 62^16 possible strings leave practically no room for
    // a repeat.
    void freshIvsAreDistinctAndAlphanumeric()
    {
        QSet<QString> seen;
        QSet<QChar> used;
        constexpr int kDraws = 2000;
        for (int i = 0; i < kDraws; ++i) {
            const QString s = Envelope::randomString();
            QCOMPARE(s.size(), 16);
            for (QChar c : s) {
                // isLetter() also accepts letters outside ASCII, such as 'é', so the bound at 0x80
                // is needed to keep those out.
                QVERIFY2(c.isDigit() || (c.isLetter() && c.unicode() < 0x80), qPrintable(s));
                used.insert(c);
            }
            seen.insert(s);
        }
        QCOMPARE(seen.size(), kDraws);
        QCOMPARE(used.size(), 62); // every letter and digit turns up

        const Envelope env = testEnvelope();
        // Without an IV argument seal() draws a new one, so the same body sealed twice starts with
        // different bytes.
        const QByteArray a = envelopeBytes(env, env.seal({}));
        const QByteArray b = envelopeBytes(env, env.seal({}));
        QVERIFY(a.left(16) != b.left(16));
    }

    // Each Base64 character carries 6 bits, so the first 64 hold exactly the 48 bytes of IV and
    // MAC. Character 21 covers bits 126 to 131 and mixes the last IV byte with the first MAC byte,
    // which is why the MAC rows start at 22.
    void tamper_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("macArea");
        // T characters 22..63 carry only MAC bytes (16..47); 64 on carry the
        // ciphertext.
        for (int p : {22, 30, 45, 63})
            QTest::addRow("mac %d", p) << p << true;
        // The body in tamper() is 57 bytes long, so it fills four cipher blocks, the last ending
        // in 7 padding bytes. Characters 64 to 100 touch the first two blocks and leave that
        // padding intact. Character 120 falls in byte 90, in the third block, and CBC carries the
        // change into a padding byte of the fourth, so that row can end in an exception.
        for (int p : {64, 70, 85, 90, 100, 120})
            QTest::addRow("cipher %d", p) << p << false;
    }
    // A damaged envelope may end in two ways: open() reports a MAC mismatch and hands out
    // {"err":-1}, or it throws because the padding broke. With damage in the MAC alone the
    // ciphertext still decrypts, so there a throw counts as a failure.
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
            // On a mismatch both MACs are handed back in full, so a caller can log or compare
            // them.
            QCOMPARE(opened.receivedMac.size(), 32);
            QVERIFY(opened.computedMac != opened.receivedMac);
        } catch (const EnvelopeError &) {
            QVERIFY2(!macArea, "a changed MAC must not fail the padding");
        }
    }

    // A wrong key decrypts to noise. Its padding is nearly always invalid, which throws, but about
    // one time in 256 it looks valid and the MAC check has to catch it. The IV is random, so
    // either outcome can occur from run to run and both are accepted.
    void wrongSecretIsNoticed()
    {
        const QJsonObject sealed = testEnvelope().seal({{"a", 1}});
        const Envelope other(QByteArray(32, 'z'), kTestSwaps);
        try {
            QCOMPARE(other.open(sealed).object, json(R"({"err":-1})"));
        } catch (const EnvelopeError &) {
        }
    }

    // A body without "encryptdata" comes back unchanged with no MAC computed, even if it has an
    // "err" member of its own.
    void passThrough()
    {
        const QJsonObject plain = json(R"({"non_field_errors":["Unable to log in."],"err":0})");
        const Envelope::Opened opened = testEnvelope().open(plain);
        QCOMPARE(opened.object, plain);
        QVERIFY(!opened.macMismatch);
        QVERIFY(opened.computedMac.isEmpty());
    }

    // Here "encryptdata" is present but unusable. Values that are not strings must throw too, and
    // not pass through as if the body were unsealed.
    void garbageThrows_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("empty") << QJsonValue("");
        QTest::newRow("short") << QJsonValue("QUJD");
        QTest::newRow("not base64") << QJsonValue(QString(100, QLatin1Char('!')));
        QTest::newRow("not ascii") << QJsonValue(QString(100, QChar(0x00e9)));
        QTest::newRow("number") << QJsonValue(5);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        // 50 bytes leave 2 after the IV and MAC. The next row adds 20 characters, or 15 bytes, to
        // those 48 and so stops one byte short of a block; the last has 20 bytes of ciphertext,
        // which is no multiple of 16.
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
        // 16 input bytes fill a block, so openssl appends a second one that is pure padding.
        // Dropping it leaves a block that decrypts to zeros, and a padding length of 0 does not
        // exist.
        const QByteArray cipher = opensslAes(true, iv, plain).left(16); // first block only
        // The MAC is made up as well, but a mismatch would be returned and not thrown, so the
        // expected exception shows that the padding is judged first.
        const QByteArray b = iv + QByteArray(32, 'm') + cipher;
        QVERIFY_THROWS_EXCEPTION(EnvelopeError, testEnvelope().open(fromBytes(testEnvelope(), b)));
    }

    // Key, padding and MAC are all right here; the content alone is at fault, and that throws
    // instead of giving an empty object.
    void authenticTextThatIsNotJsonThrows()
    {
        const QByteArray iv = "1111111111111111";
        const QByteArray plain = "not json";
        const QByteArray b = iv + opensslHmac(plain) + opensslAes(true, iv, plain);
        QVERIFY_THROWS_EXCEPTION(EnvelopeError, testEnvelope().open(fromBytes(testEnvelope(), b)));
    }

    // The MAC matches the raw bytes, yet open() must report a mismatch, so it cannot be checking
    // those raw bytes. \xff\xfe does not survive a trip through QString: it comes back as
    // replacement characters, and a MAC over that text differs.
    void malformedUtf8GivesMacMismatch()
    {
        const QByteArray iv = "2222222222222222";
        const QByteArray plain = "{\"a\":\"\xff\xfe\"}";
        const QByteArray b = iv + opensslHmac(plain) + opensslAes(true, iv, plain);
        const Envelope::Opened opened = testEnvelope().open(fromBytes(testEnvelope(), b));
        QVERIFY(opened.macMismatch);
    }

    // roundTrip() would miss a mistake that seal() and open() share. Here openssl has to recover
    // the compact JSON from byte 48 on and arrive at the same MAC, which fixes the cipher, the
    // padding, the layout and what the MAC covers.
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

    // The opposite direction of sealedMatchesOpenssl(): seal() takes no part, so open() is tested
    // on its own.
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

    // openText() of a sealed body's text gives the text of what open() gives.
    void openTextOfSealedBodies_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("empty") << QJsonObject{};
        QTest::newRow("nested") << json(R"({"results":[{"nodes":[{"nasname":"127.0.0.2","port":500}]}],"n":null})");
        QTest::newRow("non-ASCII and escapes")
            << json("{\"city\":\"Zürich 東京 😀\",\"q\":\"\\\"\\\\/\\u0001\",\"ü\":-1.5e-7}");
        // Each piece ends in the length reached so far, so no two are alike and a lost or
        // misplaced stretch would show. The mix of 2, 3 and 4 byte characters puts them at
        // shifting offsets in the UTF-8 text.
        QString longText;
        while (longText.size() < 300000)
            longText += QStringLiteral("node-é東😀 %1;").arg(longText.size());
        QTest::newRow("long value") << QJsonObject{{"nodes", longText}, {"n", 2}};
    }
    void openTextOfSealedBodies()
    {
        QFETCH(QJsonObject, body);
        const Envelope env = testEnvelope();
        const QJsonObject sealed = env.seal(body);
        const Envelope::Opened expected = env.open(sealed);
        // The two formats differ in the blanks and line breaks around the name and value, which
        // openText() has to step over.
        for (const auto format : {QJsonDocument::Indented, QJsonDocument::Compact}) {
            const Envelope::Opened opened = env.openText(QJsonDocument(sealed).toJson(format));
            QVERIFY(!opened.macMismatch);
            // openText() answers in `text` and leaves `object` empty, where open() fills `object`;
            // a caller has to read the field that belongs to its call.
            QVERIFY(opened.object.isEmpty());
            QJsonParseError error{};
            const QJsonDocument doc = QJsonDocument::fromJson(opened.text, &error);
            QCOMPARE(error.error, QJsonParseError::NoError);
            QVERIFY(doc.isObject());
            QCOMPARE(doc.object(), expected.object);
            QCOMPARE(doc.object(), body);
            QCOMPARE(opened.computedMac, expected.computedMac);
            QCOMPARE(opened.receivedMac, expected.receivedMac);
        }
    }

    // Body texts that are no envelope, that open, that fail the MAC or that
    // cannot be opened. Where the parser takes the body as an object,
    // open() of that object is the reference.
    void openTextOfBodyTexts_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<TextOutcome>("outcome");
        const Envelope env = testEnvelope();
        // A sealed body whose Base64 has a '/', so that "\/" escapes change it.
        QJsonObject sealed;
        QByteArray token;
        // Counting IVs ("0000000000000000", then ...0001) give the same token on every run.
        // `token` starts out empty, so the loop body runs at least once.
        for (int i = 0; !token.contains('/'); ++i) {
            sealed = env.seal(json(R"({"city":"Zürich","n":[1,2]})"), QByteArray::number(i).rightJustified(16, '0'));
            token = sealed.value("encryptdata").toString().toLatin1();
        }
        // Position 30 lies in the MAC part, so the padding stays valid and the outcome is a
        // mismatch, not an exception.
        const QByteArray tampered = tamperText(env, sealed, 30).value("encryptdata").toString().toLatin1();
        const QByteArray firstEscaped = "\\u00" + QByteArray::number(uchar(token[0]), 16) + token.mid(1);

        QTest::newRow("no envelope") << QByteArray(R"({"a":1, "b":[true,null,{"c":"é"}]})") << TextOutcome::asGiven;
        QTest::newRow("no envelope, empty") << QByteArray("{}") << TextOutcome::asGiven;
        // An unsealed body has to come back byte for byte, with its blanks, line ends and, in the
        // next row, its byte order mark.
        QTest::newRow("no envelope, blanks around") << QByteArray(" \r\n\t{ \"x\" : \"y\" }\n") << TextOutcome::asGiven;
        QTest::newRow("no envelope, byte order mark") << QByteArray("\xEF\xBB\xBF{\"x\":1}") << TextOutcome::asGiven;
        // The parser keeps a U+FEFF that starts a name: that name is not "encryptdata".
        const QByteArray bomName = QByteArray("\"\xEF\xBB\xBF") + "encryptdata\"";
        QTest::newRow("U+FEFF before the name") << "{" + bomName + ":5}" << TextOutcome::asGiven;
        QTest::newRow("U+FEFF before a sealed name") << "{" + bomName + ":\"" + token + "\"}" << TextOutcome::asGiven;
        QTest::newRow("U+FEFF before a repeated name")
            << "{\"encryptdata\":\"" + token + "\"," + bomName + ":5}" << TextOutcome::opens;
        QTest::newRow("sealed") << bodyWith(token) << TextOutcome::opens;
        QTest::newRow("sealed, blanks") << " {\n  \"encryptdata\" : \"" + token + "\"\n}\n" << TextOutcome::opens;
        // The name counts at the top level only: the "encryptdata" inside the array must not be
        // taken for the sealed text.
        QTest::newRow("sealed, other members")
            << "{\"n\":[1,{\"encryptdata\":2}],\"encryptdata\":\"" + token + "\",\"s\":\"x\"}" << TextOutcome::opens;
        QTest::newRow("escaped slashes") << bodyWith(QByteArray(token).replace("/", "\\/")) << TextOutcome::opens;
        QTest::newRow("escaped first character") << bodyWith(firstEscaped) << TextOutcome::opens;
        // Qt reads a text back without a leading U+FEFF, unless the text
        // was written with escapes.
        QTest::newRow("U+FEFF before the sealed text") << bodyWith("\xEF\xBB\xBF" + token) << TextOutcome::opens;
        QTest::newRow("escaped U+FEFF before the sealed text") << bodyWith("\\ufeff" + token) << TextOutcome::throws;
        // One leading U+FEFF is dropped, so the second stays in the text, where it is no Base64
        // character.
        QTest::newRow("two U+FEFF before the sealed text")
            << bodyWith("\xEF\xBB\xBF\xEF\xBB\xBF" + token) << TextOutcome::throws;
        QTest::newRow("name with escapes") << "{\"encr\\u0079ptdata\":\"" + token + "\"}" << TextOutcome::opens;
        // For a repeated name the last value counts, as in Qt's parser. The rows with a tampered
        // text and with a number last show that an earlier good value does not rescue the body.
        QTest::newRow("repeated name, last one sealed")
            << "{\"encryptdata\":5,\"encryptdata\":\"" + token + "\"}" << TextOutcome::opens;
        QTest::newRow("repeated name, last one tampered")
            << "{\"encryptdata\":\"" + token + "\",\"encryptdata\":\"" + tampered + "\"}" << TextOutcome::macMismatch;
        QTest::newRow("tampered") << bodyWith(tampered) << TextOutcome::macMismatch;

        QTest::newRow("repeated name, last one a number")
            << "{\"encryptdata\":\"" + token + "\",\"encryptdata\":5}" << TextOutcome::throws;
        QTest::newRow("empty text") << QByteArray() << TextOutcome::throws;
        QTest::newRow("blank") << QByteArray(" \n") << TextOutcome::throws;
        QTest::newRow("array") << "[" + bodyWith(token) + "]" << TextOutcome::throws;
        QTest::newRow("string") << QByteArray("\"encryptdata\"") << TextOutcome::throws;
        QTest::newRow("not JSON") << QByteArray("encryptdata") << TextOutcome::throws;
        // From here on the sealed text itself is often intact, but the JSON around it is broken.
        // openText() must refuse such a body even when the fault comes after the token.
        QTest::newRow("unclosed") << bodyWith(token).chopped(1) << TextOutcome::throws;
        QTest::newRow("unclosed token") << "{\"encryptdata\":\"" + token << TextOutcome::throws;
        QTest::newRow("garbage after") << bodyWith(token) + " x" << TextOutcome::throws;
        QTest::newRow("two objects") << bodyWith(token) + "{}" << TextOutcome::throws;
        QTest::newRow("missing comma") << "{\"a\":1 \"encryptdata\":\"" + token + "\"}" << TextOutcome::throws;
        QTest::newRow("trailing comma") << "{\"encryptdata\":\"" + token + "\",}" << TextOutcome::throws;
        QTest::newRow("malformed member before")
            << "{\"a\":tru,\"encryptdata\":\"" + token + "\"}" << TextOutcome::throws;
        QTest::newRow("malformed nested member after")
            << "{\"encryptdata\":\"" + token + "\",\"a\":[1,}" << TextOutcome::throws;
        // A malformed body throws even without an envelope in it; it is not handed back as given.
        QTest::newRow("malformed member, no envelope") << QByteArray(R"({"a":{"b":tru}})") << TextOutcome::throws;
        QTest::newRow("name not a string") << "{a:1,\"encryptdata\":\"" + token + "\"}" << TextOutcome::throws;
        QTest::newRow("missing colon") << "{\"a\" 1,\"encryptdata\":\"" + token + "\"}" << TextOutcome::throws;
        QTest::newRow("number") << QByteArray(R"({"encryptdata":5})") << TextOutcome::throws;
        QTest::newRow("null") << QByteArray(R"({"encryptdata":null})") << TextOutcome::throws;
        QTest::newRow("object") << "{\"encryptdata\":{\"x\":\"" + token + "\"}}" << TextOutcome::throws;
        QTest::newRow("array value") << "{\"encryptdata\":[\"" + token + "\"]}" << TextOutcome::throws;
        QTest::newRow("empty token") << bodyWith("") << TextOutcome::throws;
        QTest::newRow("short") << bodyWith("QUJD") << TextOutcome::throws;
        QTest::newRow("63 characters") << bodyWith(token.left(63)) << TextOutcome::throws;
        QTest::newRow("not Base64") << bodyWith(QByteArray(100, '!')) << TextOutcome::throws;
        QTest::newRow("not ASCII") << bodyWith(QString(100, QChar(0xe9)).toUtf8()) << TextOutcome::throws;
        QTest::newRow("not ASCII, escaped") << bodyWith(token + "\\u00e9") << TextOutcome::throws;
        QTest::newRow("not UTF-8") << bodyWith(token + "\xff") << TextOutcome::throws;
        // The split at 70 is past the 64 rearranged characters, so the intruder lands among the
        // ciphertext characters. It must be refused, not skipped as some Base64 readers do with
        // line breaks.
        QTest::newRow("control character") << bodyWith(token.left(70) + '\x01' + token.mid(70)) << TextOutcome::throws;
        QTest::newRow("escaped newline") << bodyWith(token.left(70) + "\\n" + token.mid(70)) << TextOutcome::throws;
        QTest::newRow("50 bytes") << bodyWith(QByteArray(50, 'a').toBase64()) << TextOutcome::throws;
        QTest::newRow("no cipher block") << bodyWith(QByteArray(48, 'a').toBase64() + "AAAAAAAAAAAAAAAAAAAA")
                                         << TextOutcome::throws;
        QTest::newRow("ragged blocks") << bodyWith(QByteArray(48 + 20, 'a').toBase64()) << TextOutcome::throws;

        // Authentic envelopes around texts seal() never makes.
        QTest::newRow("opens to no JSON")
            << bodyWith(authenticToken("not json", "1111111111111111")) << TextOutcome::throws;
        QTest::newRow("opens to an array")
            << bodyWith(authenticToken("[1,2]", "1111111111111111")) << TextOutcome::throws;
        QTest::newRow("opens to two objects")
            << bodyWith(authenticToken("{}{}", "1111111111111111")) << TextOutcome::throws;
        QTest::newRow("opens to an object with blanks")
            << bodyWith(authenticToken(" {\"a\" : [1, \"ü\"]}\n", "2222222222222222")) << TextOutcome::opens;
        QTest::newRow("opens to malformed UTF-8")
            << bodyWith(authenticToken("{\"a\":\"\xff\xfe\"}", "3333333333333333")) << TextOutcome::macMismatch;
        // The byte order mark is covered by the MAC made with openssl but is lost when the text is
        // read into a QString, so the MACs differ.
        QTest::newRow("opens to a byte order mark")
            << bodyWith(authenticToken("\xEF\xBB\xBF{\"a\":1}", "4444444444444444")) << TextOutcome::macMismatch;
    }
    // Runs openText() on the raw body and open() on the parsed one and demands the same result,
    // MACs included. A row marked `throws` may fail in the parser or in the envelope; open() can
    // be held to it only where the parser produced an object.
    void openTextOfBodyTexts()
    {
        QFETCH(QByteArray, body);
        QFETCH(TextOutcome, outcome);
        const Envelope env = testEnvelope();
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
        const bool parsed = error.error == QJsonParseError::NoError && doc.isObject();

        if (outcome == TextOutcome::throws) {
            QVERIFY_THROWS_EXCEPTION(EnvelopeError, env.openText(body));
            if (parsed)
                QVERIFY_THROWS_EXCEPTION(EnvelopeError, env.open(doc.object()));
            return;
        }
        QVERIFY2(parsed, qPrintable(error.errorString()));
        const Envelope::Opened expected = env.open(doc.object());
        Envelope::Opened opened;
        try {
            opened = env.openText(body);
        } catch (const EnvelopeError &e) {
            QFAIL(qPrintable(QStringLiteral("openText() threw: ") + QString::fromUtf8(e.what())));
        }
        QCOMPARE(opened.macMismatch, outcome == TextOutcome::macMismatch);
        QCOMPARE(opened.macMismatch, expected.macMismatch);
        QCOMPARE(opened.computedMac, expected.computedMac);
        QCOMPARE(opened.receivedMac, expected.receivedMac);
        // Compared as bytes, because equal objects would hide a change in blanks or escapes.
        if (outcome == TextOutcome::asGiven)
            QCOMPARE(opened.text, body);
        if (outcome == TextOutcome::macMismatch)
            QCOMPARE(opened.text, QByteArray(R"({"err":-1})"));
        QCOMPARE(QJsonDocument::fromJson(opened.text).object(), expected.object);
    }

    // utf8RoundTripsUnchanged() says whether Qt's own round trip keeps the bytes.
    void utf8RoundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const auto row = [](const char *name, QByteArrayView bytes) { QTest::newRow(name) << bytes.toByteArray(); };
        row("empty", "");
        row("ASCII", "{\"a\":[1,2]} ~\x7f");
        // A view made from a literal ends at the first NUL, so this row states its length to keep
        // the "b".
        row("NUL", QByteArrayView("a\0b", 3));
        row("2 bytes", "caf\xC3\xA9");
        row("3 bytes", "\xE2\x82\xAC 5");
        row("4 bytes", "\xF0\x9F\x98\x80!");
        row("U+0080", "\xC2\x80");
        row("U+07FF", "\xDF\xBF");
        row("U+0800", "\xE0\xA0\x80");
        row("U+D7FF", "\xED\x9F\xBF");
        row("U+E000", "\xEE\x80\x80");
        row("U+FEFF after the start", "a\xEF\xBB\xBF");
        row("U+FEFF at the start", "\xEF\xBB\xBF{}");
        row("U+FEFF alone", "\xEF\xBB\xBF");
        row("U+FEFF twice", "\xEF\xBB\xBF\xEF\xBB\xBF");
        row("U+FFFE", "\xEF\xBF\xBE");
        row("U+FFFF", "\xEF\xBF\xBF");
        row("U+FDD0", "\xEF\xB7\x90");
        // A genuine U+FFFD survives the round trip, so finding one in the decoded text does not
        // prove that the bytes were malformed.
        row("U+FFFD", "\xEF\xBF\xBD");
        row("U+10000", "\xF0\x90\x80\x80");
        row("U+10FFFF", "\xF4\x8F\xBF\xBF");
        row("above U+10FFFF", "\xF4\x90\x80\x80");
        row("lead F5", "\xF5\x80\x80\x80");
        row("lead F8", "\xF8\x88\x80\x80\x80");
        row("lead FE", "\xFE");
        row("lead FF", "a\xFF");
        row("overlong NUL", "\xC0\x80");
        row("overlong C1", "\xC1\xBF");
        row("overlong 3 bytes", "\xE0\x80\xAF");
        row("overlong U+07FF", "\xE0\x9F\xBF");
        row("overlong 4 bytes", "\xF0\x80\x80\xAF");
        row("overlong U+FFFF", "\xF0\x8F\xBF\xBF");
        row("U+D800", "\xED\xA0\x80");
        row("U+DBFF", "\xED\xAF\xBF");
        row("U+DC00", "\xED\xB0\x80");
        row("U+DFFF", "\xED\xBF\xBF");
        row("surrogate pair as two", "\xED\xA0\xBD\xED\xB8\x80");
        row("cut 2 bytes", "ab\xC3");
        row("cut 3 bytes", "\xE2\x82");
        row("cut 4 bytes", "\xF0\x9F\x98");
        // The literal is split because a hex escape takes in every hex digit that follows: "\x82a"
        // would be read as one number.
        row("cut in the middle", "\xE2\x82"
                                 "a\xF0\x9F"
                                 "b");
        row("lead then lead", "\xC3\xC3\xA9");
        row("stray continuation", "\x80");
        row("stray continuation after a char", "\xC3\xA9\xA9");
        row("continuations only", "\xBF\xBF\xBF\xBF");
        row("Latin-1", "caf\xE9 ");
    }
    // The expected value is worked out from Qt on the spot, so the rows need no column for it and
    // follow the Qt in use.
    void utf8RoundTrip()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(qx::utf8RoundTripsUnchanged(bytes), QString::fromUtf8(bytes).toUtf8() == bytes);
    }

    // Every text of one or two bytes, and every three-byte text from lead E0 on.
    void utf8RoundTripSweep()
    {
        const auto agrees = [](const QByteArray &bytes) {
            return qx::utf8RoundTripsUnchanged(bytes) == (QString::fromUtf8(bytes).toUtf8() == bytes);
        };
        for (int x = 0; x < 256; ++x) {
            const QByteArray one(1, char(x));
            QVERIFY2(agrees(one), one.toHex(' ').constData());
            for (int y = 0; y < 256; ++y) {
                const QByteArray two{one + char(y)};
                QVERIFY2(agrees(two), two.toHex(' ').constData());
            }
        }
        // Leads below E0 begin no character longer than two bytes. These 32 * 65536 = 2097152
        // texts include complete three-byte characters, the byte order mark and four-byte
        // characters cut short.
        for (int x = 0xE0; x < 0x100; ++x)
            for (int y = 0; y < 256; ++y)
                for (int z = 0; z < 256; ++z) {
                    // The array has no terminator, so the length 3 given below is needed; it also
                    // keeps zero bytes as part of the text.
                    const char bytes[] = {char(x), char(y), char(z)};
                    const QByteArray three(bytes, 3);
                    QVERIFY2(agrees(three), three.toHex(' ').constData());
                }
    }

    void helpers()
    {
        // Bytes are printed as unsigned numbers: 0xff gives 255, not -1.
        QCOMPARE(Envelope::bytesText(QByteArray("\x01\x02\xff", 3)), QStringLiteral("[1, 2, 255]"));
        QCOMPARE(Envelope::bytesText({}), QStringLiteral("[]"));
        QVERIFY(Envelope::listEquals("abc", "abc"));
        QVERIFY(!Envelope::listEquals("abc", "abd"));
        QVERIFY(!Envelope::listEquals("abc", "abcd"));
        QVERIFY(Envelope::listEquals({}, {}));
    }

    // Bad settings raise std::invalid_argument in the constructor, unlike EnvelopeError for bad
    // data. Both values are one step past the limit: 31 bytes for a 32-byte key, and position 64
    // where 63 is the last.
    void refusesBadSettings()
    {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Envelope(QByteArray(31, 'a'), {}));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Envelope(kTestSecret, {{0, 64}}));
        // The build's own settings make a working envelope.
        const Envelope env = Envelope::fromSettings();
        QCOMPARE(env.open(env.seal({{"a", 1}})).object, json(R"({"a":1})"));
    }
};

// No test needs a display, so a core application is enough. The .moc file is included because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestEnvelope)
#include "tst_envelope.moc"
