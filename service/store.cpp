/*
 * Keeps accounts, PINs and the service's other records in an SQLite database through Qt's SQL
 * module. open() must come first: it registers a named connection and creates missing tables, and
 * the other methods look the connection up by that name. Qt ties a connection to the thread that
 * created it, so they must run on the thread that called open(). Users are read and written as
 * whole rows, by userWhere() and saveUser(), while a PIN lives from putPin() until checkPin() or
 * dropPin() removes it.
 */
#include "store.h"

#include "secrets.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace qx::service {

namespace {
constexpr int kMaxAttempts = 5; // wrong PINs before the PIN is void
constexpr int kRefercodeLength = 6;
// Nine bytes make exactly 12 Base64 characters, so the password carries no "=" padding.
constexpr int kVpnPasswordBytes = 9;

// Run at every open, where IF NOT EXISTS leaves existing tables as they are. A column added here
// therefore does not reach a database that already has the table. NOCASE makes email comparisons,
// and the UNIQUE rule on them, ignore ASCII case.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS users ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " email TEXT NOT NULL UNIQUE COLLATE NOCASE,"
    " password TEXT NOT NULL,"
    " vpn_username TEXT NOT NULL, vpn_password TEXT NOT NULL,"
    " refercode TEXT NOT NULL UNIQUE, referer TEXT,"
    " purchased INTEGER NOT NULL DEFAULT 0, vip_start TEXT, vip_stop TEXT,"
    " month_send INTEGER NOT NULL DEFAULT 0, month_receive INTEGER NOT NULL DEFAULT 0,"
    " day_send INTEGER NOT NULL DEFAULT 0, day_receive INTEGER NOT NULL DEFAULT 0,"
    " traffic_month TEXT, traffic_day TEXT,"
    " month_limit INTEGER NOT NULL, day_limit INTEGER NOT NULL,"
    " last_login TEXT, date_joined TEXT NOT NULL,"
    " token_version INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS devices ("
    " deviceid TEXT PRIMARY KEY, user_id INTEGER, info TEXT, first_seen TEXT, last_seen TEXT)",
    "CREATE TABLE IF NOT EXISTS pins ("
    " email TEXT NOT NULL COLLATE NOCASE, purpose TEXT NOT NULL, pin TEXT NOT NULL,"
    " expires INTEGER NOT NULL, attempts INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (email, purpose))",
    "CREATE TABLE IF NOT EXISTS node_groups (name TEXT PRIMARY KEY, title TEXT, position INTEGER)",
    "CREATE TABLE IF NOT EXISTS nodes ("
    " nasname TEXT PRIMARY KEY, grp TEXT NOT NULL, country_code TEXT, country_name TEXT,"
    " city TEXT, port INTEGER, serverid TEXT, position INTEGER)",
    "CREATE TABLE IF NOT EXISTS reports ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT, method TEXT, path TEXT, body TEXT)",
    "CREATE TABLE IF NOT EXISTS mails ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT, to_addr TEXT, subject TEXT, pin TEXT, file TEXT)",
};
// The tables reset() empties. A table added to the schema must be listed here too, or its rows
// survive a reset.
const char *const kTables[] = {"users", "devices", "pins", "node_groups", "nodes", "reports", "mails"};

// Stored in UTC with whole seconds; fractions are lost on the way to the database. An invalid time
// becomes empty text.
QString timeText(const QDateTime &t) { return t.isValid() ? t.toUTC().toString(Qt::ISODate) : QString(); }
QDateTime parseTime(const QVariant &v)
{
    return v.isNull() ? QDateTime() : QDateTime::fromString(v.toString(), Qt::ISODate);
}
// Empty text is stored as NULL, so an absent referer has a single form in the table.
QVariant nullable(const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); }
QVariant nullableTime(const QDateTime &t) { return t.isValid() ? QVariant(timeText(t)) : QVariant(); }
} // namespace

Store::~Store()
{
    // No name means that open() was never called and there is nothing to remove.
    if (m_connection.isEmpty())
        return;
    {
        // The inner block destroys this handle before removeDatabase(), which otherwise warns that
        // the connection is still in use. The `false` avoids reopening a closed database just to
        // close it.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

bool Store::open(const QString &path, QString *error)
{
    // Connection names are global to the process, so a random one lets several stores exist side
    // by side.
    m_connection = QStringLiteral("store-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    // With write-ahead logging, readers can go on while another connection writes.
    exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    for (const char *sql : kSchema) {
        if (!exec(QString::fromLatin1(sql))) {
            *error = QStringLiteral("cannot create the schema: %1").arg(db.lastError().text());
            return false;
        }
    }
    return true;
}

bool Store::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    if (!q.prepare(sql))
        return false;
    // Values are bound by position, so their order and number must match the question marks in the
    // statement.
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec();
}

bool Store::reset()
{
    bool ok = true;
    // exec() stands before `&& ok`, so the remaining tables are still cleared after one fails.
    // Deleting rows leaves the AUTOINCREMENT counters alone, so new users do not get the ids of
    // earlier ones.
    for (const char *table : kTables)
        ok = exec(QStringLiteral("DELETE FROM ") + QLatin1String(table)) && ok;
    return ok;
}

bool Store::isEmpty()
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM users) + (SELECT COUNT(*) FROM nodes)"));
    // Only users and nodes count; leftover reports or mails do not matter. If the query fails
    // there is no row, and the store is reported as not empty.
    return q.next() && q.value(0).toLongLong() == 0;
}

// The one place where a row becomes a User. Values are read by position, 0 for id to 20 for
// token_version, so a new column is best added at the end of the SELECT; one put in the middle
// shifts all indexes after it.
std::optional<User> Store::userWhere(const QString &column, const QVariant &value)
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    // `column` is one of the fixed names below, never input.
    q.prepare(QStringLiteral("SELECT id, email, password, vpn_username, vpn_password, refercode, referer,"
                             " purchased, vip_start, vip_stop, month_send, month_receive, day_send, day_receive,"
                             " traffic_month, traffic_day, month_limit, day_limit, last_login, date_joined,"
                             " token_version FROM users WHERE %1 = ?")
                  .arg(column));
    q.addBindValue(value);
    // A failed query and an absent user look the same to the caller.
    if (!q.exec() || !q.next())
        return std::nullopt;
    User u;
    u.id = q.value(0).toLongLong();
    u.email = q.value(1).toString();
    u.passwordHash = q.value(2).toString();
    u.vpnUsername = q.value(3).toString();
    u.vpnPassword = q.value(4).toString();
    u.refercode = q.value(5).toString();
    u.referer = q.value(6).toString();
    u.purchased = q.value(7).toBool();
    // NULL becomes an invalid QDateTime, which saveUser() turns back into NULL.
    u.vipStart = parseTime(q.value(8));
    u.vipStop = parseTime(q.value(9));
    u.monthSend = q.value(10).toLongLong();
    u.monthReceive = q.value(11).toLongLong();
    u.daySend = q.value(12).toLongLong();
    u.dayReceive = q.value(13).toLongLong();
    u.trafficMonth = q.value(14).toString();
    u.trafficDay = q.value(15).toString();
    u.monthLimit = q.value(16).toLongLong();
    u.dayLimit = q.value(17).toLongLong();
    u.lastLogin = parseTime(q.value(18));
    u.dateJoined = parseTime(q.value(19));
    u.tokenVersion = q.value(20).toInt();
    return u;
}

std::optional<User> Store::userById(qint64 id) { return userWhere(QStringLiteral("id"), id); }
// The column's NOCASE collation applies here, so the case in which the address is typed does not
// matter.
std::optional<User> Store::userByEmail(const QString &email) { return userWhere(QStringLiteral("email"), email); }
std::optional<User> Store::userByRefercode(const QString &code) { return userWhere(QStringLiteral("refercode"), code); }

// Returns nothing when the insert fails, for instance because the email is already taken, even in
// different case. The UNIQUE constraints decide that, so no separate lookup of the email is needed
// here.
std::optional<User> Store::createUser(const QString &email, const QString &passwordHash)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QString code;
    // Six digits allow a million codes, so clashes do occur and another is drawn until one is
    // free.
    do
        code = randomDigits(kRefercodeLength);
    while (userByRefercode(code));
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.prepare(
        QStringLiteral("INSERT INTO users (email, password, vpn_username, vpn_password, refercode, month_limit,"
                       " day_limit, date_joined, traffic_month, traffic_day) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(email);
    q.addBindValue(passwordHash);
    q.addBindValue(QStringLiteral("u") + randomDigits(8));
    q.addBindValue(QString::fromLatin1(randomBytes(kVpnPasswordBytes).toBase64(QByteArray::Base64UrlEncoding)));
    q.addBindValue(code);
    q.addBindValue(kFreeMonthLimit);
    q.addBindValue(kFreeDayLimit);
    q.addBindValue(timeText(now));
    // The traffic counters start at zero by schema default; these two texts record the UTC month
    // and day they belong to.
    q.addBindValue(now.toString(QStringLiteral("yyyy-MM")));
    q.addBindValue(now.toString(QStringLiteral("yyyy-MM-dd")));
    if (!q.exec())
        return std::nullopt;
    // Read back from the table so that the result includes the id and the schema's default values.
    return userById(q.lastInsertId().toLongLong());
}

// Overwrites every column except id and date_joined, so pass a User that was loaded in full and
// recently: an old copy would undo changes saved since. An id that matches no row still counts as
// success, because the UPDATE itself does not fail.
bool Store::saveUser(const User &u)
{
    return exec(QStringLiteral("UPDATE users SET email = ?, password = ?, vpn_username = ?, vpn_password = ?,"
                               " refercode = ?, referer = ?, purchased = ?, vip_start = ?, vip_stop = ?,"
                               " month_send = ?, month_receive = ?, day_send = ?, day_receive = ?,"
                               " traffic_month = ?, traffic_day = ?, month_limit = ?, day_limit = ?,"
                               " last_login = ?, token_version = ? WHERE id = ?"),
                {u.email,
                 u.passwordHash,
                 u.vpnUsername,
                 u.vpnPassword,
                 u.refercode,
                 nullable(u.referer),
                 u.purchased ? 1 : 0,
                 nullableTime(u.vipStart),
                 nullableTime(u.vipStop),
                 u.monthSend,
                 u.monthReceive,
                 u.daySend,
                 u.dayReceive,
                 u.trafficMonth,
                 u.trafficDay,
                 u.monthLimit,
                 u.dayLimit,
                 nullableTime(u.lastLogin),
                 u.tokenVersion,
                 u.id});
}

bool Store::deleteUser(qint64 id)
{
    // The PINs are keyed by email, so the user has to be read before the row is gone.
    const std::optional<User> u = userById(id);
    if (!u)
        return false;
    dropPin(u->email, QStringLiteral("signup"));
    dropPin(u->email, QStringLiteral("reset"));
    dropPin(u->email, QStringLiteral("delete"));
    // Devices are kept but detached from the account. If that step fails the user is not deleted,
    // so no device is left pointing at a missing id.
    return exec(QStringLiteral("UPDATE devices SET user_id = NULL WHERE user_id = ?"), {id})
           && exec(QStringLiteral("DELETE FROM users WHERE id = ?"), {id});
}

bool Store::putPin(const QString &email, const QString &purpose, const QString &pin, qint64 expires)
{
    // The key is email and purpose together, so a new PIN replaces the previous one for that
    // purpose and starts again with no wrong attempts. PINs for other purposes stay.
    return exec(QStringLiteral("INSERT OR REPLACE INTO pins (email, purpose, pin, expires, attempts)"
                               " VALUES (?, ?, ?, ?, 0)"),
                {email, purpose, pin, expires});
}

PinCheck Store::checkPin(const QString &email, const QString &purpose, const QString &pin, qint64 now)
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.prepare(QStringLiteral("SELECT pin, expires, attempts FROM pins WHERE email = ? AND purpose = ?"));
    q.addBindValue(email);
    q.addBindValue(purpose);
    if (!q.exec() || !q.next())
        return PinCheck::Missing;
    const QString stored = q.value(0).toString();
    const qint64 expires = q.value(1).toLongLong();
    const int attempts = q.value(2).toInt();
    // Tested before the PIN is compared, so after five wrong tries even the right one gives
    // Expired. That call also removes the row, and the next one gives Missing. `expires` and `now`
    // must share a unit; a PIN whose expiry equals `now` is already void.
    if (expires <= now || attempts >= kMaxAttempts) {
        dropPin(email, purpose);
        return PinCheck::Expired;
    }
    if (!sameSecret(stored.toUtf8(), pin.toUtf8())) {
        // Counted in SQL and not from the value read above, so the stored number is what grows.
        exec(QStringLiteral("UPDATE pins SET attempts = attempts + 1 WHERE email = ? AND purpose = ?"),
             {email, purpose});
        return PinCheck::Wrong;
    }
    // A correct PIN works once: repeating the same call finds no row and returns Missing.
    dropPin(email, purpose);
    return PinCheck::Ok;
}

void Store::dropPin(const QString &email, const QString &purpose)
{
    exec(QStringLiteral("DELETE FROM pins WHERE email = ? AND purpose = ?"), {email, purpose});
}

} // namespace qx::service
