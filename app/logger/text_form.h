#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariant>

namespace qx {

// The standard text form of a value as the logs and the screens write it:
// texts as they are, null as "null", booleans as "true"/"false", lists as
// their elements in brackets separated by ", ", maps as {key: value, ...}.
QString textForm(const QVariant &value);
QString textForm(const QJsonValue &value);

} // namespace qx
