// The framed log: what is written, where, and what is never written.
#include "logger/logger.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace qx;

namespace {
const QString kTop = QStringLiteral("┌") + QString(179, QChar(0x2500));
const QString kBottom = QStringLiteral("└") + QString(179, QChar(0x2500));
const QDateTime kNow(QDate(2024, 5, 1), QTime(8, 30, 0), Qt::LocalTime);

QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

struct Capture {
    QTemporaryDir dir;
    QTemporaryFile console;
    std::FILE *out = nullptr;
    Capture()
    {
        console.open();
        out = fdopen(dup(console.handle()), "w");
    }
    ~Capture() { std::fclose(out); }
    QString text()
    {
        std::fflush(out);
        return readAll(console.fileName());
    }
    TimeLogger::Options options()
    {
        return {dir.path(), [] { return kNow; }, out};
    }
};
} // namespace

class TestLogger : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void frameOfEachLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<int>("colour");
        QTest::newRow("info") << int(LogLevel::Info) << QString("💡") << 12;
        QTest::newRow("warning") << int(LogLevel::Warning) << QString("⚠️") << 208;
        QTest::newRow("error") << int(LogLevel::Error) << QString("⛔") << 196;
    }
    void frameOfEachLevel()
    {
        QFETCH(int, level);
        QFETCH(QString, symbol);
        QFETCH(int, colour);
        Capture c;
        TimeLogger log(c.options());
        log.log(LogLevel(level), "first\nsecond\nthird");
        const QString esc = QString("\x1b[38;5;%1m").arg(colour);
        const QString name = TimeLogger::levelName(LogLevel(level));
        const QStringList expected{
            esc + kTop + "\x1b[0m",
            esc + "│ " + symbol + " 2024-05-01 08:30:00 " + name + " first\x1b[0m",
            esc + "│ " + symbol + " second\x1b[0m",
            esc + "│ " + symbol + " third\x1b[0m",
            esc + kBottom + "\x1b[0m",
        };
        QCOMPARE(c.text(), expected.join('\n') + '\n');
        QCOMPARE(readAll(log.filePath()), expected.join('\n') + '\n');
    }

    void traceAndDebugWriteNothing()
    {
        Capture c;
        TimeLogger log(c.options());
        log.trace("hidden");
        log.debug(QVariantList{"also", "hidden"});
        QCOMPARE(c.text(), QString());
        QCOMPARE(readAll(log.filePath()), QString());
        QVERIFY(QFile::exists(log.filePath())); // created empty with the logger
    }

    void valuesInTheirTextForm()
    {
        Capture c;
        TimeLogger log(c.options());
        log.error(QVariantList{"DioException [connection timeout]", 408, true, QVariant()});
        QVERIFY(c.text().contains("ERROR [DioException [connection timeout], 408, true, null]"));
    }

    void fileNameAndPrivacy()
    {
        Capture c;
        TimeLogger log(c.options());
        QCOMPARE(log.filePath(), c.dir.path() + "/.app.running.2024-05-01.log");
        struct stat st { };
        QCOMPARE(::stat(QFile::encodeName(log.filePath()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
    }

    // A file an older run left readable by others becomes private.
    void reusedFileBecomesPrivate()
    {
        Capture c;
        const QString path = c.dir.path() + "/.app.running.2024-05-01.log";
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier run\n");
        old.close();
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        TimeLogger log(c.options());
        QVERIFY(log.fileOpen());
        struct stat st { };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
        QVERIFY(readAll(path).startsWith("earlier run"));
    }

    void twoProcessesOfADayShareOneFile()
    {
        Capture c;
        {
            TimeLogger first(c.options());
            first.info("run one");
        }
        TimeLogger second(c.options());
        second.info("run two");
        const QString text = readAll(second.filePath());
        QVERIFY(text.indexOf("run one") >= 0);
        QVERIFY(text.indexOf("run one") < text.indexOf("run two"));
        QCOMPARE(text.count(kTop), 2);
    }

    // Another user could plant a link to a file of ours in the shared
    // temporary directory: the logger must not write through it.
    void plantedLinkIsNotFollowed()
    {
        Capture c;
        const QString victim = c.dir.path() + "/victim.txt";
        QFile v(victim);
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.write("precious\n");
        v.close();
        QVERIFY(QFile::link(victim, c.dir.path() + "/.app.running.2024-05-01.log"));
        TimeLogger log(c.options());
        QVERIFY(!log.fileOpen());
        log.info("still logs to the console");
        QCOMPARE(readAll(victim), QString("precious\n"));
        const QString console = c.text();
        QVERIFY(console.contains("console only"));
        QVERIFY(console.contains("still logs to the console"));
    }

    void unwritableDirectoryFallsBackToConsole()
    {
        Capture c;
        TimeLogger log({c.dir.path() + "/does/not/exist", [] { return kNow; }, c.out});
        log.warning("keeps going");
        QVERIFY(!log.fileOpen());
        QVERIFY(c.text().contains("keeps going"));
    }
};

QTEST_GUILESS_MAIN(TestLogger)
#include "tst_logger.moc"
