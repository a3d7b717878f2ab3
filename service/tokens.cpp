/*
 * Issues and checks signed tokens and hashes passwords, on top of OpenSSL's HMAC and PBKDF2. A
 * token is three base64url parts joined by dots, and its signature covers the first two exactly as
 * they are written in the token. A password hash is one text that carries its own iteration count
 * and salt, so checkPassword() needs nothing but that text and the password.
 */
#include "tokens.h"

#include "secrets.h"

#include <QJsonDocument>
#include <QStringList>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cmath>

namespace qx::service {

namespace {
constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
// Applies to new hashes. Changing it leaves stored ones valid, because checkPassword() uses the
// count written in each of them.
constexpr int kPbkdf2Iterations = 60000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
constexpr int kMaxTokenLength = 4096;

QByteArray hs256(const QByteArray &key, const QByteArray &data)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.constData(), key.size(), reinterpret_cast<const unsigned char *>(data.constData()),
         size_t(data.size()), out, &length);
    return QByteArray(reinterpret_cast<const char *>(out), int(length));
}

QByteArray pbkdf2(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray pw = password.toUtf8();
    QByteArray out(kHashBytes, Qt::Uninitialized);
    PKCS5_PBKDF2_HMAC(pw.constData(), pw.size(), reinterpret_cast<const unsigned char *>(salt.constData()), salt.size(),
                      iterations, EVP_sha256(), kHashBytes, reinterpret_cast<unsigned char *>(out.data()));
    return out;
}
} // namespace

// Adds no claims of its own: the caller has to supply "token_type" and a numeric "exp", or
// verify() will refuse the token.
QString TokenSigner::issue(const QJsonObject &claims) const
{
    const QByteArray header = QByteArray(R"({"alg":"HS256","typ":"JWT"})").toBase64(kBase64Url);
    const QByteArray payload = QJsonDocument(claims).toJson(QJsonDocument::Compact).toBase64(kBase64Url);
    const QByteArray signingInput = header + '.' + payload;
    return QString::fromLatin1(signingInput + '.' + hs256(m_key, signingInput).toBase64(kBase64Url));
}

std::optional<QJsonObject> TokenSigner::verify(const QString &token, const QString &type, qint64 now) const
{
    // Bounds the decoding and hashing work that a single token can cause.
    if (token.size() > kMaxTokenLength)
        return std::nullopt;
    const QByteArray bytes = token.toLatin1();
    const QList<QByteArray> parts = bytes.split('.');
    if (parts.size() != 3)
        return std::nullopt;
    const auto signature = QByteArray::fromBase64Encoding(parts[2], QByteArray::Base64UrlEncoding);
    // The signature is computed over the received text, not over decoded and re-encoded JSON,
    // which could differ in spacing or key order. Header and payload are parsed only after it
    // matches.
    if (!signature || !sameSecret(*signature, hs256(m_key, parts[0] + '.' + parts[1])))
        return std::nullopt;
    const auto header = QByteArray::fromBase64Encoding(parts[0], QByteArray::Base64UrlEncoding);
    if (!header
        || QJsonDocument::fromJson(*header).object().value(QStringLiteral("alg")).toString() != QLatin1String("HS256"))
        return std::nullopt;
    const auto payload = QByteArray::fromBase64Encoding(parts[1], QByteArray::Base64UrlEncoding);
    if (!payload)
        return std::nullopt;
    const QJsonObject claims = QJsonDocument::fromJson(*payload).object();
    // Keeps the kinds of token apart: an access token has a good signature too, but must not pass
    // where "refresh" is asked for.
    if (claims.value(QStringLiteral("token_type")).toString() != type)
        return std::nullopt;
    // A missing or non-numeric "exp" is refused. The fraction is cut off, so 100.9 counts as 100
    // and has expired when `now` is 100.
    const QJsonValue exp = claims.value(QStringLiteral("exp"));
    // Whole seconds count, as compared in doubles: any number converts.
    if (!exp.isDouble() || std::trunc(exp.toDouble()) <= double(now))
        return std::nullopt;
    return claims;
}

QString hashPassword(const QString &password)
{
    // A new salt each time, so equal passwords get different hashes.
    const QByteArray salt = randomBytes(kSaltBytes);
    return QStringLiteral("pbkdf2_sha256$%1$%2$%3")
        .arg(kPbkdf2Iterations)
        .arg(QString::fromLatin1(salt.toBase64()),
             QString::fromLatin1(pbkdf2(password, salt, kPbkdf2Iterations).toBase64()));
}

bool checkPassword(const QString &password, const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    // Base64 text contains no '$', so a hash made by hashPassword() splits into exactly four
    // parts.
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2_sha256"))
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    // Repeats the derivation with the stored salt and count. The result has 32 bytes, so a stored
    // hash of another length does not match.
    return sameSecret(pbkdf2(password, salt, iterations), expected);
}

} // namespace qx::service
