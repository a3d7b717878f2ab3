#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace qx {

class DataModel;

// What the screens call for the account and engagement actions: plain
// invokables that start the operation and return at once.
class AccountController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString appStoreUrl READ appStoreUrl NOTIFY storeChanged)

public:
    explicit AccountController(DataModel *model, QObject *parent = nullptr);

    QString appStoreUrl() const;

    Q_INVOKABLE void authCheck(const QString &routeName = QStringLiteral("/"));
    Q_INVOKABLE void loginlogout();
    Q_INVOKABLE void deleteAccount();
    Q_INVOKABLE void referCode();
    // The rectangle of the tapped control, in screen coordinates.
    Q_INVOKABLE void shareApp(int x = 0, int y = 0, int width = 0, int height = 0);
    Q_INVOKABLE void rateApp();
    Q_INVOKABLE void openPrivacyPolicy();
    Q_INVOKABLE void openTermsOfService();
    Q_INVOKABLE void openFeedbackMail();

Q_SIGNALS:
    void storeChanged();

private:
    QPointer<DataModel> m_model;
};

} // namespace qx
