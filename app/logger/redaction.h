#pragma once

#include <QJsonValue>
#include <QString>

namespace qx {

// What a log line may show of values that carry secrets. Lines are built
// with these where a user record, a token answer or a request path goes in;
// the logger itself writes what it is given.

// The value with the values of secret members replaced by "***", at any
// depth: the VPN password of user records and nodes ("vpnpassword") and the
// tokens of token answers ("access", "refresh", "access_token",
// "refresh_token").
QJsonValue redactSecrets(const QJsonValue &value);

// The text with the value of every "email" query parameter replaced by
// "***": request paths, URLs and messages that quote them.
QString redactQuery(const QString &text);

} // namespace qx
