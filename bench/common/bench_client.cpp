/*
 * Runs one benchmark child inside this process, either the client or a plain reference window. The
 * command line picks the client's flavour and whether it is shown as connected or minimized; both
 * changes wait for the home page to be ready, so start-up takes the same path in each case. The
 * reference window loads its QML under the Material style and can announce its first frame with
 * the same line as the client.
 */
#include "bench_client.h"
#include "frame_report.h"

#include "app_controller.h"
#include "client.h"
#include "fake_vpn_platform.h"
#include "model/flavours.h"
#include "startup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

namespace bench {

namespace {
bool hasArgument(int argc, char **argv, const char *name)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], name) == 0)
            return true;
    return false;
}

QString argumentAfter(int argc, char **argv, const char *name)
{
    // Stops one short of the end, so a name given last, with no value after it, yields an empty
    // string.
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], name) == 0)
            return QString::fromLocal8Bit(argv[i + 1]);
    return {};
}
} // namespace

bool isClientRun(int argc, char **argv) { return hasArgument(argc, argv, "--client"); }

int runClient(int argc, char **argv)
{
    // Static, so the window callback below can use it without capturing it, and it outlives that
    // callback.
    static qx::test::FakeVpnPlatform vpn;
    const bool connected = hasArgument(argc, argv, "--connected");
    const bool minimized = hasArgument(argc, argv, "--minimized");
    const QString flavour = argumentAfter(argc, argv, "--client");
    qx::ClientOptions options{QLatin1String(qx::kVendorPrefix) + flavour, &vpn, {}};
    options.onWindow = [connected, minimized](QQuickWindow *window) {
        auto *controller = qx::AppController::instance();
        QObject::connect(controller, &qx::AppController::homeReady, window, [=] {
            reportFirstFrame(window, "home-frame");
            if (connected) {
                // The state is set before it is sent, so a listener that reads `current` on the
                // event sees the same value.
                vpn.current = zephyx::ZephyxVpnState::connected;
                vpn.stream.add(vpn.current);
            }
            if (minimized)
                QTimer::singleShot(1000, window, [window] { window->showMinimized(); });
        });
    };
    return qx::runClient(argc, argv, options);
}

int runReference(int argc, char **argv, const char *qml, bool announceFrame)
{
    QGuiApplication app(argc, argv);
    // The style has to be chosen before the engine loads QML that uses Qt Quick Controls.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    qx::startup::chooseRenderer();
    QQmlApplicationEngine engine(QUrl(QString::fromLatin1(qml)));
    if (engine.rootObjects().isEmpty())
        return 1;
    if (announceFrame)
        reportFirstFrame(qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst()), "home-frame");
    return app.exec();
}

} // namespace bench
