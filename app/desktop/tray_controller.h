#pragma once

#include "view_types.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;
class QWindow;

namespace qx {

class DataModel;

// What the tray item shows and does: its icon for the tunnel state, the
// tooltip, and the menu's entries with what each calls. The tray's QML only
// binds to it. QML reaches it as `Tray`.
class TrayController : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Tray)
    QML_SINGLETON

    Q_PROPERTY(bool available READ available CONSTANT)
    Q_PROPERTY(qx::Tunnel::State state READ state NOTIFY changed)
    Q_PROPERTY(QUrl iconSource READ iconSource NOTIFY changed)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY changed)
    Q_PROPERTY(QString toggleText READ toggleText NOTIFY changed)
    Q_PROPERTY(bool toggleEnabled READ toggleEnabled NOTIFY changed)
    Q_PROPERTY(QString showText READ showText CONSTANT)
    Q_PROPERTY(QString quitText READ quitText CONSTANT)

public:
    static TrayController *instance();
    static TrayController *create(QQmlEngine *, QJSEngine *);
    // Follows `model` instead of the application's model (tests).
    explicit TrayController(DataModel *model, QObject *parent = nullptr);

    bool available() const;
    Tunnel::State state() const;
    QUrl iconSource() const;
    QString tooltip() const;
    QString toggleText() const;
    bool toggleEnabled() const;
    QString showText() const;
    QString quitText() const;

    // The window that "Show window" and a click on the item bring up.
    void setWindow(QWindow *window);

    // Connect or Disconnect: the connect switch's own command.
    Q_INVOKABLE void toggle();
    Q_INVOKABLE void showWindow();
    Q_INVOKABLE void quit();
    // The item was activated; `reason` is the tray's activation reason.
    Q_INVOKABLE void activated(int reason);

    // The item's activation reason for "the menu was asked for".
    static constexpr int kContextReason = 1;

Q_SIGNALS:
    void changed();
    // The window was brought up from the tray or by a second start.
    void windowShown();

private:
    TrayController();
    void follow(DataModel *model);

    QPointer<DataModel> m_model;
    QPointer<QWindow> m_window;
};

} // namespace qx
