// The secret agent on a private bus, with this test playing NetworkManager:
// it must register, hand our connection's password to NetworkManager only,
// and in the types NetworkManager reads.
#include "await_task.h"
#include "nm_secret_agent.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace zephyx;

namespace {
constexpr auto kProfile = "auto.vpn.quarnixvpn";
constexpr auto kPassword = "s3cret, with = signs";
using StringMap = QMap<QString, QString>;

// Plays NetworkManager's agent manager.
class FakeAgentManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.NetworkManager.AgentManager")
public:
    QString agent;
    QString identifier;
public Q_SLOTS:
    Q_SCRIPTABLE void RegisterWithCapabilities(const QString &id, uint, const QDBusMessage &message)
    {
        identifier = id;
        agent = message.service();
    }
};

QDBusMessage getSecrets(const QDBusConnection &from, const QString &agent, const QString &id, const QString &setting)
{
    QDBusMessage call = QDBusMessage::createMethodCall(agent, QString::fromLatin1(NmSecretAgent::kObjectPath),
                                                       QStringLiteral("org.freedesktop.NetworkManager.SecretAgent"),
                                                       QStringLiteral("GetSecrets"));
    const NmSettings connection{{"connection", QVariantMap{{"id", id}, {"type", "vpn"}}}};
    call << QVariant::fromValue(connection)
         << QVariant::fromValue(QDBusObjectPath("/org/freedesktop/NetworkManager/Settings/1")) << setting
         << QStringList() << uint(1);
    QDBusPendingCallWatcher watcher(from.asyncCall(call));
    // Both ends live on this thread, so wait in the event loop, not in call().
    // A reply that never came is an error reply, which the caller checks.
    [[maybe_unused]] const bool finished = QTest::qWaitFor([&] { return watcher.isFinished(); }, 5000);
    return watcher.reply();
}
} // namespace

class TestNmSecretAgent : public QObject {
    Q_OBJECT
    QProcess m_bus;
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        if (daemon.isEmpty())
            QSKIP("dbus-daemon is not installed (scripts/install-deps.sh installs it)");
        const QString socket = m_dir.filePath("bus");
        m_bus.start(daemon, {"--session", "--nofork", "--nopidfile", "--address=unix:path=" + socket});
        QVERIFY(m_bus.waitForStarted());
        QTRY_VERIFY(QFile::exists(socket));
        // The agent takes the system bus; here that is our private one.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + socket).toUtf8());
    }
    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus(QString::fromLatin1(NmSecretAgent::kConnectionName));
        m_bus.terminate();
        m_bus.waitForFinished();
    }

    void handsThePasswordToNetworkManagerOnly()
    {
        const QString address = QString::fromUtf8(qgetenv("DBUS_SYSTEM_BUS_ADDRESS"));
        QDBusConnection nm = QDBusConnection::connectToBus(address, "fake-nm");
        QVERIFY(nm.isConnected());
        QVERIFY(nm.registerService("org.freedesktop.NetworkManager"));
        FakeAgentManager manager;
        QVERIFY(nm.registerObject("/org/freedesktop/NetworkManager/AgentManager", &manager,
                                  QDBusConnection::ExportScriptableSlots));

        NmSecretAgent agent;
        agent.setSecret(kProfile, kPassword);
        QVERIFY(qx::test::await(agent.ensureRegistered()));
        QVERIFY(!manager.agent.isEmpty());
        QCOMPARE(manager.identifier, QStringLiteral("zephyx_vpn.secret_agent"));

        const QDBusMessage reply = getSecrets(nm, manager.agent, kProfile, "vpn");
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(reply.signature(), QStringLiteral("a{sa{sv}}"));
        const NmSettings secrets = qdbus_cast<NmSettings>(reply.arguments().value(0));
        const QVariant inner = secrets.value("vpn").value("secrets");
        QCOMPARE(inner.value<QDBusArgument>().currentSignature(), QStringLiteral("a{ss}"));
        QCOMPARE(qdbus_cast<StringMap>(inner).value("password"), QString(kPassword));

        const QDBusMessage other = getSecrets(nm, manager.agent, "someone else's", "vpn");
        QCOMPARE(other.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(other.errorName(), QStringLiteral("org.freedesktop.NetworkManager.SecretAgent.NoSecrets"));
        QCOMPARE(getSecrets(nm, manager.agent, kProfile, "ipv4").type(), QDBusMessage::ErrorMessage);

        // Any other program on the bus gets nothing.
        QDBusConnection stranger = QDBusConnection::connectToBus(address, "stranger");
        const QDBusMessage stolen = getSecrets(stranger, manager.agent, kProfile, "vpn");
        QCOMPARE(stolen.type(), QDBusMessage::ErrorMessage);
        QVERIFY(!stolen.arguments().value(0).toString().contains(kPassword));

        QDBusConnection::disconnectFromBus("stranger");
        QDBusConnection::disconnectFromBus("fake-nm");
    }
};

QTEST_GUILESS_MAIN(TestNmSecretAgent)
#include "tst_nm_secret_agent.moc"
