#pragma once

#include "fake_vpn_platform.h"
#include "service_process.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <functional>
#include <memory>

namespace qx::test {

// The real application window, built from the application's QML, against the
// substitute service, with the VPN platform faked in-process. Items are found
// by objectName; since the root content is rebuilt at every notification of
// the model, a test looks items up again after every step.
class UiApp {
public:
    static constexpr int kStepTimeoutMs = 15000;

    // Runs as the flavour `flavourId` (its skin, names and folders).
    explicit UiApp(const QString &flavourId = QStringLiteral("quarnixvpn"));
    ~UiApp();

    // What the screens' QML reported (binding errors, type errors, binding
    // loops) since the last call; a test fails on any of them.
    QStringList takeQmlWarnings();

    // Starts the service, writes the client's build settings, loads the window
    // and waits until the home skin is shown. Check with QVERIFY.
    // `BeforeShown` starts the app the way the client does, before its window
    // is exposed; `AfterShown` first shows (and photographs) the start view.
    enum class Start { AfterShown, BeforeShown };
    bool start(Start order = Start::AfterShown);
    // Called with the window as soon as it exists, before it is shown.
    std::function<void(QQuickWindow *)> onWindow;
    QString error() const { return m_error; }

    ServiceProcess &service() { return *m_service; }
    FakeVpnPlatform *vpn() const { return m_vpn; }
    QQuickWindow *window() const { return m_window; }

    // The first object named `name` that is shown (an item or a popup).
    QObject *find(const QString &name) const;
    QQuickItem *item(const QString &name) const { return qobject_cast<QQuickItem *>(find(name)); }
    // Waits until `name` is shown / gone.
    bool waitShown(const QString &name, int timeoutMs = kStepTimeoutMs) const;
    bool waitGone(const QString &name, int timeoutMs = kStepTimeoutMs) const;
    // The `text` property of `name` ("" when it is not shown).
    QString text(const QString &name) const;
    bool waitText(const QString &name, const QString &expected, int timeoutMs = kStepTimeoutMs) const;
    bool waitTextContains(const QString &name, const QString &part, int timeoutMs = kStepTimeoutMs) const;

    // A tap on the middle of `name`, once it is shown and enabled.
    bool click(const QString &name);
    // Gives `name` the focus, clears it and types `text` with key events.
    bool type(const QString &name, const QString &text);

    // ---- the service --------------------------------------------------------
    QJsonObject control(const QByteArray &method, const QString &path, const QJsonObject &body = {});
    void createAccount(const QString &email, const QString &password, const QJsonObject &extra = {});
    // The PIN of the `nth` mail to `email` (from 1), or "" (waits for the mail).
    QString mailedPin(const QString &email, int nth = 1);
    // Sets the account's traffic and waits until the model has fetched it.
    bool setTraffic(const QString &email, double monthBytes, double dayBytes, double monthLimit, double dayLimit);

    // ---- common steps -------------------------------------------------------
    // Signs in through the open sign-in sheet and waits until the model holds
    // the user record.
    bool signIn(const QString &email, const QString &password);
    // The faked tunnel reports `state`; waits until the model has taken it.
    bool tunnelGoes(zephyx::ZephyxVpnState state);

    // Saves the window as <QUARNIX_SCREENSHOT_DIR>/<name>.png when that is set.
    void screenshot(const QString &name) const;

private:
    std::unique_ptr<ServiceProcess> m_service;
    std::unique_ptr<FakeVpnPlatform> m_fakeVpn = std::make_unique<FakeVpnPlatform>();
    FakeVpnPlatform *m_vpn = m_fakeVpn.get();
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QPointer<QQuickWindow> m_window;
    QString m_error;
};

} // namespace qx::test
