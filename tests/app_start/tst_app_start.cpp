// Starts the real executable headless and follows it to its home skin.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {
constexpr int kStartTimeoutMs = 30000;

struct Sandbox {
    QTemporaryDir dir;
    QString tmp() const { return dir.path() + "/tmp"; }
    QString config() const { return dir.path() + "/config"; }
    QString data() const { return dir.path() + "/data"; }
    Sandbox()
    {
        for (const QString &d : {tmp(), config() + "/quarnixvpn", data(), dir.path() + "/run"})
            QDir().mkpath(d);
        QFile::setPermissions(dir.path() + "/run",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Point the client at a closed port so the first refresh fails fast.
        QFile settings(config() + "/quarnixvpn/build-settings.json");
        settings.open(QIODevice::WriteOnly);
        settings.write(R"({"service_host":"127.0.0.1:9"})");
    }
    QProcessEnvironment env() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("QT_QPA_PLATFORM", "offscreen");
        e.insert("HOME", dir.path());
        e.insert("TMPDIR", tmp());
        e.insert("XDG_CONFIG_HOME", config());
        e.insert("XDG_DATA_HOME", data());
        e.insert("XDG_RUNTIME_DIR", dir.path() + "/run");
        e.insert("LANG", "en_US.UTF-8");
        return e;
    }
    QString logFile() const
    {
        const QStringList logs = QDir(tmp()).entryList({".app.running.*.log"}, QDir::Files | QDir::Hidden);
        return logs.isEmpty() ? QString() : tmp() + "/" + logs.first();
    }
    QString log() const
    {
        QFile f(logFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};
} // namespace

class TestAppStart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsToHomeSkinAndLogs()
    {
        Sandbox box;
        QProcess app;
        app.setProcessEnvironment(box.env());
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.start(QUARNIX_APP_BINARY, {});
        QVERIFY(app.waitForStarted());
        const qint64 pid = app.processId();
        QTRY_VERIFY_WITH_TIMEOUT(box.log().contains("Home skin FitnessApp shown"), kStartTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(box.log().contains("init update() done"), kStartTimeoutMs);

        ::kill(pid_t(pid), SIGTERM);
        QVERIFY(app.waitForFinished(10000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);

        const QString console = QString::fromUtf8(app.readAll());
        const QString log = box.log();
        QVERIFY(box.logFile().endsWith(".app.running." + QDate::currentDate().toString("yyyy-MM-dd") + ".log"));
        QVERIFY(console.contains(": HEAD"));
        QVERIFY2(
            log.contains("WARNING Failed to init firebase DefaultFirebaseOptions have not been configured for linux"),
            qPrintable(log));
        QVERIFY(log.contains(QString("INFO main():%1 is running. OS: linux ").arg(pid)));
        QVERIFY(log.contains(" MB."));
        QVERIFY(log.contains("screen: 400x800."));
        QVERIFY(log.contains("INFO init update() start"));
        // The order of the start-up.
        QVERIFY(log.indexOf("Failed to init firebase") < log.indexOf("main():"));
        QVERIFY(log.indexOf("main():") < log.indexOf("init update() start"));
        // Nothing below info is written.
        QVERIFY(!log.contains(" DEBUG ") && !log.contains(" TRACE "));
        // The private data directory was created for the preferences.
        QVERIFY(QFileInfo(box.data() + "/quarnixvpn").isDir());
    }
};

QTEST_GUILESS_MAIN(TestAppStart)
#include "tst_app_start.moc"
