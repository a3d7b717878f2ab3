#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace qx {

// An Apple ID credential as Sign in with Apple hands it over. Apple gives the
// e-mail and the name parts only at the first authorisation of an app.
struct AppleIdCredential {
    QString userIdentifier;
    std::optional<QString> identityToken; // a JWT
    std::optional<QString> email;
    std::optional<QString> givenName;
    std::optional<QString> familyName;
};

// Raised when no credential came: the user closed the sheet (`cancelled`),
// or the platform could not ask.
class AppleSignInError : public std::runtime_error {
public:
    AppleSignInError(bool cancelled, const QString &message)
        : std::runtime_error(message.toStdString())
        , m_cancelled(cancelled)
    {
    }
    bool cancelled() const { return m_cancelled; }

private:
    bool m_cancelled;
};

// Sign in with Apple as the application uses it. A phone or Mac build adapts
// the system's authorisation services to this interface; elsewhere the layer
// is "none" and every request fails with AppleSignInError.
class AppleSignInLayer {
public:
    static inline const QString kScopeEmail = QStringLiteral("email");

    virtual ~AppleSignInLayer() = default;
    virtual QCoro::Task<AppleIdCredential> getAppleIdCredential(QStringList scopes) = 0;
};

AppleSignInLayer &appleSignIn();
void setAppleSignIn(AppleSignInLayer *layer); // not owned; nullptr: none

} // namespace qx
