/*
 * Issues identity tokens and checks them again, with issuer and audience both derived from the
 * name of the source. Tokens of the two known sources are signed by the same TokenSigner, so the
 * signature does not tell them apart; the issuer and audience claims do. verify goes from the
 * cheap test of the form to the signer and then to the single claims, and a token must pass each
 * step to be Valid.
 */
#include "identity.h"

#include <QJsonObject>
#include <QRegularExpression>

namespace qx::service {

namespace {
const QString kTokenType = QStringLiteral("identity");
const QString kIssuerBase = QStringLiteral("https://identity.quarnix-service.invalid/");
const QString kAudienceBase = QStringLiteral("quarnix-client.");
} // namespace

bool IdentitySource::knows(const QString &source)
{
    return source == QLatin1String("google") || source == QLatin1String("apple");
}

QString IdentitySource::issuerOf(const QString &source) { return kIssuerBase + source; }

QString IdentitySource::audienceOf(const QString &source) { return kAudienceBase + source; }

// Does not check `source`; a caller that needs a known one asks knows() first. A negative lifetime
// simply puts "exp" before "iat".
QString IdentitySource::issue(const QString &source, const QString &email, qint64 now, qint64 lifetimeSecs,
                              const std::optional<QString> &audience, const QJsonValue &emailVerified) const
{
    QJsonObject claims{{QStringLiteral("token_type"), kTokenType},
                       {QStringLiteral("iss"), issuerOf(source)},
                       {QStringLiteral("aud"), audience.value_or(audienceOf(source))},
                       {QStringLiteral("email"), email},
                       {QStringLiteral("iat"), double(now)},
                       {QStringLiteral("exp"), double(now + lifetimeSecs)}};
    if (!emailVerified.isUndefined())
        claims.insert(QStringLiteral("email_verified"), emailVerified);
    return m_signer.issue(claims);
}

IdentitySource::Checked IdentitySource::verify(const QString &source, const QString &token, qint64 now) const
{
    // Static, so the pattern is built once and shared by later calls.
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9_-]+\\.[A-Za-z0-9_-]+\\.[A-Za-z0-9_-]+$"));
    if (!shape.match(token).hasMatch())
        return {Outcome::Malformed, {}};
    // An empty result stands for Refused, the default of Checked. The caller is not told which of
    // the later tests failed.
    if (!knows(source))
        return {};
    const std::optional<QJsonObject> claims = m_signer.verify(token, kTokenType, now);
    // A token issued for "apple" has the audience "quarnix-client.apple" and is refused when
    // checked as "google". A missing claim reads as an empty string and fails in the same way.
    if (!claims || claims->value(QStringLiteral("iss")).toString() != issuerOf(source)
        || claims->value(QStringLiteral("aud")).toString() != audienceOf(source))
        return {};
    const QString email = claims->value(QStringLiteral("email")).toString().trimmed();
    if (email.isEmpty())
        return {};
    // A missing or false claim does not refuse the token: it stays Valid with emailVerified false,
    // and the caller must look at both. Just the boolean true and the exact text "true" count, not
    // 1 or "True".
    const QJsonValue verified = claims->value(QStringLiteral("email_verified"));
    return {Outcome::Valid, email, verified == QJsonValue(true) || verified == QJsonValue(QStringLiteral("true"))};
}

} // namespace qx::service
