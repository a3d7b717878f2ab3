// The third skin as flavour pellacorvpn: signing in from the page, the server
// picker with locked and usable rows, connecting and disconnecting through
// the round button, a new node list, and the drawer's account actions.
#include "ui_app.h"
#include "ui_selectors.h"

#include "app_controller.h"
#include "l10n/localizations.h"
#include "model/app_globals.h"
#include "model/data_model.h"
#include "model/engagement.h"
#include "platform/url_launcher.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QFont>
#include <QFontInfo>
#include <QTest>

using namespace qx;
using namespace qx::test;
using l10n::text;
using zephyx::ZephyxVpnState;

namespace {
const QString kFreeEmail = QStringLiteral("free@quarnix.example");
const QString kVipEmail = QStringLiteral("demo@quarnix.example");
const QString kPassword = QStringLiteral("demo-pass-1");
const QString kIcons = QStringLiteral("qrc:/assets/zephyx_vpn_example/icon-");
// Long enough for a resized window's layout and a popup's motion.
constexpr int kSettleMs = 450;
// A page at rest comes to a quiet second within this time (earlier steps'
// bars and sheets finish their motions first).
constexpr int kQuietWithinMs = 8000;
} // namespace

class UiExampleTest : public QObject {
    Q_OBJECT
    UiApp app{QStringLiteral("pellacorvpn")};

    DataModel *model() const { return AppController::instance()->model(); }

    void signIn(const QString &email) { QVERIFY(app.signIn(email, kPassword)); }

    void tunnelGoes(ZephyxVpnState state) { QVERIFY(app.tunnelGoes(state)); }

    QString buttonIcon() const
    {
        QObject *button = app.find(ui::kExampleConnectButton);
        return button ? button->property("iconSource").toString() : QString();
    }

    // The first row of the node list the account may (or may not) use,
    // other than the selected node.
    int rowWhere(bool usable) const
    {
        const QJsonArray nodes = model()->nodeList();
        const QJsonValue selected = model()->selectedItem().value(QStringLiteral("nasname"));
        for (int i = 0; i < nodes.size(); ++i) {
            const QJsonObject node = nodes.at(i).toObject();
            if (model()->isAllowConect(node) == usable && node.value(QStringLiteral("nasname")) != selected)
                return i;
        }
        return -1;
    }

    bool tapPickerRow(int index)
    {
        QObject *list = app.find(ui::kExamplePickerList);
        if (!list || index < 0)
            return false;
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 3));
        return app.waitShown(ui::examplePickerRow(index)) && app.click(ui::examplePickerRow(index));
    }

    void openPicker()
    {
        QVERIFY(app.click(ui::kExampleServerRow));
        QVERIFY(app.waitShown(ui::kExamplePicker));
        QTRY_VERIFY(app.find(ui::kExamplePicker)->property("opened").toBool());
    }

    // The window at a phone's, a small phone's and a desktop's size, when
    // screenshots are asked for.
    void shoot(const QString &state)
    {
        if (qEnvironmentVariableIsEmpty("QUARNIX_SCREENSHOT_DIR"))
            return;
        for (const QSize size : {QSize(400, 800), QSize(320, 640), QSize(1100, 800)}) {
            app.window()->resize(size);
            QTest::qWait(kSettleMs);
            app.screenshot(QStringLiteral("example-%1-%2x%3").arg(state).arg(size.width()).arg(size.height()));
        }
        app.window()->resize(400, 800);
        QTest::qWait(kSettleMs);
    }

    void openDrawer()
    {
        QVERIFY(app.click(ui::kExampleMenu));
        QVERIFY(app.waitShown(ui::kExampleDrawer));
        QTRY_VERIFY(app.find(ui::kExampleDrawer)->property("opened").toBool());
    }

private Q_SLOTS:
    // Every step leaves the screens' QML without a warning.
    void cleanup()
    {
        const QStringList warnings = app.takeQmlWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }
    void initTestCase() { QVERIFY2(app.start(), qPrintable(app.error())); }

    // The page asks a signed-out user to sign in; the sheet signs in.
    void signInFromTheSkin()
    {
        QVERIFY(app.waitShown(ui::kHomeSkinExample));
        QVERIFY(app.waitShown(ui::kAuthSheet));
        shoot(QStringLiteral("signed-out"));
        signIn(kFreeEmail);
        QTRY_VERIFY(!model()->nodeList().isEmpty());
        QTRY_VERIFY(!model()->IPInfo().value(QStringLiteral("ip")).toString().isEmpty());
        QVERIFY(app.waitTextContains(ui::kExampleAccountLine, l10n::message("user_type", {"FreeUser"})));
        QVERIFY(app.waitTextContains(ui::kExampleServerText, model()->selectedIPMask()));
        QString title = globals().packageInfo.appName;
        QCOMPARE(app.text(ui::kExampleTitle), title.remove(QStringLiteral("Zub ")));
        // In the skin's own font, not the system's stand-in for it.
        const QFont titleFont = app.find(ui::kExampleTitle)->property("font").value<QFont>();
        QCOMPARE(QFontInfo(titleFont).family(), QStringLiteral("Montserrat"));
        QCOMPARE(buttonIcon(), kIcons + "shield-cross.png");
        shoot(QStringLiteral("disconnected"));
    }

    // Without the public address the row does nothing and the button waits.
    void pickerWaitsForTheAddress()
    {
        const QJsonObject ip = model()->IPInfo();
        model()->setIPInfo({});
        model()->notifyListeners();
        QVERIFY(app.waitTextContains(ui::kExampleHeadline, QStringLiteral("[Loading ...] ")));
        QVERIFY(app.waitShown(ui::kExampleConnectButton));
        QCOMPARE(buttonIcon(), kIcons + "sync.png");
        QVERIFY(app.click(ui::kExampleServerRow));
        QTest::qWait(300);
        QVERIFY(!app.find(ui::kExamplePicker));
        model()->setIPInfo(ip);
        model()->notifyListeners();
        QVERIFY(app.waitTextContains(ui::kExampleHeadline, ip.value(QStringLiteral("ip")).toString()));
    }

    // A locked row does nothing; a usable one is selected, stored, and closes the sheet.
    void pickAServer()
    {
        const int locked = rowWhere(false);
        const int usable = rowWhere(true);
        QVERIFY2(locked >= 0 && usable >= 0, "the demo node list has usable and locked servers");
        const QJsonObject before = model()->selectedItem();
        openPicker();
        shoot(QStringLiteral("picker"));
        // The picker survives a rebuild of the page.
        model()->notifyListeners();
        QVERIFY(app.waitShown(ui::kExamplePicker));
        QTRY_VERIFY(app.find(ui::kExamplePicker)->property("opened").toBool());

        QVERIFY(tapPickerRow(locked));
        QTest::qWait(400);
        QVERIFY(app.find(ui::kExamplePicker));
        QCOMPARE(model()->selectedItem(), before);

        const QJsonObject node = model()->nodeList().at(usable).toObject();
        QVERIFY(tapPickerRow(usable));
        QVERIFY(app.waitGone(ui::kExamplePicker));
        QCOMPARE(model()->selectedItem().value(QStringLiteral("nasname")), node.value(QStringLiteral("nasname")));
        QVERIFY(app.waitTextContains(ui::kExampleServerText, model()->selectedIPMask()));

        // Opened again, the picked row is the highlighted one.
        openPicker();
        QVERIFY(app.waitShown(ui::examplePickerRow(usable)));
        QVERIFY(app.find(ui::examplePickerRow(usable))->property("highlighted").toBool());
        QVERIFY(tapPickerRow(usable));
        QVERIFY(app.waitGone(ui::kExamplePicker));
    }

    // The button asks the platform for the tunnel; the page follows its states.
    void connectAndDisconnect()
    {
        QVERIFY(app.click(ui::kExampleConnectButton));
        QTRY_COMPARE(app.vpn()->connects.size(), 1);
        QCOMPARE(app.vpn()->connects.constFirst().server,
                 model()->selectedItem().value(QStringLiteral("nasname")).toString());

        tunnelGoes(ZephyxVpnState::connecting);
        QVERIFY(app.waitShown(ui::kExampleWaveSpinner));
        QVERIFY(!app.find(ui::kExampleConnectButton));
        QVERIFY(app.waitText(ui::kExampleHeadline, text("vpn_connecting")));
        shoot(QStringLiteral("connecting"));

        tunnelGoes(ZephyxVpnState::connected);
        QVERIFY(app.waitShown(ui::kExampleConnectButton));
        QVERIFY(!app.find(ui::kExampleWaveSpinner));
        QVERIFY(app.waitTextContains(ui::kExampleHeadline, text("info_connected").replace('\n', QStringLiteral(", "))));
        QCOMPARE(buttonIcon(), kIcons + "shield-verified.png");
        QVERIFY(app.find(ui::kExampleConnectButton)->property("connected").toBool());
        shoot(QStringLiteral("connected"));

        const int disconnects = app.vpn()->disconnectCalls;
        QVERIFY(app.click(ui::kExampleConnectButton));
        QTRY_COMPARE(app.vpn()->disconnectCalls, disconnects + 1);
        tunnelGoes(ZephyxVpnState::disconnected);
        // A free account near its limit is offered more traffic; declined, the
        // referral code is asked for.
        QVERIFY(app.waitShown(ui::kAlertDialog));
        QVERIFY(app.click(ui::kAlertCancel));
        QVERIFY(app.waitShown(ui::kTextInputDialog));
        QVERIFY(app.click(ui::kTextInputCancel));
        QVERIFY(app.waitGone(ui::kTextInputDialog));
        QVERIFY(app.waitTextContains(ui::kExampleHeadline, text("info_ready").left(10)));
        QCOMPARE(buttonIcon(), kIcons + "shield-cross.png");
        QVERIFY(!app.find(ui::kExampleConnectButton)->property("connected").toBool());
    }

    // Nothing on the page moves while the tunnel rests: the window comes to a
    // second without a frame while disconnected, or with at most the
    // connection time's redraw while connected; it draws steadily only while
    // connecting.
    void drawsOnlyWhileConnecting()
    {
        const auto framesInASecond = [this] {
            int frames = 0;
            const QMetaObject::Connection counting =
                QObject::connect(app.window(), &QQuickWindow::afterAnimating, app.window(), [&frames] { ++frames; });
            QTest::qWait(1000);
            QObject::disconnect(counting);
            return frames;
        };
        const auto comesToRest = [&framesInASecond](int maxFrames) {
            QElapsedTimer waited;
            waited.start();
            while (waited.elapsed() < kQuietWithinMs)
                if (framesInASecond() <= maxFrames)
                    return true;
            return false;
        };
        // Set without the tunnel's reactions: only the page is looked at.
        const auto showState = [this](ZephyxVpnState state) {
            model()->setZephyxVpnState(state);
            model()->notifyListeners();
        };
        showState(ZephyxVpnState::disconnected);
        QVERIFY(comesToRest(0));
        showState(ZephyxVpnState::connecting);
        QTest::qWait(kSettleMs);
        const int frames = framesInASecond();
        QVERIFY2(frames >= 10, qPrintable(QString::number(frames)));
        showState(ZephyxVpnState::connected);
        QVERIFY(comesToRest(2));
        showState(ZephyxVpnState::disconnected);
    }

    // The refresh cycle fetches the node list again; the picker shows the new one.
    void nodeListFetchedAgain()
    {
        const QJsonArray full = model()->nodeList();
        QVERIFY(full.size() > 1);
        model()->setNodeList({full.first()});
        model()->notifyListeners();
        openPicker();
        QVERIFY(app.waitShown(ui::examplePickerRow(0)));
        QVERIFY(!app.find(ui::examplePickerRow(1)));
        QMetaObject::invokeMethod(app.find(ui::kExamplePicker), "close");
        QVERIFY(app.waitGone(ui::kExamplePicker));

        QCoro::waitFor(model()->update_nodeList());
        model()->notifyListeners();
        QCOMPARE(model()->nodeList().size(), full.size());
        openPicker();
        QTRY_COMPARE(app.find(ui::kExamplePickerList)->property("count").toInt(), int(full.size()));
        QMetaObject::invokeMethod(app.find(ui::kExamplePicker), "close");
        QVERIFY(app.waitGone(ui::kExamplePicker));
    }

    // The drawer's account actions open their dialogs.
    void drawerActions()
    {
        openDrawer();
        QVERIFY(app.waitTextContains(ui::kExampleDrawerName, QStringLiteral(" | FreeUser")));
        QCOMPARE(app.text(ui::kExampleDrawerMail), QStringLiteral("fr**@qu**.**"));
        shoot(QStringLiteral("drawer"));

        // The referral code: the drawer closes and the input dialog opens.
        QVERIFY(app.click(ui::kExampleDrawerRefer));
        QVERIFY(app.waitGone(ui::kExampleDrawer));
        QVERIFY(app.waitShown(ui::kTextInputDialog));
        QVERIFY(app.click(ui::kTextInputCancel));
        QVERIFY(app.waitGone(ui::kTextInputDialog));

        // Rating opens the store page.
        RecordingUrlLauncher launcher;
        setUrlLauncher(&launcher);
        openDrawer();
        QVERIFY(app.click(ui::kExampleDrawerRate));
        QTRY_COMPARE(launcher.opened(), QList<QString>{appStoreUrl(*model())});
        setUrlLauncher(nullptr);

        // Deletion asks in its own dialog.
        QVERIFY(app.click(ui::kExampleDrawerDelete));
        QVERIFY(app.waitShown(ui::kDeleteAccountDialog));
        QMetaObject::invokeMethod(app.find(ui::kDeleteAccountDialog), "close");
        QVERIFY(app.waitGone(ui::kDeleteAccountDialog));

        // Signing out, then in again from the same entry.
        if (!app.find(ui::kExampleDrawer))
            openDrawer();
        QCOMPARE(app.text(ui::kExampleDrawerSign), text("logout"));
        QVERIFY(app.click(ui::kExampleDrawerSign));
        QVERIFY(app.waitGone(ui::kExampleDrawer));
        QTRY_COMPARE(model()->_serviceType(), QStringLiteral("NotLogin"));
        if (app.find(ui::kAuthSheet))
            QMetaObject::invokeMethod(app.find(ui::kAuthSheet), "close");
        QVERIFY(app.waitGone(ui::kAuthSheet));
        openDrawer();
        QVERIFY(app.waitText(ui::kExampleDrawerSign, text("sign_in")));
        QCOMPARE(app.text(ui::kExampleDrawerMail), text("moretraff_title") + ' ' + text("sign_in"));
        QVERIFY(app.click(ui::kExampleDrawerSign));
        QVERIFY(app.waitGone(ui::kExampleDrawer));
        signIn(kVipEmail);
    }

    // A VIP account sees radio marks where a free one sees locks.
    void vipSeesNoLocks()
    {
        QTRY_COMPARE(model()->_serviceType(), QStringLiteral("VIP"));
        openPicker();
        const QJsonArray nodes = model()->nodeList();
        int lockedForFree = -1;
        for (int i = 0; i < nodes.size() && lockedForFree < 0; ++i)
            if (nodes.at(i).toObject().value(QStringLiteral("group")).toString() != QLatin1String("freegroup"))
                lockedForFree = i;
        QVERIFY(lockedForFree >= 0);
        QVERIFY(tapPickerRow(lockedForFree));
        QVERIFY(app.waitGone(ui::kExamplePicker));
        QCOMPARE(model()->selectedItem().value(QStringLiteral("nasname")),
                 nodes.at(lockedForFree).toObject().value(QStringLiteral("nasname")));
    }
};

QTEST_MAIN(UiExampleTest)
#include "tst_ui_example.moc"
