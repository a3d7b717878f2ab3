/*
 * Masks secrets in copies of JSON values and in text, leaving the caller's data untouched. JSON is
 * walked recursively and judged by member name, text is searched by pattern, and both put the same
 * mask in place of what they hide.
 */
#include "redaction.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace qx {

namespace {
constexpr auto kHidden = "***";
constexpr const char *kSecretMembers[] = {"vpnpassword", "access", "refresh", "access_token", "refresh_token"};

// The match is exact and case-sensitive, so a new secret member needs its own entry in
// kSecretMembers, spelled as it arrives.
bool isSecretMember(const QString &key)
{
    for (const char *secret : kSecretMembers)
        if (key == QLatin1String(secret))
            return true;
    return false;
}
} // namespace

QJsonValue redactSecrets(const QJsonValue &value)
{
    if (value.isObject()) {
        QJsonObject out = value.toObject();
        // A secret member is replaced whole, even if it holds an object or array; other members
        // are searched further down.
        for (auto it = out.begin(); it != out.end(); ++it)
            it.value() = isSecretMember(it.key()) ? QJsonValue(QLatin1String(kHidden)) : redactSecrets(it.value());
        return out;
    }
    if (value.isArray()) {
        QJsonArray out = value.toArray();
        for (qsizetype i = 0; i < out.size(); ++i)
            out.replace(i, redactSecrets(out.at(i)));
        return out;
    }
    // A bare string comes back as it is, because only a member name marks a value as secret.
    return value;
}

QString redactQuery(const QString &text)
{
    // Up to the next parameter, fragment or blank: a message may go on after
    // the URL it quotes.
    static const QRegularExpression email(QStringLiteral("([?&]email=)[^&#\\s]*"),
                                          QRegularExpression::CaseInsensitiveOption);
    // The captured prefix is put back, so "/a?x=1&email=b&y=2" becomes "/a?x=1&email=***&y=2" and
    // a differently cased "Email=" keeps its spelling.
    return QString(text).replace(email, QStringLiteral("\\1") + QLatin1String(kHidden));
}

} // namespace qx
