// The desktop shell without a tray: closing the window closes it, as it
// always did. One client per preference file: a second start of the real
// executable hands over to the first, which shows its window, and ends with
// 0 without touching the preferences; a lock left by a dead process is no
// obstacle.
#include "desktop/desktop_shell.h"
#include "desktop/single_instance.h"
#include "desktop/tray_availability.h"
#include "platform/seams.h"

#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace qx;

namespace {
constexpr int kSecondStartLimitMs = 30000;

// Every file under `dir` with its size and time, to see that nothing changed.
QStringList snapshot(const QString &dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        out << it.filePath() + QLatin1Char(' ') + QString::number(it.fileInfo().size()) + QLatin1Char(' ')
                   + QString::number(it.fileInfo().lastModified().toMSecsSinceEpoch());
    }
    out.sort();
    return out;
}
} // namespace

class DesktopShellTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { desktop::setTrayAvailable(false); }

    // Without a tray the close goes through, as it always did: the last
    // window closed ends the client.
    void closeWithoutTray()
    {
        QQmlEngine engine;
        QQuickWindow window;
        DesktopShell shell(engine, &window, QDBusConnection(QString()), nullptr);
        QVERIFY(!shell.trayItem());
        QSignalSpy toTray(&shell, &DesktopShell::hiddenToTray);
        QGuiApplication::setQuitOnLastWindowClosed(false);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.close());
        QGuiApplication::setQuitOnLastWindowClosed(true);
        QVERIFY(!window.isVisible());
        QVERIFY(toTray.isEmpty());
    }

    // The real executable, started again with the same folders.
    void secondStartHandsOver()
    {
        const QString dataDir = seams::dataDir();
        SingleInstance first(dataDir);
        QCOMPARE(first.claim(), SingleInstance::Claim::First);
        QQmlEngine engine;
        QQuickWindow window;
        DesktopShell shell(engine, &window, QDBusConnection(QString()), &first);
        QVERIFY(!window.isVisible());
        const QStringList before = snapshot(dataDir);

        QProcess second;
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(QStringLiteral(QUARNIX_CLIENT_BINARY), {});
        QVERIFY2(second.waitForStarted(), qPrintable(second.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, kSecondStartLimitMs);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY(window.isVisible());
        QCOMPARE(snapshot(dataDir), before);
    }

    // A lock whose process is gone, or a socket file left behind, is taken
    // over; another preference folder is another instance.
    void claims_data()
    {
        QTest::addColumn<QString>("leftover");
        QTest::newRow("nothing left") << QString();
        QTest::newRow("lock of a dead process") << QStringLiteral("lock");
        QTest::newRow("socket file left") << QStringLiteral("socket");
    }
    void claims()
    {
        QFETCH(QString, leftover);
        QTemporaryDir dir;
        if (leftover == QLatin1String("lock")) {
            QProcess gone;
            gone.start(QStringLiteral("true"), {});
            QVERIFY(gone.waitForStarted());
            const qint64 pid = gone.processId();
            QVERIFY(gone.waitForFinished());
            QFile lock(dir.path() + QStringLiteral("/instance.lock"));
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.write(QByteArray::number(pid) + "\nquarnixvpn\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        } else if (leftover == QLatin1String("socket")) {
            QFile socket(SingleInstance::socketPathFor(dir.path()));
            QVERIFY(socket.open(QIODevice::WriteOnly));
        }
        SingleInstance one(dir.path());
        QCOMPARE(one.claim(), SingleInstance::Claim::First);
        QTemporaryDir otherDir;
        SingleInstance other(otherDir.path());
        QCOMPARE(other.claim(), SingleInstance::Claim::First);
        QVERIFY(SingleInstance::socketPathFor(dir.path()) != SingleInstance::socketPathFor(otherDir.path()));
    }

    // A runtime folder too deep for a socket path falls back to /tmp.
    void deepRuntimeFolder()
    {
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        QTemporaryDir deep;
        const QString path = deep.path() + QLatin1Char('/') + QString(120, QLatin1Char('d'));
        QVERIFY(QDir().mkpath(path));
        qputenv("XDG_RUNTIME_DIR", path.toUtf8());
        const QString socket = SingleInstance::socketPathFor(QStringLiteral("/some/dir"));
        qputenv("XDG_RUNTIME_DIR", saved);
        QVERIFY2(socket.startsWith(QStringLiteral("/tmp/")), qPrintable(socket));
    }
};

QTEST_MAIN(DesktopShellTest)
#include "tst_desktop_shell.moc"
