// Analytics and crash reporting at start: the app-open event and the root
// screen, and the crash record of a detached task that failed.
#include "fake_vpn_platform.h"

#include "app_controller.h"
#include "model/app_globals.h"
#include "platform/firebase.h"
#include "platform/seams.h"
#include "platform/task_group.h"
#include "startup.h"

#include <QCoroTimer>
#include <QTemporaryDir>
#include <QTest>

using namespace qx;

namespace {
QCoro::Task<> failLater(QString why)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    throw std::runtime_error(why.toStdString());
}
} // namespace

class TestAnalyticsCrash : public QObject {
    Q_OBJECT
    QTemporaryDir home;
    test::FakeVpnPlatform vpn;

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    }
    void cleanup()
    {
        seams::setPlatform(std::nullopt);
        FirebaseLayer::instance().reset();
    }

    // Without analytics (Linux, Windows) there is nothing to send to.
    void noAnalyticsOnTheDesktop()
    {
        seams::setPlatform(OsPlatform::Linux);
        QCOMPARE(startup::initAnalytics(), nullptr);
        QVERIFY(!globals().firebaseReady);
    }

    // With analytics the root view logs the app opening and its screen.
    void appOpenAndRootScreen()
    {
        seams::setPlatform(OsPlatform::Android);
        auto *analytics = dynamic_cast<RecordingAnalytics *>(startup::initAnalytics());
        QVERIFY(analytics);
        QVERIFY(globals().firebaseReady);
        AppController::instance()->start({&vpn, analytics, nullptr});
        QVERIFY(analytics->events().size() >= 2);
        QCOMPARE(analytics->events()[0].name, QStringLiteral("app_open"));
        QCOMPARE(analytics->events()[1].name, QStringLiteral("screen_view"));
        QCOMPARE(analytics->events()[1].parameters,
                 (QVariantMap{{QStringLiteral("screen_name"), QStringLiteral("Root Page")},
                              {QStringLiteral("screen_class"), QStringLiteral("MyApp")}}));
        QTRY_VERIFY(AppController::instance()->model());
    }

    // A detached task that fails is logged; where crash reporting runs it is
    // also recorded as fatal, with a stack trace.
    void detachedFailureIsRecorded()
    {
        seams::setPlatform(OsPlatform::Linux);
        startup::installCrashHooks(); // none on the desktop
        const int running = detachedRunning();
        detach(QStringLiteral("desktop task"), failLater(QStringLiteral("lost")));
        QCOMPARE(detachedRunning(), running + 1);
        QTRY_COMPARE(detachedRunning(), running); // a failed task has ended too
        QVERIFY(FirebaseLayer::instance().crashReports().isEmpty());

        seams::setPlatform(OsPlatform::Ios);
        startup::installCrashHooks();
        detach(QStringLiteral("phone task"), failLater(QStringLiteral("boom")));
        QTRY_COMPARE(FirebaseLayer::instance().crashReports().size(), 1);
        const QStringList record = FirebaseLayer::instance().crashReports().first().split(QLatin1Char('\n'));
        QCOMPARE(record.first(), QStringLiteral("FATAL phone task: boom"));
        QVERIFY2(record.size() > 3, qPrintable(record.join('\n')));
        QVERIFY(record[1].startsWith(QStringLiteral("#0 ")));

        // Errors the screens report are recorded as fatal too; other
        // warnings are not.
        qWarning("qrc:/Quarnix/qml/PageMain.qml:12: TypeError: Cannot read property 'x' of null");
        qWarning("a passing warning");
        QCOMPARE(FirebaseLayer::instance().crashReports().size(), 2);
        QVERIFY(FirebaseLayer::instance().crashReports().last().startsWith(
            QStringLiteral("FATAL qrc:/Quarnix/qml/PageMain.qml:12: TypeError")));
    }
};

QTEST_MAIN(TestAnalyticsCrash)
#include "tst_analytics_crash.moc"
