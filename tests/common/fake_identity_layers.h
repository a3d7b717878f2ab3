#pragma once

// Recording identity layers: they stand where a phone build's Google
// Sign-In and Sign in with Apple adapters stand, hand over what the test
// sets, and count the calls.
#include "platform/identity_apple.h"
#include "platform/identity_google.h"

#include <functional>
#include <vector>

namespace qx::test {

class RecordingGoogleSignIn final : public GoogleSignInLayer {
public:
    std::optional<GoogleAccount> remembered; // what a silent sign-in finds
    std::optional<GoogleAccount> chosen;     // what the chooser gives; none: the user closed it
    std::function<QString(const QString &email)> idTokenFor = [](const QString &) { return QStringLiteral("id"); };
    int silentCalls = 0, chooserCalls = 0, authenticationCalls = 0, signOutCalls = 0;

    QCoro::Task<std::optional<GoogleAccount>> signInSilently() override
    {
        ++silentCalls;
        setCurrent(remembered);
        co_return remembered;
    }
    QCoro::Task<std::optional<GoogleAccount>> signIn() override
    {
        ++chooserCalls;
        if (chosen) {
            remembered = chosen;
            setCurrent(chosen);
        }
        co_return chosen;
    }
    QCoro::Task<GoogleAuthentication> authentication(GoogleAccount account) override
    {
        ++authenticationCalls;
        co_return GoogleAuthentication{idTokenFor(account.email), QStringLiteral("access-of-") + account.email};
    }
    QCoro::Task<> signOut() override
    {
        ++signOutCalls;
        remembered.reset();
        setCurrent(std::nullopt);
        co_return;
    }
    std::optional<GoogleAccount> currentUser() const override { return m_current; }
    bool isSignedIn() const override { return m_current.has_value(); }
    void onCurrentUserChanged(AccountListener listener) override { m_listeners.push_back(std::move(listener)); }

    void setCurrent(const std::optional<GoogleAccount> &account)
    {
        m_current = account;
        for (const auto &l : m_listeners)
            l(account);
    }
    std::size_t listenerCount() const { return m_listeners.size(); }

private:
    std::optional<GoogleAccount> m_current;
    std::vector<AccountListener> m_listeners;
};

class RecordingAppleSignIn final : public AppleSignInLayer {
public:
    AppleIdCredential credential;
    bool cancel = false;
    QList<QStringList> requests; // the scopes of each request

    QCoro::Task<AppleIdCredential> getAppleIdCredential(QStringList scopes) override
    {
        requests.append(scopes);
        if (cancel)
            throw AppleSignInError(true, QStringLiteral("The user canceled the authorization attempt."));
        co_return credential;
    }
};

// Installs both for the life of the object.
struct IdentityLayersInstalled {
    RecordingGoogleSignIn google;
    RecordingAppleSignIn apple;
    IdentityLayersInstalled()
    {
        setGoogleSignIn(&google);
        setAppleSignIn(&apple);
    }
    ~IdentityLayersInstalled()
    {
        setGoogleSignIn(nullptr);
        setAppleSignIn(nullptr);
    }
};

} // namespace qx::test
