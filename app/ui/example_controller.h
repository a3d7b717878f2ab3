#pragma once

#include "example_types.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace qx {

class AccountController;
class DataModel;

// The ZephyxVpnExample skin: what its page, drawer and server picker show,
// as typed properties that follow the model, and what their taps do. The
// page is rebuilt at every notification of the model, so the state that
// must outlive a build (the picked row, the picker's rows, which of the
// drawer and the picker is open) lives here. QML reaches it as `ExampleSkin`.
class ExampleController : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ExampleSkin)
    QML_SINGLETON

    // The window's height: every size of the body scales with it.
    Q_PROPERTY(double screenHeight READ screenHeight WRITE setScreenHeight NOTIFY screenChanged)
    // screenAwareSize(1): what one unit of the body's sizes is now.
    Q_PROPERTY(double sizeUnit READ sizeUnit NOTIFY screenChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    // The public address and its place as the page shows them.
    Q_PROPERTY(QString shownAddress READ shownAddress NOTIFY changed)
    Q_PROPERTY(QString shownCountry READ shownCountry NOTIFY changed)
    Q_PROPERTY(QString shownCity READ shownCity NOTIFY changed)
    Q_PROPERTY(qx::ExampleBody body READ body NOTIFY changed)
    Q_PROPERTY(qx::ExampleDrawerTexts drawer READ drawer NOTIFY changed)
    // ExampleServer values, rebuilt when the picker opens.
    Q_PROPERTY(QVariantList pickerRows READ pickerRows NOTIFY pickerChanged)
    Q_PROPERTY(int pickedRow READ pickedRow NOTIFY pickerChanged)
    Q_PROPERTY(bool pickerOpen READ pickerOpen NOTIFY pickerChanged)
    Q_PROPERTY(bool drawerOpen READ drawerOpen WRITE setDrawerOpen NOTIFY drawerOpenChanged)

public:
    static ExampleController *create(QQmlEngine *, QJSEngine *);
    // Reads `model` and acts through `account` instead of the application's
    // model and the dialog host's account actions (tests).
    ExampleController(DataModel *model, AccountController *account, QObject *parent = nullptr);

    // The height the body's sizes were drawn for.
    static constexpr double kDesignHeight = 640;
    double screenHeight() const { return m_screenHeight; }
    void setScreenHeight(double height);
    Q_INVOKABLE double screenAwareSize(double size) const { return size * m_screenHeight / kDesignHeight; }
    double sizeUnit() const { return screenAwareSize(1); }

    QString title() const;
    QString shownAddress() const;
    QString shownCountry() const;
    QString shownCity() const;
    ExampleBody body() const;
    ExampleDrawerTexts drawer() const;

    // ---- the server picker --------------------------------------------------
    QVariantList pickerRows() const;
    QList<ExampleServer> rows() const { return m_rows; }
    int pickedRow() const { return m_picked; }
    bool pickerOpen() const { return m_pickerOpen; }
    // The tap on the server row: rebuilds the rows and opens the picker, once
    // the public address is known. True when it opened.
    Q_INVOKABLE bool tapServerRow();
    Q_INVOKABLE void openPicker();
    Q_INVOKABLE void closePicker();
    // A tap on a row: selects its node and closes the picker, unless the node
    // is gone or the account may not use it. True when it was picked.
    Q_INVOKABLE bool pick(int index);

    bool drawerOpen() const { return m_drawerOpen; }
    void setDrawerOpen(bool open);

    // ---- taps ---------------------------------------------------------------
    // Every build of the body: the sign-in check.
    Q_INVOKABLE void bodyBuilt();
    Q_INVOKABLE void toggleVpn();
    // The rectangle of the tapped control in the window.
    Q_INVOKABLE void share(int x, int y, int width, int height);
    Q_INVOKABLE void referCode();
    Q_INVOKABLE void rate();
    Q_INVOKABLE void signInOrOut();
    Q_INVOKABLE void deleteAccount();
    // Once a second while connected: the connection time moves on.
    Q_INVOKABLE void tick() { Q_EMIT changed(); }

Q_SIGNALS:
    // The model, the tunnel state or the selection changed.
    void changed();
    void pickerChanged();
    void drawerOpenChanged();
    void screenChanged();

private:
    DataModel *model() const;
    AccountController *account() const;
    void follow(DataModel *model);
    QString headline(const DataModel &m) const;
    QString buttonIcon(const DataModel &m) const;
    QString serverIcon() const;

    DataModel *m_model = nullptr;
    QPointer<DataModel> m_followed;
    AccountController *m_account = nullptr;
    double m_screenHeight = kDesignHeight;
    QList<ExampleServer> m_rows;
    int m_picked = 0;
    bool m_pickerOpen = false;
    bool m_drawerOpen = false;
};

} // namespace qx
