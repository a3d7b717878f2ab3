#pragma once

#include "view_types.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace qx {

class AccountController;
class DataModel;

// The KavrinVpn home skin: one scrolling page around the round connect
// button, with the traffic figures, the account line, the status line, the
// selected server and the server list page it opens. Texts and states as
// typed properties that follow the model; QML reaches it as `Kavrin`.
class KavrinController : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Kavrin)
    QML_SINGLETON

    // ---- banner slot and traffic -------------------------------------------
    // A box for a banner (phones, accounts other than VIP) rather than a gap.
    Q_PROPERTY(bool bannerSlot READ bannerSlot NOTIFY changed)
    // monStr, a line break and dayStr.
    Q_PROPERTY(QString trafficText READ trafficText NOTIFY changed)
    // A limit is exceeded: the traffic text turns red.
    Q_PROPERTY(bool noQuota READ noQuota NOTIFY changed)

    // ---- account line: delete link | user label | sign-in link -------------
    // Empty where deletion is not offered.
    Q_PROPERTY(QString deleteLink READ deleteLink NOTIFY changed)
    Q_PROPERTY(QString userLabel READ userLabel NOTIFY changed)
    Q_PROPERTY(QString signLink READ signLink NOTIFY changed)

    // ---- connect button and status line -----------------------------------
    Q_PROPERTY(qx::Tunnel::State tunnelState READ tunnelState NOTIFY connectionChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY connectionChanged)
    Q_PROPERTY(bool connecting READ connecting NOTIFY connectionChanged)
    // The rings pulse around the button: the tunnel is not disconnected.
    Q_PROPERTY(bool glowing READ glowing NOTIFY connectionChanged)
    Q_PROPERTY(QString buttonWord READ buttonWord NOTIFY connectionChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY connectionChanged)
    Q_PROPERTY(bool statusBold READ statusBold NOTIFY connectionChanged)
    // The refer-code link after the status text; empty when the prompt does
    // not apply.
    Q_PROPERTY(QString referLink READ referLink NOTIFY connectionChanged)

    // ---- selected server ----------------------------------------------------
    Q_PROPERTY(QString serverText READ serverText NOTIFY connectionChanged)
    Q_PROPERTY(QString serverFlag READ serverFlag NOTIFY connectionChanged)
    Q_PROPERTY(QString shareText READ shareText NOTIFY changed)

    // The server list page is open; it stays open across rebuilds of the skin.
    Q_PROPERTY(bool serverListOpen READ serverListOpen NOTIFY serverListOpenChanged)
    Q_PROPERTY(bool landscape READ landscape NOTIFY landscapeChanged)

public:
    static KavrinController *create(QQmlEngine *, QJSEngine *);
    // Reads `model` and acts through `account` instead of the application's
    // model and the dialog host's account actions (tests).
    KavrinController(DataModel *model, AccountController *account, QObject *parent = nullptr);

    bool bannerSlot() const;
    QString trafficText() const;
    bool noQuota() const;
    QString deleteLink() const;
    QString userLabel() const;
    QString signLink() const;

    Tunnel::State tunnelState() const;
    bool connected() const { return tunnelState() == Tunnel::State::Connected; }
    bool connecting() const { return tunnelState() == Tunnel::State::Connecting; }
    bool glowing() const { return tunnelState() != Tunnel::State::Disconnected; }
    QString buttonWord() const;
    QString statusText() const;
    bool statusBold() const;
    QString referLink() const;
    // A signed-in account other than VIP whose record names no referer.
    bool referPromptApplies() const;

    QString serverText() const;
    QString serverFlag() const;
    QString shareText() const;
    bool serverListOpen() const { return m_serverListOpen; }
    bool landscape() const { return m_landscape; }

    // Every build of the page body: the sign-in check.
    Q_INVOKABLE void bodyBuilt();
    // The page's size changed (first display included): the orientation.
    Q_INVOKABLE void surroundingsChanged(int width, int height);
    // Once a second while the page is shown and the tunnel is not at rest.
    Q_INVOKABLE void tick();

    Q_INVOKABLE void toggleVpn();
    Q_INVOKABLE void deleteAccount();
    Q_INVOKABLE void loginlogout();
    Q_INVOKABLE void referCode();
    // The rectangle of the tapped control in the window.
    Q_INVOKABLE void share(int x, int y, int width, int height);

    Q_INVOKABLE void openServerList();
    // The page closes with the chosen node's nasname, or with "" when the
    // user left it otherwise; a name no longer listed changes nothing.
    Q_INVOKABLE void closeServerList(const QString &nasname);

Q_SIGNALS:
    // The model told its listeners: everything may have changed.
    void changed();
    // The tunnel state, the selection or the once-a-second redraw.
    void connectionChanged();
    void serverListOpenChanged();
    void landscapeChanged();

private:
    DataModel *model() const;
    AccountController *account() const;
    void follow(DataModel *model);

    DataModel *m_model = nullptr;
    QPointer<DataModel> m_followed;
    AccountController *m_account = nullptr;
    bool m_serverListOpen = false;
    bool m_landscape = false;
};

} // namespace qx
