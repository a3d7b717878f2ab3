// The home's views that load ahead of the start data, and the modules the
// root view sets up for them.
#include "model/flavours.h"
#include "startup.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QRegularExpression>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QuarnixPlugin)

using namespace qx;

namespace {
const QString kViews = QStringLiteral(":/Quarnix/qml");

QSet<QString> importsOf(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression line(QStringLiteral(R"(^import\s+([\w.]+))"), QRegularExpression::MultilineOption);
    QSet<QString> modules;
    for (auto it = line.globalMatch(QString::fromUtf8(in.readAll())); it.hasNext();)
        modules << it.next().captured(1);
    return modules;
}
} // namespace

class TestHomeViews : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void viewsLoad_data()
    {
        QTest::addColumn<int>("skin");
        QTest::addColumn<QStringList>("views");
        QTest::newRow("fitness") << int(HomeSkin::FitnessApp) << QStringList{"FitnessApp", "PageMain"};
        QTest::newRow("kavrin") << int(HomeSkin::KavrinVpn) << QStringList{"KavrinVpn"};
        QTest::newRow("example") << int(HomeSkin::ZephyxVpnExample) << QStringList{"ZephyxVpnExample"};
        QTest::newRow("page") << int(HomeSkin::PageMain) << QStringList{"PageMain"};
    }
    // Each skin names the views it shows first, and they load without error.
    void viewsLoad()
    {
        QFETCH(int, skin);
        QFETCH(QStringList, views);
        QCOMPARE(startup::homeViewsOf(HomeSkin(skin)), views);

        QQmlEngine engine;
        QObject *loads = startup::loadViewsAhead(engine, views);
        QCOMPARE(loads->parent(), &engine);
        const auto components = loads->findChildren<QQmlComponent *>();
        QCOMPARE(components.size(), views.size());
        for (QQmlComponent *component : components) {
            QTRY_VERIFY_WITH_TIMEOUT(!component->isLoading(), 10000);
            QVERIFY2(component->isReady(), qPrintable(component->errorString()));
        }
    }

    // A module met first on the loader thread waits there until this thread
    // blocks on a view: the root view imports every module the views import,
    // so that all are set up while it compiles. The tray's module is loaded
    // on its own, after the window.
    void rootViewImportsTheViewsModules()
    {
        const QSet<QString> root = importsOf(kViews + QStringLiteral("/Main.qml"));
        QVERIFY(!root.isEmpty());
        const QStringList files = QDir(kViews).entryList({QStringLiteral("*.qml")}, QDir::Files);
        QVERIFY(files.size() > 10);
        for (const QString &file : files) {
            if (file == QLatin1String("TrayIcon.qml"))
                continue;
            for (const QString &module : importsOf(kViews + QLatin1Char('/') + file))
                QVERIFY2(root.contains(module), qPrintable(file + QStringLiteral(" imports ") + module));
        }
    }
};

QTEST_MAIN(TestHomeViews)
#include "tst_home_views.moc"
