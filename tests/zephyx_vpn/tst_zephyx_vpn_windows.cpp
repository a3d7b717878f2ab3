// The Windows backend, run on any system through a fake command runner, a
// hosts file of our own and a connectivity source the test drives.
#include "await_task.h"
#include "private_file.h"
#include "zephyx_vpn_windows.h"

#include "platform/seams.h"

#include <QCoroSignal>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace zephyx;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(zephyx::ZephyxVpnState)

namespace {
constexpr auto kProfile = "auto.vpn.quarnixvpn";
constexpr auto kPassword = "p'a\u2019ss; rasdial x";

// A CA with the build's CA's name and another key.
constexpr auto kLookAlikeCa = "-----BEGIN CERTIFICATE-----\n"
                              "MIIBvTCCAWOgAwIBAgIUQT6v5kiSrkVAUDV7kR00lVC4v9MwCgYIKoZIzj0EAwIw\n"
                              "LDEQMA4GA1UECgwHUXVhcm5peDEYMBYGA1UEAwwPUXVhcm5peCBSb290IENBMB4X\n"
                              "DTI2MTIxODA4MjQzMFoXDTQ2MTIxMzA4MjQzMFowLDEQMA4GA1UECgwHUXVhcm5p\n"
                              "eDEYMBYGA1UEAwwPUXVhcm5peCBSb290IENBMFkwEwYHKoZIzj0CAQYIKoZIzj0D\n"
                              "AQcDQgAEnZHA3ufwaM44rY9luoZ0vjkgUG5zN+DeK2Z6w3J0WWrZv46KUNaD/KOb\n"
                              "bQubZ109R0cHJ9I7LKVwUmZZsE1cLqNjMGEwHQYDVR0OBBYEFH78ZUQenoTtY7Ry\n"
                              "wu5MnFxNPe3qMB8GA1UdIwQYMBaAFH78ZUQenoTtY7Rywu5MnFxNPe3qMA8GA1Ud\n"
                              "EwEB/wQFMAMBAf8wDgYDVR0PAQH/BAQDAgEGMAoGCCqGSM49BAMCA0gAMEUCIQC2\n"
                              "MmHA7rrqYq4IPNPqXD2L26UHVnMLlCaO6AoL6lFuJwIgEIyFSU5SiNdnbOWj0WUL\n"
                              "ctHLUoiloL2KtGamPDcH9KQ=\n"
                              "-----END CERTIFICATE-----\n";

qx::CommandResult result(const QByteArray &out = {}, int exitCode = 0)
{
    qx::CommandResult r;
    r.started = true;
    r.exitCode = exitCode;
    r.stdOut = out;
    return r;
}

// Holds every command until the test releases it, so that the test sees
// what runs at the same time.
class GatedRunner final : public QObject, public qx::CommandRunner {
    Q_OBJECT
public:
    QStringList commands;
    int held = 0; // commands waiting for a release
    std::function<qx::CommandResult(const QString &)> answer = [](const QString &) { return result(); };
    QCoro::Task<qx::CommandResult> run(QString, QStringList arguments) override
    {
        commands << arguments.value(1);
        ++held;
        co_await qCoro(this, &GatedRunner::released);
        --held;
        co_return answer(arguments.value(1));
    }
Q_SIGNALS:
    void released();
};

class FakeConnectivity final : public ConnectivitySource {
public:
    Handler handler;
    void subscribe(Handler h) override { handler = std::move(h); }
    void unsubscribe() override { handler = {}; }
    void fire(const QString &kind)
    {
        if (handler)
            handler(kind);
    }
};
} // namespace

class TestZephyxVpnWindows : public QObject {
    Q_OBJECT
    qx::FakeCommandRunner m_runner;
    QTemporaryDir m_dir;
    FakeConnectivity *m_connectivity = nullptr;
    std::unique_ptr<ZephyxVpnWindowsPlugin> m_plugin;
    QString m_host;

    QString hostsPath() const { return m_dir.filePath("hosts"); }
    QString hostsText() const
    {
        QFile f(hostsPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    // The build's settings with `overrides` from the user's settings file.
    static void useSettings(QJsonObject overrides)
    {
        overrides.insert("service_ca_common_name", "Quarnix Root CA");
        if (!overrides.contains("windows_tunnel_host"))
            overrides.insert("windows_tunnel_host", "tunnel.quarnix.example");
        QString error;
        qx::seams::setBuildSettings(qx::BuildSettings::withOverrides(overrides, &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    // Runs `operation` and says how it ended ("unavailable" when it threw
    // TunnelUnavailable).
    static QCoro::Task<QString> runOperation(ZephyxVpnWindowsPlugin *plugin, QString operation)
    {
        try {
            if (operation == "prepared") {
                const bool ready = co_await plugin->prepared();
                co_return ready ? QString("true") : QString("false");
            }
            if (operation == "prepare") {
                const bool ready = co_await plugin->prepare();
                co_return ready ? QString("true") : QString("false");
            }
            if (operation == "connect") {
                ConnectArgs args{"203.0.113.7", "alice", kPassword, "n"};
                co_await plugin->connectIkev2EAP(std::move(args));
                co_return QString("done");
            }
            if (operation == "currentState") {
                const ZephyxVpnState state = co_await plugin->currentState();
                co_return state == ZephyxVpnState::connected ? QString("connected") : QString("not connected");
            }
            co_await plugin->disconnect();
            co_return QString("done");
        } catch (const TunnelUnavailable &) {
            co_return QString("unavailable");
        }
    }
    QString entry(const QString &server) const { return server + ' ' + m_host + " ### DO NOT EDIT # AUTO UPDATE ###"; }
    QStringList commands() const
    {
        QStringList out;
        for (const auto &c : m_runner.calls()) {
            if (c.program != "Powershell" || c.arguments.size() != 2 || c.arguments[0] != "-Command")
                return {"unexpected call: " + c.program + ' ' + c.arguments.join(' ')};
            out << c.arguments[1];
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        qx::seams::setHostsFile(hostsPath());
        qx::seams::setCommandRunner(&m_runner);
        useSettings({});
        m_host = "tunnel.quarnix.example";
    }
    void init()
    {
        m_runner.clearCalls();
        m_runner.setHandler({});
        auto connectivity = std::make_unique<FakeConnectivity>();
        m_connectivity = connectivity.get();
        m_plugin = std::make_unique<ZephyxVpnWindowsPlugin>(std::move(connectivity));
        m_plugin->setProfileName(kProfile);
        m_plugin->setWaits(1ms, 10ms);
        QFile hosts(hostsPath());
        QVERIFY(hosts.open(QIODevice::WriteOnly | QIODevice::Truncate));
        hosts.write("127.0.0.1 localhost\r\n");
    }
    void cleanupTestCase()
    {
        qx::seams::setCommandRunner(nullptr);
        qx::seams::setBuildSettings(std::nullopt);
        qx::seams::setHostsFile({});
    }

    void hostsFileCases_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("after"); // empty: the file is not written
        const QString e = entry("203.0.113.7");
        QTest::newRow("append") << "127.0.0.1 localhost\r\n"
                                << "203.0.113.7"
                                << "127.0.0.1 localhost\r\n" + e + "\r\n";
        QTest::newRow("append to empty") << ""
                                         << "203.0.113.7"
                                         << "\r\n" + e + "\r\n";
        QTest::newRow("replace another address") << "127.0.0.1 localhost\r\n" + entry("198.51.100.9") + "\r\n# end\r\n"
                                                 << "203.0.113.7"
                                                 << "127.0.0.1 localhost\r\n" + e + "\r\n# end\r\n";
        QTest::newRow("entry for a longer address") << entry("110.0.0.1") + "\r\n"
                                                    << "10.0.0.1" << entry("10.0.0.1") + "\r\n";
        QTest::newRow("line feeds only keep the other lines")
            << "127.0.0.1 localhost\n" + entry("198.51.100.9") + "\n::1 localhost\n"
            << "203.0.113.7"
            << "127.0.0.1 localhost\r\n" + e + "\r\n::1 localhost\r\n";
        QTest::newRow("same entry") << "127.0.0.1 localhost\r\n" + e + "\r\n\r\n"
                                    << "203.0.113.7"
                                    << "";
        QTest::newRow("ipv6") << "127.0.0.1 localhost\r\n"
                              << "2001:db8::1"
                              << "";
        QTest::newRow("host name") << "127.0.0.1 localhost\r\n"
                                   << "vpn.example.com"
                                   << "";
        QTest::newRow("not an address") << "127.0.0.1 localhost\r\n"
                                        << "256.1.1.1"
                                        << "";
        QTest::newRow("three parts") << "127.0.0.1 localhost\r\n"
                                     << "10.1.1"
                                     << "";
    }
    void hostsFileCases()
    {
        QFETCH(QString, before);
        QFETCH(QString, server);
        QFETCH(QString, after);
        QFile f(hostsPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(before.toLatin1());
        f.close();
        const QDateTime old = QDateTime::currentDateTime().addDays(-1);
        QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(old, QFileDevice::FileModificationTime));
        f.close();

        qx::test::await(m_plugin->hostsSet(server));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString now = QString::fromLatin1(f.readAll());
        if (after.isEmpty()) {
            QCOMPARE(now, before);
            QCOMPARE(QFileInfo(hostsPath()).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
        } else {
            QCOMPARE(now, after);
        }
    }

    // The new hosts file takes the old one's place in one step: whoever holds
    // the old file still reads it whole, and no temporary file stays behind.
    void hostsFileIsReplacedNotRewritten()
    {
        const QString link = m_dir.filePath("hosts-as-it-was");
        QFile::remove(link);
        QVERIFY(::link(QFile::encodeName(hostsPath()).constData(), QFile::encodeName(link).constData()) == 0);
        qx::test::await(m_plugin->hostsSet("203.0.113.7"));
        QFile old(link);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("127.0.0.1 localhost\r\n"));
        QFile now(hostsPath());
        QVERIFY(now.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(now.readAll()), "127.0.0.1 localhost\r\n" + entry("203.0.113.7") + "\r\n");
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList({"hosts", "hosts-as-it-was"}));
        QFile::remove(link);
    }

    void unreadableHostsFileFailsBeforeDialling()
    {
        qx::seams::setHostsFile(m_dir.filePath("missing/hosts"));
        // The user is told why, as for any tunnel the system cannot bring up.
        QVERIFY_THROWS_EXCEPTION(zephyx::TunnelUnavailable,
                                 qx::test::await(m_plugin->connectIkev2EAP({"203.0.113.7", "alice", kPassword, "n"})));
        qx::seams::setHostsFile(hostsPath());
        QVERIFY(m_runner.calls().isEmpty());
    }

    void powershellLiterals_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("literal");
        QTest::newRow("plain") << "alice"
                               << "'alice'";
        QTest::newRow("empty") << ""
                               << "''";
        QTest::newRow("quote") << "o'brien"
                               << "'o''brien'";
        QTest::newRow("closing and new command") << "x'; Remove-Item C:/ -Recurse; '"
                                                 << "'x''; Remove-Item C:/ -Recurse; '''";
        QTest::newRow("typographic quotes") << "a\u2018b\u2019c"
                                            << "'a\u2018\u2018b\u2019\u2019c'";
        QTest::newRow("expansion stays text") << "$(calc) `n \""
                                              << "'$(calc) `n \"'";
    }
    void powershellLiterals()
    {
        QFETCH(QString, value);
        QFETCH(QString, literal);
        QCOMPARE(windows_backend::psLiteral(value), literal);
    }

    void currentStateWords_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<ZephyxVpnState>("state");
        QTest::newRow("Connected") << "Connected\r\n" << ZephyxVpnState::connected;
        QTest::newRow("Connecting") << "Connecting" << ZephyxVpnState::connecting;
        QTest::newRow("Disconnecting") << "  Disconnecting\r\n" << ZephyxVpnState::disconnecting;
        QTest::newRow("Disconnected") << "Disconnected" << ZephyxVpnState::disconnected;
        QTest::newRow("nothing") << "" << ZephyxVpnState::disconnected;
        QTest::newRow("lower case") << "connected" << ZephyxVpnState::disconnected;
        QTest::newRow("error text") << "Get-VpnConnection : not found" << ZephyxVpnState::disconnected;
    }
    void currentStateWords()
    {
        QFETCH(QString, output);
        QFETCH(ZephyxVpnState, state);
        m_runner.setHandler([&](const QString &, const QStringList &) { return result(output.toUtf8()); });
        QCOMPARE(qx::test::await(m_plugin->currentState()), state);
        QCOMPARE(commands(), QStringList("$vpn = Get-VpnConnection -Name 'auto.vpn.quarnixvpn' -AllUserConnection; "
                                         "echo $vpn.ConnectionStatus;"));
    }

    void connectEmitsConnectingTwice_data()
    {
        QTest::addColumn<int>("dialExit");
        QTest::newRow("dial succeeds") << 0;
        QTest::newRow("dial fails") << 623;
    }
    void connectEmitsConnectingTwice()
    {
        QFETCH(int, dialExit);
        QList<ZephyxVpnState> events;
        auto sub = m_plugin->onStateChanged().listen([&](ZephyxVpnState s) { events << s; });
        int credentialCalls = 0;
        QStringList filesWithPassword;
        m_runner.setHandler([&](const QString &, const QStringList &a) {
            if (a.value(1).startsWith("Set-VpnConnectionUsernamePassword")) {
                ++credentialCalls;
                QDirIterator it(qx::seams::dataDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
                while (it.hasNext()) {
                    QFile f(it.next());
                    if (f.open(QIODevice::ReadOnly) && f.readAll().contains(QByteArray(kPassword)))
                        filesWithPassword << f.fileName();
                }
            }
            return result({}, a.value(1).startsWith("rasdial") ? dialExit : 0);
        });
        qx::test::await(
            m_plugin->connectIkev2EAP({"203.0.113.7", "o'brien", kPassword, "ignored", "9000", "id", "pem"}));

        const QString credential =
            "Set-VpnConnectionUsernamePassword -connectionname 'auto.vpn.quarnixvpn' -username 'o''brien' -password "
            "([Text.Encoding]::UTF8.GetString([Convert]::FromBase64String([Console]::In.ReadLine()))) -domain ''";
        const QString dial = "rasdial 'auto.vpn.quarnixvpn'";
        QStringList expected{credential + "; " + dial, credential, dial};
        if (dialExit != 0)
            expected << "ncpa.cpl";
        QCOMPARE(commands(), expected);
        // The password goes on standard input, to the credential commands
        // only, and into no file.
        const QByteArray line = QByteArray(kPassword).toBase64() + '\n';
        QList<QByteArray> inputs;
        for (const auto &call : m_runner.calls())
            inputs << call.options.standardInput;
        QList<QByteArray> expectedInputs{line, line, {}};
        if (dialExit != 0)
            expectedInputs << QByteArray();
        QCOMPARE(inputs, expectedInputs);
        QCOMPARE(credentialCalls, 2);
        QCOMPARE(filesWithPassword, QStringList());
        // Dialling may take longer than an ordinary command.
        QVERIFY(m_runner.calls()[0].options.timeout > qx::kDefaultCommandTimeout);
        QVERIFY(m_runner.calls()[2].options.timeout > qx::kDefaultCommandTimeout);
        QTRY_COMPARE(events, QList<ZephyxVpnState>({ZephyxVpnState::connecting, ZephyxVpnState::connecting}));
        QFile hosts(hostsPath());
        QVERIFY(hosts.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromLatin1(hosts.readAll()).contains(entry("203.0.113.7") + "\r\n"));
    }

    void preparedRunsThreeChecksAtOnce_data()
    {
        QTest::addColumn<int>("failing"); // -1: none
        QTest::addColumn<bool>("prepared");
        QTest::newRow("all there") << -1 << true;
        QTest::newRow("no module") << 0 << false;
        QTest::newRow("no certificate") << 1 << false;
        QTest::newRow("no connection") << 2 << false;
    }
    void preparedRunsThreeChecksAtOnce()
    {
        QFETCH(int, failing);
        QFETCH(bool, prepared);
        GatedRunner gated;
        qx::seams::setCommandRunner(&gated);
        QStringList order;
        gated.answer = [&](const QString &c) {
            order << c;
            return result({}, order.size() - 1 == failing ? 1 : 0);
        };
        auto task = m_plugin->prepared();
        QTRY_COMPARE(gated.commands.size(), 3); // all at once
        emit gated.released();
        const bool answer = qx::test::await(std::move(task));
        qx::seams::setCommandRunner(&m_runner);
        QCOMPARE(answer, prepared);
        QCOMPARE(
            gated.commands,
            QStringList({"Get-InstalledModule -Name VPNCredentialsHelper",
                         "if (-not (Get-ChildItem -Force Cert:/LocalMachine/Root/ |Select-String -SimpleMatch -Quiet "
                         "'CN=Quarnix Root CA')) { exit 1 }",
                         "Get-VpnConnection -Name 'auto.vpn.quarnixvpn' -AllUserConnection"}));
    }

    void prepareInstallsCertificateAndConnection()
    {
        QVERIFY(qx::test::await(m_plugin->prepare()));
        const QString path = certificateFilePath();
        QFile cert(path);
        QVERIFY(cert.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(cert.readAll()), qx::seams::buildSettings().caCertificate());
        const QStringList c = commands();
        QCOMPARE(c.size(), 5);
        QCOMPARE(c[0], "Import-Certificate -FilePath " + windows_backend::psLiteral(path)
                           + " -CertStoreLocation Cert:/LocalMachine/Root/");
        QCOMPARE(c[1], QString("Add-VpnConnection -Name 'auto.vpn.quarnixvpn' -ServerAddress 'tunnel.quarnix.example' "
                               "-TunnelType Ikev2 -EncryptionLevel Optional -AuthenticationMethod Eap "
                               "-AllUserConnection -RememberCredential -PassThru -UseWinlogonCredential $False"));
        QCOMPARE(c[2], QString("Get-InstalledModule -Name VPNCredentialsHelper"));
    }

    // The tunnel host comes from the settings, which the user's settings file
    // may override, and goes into the machine's hosts file and all-user VPN
    // connection: only a host name gets there, anything else stops both.
    void tunnelHostMustBeAHostName_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("built-in") << "tunnel.quarnix.example" << true;
        QTest::newRow("hyphens and digits") << "vpn-2.edge-01.example" << true;
        QTest::newRow("one label") << "tunnel" << true;
        QTest::newRow("line break adds a line") << "tunnel.example\r\n203.0.113.66 update.example" << false;
        QTest::newRow("line feed alone") << "tunnel.example\n203.0.113.66 update.example" << false;
        QTest::newRow("second name on the line") << "tunnel.example update.example" << false;
        QTest::newRow("tab") << "tunnel.example\tupdate.example" << false;
        QTest::newRow("comment") << "tunnel.example#" << false;
        QTest::newRow("quote") << "tunnel.example'; calc; '" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("address") << "203.0.113.66" << false;
        QTest::newRow("leading hyphen") << "-tunnel.example" << false;
        QTest::newRow("empty label") << "tunnel..example" << false;
        QTest::newRow("trailing dot") << "tunnel.example." << false;
        QTest::newRow("label of 64") << QString(64, 'a') + ".example" << false;
        QTest::newRow("label of 63") << QString(63, 'a') + ".example" << true;
        QTest::newRow("254 in all") << QString("a.").repeated(126) + "ab" << false;
        QTest::newRow("253 in all") << QString("a.").repeated(126) + "a" << true;
        QTest::newRow("not ASCII") << "t\u00fcnnel.example" << false;
    }
    void tunnelHostMustBeAHostName()
    {
        QFETCH(QString, host);
        QFETCH(bool, accepted);
        QCOMPARE(windows_backend::isHostName(host), accepted);
        useSettings({{"windows_tunnel_host", host}});
        const QString before = hostsText();
        QString hostsMessage, prepareMessage;
        try {
            qx::test::await(m_plugin->hostsSet("203.0.113.7"));
        } catch (const TunnelUnavailable &e) {
            hostsMessage = QString::fromUtf8(e.what());
        }
        try {
            qx::test::await(m_plugin->prepare());
        } catch (const TunnelUnavailable &e) {
            prepareMessage = QString::fromUtf8(e.what());
        }
        const QString after = hostsText();
        const QStringList ran = commands();
        useSettings({});
        if (accepted) {
            QVERIFY2(hostsMessage.isEmpty() && prepareMessage.isEmpty(), qPrintable(hostsMessage + prepareMessage));
            QCOMPARE(after, before + "203.0.113.7 " + host + " ### DO NOT EDIT # AUTO UPDATE ###\r\n");
            QVERIFY(ran.value(1).contains("-ServerAddress '" + host + "'"));
            return;
        }
        QVERIFY(hostsMessage.contains("windows_tunnel_host"));
        QVERIFY(prepareMessage.contains("windows_tunnel_host"));
        QCOMPARE(after, before);
        QCOMPARE(ran, QStringList());
    }

    // The CA goes into the machine's root store, for every user: only a CA
    // the build carries gets there, whatever the user's settings file says.
    void onlyTheBuildsCaIsInstalled_data()
    {
        const qx::BuildSettings built = qx::BuildSettings::defaults();
        QTest::addColumn<QString>("ca");        // empty: no override
        QTest::addColumn<QString>("installed"); // empty: refused
        QTest::newRow("built-in") << "" << built.caCertificate();
        QTest::newRow("legacy built-in") << built.legacyCaCertificate() << built.legacyCaCertificate();
        QString crlf = built.caCertificate();
        crlf.replace("\n", "\r\n");
        QTest::newRow("built-in, other line ends") << crlf << built.caCertificate();
        QTest::newRow("look-alike with the same name") << kLookAlikeCa << "";
        QTest::newRow("built-in and another") << built.caCertificate() + kLookAlikeCa << "";
        QTest::newRow("another and built-in") << QString(kLookAlikeCa) + built.caCertificate() << "";
        QTest::newRow("not a certificate") << "-----BEGIN CERTIFICATE-----\nQUFB\n-----END CERTIFICATE-----\n"
                                           << "";
        QTest::newRow("empty text") << " "
                                    << "";
    }
    void onlyTheBuildsCaIsInstalled()
    {
        QFETCH(QString, ca);
        QFETCH(QString, installed);
        if (!ca.isEmpty())
            useSettings({{"ca_certificate", ca}});
        const QString path = certificateFilePath();
        QFile::remove(path);
        QString message;
        try {
            qx::test::await(m_plugin->prepare());
        } catch (const TunnelUnavailable &e) {
            message = QString::fromUtf8(e.what());
        }
        const QStringList ran = commands();
        useSettings({});
        if (installed.isEmpty()) {
            QVERIFY(message.contains("ca_certificate"));
            QCOMPARE(ran, QStringList());
            QVERIFY(!QFile::exists(path));
            return;
        }
        QVERIFY2(message.isEmpty(), qPrintable(message));
        QFile cert(path);
        QVERIFY(cert.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(cert.readAll()), installed);
        QVERIFY(ran.value(0).startsWith("Import-Certificate -FilePath "));
    }

    // The profile name comes from a look-up after start; nothing runs with
    // an empty name while it is pending, or when it failed or never ended.
    void operationsWaitForTheProfileName_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("lookUp"); // "arrives", "fails", "never"
        QTest::addColumn<QString>("outcome");
        const QList<std::pair<QString, QString>> known{{"prepared", "true"},
                                                       {"prepare", "true"},
                                                       {"connect", "done"},
                                                       {"currentState", "connected"},
                                                       {"disconnect", "done"}};
        const QList<std::pair<QString, QString>> unknown{{"prepared", "false"},
                                                         {"prepare", "unavailable"},
                                                         {"connect", "unavailable"},
                                                         {"currentState", "not connected"},
                                                         {"disconnect", "unavailable"}};
        for (const auto &[operation, outcome] : known)
            QTest::addRow("%s, name arrives", qPrintable(operation)) << operation << "arrives" << outcome;
        for (const QString lookUp : {"fails", "never"})
            for (const auto &[operation, outcome] : unknown)
                QTest::addRow("%s, look-up %s", qPrintable(operation), qPrintable(lookUp))
                    << operation << lookUp << outcome;
    }
    void operationsWaitForTheProfileName()
    {
        QFETCH(QString, operation);
        QFETCH(QString, lookUp);
        QFETCH(QString, outcome);
        ZephyxVpnWindowsPlugin plugin(nullptr); // its profile name not known yet
        plugin.setWaits(lookUp == "never" ? 5ms : 1s, 10ms);
        m_runner.setHandler([&](const QString &, const QStringList &a) {
            const QString c = a.value(1);
            if (c.startsWith("Get-Process"))
                return result(lookUp == "arrives" ? "  512  30  51200  80000  1.25  4242  1 quarnixvpn\r\n" : "");
            return result(c.contains("ConnectionStatus") ? "Connected" : "");
        });
        auto task = runOperation(&plugin, operation);
        QTest::qWait(20);
        QCOMPARE(commands(), QStringList()); // waiting
        if (lookUp != "never")
            qx::test::await(plugin.lookUpProfileName(4242));
        QCOMPARE(qx::test::await(std::move(task)), outcome);
        QStringList ran = commands();
        if (lookUp != "never")
            QCOMPARE(ran.takeFirst(), "Get-Process -Id 4242");
        if (lookUp != "arrives") {
            QCOMPARE(ran, QStringList());
            return;
        }
        QVERIFY(!ran.isEmpty());
        for (const QString &c : ran) {
            QVERIFY2(!c.contains("-Name ''") && !c.contains("rasdial ''") && !c.contains("-connectionname ''"),
                     qPrintable(c));
            QVERIFY2(c.contains("'auto.vpn.quarnixvpn'") || c.startsWith("Import-Certificate")
                         || c.startsWith("Get-InstalledModule") || c.contains("Cert:/LocalMachine/Root/ |"),
                     qPrintable(c));
        }
    }

    void runSplitsAtSemicolons()
    {
        m_runner.setHandler([](const QString &, const QStringList &a) { return result(a.value(1).toUtf8(), 0); });
        const auto results = qx::test::await(m_plugin->run(" a ;; \t ;b c;"));
        QCOMPARE(results.size(), 2);
        QCOMPARE(results[0].stdOut, QByteArray("a"));
        QCOMPARE(results[1].stdOut, QByteArray("b c"));
    }

    void profileNameFromGetProcess()
    {
        m_plugin->setProfileName({});
        m_runner.setHandler([](const QString &, const QStringList &) {
            return result("\r\nHandles  NPM(K)    PM(K)      WS(K)     CPU(s)     Id  SI ProcessName\r\n"
                          "-------  ------    -----      -----     ------     --  -- -----------\r\n"
                          "    512      30    51200      80000       1.25   4242   1 quarnixvpn\r\n\r\n");
        });
        qx::test::await(m_plugin->lookUpProfileName(4242));
        QCOMPARE(commands(), QStringList("Get-Process -Id 4242"));
        QCOMPARE(m_plugin->profileName(), QString(kProfile));
    }

    void disconnectSaysDisconnecting()
    {
        QList<ZephyxVpnState> events;
        auto sub = m_plugin->onStateChanged().listen([&](ZephyxVpnState s) { events << s; });
        qx::test::await(m_plugin->disconnect());
        QCOMPARE(commands(), QStringList("rasdial 'auto.vpn.quarnixvpn' /DISCONNECT;"));
        QTRY_COMPARE(events, QList<ZephyxVpnState>({ZephyxVpnState::disconnecting}));
        QCOMPARE(qx::test::await(m_plugin->charonErrorState()), std::optional(CharonErrorState::NO_ERROR));
    }

    void muteFlagHoldsBackEventsDuringAQuery()
    {
        GatedRunner gated;
        qx::seams::setCommandRunner(&gated);
        m_plugin->setWaits(1ms, 200ms); // long enough to see the flag cleared between queries
        QStringList answers{"Connecting", "Connected"};
        gated.answer = [&](const QString &) {
            return result(answers.isEmpty() ? QByteArray("Disconnected") : answers.takeFirst().toUtf8());
        };
        QList<ZephyxVpnState> events;
        {
            QVERIFY(!m_connectivity->handler);
            auto sub = m_plugin->onStateChanged().listen([&](ZephyxVpnState s) { events << s; });
            QVERIFY(m_connectivity->handler);
            m_connectivity->fire("wifi");
            QCOMPARE(gated.commands.size(), 1);
            QVERIFY(m_plugin->muted());
            m_connectivity->fire("ethernet"); // muted: no second query
            QCOMPARE(gated.commands.size(), 1);
            emit gated.released();
            QTRY_VERIFY(!m_plugin->muted());
            // "Connecting" asks again after the poll interval.
            QTRY_COMPARE(gated.commands.size(), 2);
            emit gated.released();
            QTRY_COMPARE(events, QList<ZephyxVpnState>({ZephyxVpnState::connecting, ZephyxVpnState::connected}));
            QTest::qWait(30);
            QCOMPARE(gated.commands.size(), 2);

            m_connectivity->fire("none"); // a query left running when the last listener goes
            QVERIFY(m_plugin->muted());
        }
        QVERIFY(!m_plugin->muted());
        QVERIFY(!m_connectivity->handler);
        answers = QStringList{"Disconnected"};
        // Nothing may stay suspended on the runner once it is gone.
        for (int round = 0; round < 50 && gated.held > 0; ++round) {
            emit gated.released();
            QTest::qWait(10);
        }
        QCOMPARE(gated.held, 0);
        qx::seams::setCommandRunner(&m_runner);
    }
};

QTEST_GUILESS_MAIN(TestZephyxVpnWindows)
#include "tst_zephyx_vpn_windows.moc"
