// The identity layers' slots and their "none" implementations: what a
// platform without Google Sign-In or Sign in with Apple offers.
#include "identity_apple.h"
#include "identity_google.h"
#include "logger/logger.h"

namespace qx {

namespace {
class NoGoogleSignIn final : public GoogleSignInLayer {
public:
    QCoro::Task<std::optional<GoogleAccount>> signInSilently() override { co_return std::nullopt; }
    // Gives the same answer as a chooser the user closed; only the warning in the log tells the
    // two apart.
    QCoro::Task<std::optional<GoogleAccount>> signIn() override
    {
        logger().warning(QStringLiteral("Google Sign-In is not available on this platform"));
        co_return std::nullopt;
    }
    QCoro::Task<GoogleAuthentication> authentication(GoogleAccount) override
    {
        throw std::runtime_error("Google Sign-In is not available on this platform");
        // Never reached, but the co_return makes this body a coroutine, so the exception is kept
        // in the task and thrown where it is awaited, not at the call.
        co_return {};
    }
    QCoro::Task<> signOut() override { co_return; }
    std::optional<GoogleAccount> currentUser() const override { return std::nullopt; }
    bool isSignedIn() const override { return false; }
    // The listener is dropped uncalled, since the account here never changes.
    void onCurrentUserChanged(AccountListener) override { }
};

class NoAppleSignIn final : public AppleSignInLayer {
public:
    QCoro::Task<AppleIdCredential> getAppleIdCredential(QStringList) override
    {
        // false, because nobody closed a sheet: the platform could not ask.
        throw AppleSignInError(false, QStringLiteral("Sign in with Apple is not available on this platform"));
        co_return {};
    }
};

GoogleSignInLayer *g_google = nullptr;
AppleSignInLayer *g_apple = nullptr;
} // namespace

GoogleSignInLayer &googleSignIn()
{
    static NoGoogleSignIn none;
    // The slot is read at each call, so a newly set layer serves the next caller, while references
    // handed out earlier still lead to the old one.
    return g_google ? *g_google : none;
}
void setGoogleSignIn(GoogleSignInLayer *layer) { g_google = layer; }

AppleSignInLayer &appleSignIn()
{
    static NoAppleSignIn none;
    return g_apple ? *g_apple : none;
}
void setAppleSignIn(AppleSignInLayer *layer) { g_apple = layer; }

} // namespace qx
