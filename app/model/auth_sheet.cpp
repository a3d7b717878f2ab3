// The sign-in sheet's state and texts; its flows are in auth_sheet_flows.cpp.
#include "auth_sheet.h"

#include "app_globals.h"
#include "data_model.h"
#include "engagement.h"
#include "l10n/localizations.h"
#include "pin_countdown.h"
#include "platform/seams.h"
#include "platform/task_group.h"

namespace qx {

namespace {
constexpr quint32 kAccentDefault = 0xFF3A5160;
constexpr quint32 kAccentTranslucentBlack = 0x73000000; // black at 45 %
constexpr quint32 kAccentBelloth = 0xFF00695C;
constexpr quint32 kAccentQuarnix = 0xFFBF360C;
constexpr quint32 kAccentDriskel = 0xFF767676;
} // namespace

// One object for the process, created at the first call. References to it stay valid across
// suspensions, but the values behind them can change while a flow waits.
AuthInputs &authInputs()
{
    static AuthInputs inputs;
    return inputs;
}

quint32 authAccentColour(OsPlatform platform, const QString &applicationId)
{
    if (platform != OsPlatform::Android)
        return kAccentDefault;
    // Only the end of the id counts: com.zentari.quarnixvpn ends with quarnixvpn and gives
    // kAccentQuarnix. An id that matches no suffix falls through to the default, as does every
    // platform other than Android.
    const auto endsWith = [&](const char *suffix) { return applicationId.endsWith(QLatin1String(suffix)); };
    if (endsWith("vpnsorvane") || endsWith("tindralvpn") || endsWith("pellacorvpn"))
        return kAccentTranslucentBlack;
    if (endsWith("bellothvpn"))
        return kAccentBelloth;
    if (endsWith("quarnixvpn"))
        return kAccentQuarnix;
    if (endsWith("driskelvpn"))
        return kAccentDriskel;
    return kAccentDefault;
}

AuthSheet::AuthSheet(DataModel &model, QObject *parent)
    : QObject(parent)
    , m_model(&model)
{
    // pinButtonText is read from the countdown, so each change there is passed on as changed() to
    // make the bindings read it again. With this sheet as the receiver, the connection ends when
    // the sheet is destroyed.
    connect(&PinCountdown::of(model), &PinCountdown::changed, this, &AuthSheet::changed);
}

AuthSheet::AuthMode AuthSheet::authMode() const { return authInputs().authMode; }
void AuthSheet::setAuthMode(AuthMode mode)
{
    // A number outside the enum, such as 3, leaves the mode as it was and emits nothing. The mode
    // serves as an index into modeTitles and the request paths, so it has to stay between 0 and 2.
    switch (mode) {
    case AuthMode::SignIn:
    case AuthMode::SignUp:
    case AuthMode::ResetPassword: break;
    default: return; // QML can write any number
    }
    authInputs().authMode = mode;
    Q_EMIT changed();
}

QString AuthSheet::email() const { return authInputs().email; }
void AuthSheet::setEmail(const QString &text)
{
    authInputs().email = text;
    Q_EMIT changed();
}
QString AuthSheet::password() const { return authInputs().password; }
void AuthSheet::setPassword(const QString &text)
{
    authInputs().password = text;
    Q_EMIT changed();
}
QString AuthSheet::pin() const { return authInputs().pin; }
void AuthSheet::setPin(const QString &text)
{
    authInputs().pin = text;
    Q_EMIT changed();
}

void AuthSheet::setShowPassword(bool on)
{
    m_showPassword = on;
    Q_EMIT changed();
}

void AuthSheet::setAgreed(bool on)
{
    m_agreed = on;
    Q_EMIT changed();
}

// Busy flag and message change under a single signal, so the screen does not see a new message
// with the old busy state. A caller that wants to change just one of them passes the current value
// of the other.
void AuthSheet::setState(bool busy, const QString &message)
{
    m_busy = busy;
    m_message = message;
    Q_EMIT changed();
}

QString AuthSheet::statusText() const
{
    // The replacement is made on a copy at each read, so m_message keeps its "**". For a flavour
    // id of abc, "** ready" reads "abc ready"; once the model is gone the asterisks stay.
    QString text = m_message;
    return m_model ? text.replace(QStringLiteral("**"), m_model->flavourId()) : text;
}

QStringList AuthSheet::modeTitles()
{
    return {l10n::text("sign_in"), l10n::text("sign_up"), l10n::text("reset_password")};
}

// The order of modeTitles has to follow AuthMode: ResetPassword is 2 and picks the third title. An
// index outside the list would give an empty string, not a failure.
QString AuthSheet::modeTitle() const { return modeTitles().value(int(authMode())); }

QString AuthSheet::title() const { return globals().packageInfo.appName + QLatin1Char(' ') + modeTitle(); }

QString AuthSheet::submitText() const
{
    return QStringLiteral("📨 ") + l10n::text("email") + QLatin1Char(' ') + modeTitle();
}

QString AuthSheet::passwordLabel() const
{
    return l10n::text(authMode() == AuthMode::ResetPassword ? "new_password" : "password");
}

QString AuthSheet::pinButtonText() const { return m_model ? PinCountdown::of(*m_model).buttonText() : QString(); }

// An empty answer also hides the identity button, since identityVisible() tests for it.
QString AuthSheet::identitySource() const
{
    switch (seams::platform()) {
    case OsPlatform::Ios:
    case OsPlatform::Macos: return QStringLiteral("apple");
    case OsPlatform::Android: return QStringLiteral("google");
    default: return {};
    }
}

quint32 AuthSheet::accentColour() const
{
    return authAccentColour(seams::platform(), globals().packageInfo.packageName);
}

QString AuthSheet::accentColorName() const
{
    // Hex digits come without leading zeros, so the padding keeps the alpha part in place:
    // 0x0F000000 would print as the seven digits f000000 and becomes #0F000000.
    return QLatin1Char('#') + QString::number(accentColour(), 16).rightJustified(8, QLatin1Char('0')).toUpper();
}

bool AuthSheet::checkAgreed()
{
    // The current busy flag is passed back unchanged, so a missing tick alters just the message.
    if (!m_agreed)
        setState(m_busy, l10n::text("agreefirst"));
    return m_agreed;
}

// Reads the inputs and the mode at the time of the call, so switching the mode first changes the
// shape of the body; submitTask() relies on this to sign in after a sign-up. The PIN travels as
// "token", and the password key differs in each mode. Outer spaces are removed from every value,
// the password included.
QJsonObject AuthSheet::requestBody() const
{
    const AuthInputs &in = authInputs();
    switch (in.authMode) {
    case AuthMode::SignUp:
        return {{QStringLiteral("email"), in.email.trimmed()},
                {QStringLiteral("password1"), in.password.trimmed()},
                {QStringLiteral("token"), in.pin.trimmed()}};
    case AuthMode::ResetPassword:
        return {{QStringLiteral("email"), in.email.trimmed()},
                {QStringLiteral("new_password1"), in.password.trimmed()},
                {QStringLiteral("token"), in.pin.trimmed()}};
    default:
        return {{QStringLiteral("email"), in.email.trimmed()}, {QStringLiteral("password"), in.password.trimmed()}};
    }
}

// A QCoro task runs at once up to its first suspension, so the checks at the top of submitTask()
// are done, and the busy flag is set, before this call returns to the screen.
void AuthSheet::submit() { detach(QStringLiteral("sign-in sheet submit"), submitTask()); }
void AuthSheet::requestPin() { detach(QStringLiteral("sign-in sheet PIN"), requestPinTask()); }

void AuthSheet::close()
{
    // Both the screen and finishSignIn() can close the sheet; the flag makes closeRequested() go
    // out once per sheet.
    if (m_closed)
        return;
    m_closed = true;
    Q_EMIT closeRequested();
}

void AuthSheet::openTerms()
{
    if (m_model)
        detach(QStringLiteral("terms_of_service"), terms_of_service());
}

void AuthSheet::openPrivacy()
{
    if (m_model)
        detach(QStringLiteral("privacy_policy"), privacy_policy());
}

} // namespace qx
