#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace qx {

// A Google account as the sign-in SDK hands it over.
struct GoogleAccount {
    QString id;
    QString email;
    QString displayName;
};

// What the SDK gives for a signed-in account.
struct GoogleAuthentication {
    QString idToken;
    QString accessToken;
};

// Google Sign-In as the application uses it: one process-wide client with
// the single scope "email". A phone build adapts its SDK to this interface;
// elsewhere the layer is "none" (no account, nothing to sign out).
class GoogleSignInLayer {
public:
    using AccountListener = std::function<void(const std::optional<GoogleAccount> &)>;

    virtual ~GoogleSignInLayer() = default;
    // Signs in without showing anything: the account the device remembers.
    virtual QCoro::Task<std::optional<GoogleAccount>> signInSilently() = 0;
    // The account chooser; nothing when the user closed it.
    virtual QCoro::Task<std::optional<GoogleAccount>> signIn() = 0;
    // Tokens of `account`; throws when the SDK cannot get them.
    virtual QCoro::Task<GoogleAuthentication> authentication(GoogleAccount account) = 0;
    virtual QCoro::Task<> signOut() = 0;
    virtual std::optional<GoogleAccount> currentUser() const = 0;
    virtual bool isSignedIn() const = 0;
    // Called at every change of the current account, for the life of the
    // process.
    virtual void onCurrentUserChanged(AccountListener listener) = 0;
};

GoogleSignInLayer &googleSignIn();
void setGoogleSignIn(GoogleSignInLayer *layer); // not owned; nullptr: none

} // namespace qx
