// The desktop shell without a tray: closing the window closes it, as it
// always did. One client per preference file: a second start of the real
// executable hands over to the first, which shows its window, and ends with
// 0 without touching the preferences; a lock left by a dead process is no
// obstacle, and neither is a runtime folder where the socket cannot go.
#include "desktop/desktop_shell.h"
#include "desktop/single_instance.h"
#include "desktop/tray_availability.h"
#include "platform/seams.h"
#include "platform/socket_dir.h"

#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QLockFile>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace qx;

namespace {
constexpr int kSecondStartLimitMs = 30000;
// The shortest socket path QLocalServer refuses (tst_socket_dir shows it).
constexpr qsizetype kRefusedSocketPath = 107;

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
    void initTestCase()
    {
        desktop::setTrayAvailable(false);
        // The client started below keeps to its flavour's folders.
        seams::setAppDirName(QStringLiteral(QUARNIX_CLIENT_FLAVOUR));
    }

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

    // The real executable, started again with the same folders, finds the
    // first wherever that could listen: in the runtime folder, or in the
    // user's private folder when a socket there would be too long for the
    // socket classes or its name is taken.
    void secondStartHandsOver_data()
    {
        QTest::addColumn<QString>("runtime");
        QTest::newRow("short runtime folder") << "as given";
        QTest::newRow("socket path one byte too long there") << "too long";
        QTest::newRow("socket name taken there") << "taken";
    }
    void secondStartHandsOver()
    {
        QFETCH(QString, runtime);
        const QString dataDir = seams::dataDir();
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        const auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", savedRuntime); });
        // A runtime folder of its own, whatever the checkout's depth.
        QTemporaryDir scratch(QStringLiteral("/tmp/qx-shell-XXXXXX"));
        QString folder = scratch.path() + QStringLiteral("/run");
        if (runtime == QLatin1String("too long")) {
            // 107 bytes, one past what a local server takes, as in a
            // checkout at a path of 24 characters.
            const QString own = SingleInstance::socketPathsFor(dataDir).constLast();
            const qsizetype nameLength = own.size() - QFileInfo(own).path().size();
            folder += QString(kRefusedSocketPath - nameLength - folder.size(), QLatin1Char('r'));
            QCOMPARE(QFile::encodeName(folder).size() + nameLength, kRefusedSocketPath);
        }
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
        const QStringList places = SingleInstance::socketPathsFor(dataDir);
        if (runtime == QLatin1String("too long")) {
            QCOMPARE(places.size(), qsizetype(1));
        } else {
            QCOMPARE(places.size(), qsizetype(2));
            QVERIFY(places.constFirst().startsWith(folder + QLatin1Char('/')));
            if (runtime == QLatin1String("taken"))
                QVERIFY(QDir().mkpath(places.constFirst()));
        }
        const bool inRuntime = runtime == QLatin1String("as given");

        SingleInstance first(dataDir);
        QCOMPARE(first.claim(), SingleInstance::Claim::First);
        QVERIFY2(!first.socketPath().isEmpty(), qPrintable(first.errorString()));
        QCOMPARE(first.socketPath().startsWith(folder + QLatin1Char('/')), inRuntime);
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
            QFile socket(SingleInstance::socketPathsFor(dir.path()).constFirst());
            QVERIFY(socket.open(QIODevice::WriteOnly));
        }
        SingleInstance one(dir.path());
        QCOMPARE(one.claim(), SingleInstance::Claim::First);
        QTemporaryDir otherDir;
        SingleInstance other(otherDir.path());
        QCOMPARE(other.claim(), SingleInstance::Claim::First);
        QVERIFY(one.socketPath() != other.socketPath());
    }

    // A socket that another user listens on, in a runtime folder that user
    // could write into, gets no hand-over: the later start fails and says
    // who listens there. (Root gives the listener to another user.)
    void noHandOverToAnotherUser()
    {
        if (::getuid() != 0)
            QSKIP("only root can start a listener as another user");
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            QSKIP("dbus-daemon is not installed (scripts/install-deps.sh installs it)");
        constexpr uid_t kStranger = 65534;
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        const auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", savedRuntime); });
        QTemporaryDir scratch(QStringLiteral("/tmp/qx-shell-XXXXXX"));
        const QString runtime = scratch.path() + QStringLiteral("/run");
        QVERIFY(QDir().mkpath(runtime));
        QCOMPARE(::chmod(QFile::encodeName(scratch.path()).constData(), 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(runtime).constData(), 0777), 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));

        // The first start's lock is held; the stranger listens where its
        // socket would be.
        const QString dir = scratch.path() + QStringLiteral("/data");
        QVERIFY(QDir().mkpath(dir));
        QLockFile held(dir + QStringLiteral("/instance.lock"));
        QVERIFY(held.tryLock(0));
        const QString socket = SingleInstance::socketPathsFor(dir).constFirst();
        QVERIFY(socket.startsWith(runtime));
        QProcess stranger;
        stranger.setChildProcessModifier([] {
            if (::setgid(kStranger) != 0 || ::setuid(kStranger) != 0)
                ::_exit(126);
        });
        stranger.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                                QStringLiteral("--address=unix:path=") + socket});
        QVERIFY2(stranger.waitForStarted(), qPrintable(stranger.errorString()));
        const auto stop = qScopeGuard([&] {
            stranger.terminate();
            if (!stranger.waitForFinished(3000))
                stranger.kill();
        });
        QTRY_VERIFY(QFileInfo::exists(socket) || stranger.state() == QProcess::NotRunning);
        QCOMPARE(stranger.state(), QProcess::Running);
        QCOMPARE(QFileInfo(socket).ownerId(), kStranger);

        SingleInstance later(dir);
        QCOMPARE(later.claim(), SingleInstance::Claim::Failed);
        QVERIFY2(later.errorString().contains(QStringLiteral("user %1 listens there").arg(kStranger)),
                 qPrintable(later.errorString()));
    }

    // Where a start looks for the first one: the runtime folder when a
    // socket there fits, and this user's private folder, which no one else
    // can write into; never a name in /tmp that another user could take.
    void socketPlaces_data()
    {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<bool>("runtimeFirst");
        QTest::newRow("short runtime folder") << "short" << true;
        QTest::newRow("deep runtime folder") << "deep" << false;
        QTest::newRow("no runtime folder") << QString() << false;
    }
    void socketPlaces()
    {
        QFETCH(QString, runtime);
        QFETCH(bool, runtimeFirst);
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        const auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", saved); });
        QTemporaryDir scratch(QStringLiteral("/tmp/qx-shell-XXXXXX"));
        QString folder;
        if (runtime == QLatin1String("short"))
            folder = scratch.path();
        else if (runtime == QLatin1String("deep"))
            folder = scratch.path() + QLatin1Char('/') + QString(120, QLatin1Char('d'));
        if (folder.isEmpty()) {
            qunsetenv("XDG_RUNTIME_DIR");
        } else {
            QVERIFY(QDir().mkpath(folder));
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
        }

        const QStringList paths = SingleInstance::socketPathsFor(QStringLiteral("/some/dir"));
        QCOMPARE(paths.size(), runtimeFirst ? 2 : 1);
        QCOMPARE(!folder.isEmpty() && paths.constFirst().startsWith(folder + QLatin1Char('/')), runtimeFirst);
        const QString own = QFileInfo(paths.constLast()).path();
        QCOMPARE(own, QStringLiteral("/tmp/quarnix-") + QString::number(::getuid()));
        struct stat st { };
        QCOMPARE(::lstat(QFile::encodeName(own).constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(st.st_uid, ::getuid());
        QCOMPARE(st.st_mode & 07777, 0700u);
        // A later start computes the same places.
        QCOMPARE(SingleInstance::socketPathsFor(QStringLiteral("/some/dir")), paths);
    }
};

QTEST_MAIN(DesktopShellTest)
#include "tst_desktop_shell.moc"
