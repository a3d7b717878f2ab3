#pragma once

#include "tokens.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace qx::service {

// The service as an identity source of its own, for demos and tests: it
// issues signed identity tokens for "google" and "apple" (issuer, audience,
// e-mail, expiry) and checks them again at /user/from<source>/. The key is
// its own, apart from the key of the access tokens.
class IdentitySource {
public:
    static constexpr qint64 kDefaultLifetimeSecs = 3600;
    static constexpr qint64 kMaxLifetimeSecs = 30LL * 24 * 3600;

    explicit IdentitySource(QByteArray key)
        : m_signer(std::move(key))
    {
    }

    static bool knows(const QString &source);
    static QString issuerOf(const QString &source);
    static QString audienceOf(const QString &source);

    // A token for `email`, valid for `lifetimeSecs` from `now` (negative:
    // already expired). `audience` overrides the source's own, which makes
    // a token meant for somebody else. `emailVerified` is the token's
    // "email_verified" claim as the source would write it (true, false,
    // "true", "false"); an undefined value leaves the claim out.
    QString issue(const QString &source, const QString &email, qint64 now, qint64 lifetimeSecs,
                  const std::optional<QString> &audience = std::nullopt, const QJsonValue &emailVerified = true) const;

    // Malformed: not a token at all (three Base64url parts). Refused: a bad
    // signature, another issuer or audience, expired, or no e-mail.
    enum class Outcome { Valid, Malformed, Refused };
    struct Checked {
        Outcome outcome = Outcome::Refused;
        QString email; // when Valid
        // The source vouches that `email` belongs to the token's holder:
        // "email_verified" is true (or the text "true", as some sources write it).
        bool emailVerified = false;
    };
    // Checks a token of `source` at `now` (seconds since the epoch).
    Checked verify(const QString &source, const QString &token, qint64 now) const;

private:
    TokenSigner m_signer;
};

} // namespace qx::service
