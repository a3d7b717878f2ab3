#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

namespace qx {

class DataModel;

// The account deletion dialog for one run of deleteAccount(): the e-mail
// that must equal the account's, the PIN button over the shared countdown,
// the mailed PIN and the confirm step. The screen binds to it and closes when
// closeRequested() arrives.
class DeleteAccountDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString accountEmail READ accountEmail CONSTANT)
    Q_PROPERTY(QString emailInput READ emailInput WRITE setEmailInput NOTIFY changed)
    Q_PROPERTY(QString emailMessage READ emailMessage NOTIFY changed)
    Q_PROPERTY(QString pinInput READ pinInput WRITE setPinInput NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString pinButtonText READ pinButtonText NOTIFY changed)
    Q_PROPERTY(bool accountDeleted READ accountDeleted NOTIFY changed)

public:
    explicit DeleteAccountDialog(DataModel &model, QObject *parent = nullptr);

    QString title() const;
    QString accountEmail() const { return m_accountEmail; }
    QString emailInput() const { return m_emailInput; }
    void setEmailInput(const QString &text);
    // Empty while the input equals the account e-mail; the account e-mail
    // otherwise.
    QString emailMessage() const;
    QString pinInput() const { return m_pinInput; }
    void setPinInput(const QString &text);
    bool busy() const { return m_busy; }
    QString status() const { return m_status; }
    QString pinButtonText() const;
    bool accountDeleted() const { return m_accountDeleted; }
    bool isClosed() const { return m_closed; }

    // The buttons, for the screen.
    Q_INVOKABLE void sendPin();
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void cancel();
    // The same, awaitable.
    QCoro::Task<> sendPinTask();
    QCoro::Task<> confirmTask();

Q_SIGNALS:
    void changed();
    void closeRequested();

private:
    void close();
    void setBusyStatus(bool busy, const QString &status);

    QPointer<DataModel> m_model;
    QString m_accountEmail;
    QString m_emailInput;
    QString m_pinInput;
    bool m_busy = false;
    QString m_status;
    bool m_accountDeleted = false;
    bool m_closed = false;
};

} // namespace qx
