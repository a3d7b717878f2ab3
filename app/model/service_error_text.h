#pragma once

#include "http_client.h"

#include <QJsonValue>
#include <QString>

#include <optional>

namespace qx {

// The service error text of an answer: "(" status ") : " and the body in
// one line, with the framing of the service's error records removed.
QString resperr(const HttpResponse &response);
// The same from the parts; a missing status is written "null".
QString resperr(std::optional<int> statusCode, const QJsonValue &body);

// The text form of a decoded body: objects as {key: value, ...}, arrays as
// [a, b], strings without quotes.
QString bodyTextForm(const QJsonValue &body);

// The status line of a request that got no answer: "Fail" and why.
QString transportFailureText(const HttpFailure &failure);

} // namespace qx
