// Reading a JSON Web Token's payload and expiry from any text, signed or not.
#include "fuzz_support.h"
#include "jwt.h"

using namespace qx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString token = QString::fromUtf8(fuzz::bytes(data, size));
    const auto payload = jwtPayload(token);
    const auto expiry = jwtExpiry(token);
    fuzz::check(payload || !expiry, "an expiry needs a payload");
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    const bool expired = jwtExpired(token, now);
    fuzz::check(!expired || expiry, "only a token with an expiry expires");
    if (expiry)
        (void)wholeHoursBetween(now, *expiry);
    return 0;
}
