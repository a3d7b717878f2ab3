// A window nobody sees draws nothing: hiding or minimizing the window stops
// the gauge's motions and its frames, and showing it starts them again.
#include "app_controller.h"
#include "ui_app.h"
#include "ui_selectors.h"

#include <QAtomicInt>
#include <QPointer>
#include <QTest>

using namespace qx::test;

namespace {
constexpr int kWindowMs = 1500;
} // namespace

class UiAtRestTest : public QObject {
    Q_OBJECT
    UiApp app;

    // Frames the window swapped during `ms`, counted on the render thread.
    int framesDuring(int ms)
    {
        QAtomicInt frames;
        const auto connection = QObject::connect(
            app.window(), &QQuickWindow::frameSwapped, app.window(), [&frames] { frames.ref(); }, Qt::DirectConnection);
        QTest::qWait(ms);
        QObject::disconnect(connection);
        return frames.loadAcquire();
    }

    // The gauge's phase after `ms`, and before it in `before`. The root
    // content is rebuilt at every notification of the model (the first
    // refresh ends at some point), so a gauge is followed only while it lives.
    struct Watch {
        QPointer<QObject> wave;
        qreal before = 0;
        qreal after = 0;
        int frames = 0;
        bool kept() const { return !wave.isNull(); }
    };
    Watch watch()
    {
        for (int attempt = 0;; ++attempt) {
            Watch w;
            w.wave = app.find(ui::kWaveView);
            if (!w.wave)
                return w;
            w.before = w.wave->property("phase").toReal();
            w.frames = framesDuring(kWindowMs);
            if (w.wave || attempt == 2) {
                w.after = w.wave ? w.wave->property("phase").toReal() : 0;
                return w;
            }
        }
    }

    // The gauge moves and the window draws.
    void verifyMoving()
    {
        QTRY_VERIFY(app.find(ui::kWaveView) && app.find(ui::kWaveView)->property("moving").toBool());
        const Watch w = watch();
        QVERIFY(w.kept());
        QVERIFY(w.frames > 0);
        QVERIFY(w.after != w.before);
    }

    // Nothing moves and nothing is drawn. A gauge built anew meanwhile (the
    // first refresh may end while the window is hidden) must rest as well.
    void verifyResting()
    {
        QTRY_VERIFY(app.find(ui::kWaveView) && !app.find(ui::kWaveView)->property("moving").toBool());
        QTest::qWait(200); // a frame already under way may still land
        const QPointer<QObject> wave = app.find(ui::kWaveView);
        const qreal before = wave->property("phase").toReal();
        QCOMPARE(framesDuring(kWindowMs), 0);
        QObject *now = app.find(ui::kWaveView);
        QVERIFY(now && !now->property("moving").toBool());
        if (now == wave)
            QCOMPARE(now->property("phase").toReal(), before);
    }

    // Frames swapped since the window was created, and how many there were
    // when the app said its home was on screen.
    QAtomicInt m_framesSinceStart;
    int m_framesAtHomeShown = -1;

private Q_SLOTS:
    // Started as the client starts, before the window is exposed: the home
    // content is built at once, but the first refresh (network, TLS) waits
    // for the first frame instead of holding it up.
    void initTestCase()
    {
        app.onWindow = [this](QQuickWindow *window) {
            QObject::connect(
                window, &QQuickWindow::frameSwapped, window, [this] { m_framesSinceStart.ref(); },
                Qt::DirectConnection);
            QObject::connect(qx::AppController::instance(), &qx::AppController::homeShown, window,
                             [this] { m_framesAtHomeShown = m_framesSinceStart.loadAcquire(); });
        };
        QVERIFY2(app.start(UiApp::Start::BeforeShown), qPrintable(app.error()));
        QVERIFY(app.waitShown(ui::kWaveView));
        QTRY_VERIFY(m_framesAtHomeShown >= 0);
        QVERIFY(m_framesAtHomeShown > 0);
    }
    void cleanup() { QCOMPARE(app.takeQmlWarnings(), QStringList()); }

    void hiddenWindowRendersNothing_data()
    {
        QTest::addColumn<bool>("minimize");
        QTest::newRow("hidden") << false;
        QTest::newRow("minimized") << true;
    }
    void hiddenWindowRendersNothing()
    {
        QFETCH(bool, minimize);
        verifyMoving();
        if (minimize)
            app.window()->showMinimized();
        else
            app.window()->hide();
        verifyResting();
        app.window()->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(app.window()));
        verifyMoving();
    }
};

QTEST_MAIN(UiAtRestTest)
#include "tst_ui_at_rest.moc"
