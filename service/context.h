#pragma once

#include "clock.h"
#include "faults.h"
#include "identity.h"
#include "options.h"
#include "recorder.h"
#include "store.h"
#include "throttle.h"
#include "tokens.h"

#include "model/envelope.h"

#include <QDateTime>
#include <QJsonObject>

#include <memory>

namespace qx::service {

// Traffic figures of an account as the control interface sets them.
struct Traffic {
    qint64 monthBytes = 0, dayBytes = 0, monthLimit = kFreeMonthLimit, dayLimit = kFreeDayLimit;
};

// Everything the routes share: settings, database, keys, the request log and
// the injected faults.
class Context {
public:
    Context(Options options, Envelope envelope, QByteArray signingKey, QByteArray identityKey);

    bool open(QString *error);
    // Wipes the database, the log, the faults, the throttles and the clock's
    // offset; seeds the demo data when
    // started with --demo.
    bool reset();
    // The demo account, node groups and traffic, when the database is empty.
    void seedDemoIfEmpty();

    // A token pair for `user`; already expired when `expired`.
    QJsonObject issueTokens(const User &user, bool expired) const;
    QString accessToken(const User &user, bool expired) const;
    // The account of a valid token of `type` ("access" or "refresh").
    std::optional<User> tokenUser(const QString &token, const QString &type);

    // "Mails" a PIN: a file in the outbox, a log line, the control listing.
    void mailPin(const QString &to, const QString &purpose, const QString &pin);

    // Creates or updates an account (control interface and demo data).
    // `vipDays`: nothing for a free account, a null value for a VIP purchase
    // without end, else the days left (negative: expired).
    std::optional<User> putAccount(const QString &email, const QString &password,
                                   std::optional<std::optional<int>> vipDays, std::optional<Traffic> traffic,
                                   QString *error);
    static void setTraffic(User &user, const Traffic &traffic, const QDateTime &now);

    // The user record the client reads.
    QJsonObject userRecord(const User &user, const QString &deviceid = {}) const;

    Options options;
    Store store;
    Envelope envelope;
    TokenSigner signer;
    IdentitySource identities;
    Recorder recorder;
    Faults faults;
    Clock clock;
    // Wrong PINs and PIN mails per address and purpose, failed sign-ins per
    // address.
    Throttle pinGuesses;
    Throttle pinMails;
    Throttle signIns;

private:
    void seedDemo();
};

// "2038-01-01 00:00:00+0000", the service's date-time text.
QString serviceTime(const QDateTime &t);

} // namespace qx::service
