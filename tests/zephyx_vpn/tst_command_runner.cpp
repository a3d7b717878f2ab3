// The real command runner on real programs: every command ends within its
// time-out, a missing program answers at once, and standard input arrives.
#include "await_task.h"

#include "platform/command_runner.h"

#include <QElapsedTimer>
#include <QTest>

using namespace std::chrono_literals;

namespace {
// Far below the 30 seconds a missing program once took, and below any
// command here that would run on without its time-out.
constexpr qint64 kQuickMs = 5000;
} // namespace

// Each data row is one real process with its expected result, and the single test function checks
// every row the same way.
class TestCommandRunner : public QObject {
    Q_OBJECT

private slots:
    void runsWithinItsLimits_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("timeoutMs"); // 0: the default
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<bool>("timedOut");
        // Only standard output is compared, so "err" must not turn up in it, and exit code 3 must
        // come through unchanged.
        QTest::newRow("exit code and both outputs") << "sh" << QStringList{"-c", "echo out; echo err >&2; exit 3"}
                                                    << QByteArray() << 0 << true << 3 << QByteArray("out\n") << false;
        // 300 ms against a 30 second sleep: a kill shows as started, exit code -1 and timedOut.
        QTest::newRow("killed after its time-out")
            << "sleep" << QStringList{"30"} << QByteArray() << 300 << true << -1 << QByteArray() << true;
        // exec turns the shell itself into sleep, so the kill hits the process that holds the
        // output pipe. A sleep left as a child could outlive the shell and keep the pipe open.
        QTest::newRow("output before the kill is kept")
            << "sh" << QStringList{"-c", "echo early; exec sleep 30"} << QByteArray() << 300 << true << -1
            << QByteArray("early\n") << true;
        // Exit code -1 also stands for a kill; started false and timedOut false tell this case
        // apart.
        QTest::newRow("missing program") << "/nonexistent/zephyx-no-such-program" << QStringList() << QByteArray() << 0
                                         << false << -1 << QByteArray() << false;
        // cat repeats its input, so spaces, both quotes, the newline and a three-byte UTF-8
        // character must all arrive unaltered.
        QTest::newRow("standard input") << "cat" << QStringList() << QByteArray("pa ss'w\"ord\n\xe2\x80\x99") << 0
                                        << true << 0 << QByteArray("pa ss'w\"ord\n\xe2\x80\x99") << false;
        // cat reads until end of file, so it exits with 0 only if its input is closed although
        // nothing was written.
        QTest::newRow("a reader without input ends")
            << "cat" << QStringList() << QByteArray() << 0 << true << 0 << QByteArray() << false;
    }
    void runsWithinItsLimits()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(int, timeoutMs);
        QFETCH(bool, started);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QFETCH(bool, timedOut);
        qx::RunOptions options;
        options.standardInput = input;
        if (timeoutMs > 0)
            options.timeout = std::chrono::milliseconds(timeoutMs);
        qx::ProcessCommandRunner runner;
        QElapsedTimer clock;
        clock.start();
        const qx::CommandResult r = qx::test::await(runner.run(program, arguments, options));
        // Catches a runner that reports the time-out but still waits for the process: that would
        // take about 30000 ms against the 5000 allowed.
        QVERIFY2(clock.elapsed() < kQuickMs, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(r.started, started);
        QCOMPARE(r.exitCode, exitCode);
        QCOMPARE(r.stdOut, output);
        QCOMPARE(r.timedOut, timedOut);
    }
};

QTEST_GUILESS_MAIN(TestCommandRunner)
#include "tst_command_runner.moc"
