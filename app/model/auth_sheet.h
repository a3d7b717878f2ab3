#pragma once

#include "http_client.h"

#include "platform/identity_google.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

namespace qx {

class DataModel;
enum class OsPlatform;

// The sheet's accent colour (ARGB) by platform and application id.
quint32 authAccentColour(OsPlatform platform, const QString &applicationId);

// Opens the sign-in sheet when the user holds no valid access token and
// isAuthShow asks for it. Starts at once; the home skins call it on every
// build and need not wait for it.
QCoro::Task<> authCheck(DataModel &model, QString routeName = QStringLiteral("/"));

// The sign-in sheet: three modes over an e-mail, a password and a mailed
// PIN. One object per opening; the inputs and the mode are process-wide.
// The screen binds to the properties and closes on closeRequested().
class AuthSheet : public QObject {
    Q_OBJECT
    Q_PROPERTY(AuthMode authMode READ authMode WRITE setAuthMode NOTIFY changed)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
    Q_PROPERTY(QString pin READ pin WRITE setPin NOTIFY changed)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY changed)
    Q_PROPERTY(bool showPassword READ showPassword WRITE setShowPassword NOTIFY changed)
    Q_PROPERTY(bool agreed READ agreed WRITE setAgreed NOTIFY changed)
    Q_PROPERTY(QString sheetMessage READ sheetMessage NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QStringList modeTitles READ modeTitles CONSTANT)
    Q_PROPERTY(QString submitText READ submitText NOTIFY changed)
    Q_PROPERTY(QString passwordLabel READ passwordLabel NOTIFY changed)
    Q_PROPERTY(QString pinButtonText READ pinButtonText NOTIFY changed)
    Q_PROPERTY(bool pinVisible READ pinVisible NOTIFY changed)
    Q_PROPERTY(bool agreementVisible READ agreementVisible NOTIFY changed)
    Q_PROPERTY(QString identitySource READ identitySource CONSTANT)
    Q_PROPERTY(bool identityVisible READ identityVisible NOTIFY changed)
    Q_PROPERTY(QString identityButtonText READ identityButtonText CONSTANT)
    Q_PROPERTY(bool appleStyle READ appleStyle CONSTANT)
    Q_PROPERTY(QString accentColor READ accentColorName CONSTANT)

public:
    // What the e-mail action does (QML: AuthSheetState.SignIn, ...); the
    // values are the indexes of modeTitles.
    enum class AuthMode { SignIn, SignUp, ResetPassword };
    Q_ENUM(AuthMode)

    static constexpr int kSubmitPauseMs = 1000;
    static constexpr int kIdentityPauseMs = 100;

    explicit AuthSheet(DataModel &model, QObject *parent = nullptr);

    AuthMode authMode() const;
    void setAuthMode(AuthMode mode);
    QString email() const;
    void setEmail(const QString &text);
    QString password() const;
    void setPassword(const QString &text);
    QString pin() const;
    void setPin(const QString &text);
    bool isBusy() const { return m_busy; }
    bool showPassword() const { return m_showPassword; }
    void setShowPassword(bool on);
    bool agreed() const { return m_agreed; }
    void setAgreed(bool on);
    QString sheetMessage() const { return m_message; }
    // The status line: sheetMessage with every "**" replaced by the flavour id.
    QString statusText() const;
    QString title() const;
    static QStringList modeTitles();
    QString modeTitle() const;
    QString submitText() const;
    QString passwordLabel() const;
    QString pinButtonText() const;
    bool pinVisible() const { return authMode() != AuthMode::SignIn; }
    bool agreementVisible() const { return authMode() != AuthMode::ResetPassword; }
    // "apple" on iOS and macOS, "google" on Android, else empty.
    QString identitySource() const;
    // The identity source button: not when resetting the password, and only
    // where a source exists.
    bool identityVisible() const { return authMode() != AuthMode::ResetPassword && !identitySource().isEmpty(); }
    QString identityButtonText() const;
    // The identity button is Apple's white outlined one (iOS, macOS).
    bool appleStyle() const { return identitySource() == QLatin1String("apple"); }
    // The Google account last seen by this sheet.
    const std::optional<GoogleAccount> &currentUser() const { return m_currentUser; }
    quint32 accentColour() const;
    QString accentColorName() const; // "#AARRGGBB"
    bool isClosed() const { return m_closed; }

    // The agreement check: false, with "Must Agree First!", when not ticked.
    bool checkAgreed();
    // The request body of the e-mail action of the current mode.
    QJsonObject requestBody() const;

    // The buttons, for the screen.
    Q_INVOKABLE void submit();
    Q_INVOKABLE void requestPin();
    Q_INVOKABLE void close();
    Q_INVOKABLE void openTerms();
    Q_INVOKABLE void openPrivacy();
    // The identity source button: Google on Android, Apple on iOS and macOS.
    Q_INVOKABLE void identitySignIn();
    // The same, awaitable.
    QCoro::Task<> submitTask();
    QCoro::Task<> requestPinTask();
    QCoro::Task<> googleSignInTask();
    QCoro::Task<> appleSignInTask();
    // Signs in with a token of an identity source ("Google" or "Apple").
    QCoro::Task<> signin_from(QString source, QString email, QString token, QString fullname);
    // On opening (Android): follow the Google client's current account and
    // try a silent sign-in, so that the button finds the account at once.
    void startIdentitySource();
    // Stores the answer of a sign-in, refreshes, then closes the sheet and
    // shows the status in the notice bar after `pauseMs`.
    QCoro::Task<> finishSignIn(QJsonObject answer, int pauseMs);

Q_SIGNALS:
    void changed();
    void closeRequested();

private:
    void setState(bool busy, const QString &message);
    QCoro::Task<std::optional<HttpResponse>> postLogged(QString path, QJsonObject body);
    QString postPath(AuthMode mode) const;

    QPointer<DataModel> m_model;
    bool m_busy = false;
    bool m_showPassword = false;
    bool m_agreed = true;
    QString m_message;
    bool m_closed = false;
    std::optional<GoogleAccount> m_currentUser;
};

// What the sign-in sheet keeps for the whole process, so that text typed
// into it is still there when it opens again.
struct AuthInputs {
    AuthSheet::AuthMode authMode = AuthSheet::AuthMode::SignIn;
    QString email;
    QString password;
    QString pin;
};
AuthInputs &authInputs();

} // namespace qx
