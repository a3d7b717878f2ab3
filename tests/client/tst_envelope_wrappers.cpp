// The model's envelope operations: a fresh vector per envelope, opening,
// the MAC mismatch answer and its log line, and invalid input.
#include "await_task.h"
#include "fake_vpn_platform.h"
#include "log_capture.h"

#include "model/data_model.h"
#include "platform/preference_store.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace qx;
using namespace qx::test;

// Drives a real DataModel through whole envelopes: bodies are encrypted, taken apart at byte
// level, altered or replaced, and given back for decryption. One model, built before the first
// test, serves all the tests, so none of them may depend on state left by another. The byte layout
// the tests rely on is a 16-byte vector, a 32-byte MAC, then the ciphertext.
class TstEnvelopeWrappers : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared before the model, which is handed both this object and the store: members are
    // destroyed in reverse order, so the model goes first.
    test::FakeVpnPlatform m_vpn;
    std::unique_ptr<PreferenceStore> m_store;
    std::unique_ptr<DataModel> m_model;

    QByteArray bytesOf(const QJsonObject &envelope) const
    {
        // The envelope's text is not plain Base64: _rebuild has to turn it back before decoding.
        // macMismatch applies the same call in the other direction, so it must be its own inverse.
        return QByteArray::fromBase64(m_model->_rebuild(envelope.value("encryptdata").toString()).toLatin1());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_store = std::make_unique<PreferenceStore>(m_dir.path());
        m_model = std::make_unique<DataModel>(m_store.get(), nullptr, m_vpn);
    }

    void freshVectorPerEnvelope()
    {
        const QJsonObject body{{"email", "a@b.example"}, {"password", "x"}};
        QSet<QByteArray> vectors;
        static const QRegularExpression alnum(QStringLiteral("^[A-Za-z0-9]{16}$"));
        for (int i = 0; i < 50; ++i) {
            const QJsonObject envelope = m_model->api_v1_encrypt(body);
            QCOMPARE(envelope.keys(), QStringList{QStringLiteral("encryptdata")});
            const QByteArray iv = bytesOf(envelope).left(16);
            QVERIFY2(alnum.match(QString::fromLatin1(iv)).hasMatch(), iv.constData());
            vectors.insert(iv);
            QCOMPARE(m_model->api_v1_decrypt(envelope), body);
        }
        // A set drops duplicates, so a single repeated vector would leave fewer than 50.
        QCOMPARE(vectors.size(), 50);
        QVERIFY(alnum.match(DataModel::RandomString()).hasMatch());
    }

    void sizes()
    {
        // The two bytes of {} are padded to one block: 16 + 32 + 16 = 64 bytes, which Base64
        // writes as 22 groups of 4 characters.
        QCOMPARE(m_model->api_v1_encrypt({}).value("encryptdata").toString().size(), 88);
        // {"a":"12345678"} is 16 bytes: a whole padding block follows.
        QCOMPARE(bytesOf(m_model->api_v1_encrypt({{"a", "12345678"}})).size(), 16 + 32 + 32);
    }

    void passThrough()
    {
        // Without an "encryptdata" key the object comes back unchanged, so plain error answers
        // stay readable.
        const QJsonObject plain{{"non_field_errors", QJsonArray{"Unable to log in"}}};
        QCOMPARE(m_model->api_v1_decrypt(plain), plain);
    }

    void macMismatch()
    {
        // Another body's MAC in front of this body's ciphertext.
        const QByteArray a = bytesOf(m_model->api_v1_encrypt({{"n", 1}}));
        QByteArray b = bytesOf(m_model->api_v1_encrypt({{"n", 2}}));
        b.replace(16, 32, a.mid(16, 32));
        const QJsonObject forged{{"encryptdata", m_model->_rebuild(QString::fromLatin1(b.toBase64()))}};
        // Must exist before the decryption whose log line it is to catch.
        LogCapture log;
        QCOMPARE(m_model->api_v1_decrypt(forged), QJsonObject({{"err", -1}}));
        const QStringList lines = log.events();
        QCOMPARE(log.count(QStringLiteral("ERROR be careful, [")), 1);
        // 31 numbers with a comma and one without: each side lists all 32 MAC bytes in decimal.
        static const QRegularExpression form(
            QStringLiteral("be careful, \\[(\\d+, ){31}\\d+\\] != \\[(\\d+, ){31}\\d+\\]$"));
        bool matched = false;
        for (const QString &l : lines)
            matched = matched || form.match(l).hasMatch();
        QVERIFY2(matched, qPrintable(lines.join(QLatin1Char('\n'))));
    }

    void invalidEnvelopes_data()
    {
        QTest::addColumn<QJsonValue>("text");
        QTest::newRow("short") << QJsonValue(QStringLiteral("abc"));
        QTest::newRow("not Base64") << QJsonValue(QString(100, QLatin1Char('*')));
        // 70 bytes less 48 for vector and MAC leave 22, one block and 6 bytes over.
        QTest::newRow("no whole block") << QJsonValue(QString::fromLatin1(QByteArray(70, 'x').toBase64()));
        // The key is present, so this must throw rather than pass through.
        QTest::newRow("not a text") << QJsonValue(42);
    }
    void invalidEnvelopes()
    {
        QFETCH(QJsonValue, text);
        QVERIFY_THROWS_EXCEPTION(EnvelopeError, m_model->api_v1_decrypt({{"encryptdata", text}}));
    }

    void listEqualsBytes()
    {
        QVERIFY(DataModel::listEquals("abc", "abc"));
        QVERIFY(!DataModel::listEquals("abc", "abd"));
        // Guards against a comparison that stops at the end of the shorter input.
        QVERIFY(!DataModel::listEquals("abc", "abcd"));
        QVERIFY(DataModel::listEquals({}, {}));
    }
};

QTEST_GUILESS_MAIN(TstEnvelopeWrappers)
#include "tst_envelope_wrappers.moc"
