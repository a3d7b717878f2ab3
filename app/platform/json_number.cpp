/*
 * Turns JSON numbers into qint64: an integer the parser kept exact is taken as it is, and any
 * other number goes through a clamping conversion from double.
 */
#include "json_number.h"

#include <QVariant>

#include <cmath>
#include <limits>

namespace qx {

namespace {
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
// 2^63: the first double above the range; -2^63 itself is in it.
constexpr double kTwoTo63 = 9223372036854775808.0;
} // namespace

qint64 saturatedInteger(double value)
{
    // NaN would fail both range tests below and reach the cast.
    if (std::isnan(value))
        return 0;
    if (value >= kTwoTo63)
        return kMax;
    if (value < -kTwoTo63)
        return kMin;
    return qint64(value);
}

std::optional<qint64> jsonInteger(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // Integers the parser kept exact stay exact beyond 2^53.
    const QVariant exact = value.toVariant();
    if (exact.typeId() == QMetaType::LongLong)
        return exact.toLongLong();
    return saturatedInteger(value.toDouble());
}

qint64 jsonInteger(const QJsonValue &value, qint64 fallback) { return jsonInteger(value).value_or(fallback); }

qint64 saturatedSum(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (!qAddOverflow(a, b, &sum))
        return sum;
    // Only operands of the same sign can overflow, so the sign of b tells which end was passed:
    // kMax + 1 stays kMax.
    return b > 0 ? kMax : kMin;
}

} // namespace qx
