#pragma once

#include "http_front.h"

#include <QString>

// Checks shared by the account routes; each answers the refusal, or nothing.
namespace qx::service::rules {

constexpr int kPinLength = 6;
constexpr qint64 kPinLifetimeSecs = 10 * 60;
constexpr int kMinPasswordLength = 8;
constexpr int kMaxPasswordLength = 128;
constexpr int kMaxEmailLength = 254;

std::optional<Reply> checkEmail(const QString &email, const QString &field = QStringLiteral("email"));
std::optional<Reply> checkNewPassword(const QString &password, const QString &field);
std::optional<Reply> required(const QString &value, const QString &field);
// Refusal for a PIN that did not match.
Reply pinRefusal(bool wrong);

} // namespace qx::service::rules
