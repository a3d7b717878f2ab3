// Sign-in, sign-up, password reset, sign-out, account deletion and referral
// codes.
#include "account_rules.h"
#include "api.h"
#include "secrets.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace qx::service {

namespace {
using M = QHttpServerRequest::Method;
// Added to the monthly limit of both accounts by referCode, which also returns this figure as
// "bonus".
constexpr qint64 kReferralBonus = 2 * kGiB;

// Purposes that keep PINs apart. The PIN store and both PIN throttles are keyed by address and
// purpose, so a PIN mailed for a reset is not looked up for a deletion, and each purpose has its
// own count of mails and guesses. The route that sends a PIN and the route that checks it must
// name the same constant.
const QString kSignup = QStringLiteral("signup");
const QString kReset = QStringLiteral("reset");
const QString kDelete = QStringLiteral("delete");
// The stored hash of an account made by an identity sign-in: no password
// matches it.
constexpr auto kNoPassword = "!";

QString emailOf(const ApiCall &call)
{
    const QString fromBody = call.bodyText(QStringLiteral("email"));
    return fromBody.isEmpty() ? call.queryValue(QStringLiteral("email")).trimmed() : fromBody;
}

// What a sign-up for an address that has an account answers.
Reply addressTaken()
{
    return Reply::fieldError(QStringLiteral("email"), QStringLiteral("A user with that email address already exists."));
}

// Refusal that belongs to no single input field, for cases where naming a field would be wrong or
// would say too much.
Reply nonField(const QString &message)
{
    return Reply::json(400, {{QStringLiteral("non_field_errors"), QJsonArray{message}}});
}

// Last step shared by signIn and signInFrom, to be called only once the caller has proved who the
// user is, since nothing is checked here. It works on its own copy of the user, saves that, and
// merges the account record and the tokens into one flat object.
Reply signedIn(Context &ctx, ApiCall &call, User user)
{
    // Set before the record is built, so that the answer already carries this sign-in as
    // "last_login".
    user.lastLogin = QDateTime::currentDateTimeUtc();
    ctx.store.saveUser(user);
    const QString deviceid = call.bodyText(QStringLiteral("device_id"));
    if (!deviceid.isEmpty())
        ctx.store.bindDevice(deviceid, user.id);
    // The device id is passed on even when empty; userRecord then leaves "deviceid" out of the
    // answer.
    QJsonObject answer = ctx.userRecord(user, deviceid);
    // expiredTokens is set by Api::handle from a fault and stays with this call, so a test can
    // have a sign-in succeed yet hand out tokens that are already expired.
    const QJsonObject tokens = ctx.issueTokens(user, call.expiredTokens);
    // A token key that also exists in the user record replaces the record's value.
    for (auto it = tokens.begin(); it != tokens.end(); ++it)
        answer.insert(it.key(), it.value());
    return Reply::json(200, answer);
}

// Order matters here: the empty-field checks cost no try, then the throttle is asked, and only
// then is the password compared. During a lockout even the right password gets the 429.
Reply signIn(Context &ctx, ApiCall &call)
{
    const QString email = emailOf(call);
    const QString password = call.bodyText(QStringLiteral("password"));
    if (auto r = rules::required(email, QStringLiteral("email")))
        return *r;
    if (auto r = rules::required(password, QStringLiteral("password")))
        return *r;
    // Unknown addresses count too, so that a lockout tells nothing about
    // which accounts exist.
    const QString key = rules::throttleKey(email);
    // One reading of the clock serves both the throttle check and the record of a failure, so the
    // two cannot disagree about the time.
    const qint64 now = ctx.clock.nowSecs();
    if (const qint64 wait = ctx.signIns.blockedFor(key, now))
        return rules::throttled(wait);
    const std::optional<User> user = ctx.store.userByEmail(email);
    // Hash even for an unknown address, so the timing tells nothing.
    static const QString unknownHash = hashPassword(QStringLiteral("no account"));
    const bool ok = checkPassword(password, user ? user->passwordHash : unknownHash);
    if (!user || !ok) {
        ctx.signIns.record(key, now);
        // The same answer for an unknown address and a wrong password.
        return nonField(QStringLiteral("Unable to log in with provided credentials."));
    }
    // A success clears the failures counted so far, so nine wrong tries followed by a right one do
    // not leave the user one slip away from a lockout.
    ctx.signIns.forgive(key);
    return signedIn(ctx, call, *user);
}

// Common end of the three "pre" routes. The callers decide whether the address may have a PIN for
// this purpose; this function only limits how often one is mailed, then stores and mails it.
Reply sendPin(Context &ctx, const QString &email, const QString &purpose)
{
    const QString key = rules::throttleKey(email, purpose);
    const qint64 now = ctx.clock.nowSecs();
    if (const qint64 wait = ctx.pinMails.blockedFor(key, now))
        return rules::throttled(wait);
    // Counted before the mail goes out, so every attempt that passes the throttle uses up one of
    // the allowed mails.
    ctx.pinMails.record(key, now);
    // The lambda is called on the spot to produce the third argument, so the PIN is already stored
    // when mailPin starts. With now = 1000 it is stored with the expiry time 1000 + 600 = 1600.
    ctx.mailPin(email, purpose, [&] {
        const QString pin = randomDigits(rules::kPinLength);
        ctx.store.putPin(email, purpose, pin, now + rules::kPinLifetimeSecs);
        return pin;
    }());
    return Reply::json(200, {{QStringLiteral("detail"), QStringLiteral("A PIN was sent to %1.").arg(email)}});
}

// First half of a sign-up. It creates no account: the address stays free until signUp gets the PIN
// back.
Reply signupPin(Context &ctx, ApiCall &call)
{
    const QString email = emailOf(call);
    if (auto r = rules::checkEmail(email))
        return *r;
    if (ctx.store.userByEmail(email))
        return addressTaken();
    return sendPin(ctx, email, kSignup);
}

// Second half of a sign-up. The answer holds no tokens, so the client has to sign in afterwards.
Reply signUp(Context &ctx, ApiCall &call)
{
    const QString email = emailOf(call);
    const QString password = call.bodyText(QStringLiteral("password1"));
    const QString pin = call.bodyText(QStringLiteral("token"));
    if (auto r = rules::checkEmail(email))
        return *r;
    if (auto r = rules::checkNewPassword(password, QStringLiteral("password1")))
        return *r;
    if (auto r = rules::required(pin, QStringLiteral("token")))
        return *r;
    // Asked again although signupPin did so, because the address may have been taken since the PIN
    // was mailed, or signupPin may never have been called.
    if (ctx.store.userByEmail(email))
        return addressTaken();
    // The PIN comes after the other checks, so a password that is too short does not cost the user
    // a PIN guess.
    if (auto r = rules::guessPin(ctx, email, kSignup, pin))
        return *r;
    // Empty when the store could not make the account; by then the PIN has already been accepted.
    const std::optional<User> user = ctx.store.createUser(email, hashPassword(password));
    if (!user)
        return Reply::detail(500, QStringLiteral("Server Error"));
    const QString deviceid = call.bodyText(QStringLiteral("device_id"));
    if (!deviceid.isEmpty())
        ctx.store.bindDevice(deviceid, user->id);
    return Reply::json(
        201, {{QStringLiteral("detail"), QStringLiteral("Account created.")}, {QStringLiteral("email"), user->email}});
}

Reply resetPin(Context &ctx, ApiCall &call)
{
    const QString email = emailOf(call);
    if (auto r = rules::checkEmail(email))
        return *r;
    if (!ctx.store.userByEmail(email))
        return Reply::fieldError(QStringLiteral("email"),
                                 QStringLiteral("There is no account with this e-mail address."));
    return sendPin(ctx, email, kReset);
}

// Second half of a password reset. The user is loaded before the PIN is checked, changed in
// memory, and written once with the new hash and the raised token version together, so neither is
// stored without the other.
Reply resetPassword(Context &ctx, ApiCall &call)
{
    const QString email = emailOf(call);
    const QString password = call.bodyText(QStringLiteral("new_password1"));
    const QString pin = call.bodyText(QStringLiteral("token"));
    if (auto r = rules::checkEmail(email))
        return *r;
    if (auto r = rules::checkNewPassword(password, QStringLiteral("new_password1")))
        return *r;
    if (auto r = rules::required(pin, QStringLiteral("token")))
        return *r;
    std::optional<User> user = ctx.store.userByEmail(email);
    if (!user)
        return Reply::fieldError(QStringLiteral("email"),
                                 QStringLiteral("There is no account with this e-mail address."));
    if (auto r = rules::guessPin(ctx, email, kReset, pin))
        return *r;
    user->passwordHash = hashPassword(password);
    ++user->tokenVersion; // every session signs in again
    ctx.store.saveUser(*user);
    return Reply::json(200,
                       {{QStringLiteral("detail"), QStringLiteral("Password has been reset with the new password.")}});
}

// Sign-in with an identity token of an outside source. The token names the
// account; an address that has none yet gets a new account without a
// password, which can set one through the password reset. An existing
// account opens only to a token whose source says the address was verified:
// anybody can hold a token for an address they merely typed in, so such a
// token is answered as a sign-up for a taken address.
Reply signInFrom(Context &ctx, ApiCall &call)
{
    // The route matches by prefix only, so this pattern checks the rest: "/user/fromabc/" captures
    // "abc", while a capital, a digit or a missing final slash ends in the 404 below.
    static const QRegularExpression source(QStringLiteral("^/user/from([a-z]+)/$"));
    const auto m = source.match(call.path);
    if (!m.hasMatch() || !IdentitySource::knows(m.captured(1)))
        return Reply::detail(404, QStringLiteral("Not found."));
    const QString token = call.bodyText(QStringLiteral("token"));
    if (auto r = rules::required(token, QStringLiteral("token")))
        return *r;
    // Only the address in the checked token decides which account is opened; the one in the query
    // is merely compared with it.
    const IdentitySource::Checked checked = ctx.identities.verify(m.captured(1), token, ctx.clock.nowSecs());
    if (checked.outcome == IdentitySource::Outcome::Malformed)
        return Reply::fieldError(QStringLiteral("token"), QStringLiteral("This is not an identity token."));
    if (checked.outcome != IdentitySource::Outcome::Valid)
        return Reply::json(401, {{QStringLiteral("detail"), QStringLiteral("Identity token is invalid or expired")},
                                 {QStringLiteral("code"), QStringLiteral("token_not_valid")}});
    const QString asked = call.queryValue(QStringLiteral("email")).trimmed();
    const QString &email = checked.email;
    if (!asked.isEmpty() && asked.compare(email, Qt::CaseInsensitive) != 0)
        return nonField(QStringLiteral("The e-mail address does not match the identity token."));
    std::optional<User> user = ctx.store.userByEmail(email);
    if (user && !checked.emailVerified)
        return addressTaken();
    if (!user) {
        // An address from a token must meet the same rules as a typed one before an account is
        // made for it. Existing accounts skip this check.
        if (auto r = rules::checkEmail(email))
            return *r;
        user = ctx.store.createUser(email, QLatin1String(kNoPassword));
        if (!user)
            return Reply::detail(500, QStringLiteral("Cannot create the account."));
    }
    return signedIn(ctx, call, *user);
}

// The route asks for Auth::Required, so Api::run has refused the call before this point if there
// is no user, and call.user can be used unchecked.
Reply logout(Context &ctx, ApiCall &call)
{
    // The same counter that resetPassword raises. It belongs to the account, not to one device or
    // token.
    ++call.user->tokenVersion;
    ctx.store.saveUser(*call.user);
    return Reply::json(200, {{QStringLiteral("detail"), QStringLiteral("Successfully logged out.")}});
}

// Makes the caller repeat the address of the signed-in account before a deletion goes on. Empty
// means go on. It reads call.user unchecked, so use it only from routes with Auth::Required.
std::optional<Reply> checkOwnEmail(const ApiCall &call, const QString &email)
{
    if (auto r = rules::required(email, QStringLiteral("email")))
        return r;
    if (email.compare(call.user->email, Qt::CaseInsensitive) != 0)
        return Reply::fieldError(QStringLiteral("email"),
                                 QStringLiteral("This is not the e-mail address of your account."));
    return std::nullopt;
}

Reply deletePin(Context &ctx, ApiCall &call)
{
    const QString email = emailOf(call);
    if (auto r = checkOwnEmail(call, email))
        return *r;
    // Uses the address as the account stores it, not as the caller spelled it. deleteAccount
    // checks the PIN with that same value, so the two look under the same address.
    return sendPin(ctx, call.user->email, kDelete);
}

// Needs the sign-in, the repeated address and a PIN mailed for deletion. Unlike deletePin it takes
// the address from the body only.
Reply deleteAccount(Context &ctx, ApiCall &call)
{
    const QString email = call.bodyText(QStringLiteral("email"));
    const QString pin = call.bodyText(QStringLiteral("token"));
    if (auto r = checkOwnEmail(call, email))
        return *r;
    if (auto r = rules::required(pin, QStringLiteral("token")))
        return *r;
    if (auto r = rules::guessPin(ctx, call.user->email, kDelete, pin))
        return *r;
    ctx.store.deleteUser(call.user->id);
    return Reply::json(200, {{QStringLiteral("detail"), QStringLiteral("Account deleted.")}});
}

// Both accounts gain, and each account can use a code once: a non-empty referer is the mark that
// it has done so. All refusals come before the first change, so a refused call leaves both
// accounts as they were.
Reply referCode(Context &ctx, ApiCall &call)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9]{6,8}$"));
    const QString code = call.bodyText(QStringLiteral("refer_id"));
    if (auto r = rules::required(code, QStringLiteral("refer_id")))
        return *r;
    if (!shape.match(code).hasMatch())
        return Reply::fieldError(QStringLiteral("refer_id"), QStringLiteral("Enter a valid refer code."));
    User &user = *call.user;
    if (!user.referer.isEmpty())
        return nonField(QStringLiteral("A refer code has already been used for this account."));
    std::optional<User> owner = ctx.store.userByRefercode(code);
    if (!owner)
        return Reply::fieldError(QStringLiteral("refer_id"), QStringLiteral("No account has this refer code."));
    // Also keeps the two saves below apart: user and owner are separate copies, and for one
    // account the second save would write over the first.
    if (owner->id == user.id)
        return nonField(QStringLiteral("You cannot use your own refer code."));
    // Set whatever the limits are, so the code counts as used even when neither account has a
    // limit to raise.
    user.referer = owner->refercode;
    // A limit of 0 means none: nothing to add to.
    for (User *u : {&user, &*owner})
        if (u->monthLimit > 0)
            u->monthLimit += kReferralBonus;
    ctx.store.saveUser(user);
    ctx.store.saveUser(*owner);
    return Reply::json(
        200, {{QStringLiteral("detail"), QStringLiteral("You and the referer both got 2 GB more traffic a month.")},
              {QStringLiteral("bonus"), kReferralBonus}});
}
} // namespace

void addAccountRoutes(QList<Route> &routes)
{
    // method, path, prefix, sealed request, sealed answer, auth, handler
    routes += {
        {M::Post, QStringLiteral("/user/signin/"), false, true, true, Auth::None, signIn},
        {M::Post, QStringLiteral("/user/signuppre/"), false, true, true, Auth::None, signupPin},
        {M::Post, QStringLiteral("/user/signup/"), false, true, true, Auth::None, signUp},
        {M::Post, QStringLiteral("/user/passwordresetpre/"), false, true, true, Auth::None, resetPin},
        {M::Post, QStringLiteral("/user/passwordreset/"), false, true, true, Auth::None, resetPassword},
        {M::Post, QStringLiteral("/user/from"), true, true, true, Auth::None, signInFrom},
        {M::Get, QStringLiteral("/user/logout/"), false, false, true, Auth::Required, logout},
        {M::Post, QStringLiteral("/user/delaccountpre/"), false, true, true, Auth::Required, deletePin},
        {M::Post, QStringLiteral("/user/delaccount/"), false, true, true, Auth::Required, deleteAccount},
        {M::Post, QStringLiteral("/user/refercode/"), false, true, true, Auth::Required, referCode},
    };
}

} // namespace qx::service
