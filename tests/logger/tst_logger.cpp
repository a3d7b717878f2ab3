// The framed log: what is written, where, and what is never written.
#include "logger/logger.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace qx;

namespace {
// Drives TimeLogger with a temporary folder, a fixed clock and a console stream that can be read
// back, then compares the file and the console with the expected text. Capture supplies these
// three and has to outlive the logger that uses them. Planted puts something foreign at the log's
// expected name, and constructWithin() starts the logger under a time limit, so that a blocked
// open fails the test instead of hanging it. The area tests check which category a source path
// gets and which messages a filter rule lets through.
const QString kTop = QStringLiteral("┌") + QString(179, QChar(0x2500));
// A frame edge is one corner and 179 horizontal bars, 180 characters in all.
const QString kBottom = QStringLiteral("└") + QString(179, QChar(0x2500));
// The fixed clock makes both the file's date and the time stamp in the frame predictable.
const QDateTime kNow(QDate(2024, 5, 1), QTime(8, 30, 0), Qt::LocalTime);

// A file that can't be opened reads as an empty string, so a test expecting empty text needs a
// separate check that the file exists.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Declare it before the logger in a test: locals are destroyed in reverse order, so the stream and
// the folder are still there while the logger goes away.
struct Capture {
    QTemporaryDir dir;
    QTemporaryFile console;
    std::FILE *out = nullptr;
    Capture()
    {
        console.open();
        // The stream gets a duplicate of the descriptor, because fclose() closes what it holds and
        // the QTemporaryFile closes its own handle itself.
        out = fdopen(dup(console.handle()), "w");
    }
    ~Capture() { std::fclose(out); }
    QString text()
    {
        // Text may still sit in the stdio buffer; without the flush, the read through the file
        // name could miss it.
        std::fflush(out);
        return readAll(console.fileName());
    }
    TimeLogger::Options options()
    {
        return {dir.path(), [] { return kNow; }, out};
    }
};

// A failing QVERIFY returns from this helper alone; the failure is recorded, but the calling test
// goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Something another local user could leave at the day's shared name.
struct Planted {
    // Stays false for an unknown kind, so a mistyped row fails at the test's check of ok.
    bool ok = false;
    int readerFd = -1;
    Planted(const QString &kind, const QString &path, const QString &victim)
    {
        const QByteArray p = QFile::encodeName(path);
        if (kind == QLatin1String("symlink"))
            ok = QFile::link(victim, path);
        else if (kind == QLatin1String("hardlink"))
            ok = ::link(QFile::encodeName(victim).constData(), p.constData()) == 0;
        else if (kind == QLatin1String("fifo"))
            ok = ::mkfifo(p.constData(), 0666) == 0;
        else if (kind == QLatin1String("fifo-read")) {
            // With a reader already there, opening the FIFO for writing succeeds at once. This
            // kind therefore tests that the logger refuses a FIFO, not just that it avoids waiting
            // on one.
            ok = ::mkfifo(p.constData(), 0666) == 0;
            // O_NONBLOCK lets the reading end open without a writer; a plain open would wait here.
            readerFd = ::open(p.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            ok = ok && readerFd >= 0;
        } else if (kind == QLatin1String("directory"))
            ok = QDir().mkdir(path);
        else if (kind == QLatin1String("other-owner")) {
            QFile f(path);
            // The text is 7 bytes long with its newline, so a short write makes ok false.
            ok = f.open(QIODevice::WriteOnly) && f.write("theirs\n") == 7;
            f.close();
            // Mode 0666 leaves the file writable to everyone, so ownership and not a lack of
            // permission has to be the ground for refusing it. Giving a file to user 65534 needs
            // root, hence the skip in the test.
            ok = ok && ::chown(p.constData(), 65534, 65534) == 0 && ::chmod(p.constData(), 0666) == 0;
        }
        m_path = path;
    }
    // Closes the reading end alone; what was planted goes with the temporary folder.
    ~Planted()
    {
        if (readerFd >= 0)
            ::close(readerFd);
    }
    // What a reader of a planted FIFO received.
    QByteArray readerGot() const
    {
        // For kinds without a reader the answer is empty, which lets the test make the same
        // comparison for each row.
        if (readerFd < 0)
            return {};
        char buffer[256];
        // The descriptor is non-blocking: with no data, read() gives 0 when there is no writer, or
        // -1 when one is connected but silent. Both become an empty result.
        const ssize_t n = ::read(readerFd, buffer, sizeof buffer);
        return n > 0 ? QByteArray(buffer, n) : QByteArray();
    }
    void unblock() const { unblockFifo(m_path); }
    // Opening the reading end lets a writer stuck in open() go on.
    static void unblockFifo(const QString &path)
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            // Holds the reading end open for half a second, giving the waiting thread time to
            // leave open() and carry on before the reader disappears.
            QThread::msleep(500);
            ::close(fd);
        }
    }

private:
    QString m_path;
};

// The logger made on another thread; none when that took longer than
// `ms` (the thread is then left to finish on its own).
std::unique_ptr<TimeLogger> constructWithin(TimeLogger::Options options, int ms)
{
    // The promise is shared with the thread, so it still exists if the thread finishes after this
    // function has given up. A promise is used because the future of std::async would wait for its
    // thread on destruction, which defeats the time limit.
    auto done = std::make_shared<std::promise<TimeLogger *>>();
    std::future<TimeLogger *> result = done->get_future();
    // Both captures are copies, since the detached thread may outlive this call and its
    // parameters.
    std::thread([done, options] { done->set_value(new TimeLogger(options)); }).detach();
    if (result.wait_for(std::chrono::milliseconds(ms)) != std::future_status::ready)
        return nullptr;
    // From here the caller owns the logger.
    return std::unique_ptr<TimeLogger>(result.get());
}
} // namespace

class TestLogger : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void frameOfEachLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("symbol");
        // The colour is the number that goes into the 256-colour escape sequence, so 208 gives
        // ESC[38;5;208m.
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
        // Three lines of message make five lines of output: two edges and one line per line of
        // text. The first text line alone has the time and the level; the others repeat just the
        // symbol. Each line sets and resets the colour itself.
        const QStringList expected{
            esc + kTop + "\x1b[0m",
            esc + "│ " + symbol + " 2024-05-01 08:30:00 " + name + " first\x1b[0m",
            esc + "│ " + symbol + " second\x1b[0m",
            esc + "│ " + symbol + " third\x1b[0m",
            esc + kBottom + "\x1b[0m",
        };
        QCOMPARE(c.text(), expected.join('\n') + '\n');
        // The file holds the same bytes as the console, colour sequences included.
        QCOMPARE(readAll(log.filePath()), expected.join('\n') + '\n');
    }

    // Runs without any filter rule, and covers both forms of message, plain text and a list.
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
        // A list is written in square brackets with commas between its values; the invalid
        // QVariant comes out as null.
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
        // The mask keeps the permission bits and drops the file type that st_mode also contains.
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
        // Sets the mode explicitly, because the one given at creation depends on the umask of
        // whoever runs the test.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        TimeLogger log(c.options());
        QVERIFY(log.fileOpen());
        struct stat st { };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
        // Tightening the mode must not cost the content: the file is appended to, not truncated or
        // replaced.
        QVERIFY(readAll(path).startsWith("earlier run"));
    }

    void twoProcessesOfADayShareOneFile()
    {
        Capture c;
        {
            // The inner scope ends the first logger before the second opens the file, as with two
            // runs one after the other.
            TimeLogger first(c.options());
            first.info("run one");
        }
        TimeLogger second(c.options());
        second.info("run two");
        const QString text = readAll(second.filePath());
        QVERIFY(text.indexOf("run one") >= 0);
        QVERIFY(text.indexOf("run one") < text.indexOf("run two"));
        // One top edge per message, so two frames in total and nothing written by merely opening
        // the file.
        QCOMPARE(text.count(kTop), 2);
    }

    // The shared name of the day is ours only when it is a private regular
    // file of this user. Anything else another local user can plant there
    // (a link to a file of ours, a FIFO, a file of their own) is left alone,
    // and the log goes to a name of this user's own beside it. A FIFO must
    // not stop the start: opening one for writing waits for a reader.
    void sharedNameNotOursGetsOwnName_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::newRow("link to a file of ours") << "symlink";
        // A hard link is a regular file with this user as owner, so type and owner alone can't
        // tell it from a log of ours.
        QTest::newRow("hard link to a file of ours") << "hardlink";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("FIFO with a reader") << "fifo-read";
        QTest::newRow("directory") << "directory";
        QTest::newRow("file of another user") << "other-owner";
    }
    void sharedNameNotOursGetsOwnName()
    {
        QFETCH(QString, planted);
        if (planted == QLatin1String("other-owner") && ::geteuid() != 0)
            QSKIP("making a file of another user needs root");
        Capture c;
        const QString shared = c.dir.path() + "/.app.running.2024-05-01.log";
        // The fallback name adds the effective user id after the date: user 1000 gets
        // .app.running.2024-05-01.1000.log.
        const QString own = c.dir.path() + QStringLiteral("/.app.running.2024-05-01.%1.log").arg(::geteuid());
        const QString victim = c.dir.path() + "/victim.txt";
        writeFile(victim, "precious\n");
        Planted p(planted, shared, victim);
        QVERIFY(p.ok);

        // Two seconds is the limit for a start that should not wait for anything.
        std::unique_ptr<TimeLogger> log = constructWithin(c.options(), 2000);
        if (!log) {
            p.unblock(); // lets the stuck open finish so that the test can end
            QFAIL("the logger's start waited on the planted file");
        }
        QVERIFY(log->fileOpen());
        QCOMPARE(log->filePath(), own);
        log->info("goes to our own file");
        QVERIFY(readAll(own).contains("goes to our own file"));
        struct stat st { };
        // lstat() looks at the name itself; stat() would follow a symbolic link and report on its
        // target.
        QCOMPARE(::lstat(QFile::encodeName(own).constData(), &st), 0);
        QVERIFY(S_ISREG(st.st_mode));
        QCOMPARE(st.st_uid, ::geteuid());
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
        // Nothing reached what was planted, or what it points to.
        QCOMPARE(readAll(victim), QString("precious\n"));
        // Has something to detect in the row with a reader; the other kinds give an empty array by
        // design.
        QCOMPARE(p.readerGot(), QByteArray());
        if (planted == QLatin1String("other-owner"))
            QCOMPARE(readAll(shared), QString("theirs\n"));
        const QString console = c.text();
        QVERIFY(console.contains("goes to our own file"));
        // The console has to name the file in use, since it is not at the usual place.
        QVERIFY2(console.contains(own), qPrintable(console));

        // A later run of the same user on the same day appends to it.
        log.reset();
        // The shared name is still taken, so this logger has to fall back again and arrive at the
        // same file.
        TimeLogger again(c.options());
        QCOMPARE(again.filePath(), own);
        again.info("second run");
        QVERIFY(readAll(own).indexOf("goes to our own file") < readAll(own).indexOf("second run"));
    }

    // Our own name is predictable too: when it is taken as well, the log
    // goes to a fresh file that only this run could have made.
    void bothNamesTakenGetsAFreshFile()
    {
        Capture c;
        const QString shared = c.dir.path() + "/.app.running.2024-05-01.log";
        const QString own = c.dir.path() + QStringLiteral("/.app.running.2024-05-01.%1.log").arg(::geteuid());
        QVERIFY(::mkfifo(QFile::encodeName(shared).constData(), 0666) == 0);
        QVERIFY(::mkfifo(QFile::encodeName(own).constData(), 0666) == 0);
        std::unique_ptr<TimeLogger> log = constructWithin(c.options(), 2000);
        if (!log) {
            // The start may be stuck in either FIFO, so both are opened, the shared one first
            // because it is the first choice of name.
            Planted::unblockFifo(shared);
            Planted::unblockFifo(own);
            QFAIL("the logger's start waited on a planted FIFO");
        }
        QVERIFY(log->fileOpen());
        QVERIFY2(
            log->filePath().startsWith(c.dir.path() + QStringLiteral("/.app.running.2024-05-01.%1.").arg(::geteuid())),
            qPrintable(log->filePath()));
        QVERIFY(log->filePath().endsWith(".log"));
        // Needed beside the two checks above: the user's own name also starts with that prefix and
        // ends in .log, so it would pass them.
        QVERIFY(log->filePath() != own);
        log->info("fresh");
        QVERIFY(readAll(log->filePath()).contains("fresh"));
        struct stat st { };
        QCOMPARE(::lstat(QFile::encodeName(log->filePath()).constData(), &st), 0);
        QVERIFY(S_ISREG(st.st_mode));
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
    }

    // The area of a call is that of the folder its source file lives in.
    void areaOfASourceFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("category");
        QTest::newRow("vpn platform") << "/src/zephyx_vpn/zephyx_vpn_linux.cpp"
                                      << "qx.vpn";
        QTest::newRow("model") << "/src/app/model/node_list.cpp"
                               << "qx.model";
        QTest::newRow("screen controller") << "/src/app/ui/startup.cpp"
                                           << "qx.ui";
        // The desktop folder shares the category of the ui folder.
        QTest::newRow("desktop shell") << "/src/app/desktop/desktop_shell.cpp"
                                       << "qx.ui";
        // A folder without an area of its own falls under qx.app, and so does an empty path below.
        QTest::newRow("platform layer") << "/src/app/platform/preference_store.cpp"
                                        << "qx.app";
        QTest::newRow("composition root") << "/src/app/client.cpp"
                                          << "qx.app";
        QTest::newRow("relative path") << "app/model/tokens.cpp"
                                       << "qx.model";
        QTest::newRow("no file") << ""
                                 << "qx.app";
    }
    void areaOfASourceFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, category);
        // The temporary from toUtf8() lives until the end of the full expression, so the pointer
        // is valid throughout the call to of().
        QCOMPARE(QString::fromLatin1(logArea::of(file.toUtf8().constData()).categoryName()), category);
    }

    // A logging rule switches debug and trace on for its area only; info and
    // above are written everywhere without one.
    void rulesSwitchDebugOnForOneArea_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QStringList>("notWritten");
        const QStringList infos{"INFO vpn info", "INFO model info", "INFO app info"};
        // The order matters to the rows below, which cut this list by position: entries 0 and 1
        // are vpn, 2 and 3 model, 4 and 5 app.
        const QStringList details{"DEBUG vpn debug",   "TRACE vpn trace", "DEBUG model debug",
                                  "TRACE model trace", "DEBUG app debug", "TRACE app trace"};
        QTest::newRow("no rule") << "" << infos << details;
        // One debug rule opens trace as well, so mid(0, 2) expects both vpn lines.
        QTest::newRow("vpn") << "qx.vpn.debug=true" << infos + details.mid(0, 2) << details.mid(2);
        QTest::newRow("model") << "qx.model.debug=true" << infos + details.mid(2, 2)
                               << details.mid(0, 2) + details.mid(4);
        // A call without an area takes its file's: this one's is qx.app.
        QTest::newRow("app, by the calling file") << "qx.app.debug=true" << infos + details.mid(4) << details.mid(0, 4);
        QTest::newRow("all of ours") << "qx.*.debug=true" << infos + details << QStringList();
        // Info can be silenced by a rule: the first entry of infos moves to the list of what must
        // be absent.
        QTest::newRow("info off for vpn") << "qx.vpn.info=false" << infos.mid(1) << infos.mid(0, 1) + details;
    }
    void rulesSwitchDebugOnForOneArea()
    {
        QFETCH(QString, rules);
        QFETCH(QStringList, written);
        QFETCH(QStringList, notWritten);
        QLoggingCategory::setFilterRules(rules);
        // Filter rules hold for the whole process. The guard clears them even when a failed check
        // returns early, so they can't leak into the next row.
        const auto reset = qScopeGuard([] { QLoggingCategory::setFilterRules({}); });
        Capture c;
        TimeLogger log(c.options());
        log.debug(logArea::vpn(), "vpn debug");
        log.trace(logArea::vpn(), QVariantList{"vpn", "trace"});
        log.info(logArea::vpn(), "vpn info");
        log.debug(logArea::model(), "model debug");
        log.trace(logArea::model(), "model trace");
        log.info(logArea::model(), "model info");
        log.debug("app debug");
        log.trace("app trace");
        log.info("app info");
        // The vpn trace is logged as a list and appears as [vpn, trace]; turning it back into
        // plain words lets one list of expected lines serve for both forms.
        const QString file = readAll(log.filePath()).replace("[vpn, trace]", "vpn trace");
        const QString console = c.text().replace("[vpn, trace]", "vpn trace");
        for (const QString &line : written) {
            QVERIFY2(file.contains("2024-05-01 08:30:00 " + line), qPrintable(line));
            QVERIFY2(console.contains("2024-05-01 08:30:00 " + line), qPrintable(line));
        }
        for (const QString &line : notWritten) {
            // Drops the level and searches for the rest, so "DEBUG vpn debug" is looked for as
            // "vpn debug" and would be found under any level.
            QVERIFY2(!file.contains(line.section(' ', 1)), qPrintable(line));
            QVERIFY2(!console.contains(line.section(' ', 1)), qPrintable(line));
        }
        // Asked without an area, enabled() has to agree with the app area: true in the rows for
        // qx.app and qx.*, false in the others.
        QCOMPARE(log.enabled(LogLevel::Trace), written.contains("TRACE app trace"));
    }

    void unwritableDirectoryFallsBackToConsole()
    {
        Capture c;
        // The parent folders don't exist either, so no log file can be opened there.
        TimeLogger log({c.dir.path() + "/does/not/exist", [] { return kNow; }, c.out});
        log.warning("keeps going");
        QVERIFY(!log.fileOpen());
        QVERIFY(c.text().contains("keeps going"));
    }
};

QTEST_GUILESS_MAIN(TestLogger)
#include "tst_logger.moc"
