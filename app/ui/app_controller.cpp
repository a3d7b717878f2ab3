#include "app_controller.h"

#include "dialog_host.h"
#include "l10n/localizations.h"
#include "logger/logger.h"
#include "model/advertising.h"
#include "model/app_globals.h"
#include "model/display_helpers.h"
#include "model/flavours.h"
#include "model/tunnel_reactions.h"
#include "platform/firebase.h"
#include "platform/network_type.h"
#include "platform/preference_store.h"
#include "platform/seams.h"
#include "platform/task_group.h"

#include <QCoreApplication>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include <memory>

namespace qx {

namespace {
// How long the first refresh waits for the home skin's first frame.
constexpr int kFirstFrameWaitMs = 1000;
} // namespace

AppController::AppController(QObject *parent)
    : QObject(parent)
{
}

AppController *AppController::instance()
{
    static AppController *controller = new AppController(QCoreApplication::instance());
    return controller;
}

AppController *AppController::create(QQmlEngine *, QJSEngine *)
{
    auto *c = instance();
    QQmlEngine::setObjectOwnership(c, QQmlEngine::CppOwnership);
    return c;
}

QString AppController::homeSkin() const
{
    return m_model ? homeSkinName(homeSkinFor(m_model->flavourId())) : QString();
}

QString AppController::title() const { return QStringLiteral("Quarnix VPN"); }

QColor AppController::primaryColor() const
{
    const auto scheme = colourSchemeFor(m_model ? m_model->flavourId() : QString());
    return QColor::fromRgba(scheme.primary);
}

QString AppController::platformName() const { return qx::platformName(seams::platform()); }
bool AppController::isDesktopPlatform() const { return isDesktop(); }
bool AppController::isApplePlatform() const { return isApple(); }

bool AppController::rightToLeft() const
{
    const QString table = l10n::installedTable();
    return !table.isEmpty() && QLocale(table).textDirection() == Qt::RightToLeft;
}

void AppController::setWindowPixels(int width, int height) { setScreenSize(QSize(width, height)); }

QString AppController::message(const QString &key, const QStringList &args) const
{
    return l10n::message(key.toUtf8().constData(), args);
}

void AppController::start(AppLayers layers)
{
    if (m_started)
        return;
    if (!layers.vpn)
        throw std::invalid_argument("the application needs its VPN platform");
    m_started = true;
    m_layers = layers;
    if (globals().firebaseReady && m_layers.analytics) {
        m_layers.analytics->logAppOpen();
        m_layers.analytics->setCurrentScreen(QStringLiteral("Root Page"), QStringLiteral("MyApp"));
    }
    detach(QStringLiteral("start data"), startData());
}

QCoro::Task<PreferenceStore *> AppController::isStartup_init()
{
    auto &g = globals();
    logger().debug(QStringLiteral("isStartup_init() start, isStartup=")
                   + (g.isStartup ? QStringLiteral("true") : QStringLiteral("false")));
    if (!g.isStartup)
        co_return g.sharedPreferences;
    if (g.sharedPreferences || g.packageInfoLoaded)
        throw std::logic_error("start data loaded twice");
    g.sharedPreferences = new PreferenceStore(seams::dataDir(), QCoreApplication::instance());
    g.packageInfo = buildPackageInfo();
    g.packageInfoLoaded = true;
    // The interfaces answer at once. The system's network information (a
    // plugin and a round trip on the bus) is asked once the home is on
    // screen, before the first refresh sends the type.
    g.currentNetworkType = networkTypeFromInterfaces();
    co_return g.sharedPreferences;
}

QCoro::Task<> AppController::startData()
{
    PreferenceStore *store = nullptr;
    try {
        store = co_await isStartup_init();
    } catch (const std::exception &e) {
        logger().error(QVariantList{QStringLiteral("isStartup_init failed"), QString::fromUtf8(e.what())});
    }
    if (!store) {
        logger().trace(QStringLiteral("App is Loading ..."));
        m_startState = StartState::Loading;
        Q_EMIT startStateChanged();
        co_return;
    }
    m_model = new DataModel(store, m_layers.analytics, *m_layers.vpn, this);
    connect(m_model, &DataModel::listenersNotified, this, &AppController::onModelNotified);
    m_reactions = new TunnelReactions(m_model, this);
    // The window's dialogs and the engagement layer answer from now on.
    DialogHost::instance()->install(m_model);
    Q_EMIT modelMade();
    m_startState = StartState::Ready;
    Q_EMIT startStateChanged();
}

void AppController::onModelNotified()
{
    ++m_generation;
    Q_EMIT generationChanged();
}

void AppController::whenModel(QObject *context, std::function<void(DataModel *)> follow)
{
    AppController *app = instance();
    connect(app, &AppController::modelMade, context, [app, follow] { follow(app->model()); });
    if (app->model())
        follow(app->model());
}

void AppController::afterNextFrame(std::function<void()> then)
{
    QQuickWindow *window = m_layers.window;
    if (!window) {
        then();
        return;
    }
    // The frame is swapped on the render thread; `then` runs on this one,
    // once: after the frame, or after a while if no frame comes (the window
    // is hidden). A window not yet exposed is waited for too: at start the
    // home content is built before the event loop has shown anything.
    struct Pending {
        std::function<void()> then;
        QMetaObject::Connection frames;
    };
    auto pending = std::make_shared<Pending>(Pending{std::move(then), {}});
    auto runOnce = [pending] {
        QObject::disconnect(pending->frames);
        if (auto f = std::exchange(pending->then, {}))
            f();
    };
    pending->frames = connect(window, &QQuickWindow::frameSwapped, this, runOnce, Qt::QueuedConnection);
    QTimer::singleShot(kFirstFrameWaitMs, this, runOnce);
    window->update();
}

QCoro::Task<> AppController::followNetworkType()
{
    const auto read = []() -> QCoro::Task<> { globals().currentNetworkType = co_await networkType(); };
    co_await read();
    watchNetworkType([read] { detach(QStringLiteral("network type"), read()); });
}

void AppController::startFirstRefresh()
{
    detach(QStringLiteral("init update()"), [](DataModel *model) -> QCoro::Task<> {
        try {
            co_await model->update();
            logger().info(QStringLiteral("init update() done"));
        } catch (const std::exception &e) {
            logger().error(QStringLiteral("init update() done with error ") + QString::fromUtf8(e.what()));
        }
    }(m_model));
}

void AppController::rootContentBuilt()
{
    auto &g = globals();
    if (g.isStartup) {
        g.isStartup = false;
        logger().info(QStringLiteral("init update() start"));
        // The first refresh starts once the home skin is on screen: its TLS
        // and network set-up would otherwise hold up the first frame. So do
        // the long stored lists, the server rows among them.
        afterNextFrame([this] {
            m_model->preferences()->startReadingLater();
            detach(QStringLiteral("network type"), followNetworkType());
            startFirstRefresh();
            Q_EMIT homeShown();
        });
    }
    // Every build of the root content prepares an interstitial where ads show.
    Interstitials::instance().prepareForRoot(*m_model);
    // The tunnel event reactions listen once per process, not once per build.
    m_reactions->attach();
    if (!m_homeAnnounced) {
        m_homeAnnounced = true;
        logger().info(QStringLiteral("Home skin ") + homeSkin() + QStringLiteral(" shown"));
        Q_EMIT homeReady();
    }
}

} // namespace qx
