// The client: the start-up sequence, then the root view.
#include "client.h"
#include "desktop/desktop_shell.h"
#include "desktop/single_instance.h"
#include "l10n/localizations.h"
#include "logger/logger.h"
#include "model/app_globals.h"
#include "model/display_helpers.h"
#include "model/flavours.h"
#include "model/http_tls.h"
#include "model/startup_info.h"
#include "platform/firebase.h"
#include "platform/heap_tuning.h"
#include "platform/preference_store.h"
#include "platform/seams.h"
#include "ui/app_controller.h"
#include "ui/desktop_services.h"
#include "ui/skin_fonts.h"
#include "ui/start_fonts.h"
#include "ui/startup.h"
#include "zephyx_vpn.h"

#include <QDBusConnection>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

// The screens are a static QML module linked into the executable.
Q_IMPORT_QML_PLUGIN(QuarnixPlugin)

// The composition root: every layer is built here once and handed in.
int qx::runClient(int argc, char *argv[], const ClientOptions &options)
{
    // The log first: everything below may write to it, Qt's and QML's
    // messages included.
    qx::installLogger({qx::seams::tempDir(), [] { return qx::seams::now(); }});
    qx::giveLargeBlocksBack();
    // The flavour decides the names, folders and skin of everything below.
    qx::installFlavour(options.applicationId);
    const qx::PackageInfo package = qx::buildPackageInfo();
    zephyx::ZephyxVpnPlatform &vpn = options.vpn ? *options.vpn : qx::startup::registerVpnBackend();

    // 1. Console time stamp, before anything else.
    qx::startup::printConsoleStamp(QStringLiteral(": HEAD"));

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(qx::flavourIdOf(package.packageName));
    QGuiApplication::setApplicationDisplayName(package.appName);
    QGuiApplication::setApplicationVersion(package.version);
    QGuiApplication::setDesktopFileName(package.packageName);
    qx::startup::installQuitOnSignals();
    // One client per preference file: a later start shows the first one's
    // window and ends here.
    qx::SingleInstance instance(qx::seams::dataDir());
    if (const auto claim = instance.claim(); claim != qx::SingleInstance::Claim::First) {
        if (claim == qx::SingleInstance::Claim::Failed)
            qx::logger().error(QVariantList{QStringLiteral("single instance"), instance.errorString()});
        return claim == qx::SingleInstance::Claim::HandedOver ? 0 : 1;
    }
    qx::registerDesktopServices();
    // The stored preferences are read and parsed on the side while the
    // window loads; the start data takes them from there.
    qx::PreferenceStore::readAhead(qx::seams::dataDir());
    qx::startup::setUpFonts();
    qx::startup::readFontDatabaseAhead(qx::skinFonts::filesOf(qx::homeSkinFor(qx::flavourIdOf(package.packageName))));
    qx::startup::loadImageFormatsAhead();
    qx::startup::connectSessionBusAhead();

    // 2. Reachability probe of the service host, not awaited; it goes out
    // once the home skin is on screen, so that its TLS set-up does not hold
    // up the first frame. The system's CAs are read on the side from when the
    // home is built: earlier, loading the TLS libraries would contend with
    // the window's own loading.
    QObject::connect(qx::AppController::instance(), &qx::AppController::homeReady, &app,
                     [] { qx::prefetchSystemCas(qx::seams::buildSettings().serviceCaFile()); });
    QObject::connect(qx::AppController::instance(), &qx::AppController::homeShown, &app,
                     [] { qx::startup::probeServiceHost(); });

    // 3. The desktop has no native launch screen to keep.
    // 4. Analytics and crash reporting.
    qx::Analytics *analytics = qx::startup::initAnalytics();
    // 5. Crash hooks where crash reporting exists.
    qx::startup::installCrashHooks();

    qx::l10n::install(qx::startup::systemLocaleName());
    qx::startup::chooseRenderer();
    QQuickStyle::setStyle(QStringLiteral("Material"));

    // 6. The window, placed and sized on desktops.
    QQmlApplicationEngine engine;
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    // The view compiles on the engine's loader thread while this thread makes
    // the font engines the home used last time; load() then waits for the
    // compiled view and builds it.
    const QUrl mainView(QStringLiteral("qrc:/Quarnix/qml/Main.qml"));
    {
        const QQmlComponent compiling(&engine, mainView, QQmlComponent::Asynchronous);
        qx::startup::awaitFontDatabase();
        qx::startFonts::warm(qx::startFonts::defaultFile());
        engine.load(mainView);
    }
    if (engine.rootObjects().isEmpty())
        return 1;
    // The home's views load on the loader thread while this one shows the
    // window and reads the start data.
    QObject *homeViews = qx::startup::loadViewsAhead(
        engine, qx::startup::homeViewsOf(qx::homeSkinFor(qx::flavourIdOf(package.packageName))));
    QObject::connect(qx::AppController::instance(), &qx::AppController::homeReady, homeViews, &QObject::deleteLater);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    qx::startup::retranslateOnLocaleChange(&engine);
    qx::startup::placeWindow(window);
    // The fonts of the home as first shown, for the next start.
    QObject::connect(qx::AppController::instance(), &qx::AppController::homeShown, window, [window] {
        const QString file = qx::startFonts::defaultFile();
        if (!qx::startFonts::remember(file, qx::startFonts::usedBy(window->contentItem())))
            qx::logger().warning(QVariantList{QStringLiteral("start fonts not kept"), file});
    });
    if (options.onWindow)
        options.onWindow(window);
    // Tray item, closing to the tray, notifications, a later start's request.
    qx::DesktopShell desktopShell(engine, window, QDBusConnection::sessionBus(), &instance);

    // 7. System-information line.
    qx::logger().info(qx::systemInfoLine(qx::currentSystemInfo()));

    // 8. A platform that gets ready once (Windows) does so in the background.
    qx::startup::prepareVpnAtStart(vpn);

    // 9. The root view.
    qx::AppController::instance()->start({&vpn, analytics, window});
    return app.exec();
}
