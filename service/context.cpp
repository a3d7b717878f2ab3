/*
 * Holds the state the routes share and the operations that touch several parts of it at once:
 * opening and resetting, issuing and checking tokens, and writing PIN mails. Tokens and mails take
 * their time from the service clock, so moving it ages them together. A token carries the
 * account's version at issue, and checking compares it with the stored one, which is how tokens
 * are revoked without a list. The outbox directory and the database must be opened before mails or
 * accounts are used.
 */
#include "context.h"

#include "account_rules.h"
#include "secrets.h"
#include "service_log.h"

#include <QDir>
#include <QFile>

namespace qx::service {

namespace {
constexpr qint64 kExpiredAgoSecs = 60;
constexpr int kJtiBytes = 12;
const QString kOutbox = QStringLiteral("outbox");

// A purpose other than "signup" and "reset" gets the deletion subject.
QString subjectFor(const QString &purpose)
{
    if (purpose == QLatin1String("signup"))
        return QStringLiteral("Your Quarnix VPN sign-up PIN");
    if (purpose == QLatin1String("reset"))
        return QStringLiteral("Your Quarnix VPN password reset PIN");
    return QStringLiteral("Confirm the deletion of your Quarnix VPN account");
}
} // namespace

// The time is turned to UTC first because the offset is fixed text: 14:00 at +02:00 becomes
// "12:00:00+0000".
QString serviceTime(const QDateTime &t)
{
    return t.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("+0000");
}

Context::Context(Options o, Envelope env, QByteArray signingKey, QByteArray identityKey)
    : options(std::move(o))
    , envelope(std::move(env))
    , signer(std::move(signingKey))
    , identities(std::move(identityKey))
    , pinGuesses({rules::kMaxPinGuesses, rules::kPinGuessWindowSecs, rules::kPinLockoutSecs})
    , pinMails({rules::kMaxPinMails, rules::kPinMailWindowSecs, 0})
    , signIns({rules::kMaxFailedSignIns, rules::kSignInWindowSecs, rules::kSignInLockoutSecs})
{
}

// The outbox comes first; if it cannot be made, the database stays unopened and `error` tells why.
bool Context::open(QString *error)
{
    if (!ensurePrivateDir(QDir(options.dataDir).filePath(kOutbox), error))
        return false;
    return store.open(QDir(options.dataDir).filePath(QStringLiteral("service.sqlite")), error);
}

bool Context::reset()
{
    recorder.clear();
    faults.clear();
    clock.reset();
    pinGuesses.clear();
    pinMails.clear();
    signIns.clear();
    // The result is kept for the end, so the outbox is emptied and seeding tried even when the
    // database reset fails. Settings and keys stay as they were.
    const bool ok = store.reset();
    QDir outbox(QDir(options.dataDir).filePath(kOutbox));
    for (const QString &f : outbox.entryList(QDir::Files))
        outbox.remove(f);
    // Must follow the store's reset, since seeding does nothing while accounts remain.
    seedDemoIfEmpty();
    return ok;
}

void Context::seedDemoIfEmpty()
{
    if (options.demo && store.isEmpty())
        seedDemo();
}

// With the clock at 1000, an expired token has iat 1000 and exp 940; otherwise exp is 1000 plus
// the access lifetime. The random jti sets apart two tokens issued to one user in the same second.
QString Context::accessToken(const User &user, bool expired) const
{
    const qint64 now = clock.nowSecs();
    return signer.issue({{QStringLiteral("token_type"), QStringLiteral("access")},
                         {QStringLiteral("user_id"), user.id},
                         {QStringLiteral("ver"), user.tokenVersion},
                         {QStringLiteral("jti"), randomHex(kJtiBytes)},
                         {QStringLiteral("iat"), now},
                         {QStringLiteral("exp"), expired ? now - kExpiredAgoSecs : now + options.accessLifetime}});
}

// `expired` touches the access token alone. The refresh token keeps its full lifetime, so a client
// can be watched renewing a stale access token.
QJsonObject Context::issueTokens(const User &user, bool expired) const
{
    const qint64 now = clock.nowSecs();
    const QString refresh = signer.issue({{QStringLiteral("token_type"), QStringLiteral("refresh")},
                                          {QStringLiteral("user_id"), user.id},
                                          {QStringLiteral("ver"), user.tokenVersion},
                                          {QStringLiteral("jti"), randomHex(kJtiBytes)},
                                          {QStringLiteral("iat"), now},
                                          {QStringLiteral("exp"), now + options.refreshLifetime}});
    return {{QStringLiteral("access_token"), accessToken(user, expired)}, {QStringLiteral("refresh_token"), refresh}};
}

// Gives nothing for a failed verification, a missing account or an outdated version, without
// telling the caller which. A missing or non-integer "ver" reads as -1, which matches only a
// version of -1.
std::optional<User> Context::tokenUser(const QString &token, const QString &type)
{
    const auto claims = signer.verify(token, type, clock.nowSecs());
    if (!claims)
        return std::nullopt;
    std::optional<User> user = store.userById(claims->value(QStringLiteral("user_id")).toInteger());
    // Sign-out, password reset and deletion move the version on: older tokens die.
    if (!user || user->tokenVersion != claims->value(QStringLiteral("ver")).toInt(-1))
        return std::nullopt;
    return user;
}

void Context::mailPin(const QString &to, const QString &purpose, const QString &pin)
{
    const QDateTime now = clock.now();
    const QString subject = subjectFor(purpose);
    // The time makes the names sort by age, and the random tail keeps two mails of the same
    // millisecond apart.
    const QString file = QDir(options.dataDir)
                             .filePath(kOutbox + QLatin1Char('/') + now.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"))
                                       + QLatin1Char('-') + randomHex(3) + QStringLiteral(".eml"));
    // One call fills in all the texts in a single pass, so a "%2" inside the address is not taken
    // for a placeholder.
    const QString text =
        QStringLiteral("To: %1\nSubject: %2\nDate: %3\n\nYour PIN is %4. It is valid for 10 minutes.\n")
            .arg(to, subject, now.toString(Qt::RFC2822Date), pin);
    QString error;
    // A failed write is logged and no more: the mail still enters the listing, where the PIN can
    // be read.
    if (!writePrivateFile(file, text.toUtf8(), &error))
        serviceLog(QStringLiteral("outbox: %1").arg(error));
    const QStringList dropped = store.addMail({{QStringLiteral("to"), to},
                                               {QStringLiteral("subject"), subject},
                                               {QStringLiteral("pin"), pin},
                                               {QStringLiteral("time"), now.toString(Qt::ISODate)},
                                               {QStringLiteral("file"), file}});
    // The outbox keeps the newest mails only, on disk as in the listing.
    for (const QString &old : dropped)
        QFile::remove(old);
    // The PIN stays in the file; the log names only where it went.
    serviceLog(QStringLiteral("mail to %1: \"%2\" written to %3").arg(to, subject, file));
}

} // namespace qx::service
