// The service's token check: a token passes only with our signature, the
// asked type and an expiry after now. Forged texts and tokens we sign over
// arbitrary claims are both tried.
#include "fuzz_support.h"
#include "tokens.h"

#include <QJsonDocument>

using namespace qx::service;

namespace {
// The first input byte picks one of two paths: an even one hands the rest to verify() as a token
// text, an odd one parses the rest as a JSON object, signs it with issue() and verifies the
// result. Both paths use one signer, so signing and checking share the key. The time is a
// constant, so an input is judged alike on each run.
constexpr qint64 kNow = 1700000000;
const TokenSigner &signer()
{
    static const TokenSigner s(QByteArray("fuzz-signing-key-0123456789abcdef"));
    return s;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray input = fuzz::bytes(data + 1, size - 1);
    const QString type = QStringLiteral("access");
    if (data[0] % 2 == 0) {
        const auto claims = signer().verify(QString::fromUtf8(input), type, kNow);
        if (claims) {
            const QJsonValue exp = claims->value(QStringLiteral("exp"));
            fuzz::check(claims->value(QStringLiteral("token_type")).toString() == type && exp.isDouble()
                            && exp.toDouble() >= double(kNow + 1),
                        "a passing token has the type and a live expiry", QString::fromUtf8(input));
        }
        return 0;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(input);
    if (!doc.isObject())
        return 0;
    const QJsonObject claims = doc.object();
    const QString token = signer().issue(claims);
    const auto verified = signer().verify(token, type, kNow);
    const QJsonValue exp = claims.value(QStringLiteral("exp"));
    // The expected verdict is worked out from the claims and the token's length alone. As exp is
    // compared with kNow + 1, both 1700000000 and 1700000000.5 must be refused and 1700000001
    // accepted; a token above 4096 characters must be refused whatever it claims.
    const bool shouldPass = token.size() <= 4096 && claims.value(QStringLiteral("token_type")).toString() == type
                            && exp.isDouble() && exp.toDouble() >= double(kNow + 1);
    fuzz::check(verified.has_value() == shouldPass, "verify accepts exactly our live tokens of the type",
                QString::fromUtf8(input));
    if (verified)
        fuzz::check(*verified == claims, "verify gives the claims back", QString::fromUtf8(input));
    return 0;
}
