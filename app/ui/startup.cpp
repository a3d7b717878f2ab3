/*
 * Prepares the process and its window for the first frame and for a clean exit. Slow work is
 * pushed off the GUI thread: image plugins, the session bus and the font database are touched on
 * pool threads, and QML views load asynchronously. The font read is the one pool job that can be
 * waited for, through a shared future set by readFontDatabaseAhead() and read by
 * awaitFontDatabase(). Network and VPN preparation run as detached coroutines. Signals reach the
 * event loop through a socket pair kept in a file-level array.
 */
#include "startup.h"

#include "l10n/localizations.h"
#include "logger/logger.h"
#include "model/app_globals.h"
#include "model/display_helpers.h"
#include "model/flavours.h"
#include "model/http_tls.h"
#include "model/startup_info.h"
#include "platform/firebase.h"
#include "platform/scene_renderer.h"
#include "platform/seams.h"
#include "platform/task_group.h"
#include "skin_fonts.h"
#include "zephyx_vpn.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcessEnvironment>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QThreadPool>

#include <csignal>
#include <cstdio>
#include <future>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace qx::startup {

namespace {
constexpr int kWindowX = 80;
constexpr int kWindowY = 40;
constexpr int kWindowWidth = 400;
constexpr int kWindowHeight = 800;
constexpr char kViewFolder[] = "qrc:/Quarnix/qml/";
int g_signalPipe[2] = {-1, -1};

// Runs in signal context, where little more than write() is allowed, so it only sends one byte;
// the notifier set up in installQuitOnSignals() does the rest in the event loop.
void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] auto n = ::write(g_signalPipe[1], &c, 1);
}
} // namespace

zephyx::ZephyxVpnPlatform &registerVpnBackend()
{
    zephyx::registerPlatformBackend();
    return zephyx::platformInstance();
}

void printConsoleStamp(const QString &suffix)
{
    const QString stamp = seams::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + suffix;
    std::printf("%s\n", stamp.toUtf8().constData());
    std::fflush(stdout);
}

QNetworkReply *headServiceHost(QNetworkAccessManager *nam)
{
    QNetworkRequest request(QUrl(serviceRootUrl() + QStringLiteral("/robots.txt")));
    request.setSslConfiguration(serviceSslConfiguration(seams::buildSettings().serviceCaFile()));
    return nam->head(request);
}

void probeServiceHost()
{
    detach(QStringLiteral("service host probe"), []() -> QCoro::Task<> {
        co_await systemCasRead();
        // The application owns the manager in case the reply never finishes. Otherwise both are
        // released with deleteLater(), since the handler runs inside the reply's own signal.
        auto *nam = new QNetworkAccessManager(QCoreApplication::instance());
        QNetworkReply *reply = headServiceHost(nam);
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, nam] {
            if (reply->error() == QNetworkReply::NoError)
                logger().debug(QStringLiteral("service host reached"));
            else
                logger().debug(QVariantList{QStringLiteral("service host not reached"), reply->errorString()});
            printConsoleStamp(QStringLiteral(": HOT"));
            reply->deleteLater();
            nam->deleteLater();
        });
    }());
}

// A failure never leaves this function: an unsupported platform is logged as a warning, other
// exceptions as errors, and the caller gets null.
Analytics *initAnalytics()
{
    try {
        FirebaseLayer::instance().initializeApp(DefaultFirebaseOptions::currentPlatform());
        globals().firebaseReady = true;
        logger().info(QStringLiteral("Init firebase done"));
        return FirebaseLayer::instance().analytics();
    } catch (const UnsupportedError &e) {
        logger().warning(QStringLiteral("Failed to init firebase ") + e.message() + QStringLiteral("."));
    } catch (const std::exception &e) {
        logger().error(QStringLiteral("Failed to init firebase ") + QString::fromUtf8(e.what()) + QStringLiteral(". ")
                       + QStringLiteral("(no stack trace)"));
    }
    return nullptr;
}

// Does nothing except on mobile and Apple platforms. Call it once: a second call would store this
// handler as its own predecessor, and it would then call itself without end.
void installCrashHooks()
{
    if (!(isMobile() || isApple()))
        return;
    // Uncaught failures of detached tasks are recorded from now on.
    setCrashReporter(&FirebaseLayer::instance());
    // Set on top of the logger's handler (installLogger()), which it hands
    // every message on to, so that they still reach the day's file.
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &ctx, const QString &msg) {
        // Errors of the screens come as warnings that name their QML file.
        const bool screenError = type == QtWarningMsg && msg.startsWith(QLatin1String("qrc:/"));
        // Recorded before the message is passed on, because Qt ends the process after a fatal
        // message. A warning starting with "qrc:/" is recorded too, while other warnings only go
        // to the previous handler.
        if (type == QtFatalMsg || type == QtCriticalMsg || screenError)
            FirebaseLayer::instance().recordFatal(msg, QString::fromUtf8(ctx.function ? ctx.function : "")
                                                           + QLatin1Char('\n') + currentStackTrace(1));
        if (previous)
            previous(type, ctx, msg);
    });
}

void setUpFonts()
{
    // Characters that Roboto lacks, such as the emoji used as icons, are looked up in the
    // substitute.
    QFont::insertSubstitution(QStringLiteral("Roboto"), QStringLiteral("Noto Color Emoji"));
    QFont font(QStringLiteral("Roboto"));
    QGuiApplication::setFont(font);
    // Glyphs from the platform's rasterizer: crisp on a desktop screen, and
    // far cheaper to draw at every frame than distance-field text.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
}

void loadImageFormatsAhead()
{
    QThreadPool::globalInstance()->start([] {
        QBuffer png;
        // The eight-byte PNG signature is enough to make Qt look for a handler; no picture is
        // decoded and the answer is dropped.
        png.setData(QByteArrayLiteral("\x89PNG\r\n\x1a\n"));
        png.open(QIODevice::ReadOnly);
        QImageReader(&png, "png").canRead();
    });
}

void connectSessionBusAhead()
{
    QThreadPool::globalInstance()->start([] { QDBusConnection::sessionBus(); });
}

namespace {
// A default-made future is not valid(), which is how awaitFontDatabase() knows that no read was
// started.
std::shared_future<void> &fontDatabaseRead()
{
    static std::shared_future<void> read;
    return read;
}
} // namespace

void readFontDatabaseAhead(const QStringList &skinFontFiles)
{
    // A packaged_task can only be moved, so a shared pointer holds it for the pool's lambda.
    // Inside, the skin's fonts go in first, and families() is called only to make Qt fill its
    // database.
    auto task = std::make_shared<std::packaged_task<void()>>([skinFontFiles] {
        skinFonts::add(skinFontFiles);
        QFontDatabase::families();
    });
    // Stored before the task is queued, so a wait that follows this call finds the future even if
    // the pool has not started the task.
    fontDatabaseRead() = task->get_future().share();
    QThreadPool::globalInstance()->start([task] { (*task)(); });
}

void awaitFontDatabase()
{
    if (fontDatabaseRead().valid())
        fontDatabaseRead().wait();
}

void chooseRenderer()
{
    if (chooseSceneRenderer(seams::platform(), QProcessEnvironment::systemEnvironment()) == SceneRenderer::Software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

QStringList homeViewsOf(HomeSkin skin)
{
    // The fitness skin opens on its home tab, a view of its own.
    if (skin == HomeSkin::FitnessApp)
        return {homeSkinName(skin), homeSkinName(HomeSkin::PageMain)};
    return {homeSkinName(skin)};
}

QObject *loadViewsAhead(QQmlEngine &engine, const QStringList &views)
{
    auto *loads = new QObject(&engine);
    for (const QString &view : views)
        new QQmlComponent(&engine, QUrl(QLatin1String(kViewFolder) + view + QLatin1String(".qml")),
                          QQmlComponent::Asynchronous, loads);
    return loads;
}

// On desktops the geometry is set before show(), so the window first appears at its place and
// size. Elsewhere the platform decides both.
void placeWindow(QQuickWindow *window)
{
    if (!window)
        return;
    if (isDesktop()) {
        window->setPosition(kWindowX, kWindowY);
        window->setFlag(Qt::WindowStaysOnTopHint, false);
        window->setWindowStates(Qt::WindowNoState);
        window->resize(kWindowWidth, kWindowHeight);
    }
    window->show();
    window->requestActivate();
    // The screen size is kept in device pixels: a 400 x 800 window at a ratio of 1.5 gives 600 x
    // 1200.
    const qreal dpr = window->devicePixelRatio();
    setScreenSize(QSize(int(window->width() * dpr), int(window->height() * dpr)));
}

void prepareVpnAtStart(zephyx::ZephyxVpnPlatform &vpn)
{
    // Platforms that prepare before every connect need nothing now.
    if (vpn.needsPrepare())
        return;
    // The pointer is passed as a parameter, not captured: the lambda object is gone once this
    // statement ends, while the coroutine may still be suspended and keeps its own copy of the
    // parameters.
    detach(QStringLiteral("prepare failed"), [](zephyx::ZephyxVpnPlatform *p) -> QCoro::Task<> {
        if (!co_await p->prepared())
            co_await p->prepare();
    }(&vpn));
}

// Empty variables and the plain "C" and "POSIX" locales are passed over: LC_ALL=C with
// LANG=zh_CN.UTF-8 gives "zh_CN.UTF-8", encoding suffix included. Qt's own answer is used when
// none of the three helps.
QString systemLocaleName()
{
    for (const char *var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(var);
        if (!value.isEmpty() && value != QLatin1String("C") && value != QLatin1String("POSIX"))
            return value;
    }
    return QLocale::system().name();
}

namespace {
class LocaleWatcher : public QObject {
public:
    explicit LocaleWatcher(QQmlEngine *engine)
        : QObject(engine)
        , m_engine(engine)
    {
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A filter on the application object sees events for other objects too; the check on
        // `watched` keeps one change from being handled repeatedly.
        if (event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance()) {
            // The new tables must be in before retranslate(), which evaluates the translated
            // bindings again.
            l10n::install(QLocale::system());
            m_engine->retranslate();
        }
        return false;
    }

private:
    QQmlEngine *m_engine;
};
} // namespace

void retranslateOnLocaleChange(QQmlEngine *engine)
{
    QCoreApplication::instance()->installEventFilter(new LocaleWatcher(engine));
}

// The pair and its notifier are in place before the handlers are set, so a signal always has a
// reader. If the pair cannot be made, the signals keep their former behaviour.
void installQuitOnSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char c;
        [[maybe_unused]] auto n = ::read(g_signalPipe[0], &c, 1);
        QCoreApplication::quit();
    });
    struct sigaction sa { };
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // Lets system calls interrupted by the signal resume where possible instead of failing with
    // EINTR.
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
}

} // namespace qx::startup
