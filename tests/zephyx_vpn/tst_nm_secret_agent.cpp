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
// The profile name is only a label, the UUID is the identity; the tests vary one while the other
// stays, to show which one the agent goes by.
constexpr auto kProfile = "auto.vpn.quarnixvpn";
constexpr auto kUuid = "0f6a1c2e-8d4b-4f3a-9c1e-5b7d2a6e4f10";
constexpr auto kOtherUuid = "7c9e2b1a-3f4d-4e5b-8a6c-1d2e3f4a5b6c";
// The comma, the spaces and the equals sign must come back unchanged.
constexpr auto kPassword = "s3cret, with = signs";
using StringMap = QMap<QString, QString>;
using namespace std::chrono_literals;

QVariantMap profile(const QString &id, const QString &uuid) { return {{"id", id}, {"uuid", uuid}, {"type", "vpn"}}; }
} // namespace

// All tests share one bus and one agent, set up once in initTestCase. A test that upsets the
// registration therefore has to restore it, which answersAgain() confirms at its end.
class TestNmSecretAgent : public QObject {
    Q_OBJECT
    qx::test::PrivateBus m_bus;
    // Not the same object for the whole run: the restart case destroys it and builds another at
    // the same bus address.
    std::unique_ptr<FakeNetworkManager> m_nm;
    std::unique_ptr<NmSecretAgent> m_agent;

    // The agent answers NetworkManager: it is registered and exported.
    void answersAgain()
    {
        const quint64 attempt = m_agent->setSecret(kUuid, kPassword);
        const QDBusMessage reply = m_nm->getSecrets(profile(kProfile, kUuid), "vpn");
        // Clears before comparing, because a failing QCOMPARE leaves the function at once and
        // would keep the password set for the next test.
        m_agent->clearSecret(attempt);
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    }

private slots:
    void initTestCase()
    {
        // start() returns an error text, empty on success. QSKIP in initTestCase skips all the
        // tests instead of failing them where no bus can run.
        const QString error = m_bus.start();
        if (!error.isEmpty())
            QSKIP(qPrintable(error));
        // The agent takes the system bus; here that is our private one.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_bus.address().toUtf8());
        m_nm = std::make_unique<FakeNetworkManager>(m_bus.address());
        QVERIFY(m_nm->ready());
        // Comes after the two steps above: the address must be in the environment before the agent
        // opens its connection, and the fake must be on the bus to answer the registration.
        m_agent = std::make_unique<NmSecretAgent>();
        QVERIFY(qx::test::await(m_agent->ensureRegistered()));
        QVERIFY(!m_nm->manager.agent.isEmpty());
        QCOMPARE(m_nm->manager.identifier, QStringLiteral("zephyx_vpn.quarnixvpn.secret_agent"));
    }
    void cleanupTestCase()
    {
        // The agent goes while the fake still exists. Its connection is closed by name at the end,
        // since Qt keeps a named connection open until it is told to disconnect.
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
        // The baseline: each refused row below differs from it in exactly one column.
        QTest::newRow("our profile") << "nm" << kProfile << kUuid << "vpn" << true;
        // A user may rename a connection; the UUID is still the same, so the password is still
        // due.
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
        // A second connection gets its own unique name on the bus, so the agent sees the same
        // request from a sender that is not the fake NetworkManager.
        if (caller == "stranger")
            from = QDBusConnection::connectToBus(m_bus.address(), "stranger");
        const QDBusMessage reply =
            FakeNetworkManager::getSecrets(from, m_nm->manager.agent, profile(id, uuid), setting);
        QDBusConnection::disconnectFromBus("stranger");
        m_agent->clearSecret(attempt);

        if (!answered) {
            QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
            QCOMPARE(reply.errorName(), QStringLiteral("org.freedesktop.NetworkManager.SecretAgent.NoSecrets"));
            // An error message reaches the caller just as a reply does, so it is searched for the
            // password too.
            QVERIFY(!reply.errorMessage().contains(kPassword));
            return;
        }
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        // Setting name to key to variant, here "vpn" to "secrets" to the map holding the password.
        QCOMPARE(reply.signature(), QStringLiteral("a{sa{sv}}"));
        const auto secrets = qdbus_cast<qx::test::NmSettingsMap>(reply.arguments().value(0));
        const QVariant inner = secrets.value("vpn").value("secrets");
        // The outer signature says only "variant" at this place, so the type inside needs its own
        // check: a QVariantMap sent here would show as a{sv}, not a{ss}.
        QCOMPARE(inner.value<QDBusArgument>().currentSignature(), QStringLiteral("a{ss}"));
        QCOMPARE(qdbus_cast<StringMap>(inner).value("password"), QString(kPassword));
    }

    // One identifier per flavour, each within NetworkManager's rules.
    void identifierPerFlavour_data()
    {
        QTest::addColumn<QString>("flavour");
        QTest::addColumn<QString>("identifier");
        QTest::newRow("quarnixvpn") << "quarnixvpn"
                                    << "zephyx_vpn.quarnixvpn.secret_agent";
        QTest::newRow("bellothvpn") << "bellothvpn"
                                    << "zephyx_vpn.bellothvpn.secret_agent";
        // Space and dot each become an underscore; a dot left in would split the flavour into two
        // elements of the identifier.
        QTest::newRow("dots and spaces") << "my flavour.x"
                                         << "zephyx_vpn.my_flavour_x.secret_agent";
        QTest::newRow("leading digit") << "9lives"
                                       << "zephyx_vpn._9lives.secret_agent";
        // Replaced character by character: ":", "." and the accented letter give one underscore
        // each, so five characters stay five. The "1" no longer leads, so it gets no extra
        // underscore as "9lives" does.
        QTest::newRow("colon and non-ASCII") << ":1.f\u00e9"
                                             << "zephyx_vpn._1_f_.secret_agent";
        // With nothing in the middle, two dots would meet and leave an empty element, hence the
        // lone underscore.
        QTest::newRow("empty") << ""
                               << "zephyx_vpn._.secret_agent";
        // The flavour is cut from 300 to 200 characters: 11 + 200 + 13 makes 224, within the 255 a
        // D-Bus name may have, where the uncut one would make 324.
        QTest::newRow("long") << QString(300, 'v') << "zephyx_vpn." + QString(200, 'v') + ".secret_agent";
    }
    void identifierPerFlavour()
    {
        QFETCH(QString, flavour);
        QFETCH(QString, identifier);
        QCOMPARE(NmSecretAgent::identifierFor(flavour), identifier);
        // Checks the table as well: an expected identifier that breaks the fake's rules fails here
        // even if the agent produces it.
        QVERIFY(qx::test::FakeAgentManager::validIdentifier(identifier));
    }

    // NetworkManager takes one agent per identifier and user: another
    // flavour's agent, registered first, leaves room for ours.
    void twoFlavoursSideBySide()
    {
        // The count of two below holds only if earlier registrations are gone.
        m_nm->manager.forget();
        QDBusConnection other = QDBusConnection::connectToBus(m_bus.address(), "other-flavour");
        QDBusMessage call =
            QDBusMessage::createMethodCall(FakeNetworkManager::kService, "/org/freedesktop/NetworkManager/AgentManager",
                                           "org.freedesktop.NetworkManager.AgentManager", "RegisterWithCapabilities");
        call << NmSecretAgent::identifierFor("bellothvpn") << uint(0);
        // The call must not block: objects living in this thread serve requests from its event
        // loop, which QTRY_VERIFY keeps running during the wait.
        QDBusPendingCallWatcher watcher(other.asyncCall(call));
        QTRY_VERIFY(watcher.isFinished());
        QCOMPARE(watcher.reply().type(), QDBusMessage::ReplyMessage);

        m_agent->registrationLost();
        QVERIFY(qx::test::await(m_agent->ensureRegistered()));
        QCOMPARE(m_nm->manager.agents.size(), 2);
        QVERIFY(m_nm->manager.agents.values().contains(QStringLiteral("zephyx_vpn.quarnixvpn.secret_agent")));
        QDBusConnection::disconnectFromBus("other-flavour");
        // The fake files its agents under the caller's unique bus name. The other flavour's entry
        // is taken out so that later tests, which expect a single agent, count right.
        m_nm->manager.agents.remove(other.baseService());
        answersAgain();
    }

    // Whenever NetworkManager has no agent of ours, or may hold a
    // registration whose answer we never saw, the agent registers again.
    void registersAgainWhenGone_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("registration answer timed out") << "timed out";
        QTest::newRow("NetworkManager restarted") << "restarted";
        QTest::newRow("a connect found no agent") << "forgotten";
    }
    void registersAgainWhenGone()
    {
        QFETCH(QString, how);
        if (how == "timed out") {
            m_nm->manager.forget();
            m_nm->manager.silent = true;
            m_agent->setRegisterTimeout(300ms);
            m_agent->registrationLost();
            const bool answered = qx::test::await(m_agent->ensureRegistered());
            // Both settings go back before the first check, because a failing QVERIFY returns at
            // once and would leave the fake silent for the tests that follow.
            m_nm->manager.silent = false;
            m_agent->setRegisterTimeout(NmSecretAgent::kRegisterTimeout);
            QVERIFY(!answered);
            QCOMPARE(m_nm->manager.agents.size(), 1); // registered all the same
            // Registers a second time from the same connection; the count of one further down
            // shows that this replaces the entry and adds none.
            QVERIFY(qx::test::await(m_agent->ensureRegistered()));
        } else if (how == "restarted") {
            // Destroyed first on purpose: a plain assignment would build the new fake while the
            // old one still held the service name.
            m_nm.reset();
            m_nm = std::make_unique<FakeNetworkManager>(m_bus.address());
            QVERIFY(m_nm->ready());
            // Nothing calls the agent in this branch; it has to notice the new NetworkManager on
            // its own while QTRY_VERIFY runs the event loop.
            QTRY_VERIFY(!m_nm->manager.agent.isEmpty()); // by itself
        } else {
            m_nm->manager.forget();
            m_agent->registrationLost();
            QVERIFY(qx::test::await(m_agent->ensureRegistered()));
        }
        QCOMPARE(m_nm->manager.agents.size(), 1);
        QCOMPARE(m_nm->manager.identifier, QStringLiteral("zephyx_vpn.quarnixvpn.secret_agent"));
        answersAgain();
    }

    // The password lives as long as its attempt: cleared, NetworkManager gets
    // nothing; an older attempt ending late does not take a newer one's.
    void passwordGoesWhenItsAttemptEnds()
    {
        // Two attempts overlap. The second replaces the first one's password, so clearing with the
        // first number must change nothing, and only the second number empties the agent.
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
