#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace qx::service {

// HS256 JSON Web Tokens under the service's signing key.
class TokenSigner {
public:
    explicit TokenSigner(QByteArray key)
        : m_key(std::move(key))
    {
    }

    QString issue(const QJsonObject &claims) const;
    // The claims of a token with a good signature, the given "token_type" and
    // an "exp" after `now` (seconds since the epoch); nothing otherwise.
    std::optional<QJsonObject> verify(const QString &token, const QString &type, qint64 now) const;

private:
    QByteArray m_key;
};

// Salted PBKDF2-HMAC-SHA256 password hashes, "pbkdf2_sha256$<iterations>$<salt>$<hash>".
QString hashPassword(const QString &password);
bool checkPassword(const QString &password, const QString &stored);

} // namespace qx::service
