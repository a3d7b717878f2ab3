#pragma once

#include "view_types.h"

#include <QAbstractItemModel>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace qx {

class AccountController;
class DataModel;
class ServerRowsModel;

// What the home skins and their cards show and do, as typed properties that
// follow the model: its notifications, the tunnel state and the selection.
// The cards stay current without being rebuilt. QML reaches it as `Home`.
class HomeController : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Home)
    QML_SINGLETON

    // ---- the frame ----------------------------------------------------------
    // No bottom bar: the application id ends with "driskelvpn" or "_bellothvpn".
    Q_PROPERTY(bool singlePage READ singlePage CONSTANT)
    Q_PROPERTY(int tabIndex READ tabIndex NOTIFY tabIndexChanged)
    // The page title of the profile page (single-page mode).
    Q_PROPERTY(QString profileTitle READ profileTitle CONSTANT)

    // ---- the cards ----------------------------------------------------------
    Q_PROPERTY(qx::AccountKind::Type accountType READ accountKind NOTIFY cardsChanged)
    Q_PROPERTY(QString statusTitle READ statusTitle NOTIFY connectionChanged)
    Q_PROPERTY(QString accountTitle READ accountTitle NOTIFY cardsChanged)
    Q_PROPERTY(QString accountAction READ accountAction NOTIFY cardsChanged)
    Q_PROPERTY(QString noteText READ noteText NOTIFY connectionChanged)
    Q_PROPERTY(qx::ConnectionStatus connection READ connection NOTIFY connectionChanged)
    Q_PROPERTY(qx::QuotaCard quota READ quota NOTIFY cardsChanged)
    // NodeView values: the recent servers; the rows of the server list, a
    // model whose rows are made as the list shows them (role `node`).
    Q_PROPERTY(QVariantList recentNodes READ recentNodes NOTIFY cardsChanged)
    Q_PROPERTY(QAbstractItemModel *serverRows READ serverRows CONSTANT)
    // Counts up once a second while a connection card is shown.
    Q_PROPERTY(int tick READ tick NOTIFY connectionChanged)

public:
    static HomeController *create(QQmlEngine *, QJSEngine *);
    // Reads `model` and acts through `account` instead of the application's
    // model and the dialog host's account actions (tests).
    HomeController(DataModel *model, AccountController *account, QObject *parent = nullptr);

    bool singlePage() const;
    int tabIndex() const;
    QString profileTitle() const;
    // Stores `index`; false (nothing stored) when it is the stored one already.
    Q_INVOKABLE bool selectTab(int index);
    // Every build of the body: the sign-in check and the screen report.
    Q_INVOKABLE void bodyBuilt();
    // Shares the store page; the rectangle of the tapped control in the window.
    Q_INVOKABLE void share(int x, int y, int width, int height);
    // The single-page flavours' profile page, asked for from the app bar.
    Q_INVOKABLE void openProfile() { Q_EMIT profileRequested(); }

    // ---- entrance motions (true once per process) --------------------------
    Q_INVOKABLE bool takeFirstPageEntrance();
    Q_INVOKABLE bool takeFirstStripEntrance();

    // ---- home page texts ----------------------------------------------------
    Account::Type accountType() const;
    AccountKind::Type accountKind() const { return AccountKind::of(accountType()); }
    QString statusTitle() const;
    QString accountTitle() const;
    QString accountAction() const;
    QString noteText() const;
    // "share", "login" or "refresh": the icon of a title's action.
    Q_INVOKABLE QString actionIcon(const QString &actionText) const;
    // What the action of a title does depends on its title and action text.
    Q_INVOKABLE void titleAction(const QString &title, const QString &actionText);

    // ---- connection card ----------------------------------------------------
    ConnectionStatus connection() const;
    int tick() const { return m_tick; }
    Q_INVOKABLE void toggleVpn();
    // Once a second while the card is shown: the redraw and, while
    // connected, the quota check.
    Q_INVOKABLE void runningTick();

    // ---- recent servers and server rows -------------------------------------
    QVariantList recentNodes() const;
    QAbstractItemModel *serverRows() const;
    NodeView nodeView(const Node &node) const;
    NodeView serverRow(const Node &node) const;
    Q_INVOKABLE void selectRecent(int index);
    // The tap on a server row; answers the notice to show, which it also
    // hands to the window's notice bar (serverNoticeShown).
    Q_INVOKABLE qx::ServerNotice tapServer(int index);

    // ---- quota card ---------------------------------------------------------
    QuotaCard quota() const;
    // The surface of one wave of the gauge (home_card_rules.h).
    Q_INVOKABLE QList<QPointF> wavePoints(double phase, double percent, int x0) const;
    // The entrance curve of the cards (home_card_rules.h).
    Q_INVOKABLE double fastOutSlowIn(double t) const;

Q_SIGNALS:
    void tabIndexChanged();
    // The model told its listeners: everything may have changed.
    void cardsChanged();
    // The tunnel state, the selection or the connection time changed.
    void connectionChanged();
    // A tap on a server row has this to say.
    void serverNoticeShown(qx::ServerNotice notice);
    // The window shows the profile page over everything.
    void profileRequested();

private:
    DataModel *model() const;
    ServerNotice serverTapNotice(int index);
    // Follows the model's changes; once per model.
    void follow(DataModel *model);
    AccountController *account() const;

    DataModel *m_model = nullptr;
    QPointer<DataModel> m_followed;
    AccountController *m_account = nullptr;
    ServerRowsModel *m_serverRows = nullptr;
    int m_tick = 0;
    bool m_firstPage = true;
    bool m_firstStrip = true;
};

} // namespace qx
