#pragma once

#include "model/data_model.h"
#include "view_types.h"

#include <QColor>
#include <QObject>

#include <QtQml/qqmlregistration.h>
#include <functional>

class QQmlEngine;
class QJSEngine;
class QQuickWindow;

namespace zephyx {
class ZephyxVpnPlatform;
}

namespace qx {

class Analytics;
class PreferenceStore;
class TunnelReactions;

// The layers the composition root (main) builds once and hands in.
struct AppLayers {
    zephyx::ZephyxVpnPlatform *vpn = nullptr; // the running platform's VPN plugin
    Analytics *analytics = nullptr;           // none when analytics did not start
    // The window: the start's network work waits for its first home frame.
    QQuickWindow *window = nullptr;
};

// The root view's controller (MyApp): loads the start data, creates the one
// DataModel, and tells the QML root what to show. QML reaches it as `App`.
class AppController : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON
    Q_PROPERTY(StartState startState READ startState NOTIFY startStateChanged)
    Q_PROPERTY(qx::DataModel *model READ model NOTIFY startStateChanged)
    Q_PROPERTY(QString homeSkin READ homeSkin NOTIFY startStateChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(int generation READ generation NOTIFY generationChanged)
    Q_PROPERTY(bool themeDark READ themeDark NOTIFY generationChanged)
    Q_PROPERTY(QColor primaryColor READ primaryColor NOTIFY startStateChanged)
    // The account of the model, at the last notification.
    Q_PROPERTY(qx::AccountKind::Type accountType READ accountType NOTIFY generationChanged)
    Q_PROPERTY(QString platformName READ platformName CONSTANT)
    Q_PROPERTY(bool isDesktop READ isDesktopPlatform CONSTANT)
    // iOS and macOS: dialogs without a colour of their own take the system look.
    Q_PROPERTY(bool isApple READ isApplePlatform NOTIFY generationChanged)
    // The shown language is written right to left: the screens are mirrored.
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY generationChanged)

public:
    // Starting while the start data loads, Loading when that failed, Ready.
    enum class StartState { Starting, Loading, Ready };
    Q_ENUM(StartState)

    static AppController *instance();
    static AppController *create(QQmlEngine *, QJSEngine *);

    StartState startState() const { return m_startState; }
    DataModel *model() const { return m_model; }
    QString homeSkin() const;
    QString title() const;
    int generation() const { return m_generation; }
    bool themeDark() const { return m_model && m_model->themeDark(); }
    QColor primaryColor() const;
    AccountKind::Type accountType() const
    {
        return AccountKind::of(m_model ? m_model->accountType() : Account::Type::NotLogin);
    }
    QString platformName() const;
    bool isDesktopPlatform() const;
    bool isApplePlatform() const;
    bool rightToLeft() const;

    // Starts loading the start data (isStartup_init) with these layers, once.
    void start(AppLayers layers);
    // Records the window's size in physical pixels for screensizestr().
    Q_INVOKABLE void setWindowPixels(int width, int height);
    // A text with arguments from the tables: App.message("user_type", [type]).
    Q_INVOKABLE QString message(const QString &key, const QStringList &args) const;
    // Called by the root at every build of the root content.
    Q_INVOKABLE void rootContentBuilt();
    // Hands `follow` the application's model now if there is one, and again
    // whenever it is made, while `context` lives: the screens' controllers
    // follow the model this way.
    static void whenModel(QObject *context, std::function<void(DataModel *)> follow);

Q_SIGNALS:
    // The model is made; the screens' controllers follow it before the
    // screens see the start state change, so the home is built once, on
    // what they already show.
    void modelMade();
    void startStateChanged();
    void generationChanged();
    // The home content was built for the first time (the app is usable).
    void homeReady();
    // ... and its first frame is on screen: the first refresh starts now.
    void homeShown();

private:
    explicit AppController(QObject *parent = nullptr);
    QCoro::Task<PreferenceStore *> isStartup_init();
    QCoro::Task<> startData();
    // Runs `then` once the window has shown its next frame (at once without
    // a window).
    void afterNextFrame(std::function<void()> then);
    // Reads the network type from the system and follows its changes.
    QCoro::Task<> followNetworkType();
    void startFirstRefresh();
    void onModelNotified();

    StartState m_startState = StartState::Starting;
    DataModel *m_model = nullptr;
    TunnelReactions *m_reactions = nullptr;
    int m_generation = 0;
    bool m_started = false;
    AppLayers m_layers;
    bool m_homeAnnounced = false;
};

} // namespace qx
