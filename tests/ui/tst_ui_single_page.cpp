// A single-page flavour as its user meets it: the home without tabs, and the
// profile page opened from the app bar over the home and closed again.
#include "ui_app.h"
#include "ui_selectors.h"

#include "app_controller.h"
#include "model/data_model.h"

#include <QTest>

using namespace qx;
using namespace qx::test;

class UiSinglePageTest : public QObject {
    Q_OBJECT
    UiApp app{QStringLiteral("driskelvpn")};

private Q_SLOTS:
    void cleanup()
    {
        const QStringList warnings = app.takeQmlWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }
    // Signed in, so that no sign-in sheet comes up over the app bar.
    void initTestCase()
    {
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.signIn(QStringLiteral("free@quarnix.example"), QStringLiteral("demo-pass-1")));
        QVERIFY(app.waitGone(ui::kAuthSheet));
    }

    void homeHasNoTabs()
    {
        QVERIFY(app.waitShown(ui::kHomeList));
        QVERIFY(!app.find(ui::kBottomBar));
    }

    // Opened, closed and opened again. The page stays open while the home
    // under it is rebuilt, as at every notification of the model.
    void profilePageOpensFromTheAppBar()
    {
        for (int round = 0; round < 2; ++round) {
            QVERIFY(app.click(ui::kProfileButton));
            QVERIFY(app.waitShown(ui::kProfilePage));
            QVERIFY(app.waitShown(ui::kPageSetting));
            const int built = AppController::instance()->generation();
            AppController::instance()->model()->notifyListeners();
            QTRY_VERIFY(AppController::instance()->generation() > built);
            QVERIFY(app.find(ui::kProfilePage));
            app.screenshot(QStringLiteral("single_page_profile"));
            QVERIFY(app.click(ui::kProfileBack));
            QVERIFY(app.waitGone(ui::kProfilePage));
            QVERIFY(app.find(ui::kHomeList));
        }
    }
};

QTEST_MAIN(UiSinglePageTest)
#include "tst_ui_single_page.moc"
