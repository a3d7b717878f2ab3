#pragma once

#include <QJsonValue>
#include <QtGlobal>

#include <optional>

namespace qx {

// Whole numbers read from JSON and other outside sources. Fractions are cut
// toward zero; values beyond the range of qint64 (1e300, -1e300) stop at its
// ends instead of being converted, which would be undefined.
qint64 saturatedInteger(double value); // NaN gives 0
// Nothing when `value` is not a number.
std::optional<qint64> jsonInteger(const QJsonValue &value);
qint64 jsonInteger(const QJsonValue &value, qint64 fallback);
// a + b, stopping at the ends of the range.
qint64 saturatedSum(qint64 a, qint64 b);

} // namespace qx
