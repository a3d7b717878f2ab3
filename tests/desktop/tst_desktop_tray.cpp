// The tray item of the real window as a panel sees it, against a stand-in
// watcher on a private session bus: it registers, shows the tunnel state,
// its Connect is the switch's command, and closing the window goes to the
// tray (with the hint once) while a click on the icon brings it back. The
// real client executable with a tray ends on Quit in its menu and on SIGTERM.
#include "private_bus.h"
#include "stand_ins.h"
#include "tray_probe.h"
#include "ui_app.h"
#include "x_window.h"

#include "app_controller.h"
#include "desktop/desktop_shell.h"
#include "desktop/tray_availability.h"
#include "model/data_model.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlEngine>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace qx;
using namespace qx::test;
using zephyx::ZephyxVpnState;

namespace {
const QString kEmail = QStringLiteral("free@quarnix.example");
const QString kPassword = QStringLiteral("demo-pass-1");
constexpr auto kProbeConnection = "tray-probe";
constexpr auto kClientProbeConnection = "client-tray-probe";
// Quit and a logout's SIGTERM end the client within this time.
constexpr qint64 kEndLimitMs = 2000;
} // namespace

class DesktopTrayTest : public QObject {
    Q_OBJECT
    PrivateBus bus;
    StandInDesktop desktop;
    UiApp app;
    std::unique_ptr<DesktopShell> shell;
    std::unique_ptr<TrayProbe> probe;

    DataModel *model() const { return AppController::instance()->model(); }

    TrayItemView readItem()
    {
        TrayItemView view;
        const QString error = probe->read(&view);
        if (!error.isEmpty())
            qWarning().noquote() << "tray item:" << error;
        return view;
    }

    // Waits until the menu's first entry reads `label`; answers its view.
    TrayItemView waitForToggle(const QString &label)
    {
        TrayItemView view;
        (void)QTest::qWaitFor(
            [&] {
                view = readItem();
                return !view.menu.isEmpty() && view.menu.constFirst().label() == label;
            },
            UiApp::kStepTimeoutMs);
        return view;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Quarnix VPN"));
        QGuiApplication::setDesktopFileName(QStringLiteral("com.zentari.quarnixvpn"));
        const QString error = bus.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Qt's tray and the notifier use the session bus: this one.
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
        const QString standIn = desktop.start(bus.address());
        QVERIFY2(standIn.isEmpty(), qPrintable(standIn));
        desktop::setTrayAvailable(std::nullopt);
        QVERIFY(desktop::trayAvailable());

        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.signIn(kEmail, kPassword));
        QTRY_VERIFY(!model()->nodeList().isEmpty());
        QTRY_VERIFY(!model()->selectedItem().isEmpty());
        // A sign-in ends with taking down the previous account's tunnel, once
        // the new node list is in: the counts below start after it.
        QTRY_VERIFY_WITH_TIMEOUT(app.vpn()->disconnectCalls > 0, UiApp::kStepTimeoutMs);
        shell = std::make_unique<DesktopShell>(*qmlEngine(app.window()), app.window(), QDBusConnection::sessionBus(),
                                               nullptr);
        QVERIFY(shell->trayItem());
    }

    void cleanup()
    {
        const QStringList warnings = app.takeQmlWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    void cleanupTestCase() { shell.reset(); }

    // The item reaches the watcher with the state, the place and its menu.
    void itemRegisters()
    {
        QTRY_COMPARE_WITH_TIMEOUT(desktop.watcher.items().size(), qsizetype(1), UiApp::kStepTimeoutMs);
        probe =
            std::make_unique<TrayProbe>(QDBusConnection::connectToBus(bus.address(), QLatin1String(kProbeConnection)),
                                        desktop.watcher.items().constFirst());
        const TrayItemView view = waitForToggle(QStringLiteral("Connect"));
        QCOMPARE(view.status, QStringLiteral("Active"));
        QVERIFY(view.iconSize.width() >= 22);
        const QString tip = view.toolTipTitle + view.toolTipText;
        QVERIFY2(tip.contains(QStringLiteral("Disconnected")), qPrintable(tip));
        QVERIFY2(tip.contains(model()->selectedLocation()), qPrintable(tip));

        QStringList labels;
        for (const TrayMenuEntry &e : view.menu)
            labels << (e.isSeparator() ? QStringLiteral("-") : e.label());
        QCOMPARE(labels, (QStringList{QStringLiteral("Connect"), QStringLiteral("Show window"), QStringLiteral("-"),
                                      QStringLiteral("Quit")}));
        appendEvidence(QStringLiteral("tray-item.txt"), QStringLiteral("-- disconnected --\n") + view.dump());
    }

    // Connect in the menu takes the switch's way to the platform; the item
    // follows the tunnel, and Disconnect takes it down again.
    void menuConnects()
    {
        QVERIFY(probe);
        const qsizetype connects = app.vpn()->connects.size();
        const TrayItemView before = waitForToggle(QStringLiteral("Connect"));
        QVERIFY(before.entry(QStringLiteral("Connect"))->enabled());
        QCOMPARE(probe->click(before.entry(QStringLiteral("Connect"))->id), QString());
        QTRY_COMPARE(app.vpn()->connects.size(), connects + 1);
        QCOMPARE(app.vpn()->connects.constLast().server,
                 model()->selectedItem().value(QStringLiteral("nasname")).toString());

        QVERIFY(app.tunnelGoes(ZephyxVpnState::connecting));
        QVERIFY(app.tunnelGoes(ZephyxVpnState::connected));
        const TrayItemView up = waitForToggle(QStringLiteral("Disconnect"));
        QVERIFY2(up.iconData != before.iconData, "the icon stays that of a tunnel that is down");
        QVERIFY2((up.toolTipTitle + up.toolTipText).contains(QStringLiteral("Connected")), qPrintable(up.dump()));
        appendEvidence(QStringLiteral("tray-item.txt"), QStringLiteral("-- connected --\n") + up.dump());

        const int disconnects = app.vpn()->disconnectCalls;
        QCOMPARE(probe->click(up.entry(QStringLiteral("Disconnect"))->id), QString());
        QTRY_COMPARE(app.vpn()->disconnectCalls, disconnects + 1);
        QVERIFY(app.tunnelGoes(ZephyxVpnState::disconnected));
        QVERIFY(!waitForToggle(QStringLiteral("Connect")).menu.isEmpty());
    }

    // Closing hides the window; the process and the tunnel go on. The first
    // time says so in a notification; a click on the icon, or Show window in
    // the menu, brings it back.
    void closeGoesToTray()
    {
        QVERIFY(probe);
        QSignalSpy hidden(shell.get(), &DesktopShell::hiddenToTray);
        const qsizetype notes = desktop.notifications.notes().size();
        const int disconnects = app.vpn()->disconnectCalls;
        for (int round = 0; round < 2; ++round) {
            QVERIFY(app.window()->isVisible());
            // The close is refused; the window hides instead.
            QVERIFY(!app.window()->close());
            QTRY_COMPARE(hidden.size(), qsizetype(round + 1));
            QVERIFY(!app.window()->isVisible());
            if (round == 0) {
                QCOMPARE(probe->activate(), QString());
            } else {
                const TrayItemView view = readItem();
                QVERIFY(view.entry(QStringLiteral("Show window")));
                QCOMPARE(probe->click(view.entry(QStringLiteral("Show window"))->id), QString());
            }
            QTRY_VERIFY(app.window()->isVisible());
        }
        QCOMPARE(app.vpn()->disconnectCalls, disconnects);
        QTest::qWait(200);
        const QList<ReceivedNote> received = desktop.notifications.notes().mid(notes);
        QCOMPARE(received.size(), qsizetype(1));
        QCOMPARE(received[0].summary, QStringLiteral("Quarnix VPN is still running"));
        appendEvidence(QStringLiteral("notifications.txt"), received[0].dump());
    }

    // The client executable with a tray, in folders of its own, ends within
    // 2 s on Quit in its tray menu and on SIGTERM, whether its window is
    // shown or was closed to the tray.
    void clientEnds_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("closedToTray");
        QTest::newRow("Quit in the tray menu") << "quit" << false;
        QTest::newRow("Quit in the tray menu, window in the tray") << "quit" << true;
        QTest::newRow("SIGTERM") << "sigterm" << false;
        QTest::newRow("SIGTERM, window in the tray") << "sigterm" << true;
    }
    void clientEnds()
    {
        QFETCH(QString, how);
        QFETCH(bool, closedToTray);
        QTemporaryDir home;
        const QString config = home.path() + QStringLiteral("/config/") + QStringLiteral(QUARNIX_CLIENT_FLAVOUR);
        QVERIFY(QDir().mkpath(config));
        QFile settings(config + QStringLiteral("/build-settings.json"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(QJsonDocument(QJsonObject{{QStringLiteral("service_host"), app.service().apiHost()},
                                                 {QStringLiteral("service_ca_file"), app.service().caFile()}})
                           .toJson());
        settings.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());

        const QStringList before = desktop.watcher.items();
        QProcess client;
        client.setProcessEnvironment(env);
        client.setProcessChannelMode(QProcess::MergedChannels);
        client.start(QStringLiteral(QUARNIX_CLIENT_BINARY), {});
        QVERIFY2(client.waitForStarted(), qPrintable(client.errorString()));
        const auto stop = qScopeGuard([&] {
            if (client.state() != QProcess::NotRunning) {
                client.kill();
                client.waitForFinished();
            }
            if (QTest::currentTestFailed())
                qWarning().noquote() << "client output:\n" << client.readAll();
        });
        QString item;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const QString &registered : desktop.watcher.items())
                    if (!before.contains(registered))
                        item = registered;
                return !item.isEmpty();
            }(),
            UiApp::kStepTimeoutMs);
        TrayProbe clientProbe(QDBusConnection::connectToBus(bus.address(), QLatin1String(kClientProbeConnection)),
                              item);
        TrayItemView view;
        QTRY_VERIFY_WITH_TIMEOUT(clientProbe.read(&view).isEmpty() && view.entry(QStringLiteral("Quit")),
                                 UiApp::kStepTimeoutMs);
        if (closedToTray) {
            // The window manager's close button, as the window sees it.
            const QString closed = closeWindowOf(client.processId());
            QVERIFY2(closed.isEmpty(), qPrintable(closed));
        }

        QElapsedTimer sinceAsked;
        sinceAsked.start();
        if (how == QLatin1String("quit"))
            clientProbe.clickAndGo(view.entry(QStringLiteral("Quit"))->id);
        else
            QCOMPARE(::kill(pid_t(client.processId()), SIGTERM), 0);
        QTRY_VERIFY_WITH_TIMEOUT(client.state() == QProcess::NotRunning, 5 * kEndLimitMs);
        QVERIFY2(sinceAsked.elapsed() <= kEndLimitMs, qPrintable(QString::number(sinceAsked.elapsed())));
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.exitCode(), 0);
    }
};

QTEST_MAIN(DesktopTrayTest)
#include "tst_desktop_tray.moc"
