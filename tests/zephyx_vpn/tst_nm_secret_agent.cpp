// The secret agent on a private bus, with this test playing NetworkManager:
// it must register, hand the password to NetworkManager only, for our
// profile's UUID only, in the types NetworkManager reads, and only while the
// connect attempt that set it lasts.
#include "await_task.h"
#include "fake_network_manager.h"
#include "nm_secret_agent.h"
#include "private_bus.h"

#include <QDBusArgument>
#include <QTest>

using namespace zephyx;
using qx::test::FakeNetworkManager;

namespace {
constexpr auto kProfile = "auto.vpn.quarnixvpn";
constexpr auto kUuid = "0f6a1c2e-8d4b-4f3a-9c1e-5b7d2a6e4f10";
constexpr auto kOtherUuid = "7c9e2b1a-3f4d-4e5b-8a6c-1d2e3f4a5b6c";
constexpr auto kPassword = "s3cret, with = signs";
using StringMap = QMap<QString, QString>;

QVariantMap profile(const QString &id, const QString &uuid) { return {{"id", id}, {"uuid", uuid}, {"type", "vpn"}}; }
} // namespace

class TestNmSecretAgent : public QObject {
    Q_OBJECT
    qx::test::PrivateBus m_bus;
    std::unique_ptr<FakeNetworkManager> m_nm;
    std::unique_ptr<NmSecretAgent> m_agent;

private slots:
    void initTestCase()
    {
        const QString error = m_bus.start();
        if (!error.isEmpty())
            QSKIP(qPrintable(error));
        // The agent takes the system bus; here that is our private one.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_bus.address().toUtf8());
        m_nm = std::make_unique<FakeNetworkManager>(m_bus.address());
        QVERIFY(m_nm->ready());
        m_agent = std::make_unique<NmSecretAgent>();
        QVERIFY(qx::test::await(m_agent->ensureRegistered()));
        QVERIFY(!m_nm->manager.agent.isEmpty());
        QCOMPARE(m_nm->manager.identifier, QStringLiteral("zephyx_vpn.secret_agent"));
    }
    void cleanupTestCase()
    {
        m_agent.reset();
        m_nm.reset();
        QDBusConnection::disconnectFromBus(QString::fromLatin1(NmSecretAgent::kConnectionName));
    }

    void answersOurProfileOnly_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("answered");
        QTest::newRow("our profile") << "nm" << kProfile << kUuid << "vpn" << true;
        QTest::newRow("renamed, same profile") << "nm"
                                               << "my vpn" << kUuid << "vpn" << true;
        QTest::newRow("same name, another profile") << "nm" << kProfile << kOtherUuid << "vpn" << false;
        QTest::newRow("another setting") << "nm" << kProfile << kUuid << "ipv4" << false;
        QTest::newRow("no uuid") << "nm" << kProfile << ""
                                 << "vpn" << false;
        QTest::newRow("another program on the bus") << "stranger" << kProfile << kUuid << "vpn" << false;
    }
    void answersOurProfileOnly()
    {
        QFETCH(QString, caller);
        QFETCH(QString, id);
        QFETCH(QString, uuid);
        QFETCH(QString, setting);
        QFETCH(bool, answered);
        const quint64 attempt = m_agent->setSecret(kUuid, kPassword);
        QDBusConnection from = m_nm->bus();
        if (caller == "stranger")
            from = QDBusConnection::connectToBus(m_bus.address(), "stranger");
        const QDBusMessage reply =
            FakeNetworkManager::getSecrets(from, m_nm->manager.agent, profile(id, uuid), setting);
        QDBusConnection::disconnectFromBus("stranger");
        m_agent->clearSecret(attempt);

        if (!answered) {
            QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
            QCOMPARE(reply.errorName(), QStringLiteral("org.freedesktop.NetworkManager.SecretAgent.NoSecrets"));
            QVERIFY(!reply.errorMessage().contains(kPassword));
            return;
        }
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(reply.signature(), QStringLiteral("a{sa{sv}}"));
        const auto secrets = qdbus_cast<qx::test::NmSettingsMap>(reply.arguments().value(0));
        const QVariant inner = secrets.value("vpn").value("secrets");
        QCOMPARE(inner.value<QDBusArgument>().currentSignature(), QStringLiteral("a{ss}"));
        QCOMPARE(qdbus_cast<StringMap>(inner).value("password"), QString(kPassword));
    }

    // The password lives as long as its attempt: cleared, NetworkManager gets
    // nothing; an older attempt ending late does not take a newer one's.
    void passwordGoesWhenItsAttemptEnds()
    {
        const quint64 first = m_agent->setSecret(kUuid, "first");
        const quint64 second = m_agent->setSecret(kUuid, kPassword);
        m_agent->clearSecret(first);
        QVERIFY(m_agent->holdsSecret());
        QCOMPARE(m_nm->getSecrets(profile(kProfile, kUuid), "vpn").type(), QDBusMessage::ReplyMessage);
        m_agent->clearSecret(second);
        QVERIFY(!m_agent->holdsSecret());
        QCOMPARE(m_nm->getSecrets(profile(kProfile, kUuid), "vpn").type(), QDBusMessage::ErrorMessage);
    }
};

QTEST_GUILESS_MAIN(TestNmSecretAgent)
#include "tst_nm_secret_agent.moc"
