#pragma once

#include <QString>
#include <QStringList>

namespace zephyx {
class ZephyxVpnPlatform;
}
namespace qx {
class Analytics;
enum class HomeSkin;
} // namespace qx

class QNetworkAccessManager;
class QNetworkReply;
class QObject;
class QQmlEngine;
class QQuickWindow;

// The steps of the start-up sequence that need the GUI or the process.
namespace qx::startup {

// Puts the platform's VPN backend into the plugin's slot (Linux, Windows).
zephyx::ZephyxVpnPlatform &registerVpnBackend();
// Prints the local date-time followed by `suffix` to the console.
void printConsoleStamp(const QString &suffix);
// HEAD /robots.txt on the service host, with the chain and host name
// verified like every service connection (the system's CAs plus the
// configured service CA). The reply is a child of `nam`.
QNetworkReply *headServiceHost(QNetworkAccessManager *nam);
// Runs headServiceHost() once the system's CAs are read, without waiting for
// them; prints ": HOT" when it ends, whatever the outcome.
void probeServiceHost();
// Initialises analytics; sets globals().firebaseReady on success.
// The analytics layer, or none when it did not start.
qx::Analytics *initAnalytics();
void installCrashHooks();
void setUpFonts();
// Loads Qt's image format plugins on a pool thread while the window loads:
// Qt asks every one of them before it reads the first picture.
void loadImageFormatsAhead();
// Connects to the session bus on a pool thread: the desktop shell and the
// notifications use it once the window is shown, and the first connection
// waits for the bus's answers.
void connectSessionBusAhead();
// Adds the home skin's own fonts and reads the system's font configuration
// on a pool thread, after setUpFonts(): the controls' style asks for it
// while the QML loads, and so do the start fonts.
void readFontDatabaseAhead(const QStringList &skinFontFiles);
// Waits until the read of readFontDatabaseAhead() is done (at once when
// none was started): a font engine made before the skin's fonts are in
// would be thrown away when they come.
void awaitFontDatabase();
// The scene graph renderer for this machine (see scene_renderer.h); before
// the first window.
void chooseRenderer();
// The views of `skin` its first frame shows, by file name, the skin's own
// first: the root view loads them by name once the start data is in.
QStringList homeViewsOf(HomeSkin skin);
// Starts loading `views` of the client's QML module on the engine's loader
// thread, so that the root view finds them ready instead of waiting for
// each in turn. The loads live as long as the returned object, which
// belongs to the engine.
QObject *loadViewsAhead(QQmlEngine &engine, const QStringList &views);
// Position (80, 40), size 400 x 800 on desktops; then shows the window.
void placeWindow(QQuickWindow *window);
void prepareVpnAtStart(zephyx::ZephyxVpnPlatform &vpn);
// The system's locale name (LC_ALL, LC_MESSAGES, LANG on Linux), so that a
// bare "zh" stays apart from zh_CN.
QString systemLocaleName();
// When the system's locale changes, load its tables and redraw every text.
void retranslateOnLocaleChange(QQmlEngine *engine);
// SIGINT/SIGTERM end the event loop, so that the preferences get saved.
void installQuitOnSignals();

} // namespace qx::startup
