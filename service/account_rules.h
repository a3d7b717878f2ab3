#pragma once

#include "http_front.h"

#include <QString>

namespace qx::service {
class Context;
}

// Checks shared by the account routes; each answers the refusal, or nothing.
namespace qx::service::rules {

constexpr int kPinLength = 6;
constexpr qint64 kPinLifetimeSecs = 10 * 60;
constexpr int kMinPasswordLength = 8;
constexpr int kMaxPasswordLength = 128;
constexpr int kMaxEmailLength = 254;

// Guessing limits, per e-mail address (and, for PINs, per purpose).
constexpr qint64 kMinute = 60;
constexpr int kMaxPinGuesses = 5;                    // wrong PINs before a lockout
constexpr qint64 kPinGuessWindowSecs = 15 * kMinute; // over which they count
constexpr qint64 kPinLockoutSecs = 15 * kMinute;     // every guess refused meanwhile
constexpr int kMaxPinMails = 5;                      // PINs mailed
constexpr qint64 kPinMailWindowSecs = 60 * kMinute;  // per this window
constexpr int kMaxFailedSignIns = 10;
constexpr qint64 kSignInWindowSecs = 15 * kMinute;
constexpr qint64 kSignInLockoutSecs = 15 * kMinute;

std::optional<Reply> checkEmail(const QString &email, const QString &field = QStringLiteral("email"));
std::optional<Reply> checkNewPassword(const QString &password, const QString &field);
std::optional<Reply> required(const QString &value, const QString &field);
// Refusal for a PIN that did not match.
Reply pinRefusal(bool wrong);
// 429 for a caller that must wait `secs` seconds.
Reply throttled(qint64 secs);

// The throttles' key of an address and what it is used for.
QString throttleKey(const QString &email, const QString &purpose = {});
// Checks a PIN guess for `email` and `purpose`: nothing when it is right,
// else the refusal. After too many wrong guesses every guess is refused for
// a while, right or not.
std::optional<Reply> guessPin(Context &ctx, const QString &email, const QString &purpose, const QString &pin);

} // namespace qx::service::rules
