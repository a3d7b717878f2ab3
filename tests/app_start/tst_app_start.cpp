// Starts the real executable headless and follows it to its home skin.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {
// Limit for one wait on the log, not for the whole start. Each test waits twice, so a start that
// hangs can take up to 60 seconds to fail, while a good one moves on as soon as its line appears.
constexpr int kStartTimeoutMs = 30000;

// The flavour executables of this build: flavour id → path.
QMap<QString, QString> flavourApps()
{
    QMap<QString, QString> apps;
    // The macro holds id=path pairs joined by commas: "a=/bin/a,b=/bin/b" gives two entries. Each
    // is cut at its first equals sign, so a path may contain one, but not a comma. An empty macro
    // gives an empty map.
    const QStringList entries = QStringLiteral(QUARNIX_FLAVOUR_APPS).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &entry : entries)
        apps.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    return apps;
}

// A throwaway home for one run of the executable. The constructor lays out the folders and
// settings, env() points the child at them, and log() reads back what it wrote. The tree is
// deleted with the object, so it must outlive the process.
struct Sandbox {
    QTemporaryDir dir;
    QString flavour;
    QString tmp() const { return dir.path() + "/tmp"; }
    QString config() const { return dir.path() + "/config"; }
    QString data() const { return dir.path() + "/data"; }
    explicit Sandbox(const QString &flavourId = QStringLiteral("quarnixvpn"))
        : flavour(flavourId)
    {
        // QFile does not create folders, so the config folder of the flavour has to exist before
        // the settings file below is opened.
        for (const QString &d : {tmp(), config() + "/" + flavour, data(), dir.path() + "/run"})
            QDir().mkpath(d);
        // The XDG runtime directory must be accessible to its owner alone, and Qt warns about one
        // that is not.
        QFile::setPermissions(dir.path() + "/run",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Point the client at a closed port so the first refresh fails fast.
        QFile settings(config() + "/" + flavour + "/build-settings.json");
        settings.open(QIODevice::WriteOnly);
        // The text reaches the disk when the local QFile closes at the end of the constructor,
        // before a test can start the child.
        settings.write(R"({"service_host":"127.0.0.1:9"})");
    }
    QProcessEnvironment env() const
    {
        // Starts from the caller's environment so that things like library paths survive; the
        // inserts below replace the variables that would lead to the real home or a display.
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
        // The log's name starts with a dot, so without QDir::Hidden the list would stay empty.
        const QStringList logs = QDir(tmp()).entryList({".app.running.*.log"}, QDir::Files | QDir::Hidden);
        return logs.isEmpty() ? QString() : tmp() + "/" + logs.first();
    }
    QString log() const
    {
        // Before the child has made its log the name is empty, the open fails and the result is an
        // empty string, so callers can poll from the start. Reopening the file on each call picks
        // up newly written lines.
        QFile f(logFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};
} // namespace

// Drives the built executables as child processes and judges them from outside, by log, console
// output, exit code and folders. Each test makes a Sandbox, starts the binary in it, polls the log
// for the home skin and the end of the first update, then sends SIGTERM and inspects what is left.
class TestAppStart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsToHomeSkinAndLogs()
    {
        const QString binary = flavourApps().value(QStringLiteral("quarnixvpn"));
        if (binary.isEmpty())
            QSKIP("this build has no quarnixvpn executable");
        // Declared before the process, so it is destroyed after it: on an early return QProcess
        // first kills the child, and only then is its folder removed.
        Sandbox box;
        QProcess app;
        app.setProcessEnvironment(box.env());
        // Qt's warnings go to standard error; merging the channels lets one readAll() return them
        // too.
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.start(binary, {});
        QVERIFY(app.waitForStarted());
        // Kept now because processId() returns 0 once the process has ended, and the log check
        // further down needs the number.
        const qint64 pid = app.processId();
        QTRY_VERIFY_WITH_TIMEOUT(box.log().contains("Home skin FitnessApp shown"), kStartTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(box.log().contains("init update() done"), kStartTimeoutMs);

        ::kill(pid_t(pid), SIGTERM);
        QVERIFY(app.waitForFinished(10000));
        // A process killed by an unhandled SIGTERM would report CrashExit, so this shows that the
        // application caught the signal and quit by itself.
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
        // indexOf() gives -1 for missing text, which would pass as "earlier"; the contains()
        // checks above rule that out.
        QVERIFY(log.indexOf("main():") < log.indexOf("init update() start"));
        // Nothing below info is written.
        QVERIFY(!log.contains(" DEBUG ") && !log.contains(" TRACE "));
        // The private data directory was created for the preferences.
        QVERIFY(QFileInfo(box.data() + "/quarnixvpn").isDir());
    }

    // Each flavour's executable shows its own skin and keeps to its own
    // folders: it reads its settings from config/<flavour> (the closed port
    // there makes the first refresh fail at once) and writes data/<flavour>.
    void everyFlavourStartsItsOwnSkin_data()
    {
        QTest::addColumn<QString>("flavour");
        QTest::addColumn<QString>("binary");
        QTest::addColumn<QString>("skin");
        const QMap<QString, QString> skins{{"quarnixvpn", "FitnessApp"},        {"bellothvpn", "FitnessApp"},
                                           {"driskelvpn", "FitnessApp"},        {"fennoxvpn", "KavrinVpn"},
                                           {"joltrinvpn", "KavrinVpn"},         {"marvushvpn", "KavrinVpn"},
                                           {"pellacorvpn", "ZephyxVpnExample"}, {"vpnsorvane", "ZephyxVpnExample"}};
        const QMap<QString, QString> apps = flavourApps();
        // Rows come from the executables that were built, so a flavour left out of the build has
        // no row. One built but absent from the skins map is expected to show PageMain.
        for (auto it = apps.cbegin(); it != apps.cend(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.key() << it.value() << skins.value(it.key(), "PageMain");
    }
    void everyFlavourStartsItsOwnSkin()
    {
        QFETCH(QString, flavour);
        QFETCH(QString, binary);
        QFETCH(QString, skin);
        Sandbox box(flavour);
        QProcess app;
        app.setProcessEnvironment(box.env());
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.start(binary, {});
        QVERIFY(app.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(box.log().contains("Home skin " + skin + " shown"), kStartTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(box.log().contains("init update() done"), kStartTimeoutMs);
        ::kill(pid_t(app.processId()), SIGTERM);
        QVERIFY(app.waitForFinished(10000));
        QCOMPARE(app.exitCode(), 0);
        // The skin's QML loaded without a warning.
        const QString console = QString::fromUtf8(app.readAll());
        // QML warnings begin with the URL of their file, so this prefix anywhere in the output
        // means that a view complained.
        QVERIFY2(!console.contains("qrc:/Quarnix/"), qPrintable(console));
        QVERIFY(QFileInfo(box.data() + "/" + flavour).isDir());
        const QStringList folders = QDir(box.data()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // The data folder starts empty, so comparing the whole list also catches a folder made
        // under another flavour's name.
        QCOMPARE(folders, QStringList{flavour});
    }
};

QTEST_GUILESS_MAIN(TestAppStart)
#include "tst_app_start.moc"
