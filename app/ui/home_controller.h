#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace qx {

class AccountController;
class DataModel;

// What the fitness skin and its home page cards ask of the model: the texts
// they show and the actions of their controls. Every call reads the model
// anew, so the once-a-second redraws see changes made without a notification
// (a new selection). QML reaches it as `Home`.
class HomeController : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Home)
    QML_SINGLETON

public:
    static HomeController *create(QQmlEngine *, QJSEngine *);
    // Reads `model` instead of the application's model (tests).
    explicit HomeController(DataModel *model, QObject *parent = nullptr);

    // ---- the frame ----------------------------------------------------------
    // No bottom bar: the application id ends with "driskelvpn" or "_bellothvpn".
    Q_INVOKABLE bool singlePage() const;
    Q_INVOKABLE int tabIndex() const;
    // Stores `index`; false (nothing stored) when it is the stored one already.
    Q_INVOKABLE bool selectTab(int index);
    // Every build of the body: the sign-in check and the screen report.
    Q_INVOKABLE void bodyBuilt();
    // Shares the store page; the rectangle of the tapped control in the window.
    Q_INVOKABLE void share(int x, int y, int width, int height);
    // The page title of the profile page (single-page mode).
    Q_INVOKABLE QString profileTitle() const;

    // ---- entrance motions (true once per process) --------------------------
    Q_INVOKABLE bool takeFirstPageEntrance();
    Q_INVOKABLE bool takeFirstStripEntrance();

    // ---- home page texts ----------------------------------------------------
    Q_INVOKABLE QString statusTitle() const;
    Q_INVOKABLE QString accountTitle() const;
    Q_INVOKABLE QString accountAction() const;
    Q_INVOKABLE QString noteText() const;
    // "share", "login" or "refresh": the icon of a title's action.
    Q_INVOKABLE QString actionIcon(const QString &actionText) const;
    // What the action of a title does depends on its title and action text.
    Q_INVOKABLE void titleAction(const QString &title, const QString &actionText);

    // ---- connection card ----------------------------------------------------
    // {line1, line2, on, connecting, connected, disconnected, status, flag}
    Q_INVOKABLE QVariantMap runningState() const;
    Q_INVOKABLE void toggleVpn();
    // Once a second while the card is shown: the quota check while connected.
    Q_INVOKABLE void runningTick();

    // ---- recent servers and server rows -------------------------------------
    // {mask, country, city, flag}
    Q_INVOKABLE QVariantMap nodeView(const QJsonObject &node) const;
    Q_INVOKABLE void selectRecent(int index);
    // {mask, location, group, latency, usable, flag}
    Q_INVOKABLE QVariantMap serverRow(const QJsonObject &node) const;
    // The tap on a server row; answers the notice {text, action, width}.
    Q_INVOKABLE QVariantMap tapServer(int index);

    // ---- quota card ---------------------------------------------------------
    // {used, unit, limit, day, vip, typeText, resetText, bell, percent, noQuota}
    Q_INVOKABLE QVariantMap quota() const;
    // The surface of one wave of the gauge (home_card_rules.h).
    Q_INVOKABLE QList<QPointF> wavePoints(double phase, double percent, int x0) const;
    // The entrance curve of the cards (home_card_rules.h).
    Q_INVOKABLE double fastOutSlowIn(double t) const;

    // Minutes between quota checks of the connection card.
    static constexpr qint64 kQuotaCheckMinutes = 2;

private:
    DataModel *model() const;
    AccountController *account();

    DataModel *m_model = nullptr;
    AccountController *m_account = nullptr;
    DataModel *m_accountModel = nullptr;
    bool m_firstPage = true;
    bool m_firstStrip = true;
};

} // namespace qx
