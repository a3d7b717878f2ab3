// A single-page flavour as its user meets it: the home without tabs, and the
// profile page opened from the app bar over the home and closed again.
#include "ui_app.h"
#include "ui_selectors.h"

#include <QTest>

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
    void initTestCase() { QVERIFY2(app.start(), qPrintable(app.error())); }

    void homeHasNoTabs()
    {
        QVERIFY(app.waitShown(ui::kHomeList));
        QVERIFY(!app.find(ui::kBottomBar));
    }

    // Opened, closed and opened again: the page is made once and kept.
    void profilePageOpensFromTheAppBar()
    {
        for (int round = 0; round < 2; ++round) {
            QVERIFY(app.click(ui::kProfileButton));
            QVERIFY(app.waitShown(ui::kProfilePage));
            QVERIFY(app.waitShown(ui::kPageSetting));
            app.screenshot(QStringLiteral("single_page_profile"));
            QVERIFY(app.click(ui::kProfileBack));
            QVERIFY(app.waitGone(ui::kProfilePage));
            QVERIFY(app.find(ui::kHomeList));
        }
    }
};

QTEST_MAIN(UiSinglePageTest)
#include "tst_ui_single_page.moc"
