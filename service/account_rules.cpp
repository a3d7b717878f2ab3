/*
 * Checks input and PIN guesses for the account routes and builds the matching refusals. Each check
 * returns an empty optional to let the route go on, or a finished reply that the route returns as
 * it is. The field checks keep no state, while guessPin reads and changes the PIN store and the
 * guess throttle in the context. Its key comes from throttleKey, which callers also use for their
 * own throttles.
 */
#include "account_rules.h"

#include "context.h"

#include <QRegularExpression>

namespace qx::service::rules {

std::optional<Reply> required(const QString &value, const QString &field)
{
    if (value.isEmpty())
        return Reply::fieldError(field, QStringLiteral("This field is required."));
    return std::nullopt;
}

std::optional<Reply> checkEmail(const QString &email, const QString &field)
{
    static const QRegularExpression shape(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    if (auto r = required(email, field))
        return r;
    if (email.size() > kMaxEmailLength || !shape.match(email).hasMatch())
        return Reply::fieldError(field, QStringLiteral("Enter a valid email address."));
    return std::nullopt;
}

// For new passwords only. Lengths of 8 to 128 pass, both ends included, counted in UTF-16 units as
// QString does.
std::optional<Reply> checkNewPassword(const QString &password, const QString &field)
{
    if (auto r = required(password, field))
        return r;
    if (password.size() < kMinPasswordLength)
        return Reply::fieldError(field,
                                 QStringLiteral("This password is too short. It must contain at least %1 characters.")
                                     .arg(kMinPasswordLength));
    if (password.size() > kMaxPasswordLength)
        return Reply::fieldError(field, QStringLiteral("This password is too long."));
    return std::nullopt;
}

Reply pinRefusal(bool wrong)
{
    return Reply::fieldError(QStringLiteral("token"),
                             wrong ? QStringLiteral("Wrong PIN.")
                                   : QStringLiteral("The PIN has expired or was never sent. Ask for a new one."));
}

Reply throttled(qint64 secs)
{
    // A wait of 0 or less is reported as 1 second.
    return Reply::json(
        429, {{QStringLiteral("detail"),
               QStringLiteral("Request was throttled. Expected available in %1 seconds.").arg(qMax<qint64>(secs, 1))},
              {QStringLiteral("code"), QStringLiteral("throttled")}});
}

QString throttleKey(const QString &email, const QString &purpose)
{
    return email.toLower() + QLatin1Char('\n') + purpose;
}

// Wrong guesses count per address and purpose across every PIN mailed, so
// asking for a new PIN buys no new tries.
std::optional<Reply> guessPin(Context &ctx, const QString &email, const QString &purpose, const QString &pin)
{
    const QString key = throttleKey(email, purpose);
    const qint64 now = ctx.clock.nowSecs();
    if (const qint64 wait = ctx.pinGuesses.blockedFor(key, now))
        return throttled(wait);
    // The throttle is asked first, so during a lockout the store is not consulted at all.
    const PinCheck check = ctx.store.checkPin(email, purpose, pin, now);
    if (check == PinCheck::Ok) {
        ctx.pinGuesses.forgive(key);
        return std::nullopt;
    }
    // An expired or never sent PIN is refused but not counted as a guess.
    if (check == PinCheck::Wrong)
        ctx.pinGuesses.record(key, now);
    return pinRefusal(check == PinCheck::Wrong);
}

} // namespace qx::service::rules
