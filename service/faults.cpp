/*
 * Turns the JSON of an injected fault into a Fault and back, and picks the fault that applies to a
 * request. fromJson checks the fields one after another and stops at the first bad one, so the
 * caller gets either a complete fault or one error text. Faults keeps them in the order they were
 * added; take searches that list and uses up the limited ones.
 */
#include "faults.h"

namespace qx::service {

namespace {
constexpr int kMaxDelayMs = 120000;
} // namespace

// On failure `error` holds the problem found first, and no partly filled fault gets out.
std::optional<Fault> Fault::fromJson(const QJsonObject &b, QString *error)
{
    Fault f;
    f.path = b.value(QStringLiteral("path")).toString();
    // Cuts the four characters of "/api" and keeps the slash after it, so "/api/user/" becomes
    // "/user/".
    if (f.path.startsWith(QLatin1String("/api/")))
        f.path = f.path.mid(4);
    // A missing or non-text path reads as an empty string and is refused here too.
    if (!f.path.startsWith(QLatin1Char('/'))) {
        *error = QStringLiteral("path must be an API path such as /user/");
        return std::nullopt;
    }
    // A missing or null key counts as success and leaves `out` empty, so the caller can apply its
    // own default.
    auto intValue = [&](const char *key, int lo, int hi, std::optional<int> *out) {
        const QJsonValue v = b.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return true;
        // toInt() yields 0 for a number that is not whole or does not fit an int, so 2.5 is
        // compared with 0 and refused before the range is looked at.
        if (!v.isDouble() || v.toDouble() != double(v.toInt()) || v.toInt() < lo || v.toInt() > hi) {
            *error = QStringLiteral("%1 must be a whole number from %2 to %3").arg(QLatin1String(key)).arg(lo).arg(hi);
            return false;
        }
        *out = v.toInt();
        return true;
    };
    std::optional<int> delay, times;
    if (!intValue("status", 100, 599, &f.status) || !intValue("delay_ms", 0, kMaxDelayMs, &delay)
        || !intValue("times", 1, 1000000, &times))
        return std::nullopt;
    f.delayMs = delay.value_or(0);
    f.times = times.value_or(-1);
    const QJsonValue plain = b.value(QStringLiteral("plain_body"));
    if (plain.isString())
        f.plainBody = plain.toString();
    else if (!plain.isUndefined() && !plain.isNull()) {
        *error = QStringLiteral("plain_body must be a text");
        return std::nullopt;
    }
    const QJsonValue json = b.value(QStringLiteral("json_body"));
    if (json.isObject())
        f.jsonBody = json.toObject();
    else if (!json.isUndefined() && !json.isNull()) {
        *error = QStringLiteral("json_body must be an object");
        return std::nullopt;
    }
    // toBool() reads a missing value, or one that is not a boolean, as false; these three flags
    // raise no error.
    f.tamperMac = b.value(QStringLiteral("tamper_mac")).toBool();
    f.drop = b.value(QStringLiteral("drop")).toBool();
    f.expiredToken = b.value(QStringLiteral("expired_token")).toBool();
    return f;
}

QJsonObject Fault::toJson() const
{
    QJsonObject o{{QStringLiteral("path"), path},
                  {QStringLiteral("delay_ms"), delayMs},
                  {QStringLiteral("tamper_mac"), tamperMac},
                  {QStringLiteral("drop"), drop},
                  {QStringLiteral("expired_token"), expiredToken},
                  {QStringLiteral("times"), times}};
    if (status)
        o.insert(QStringLiteral("status"), *status);
    if (plainBody)
        o.insert(QStringLiteral("plain_body"), *plainBody);
    if (jsonBody)
        o.insert(QStringLiteral("json_body"), *jsonBody);
    return o;
}

// Older faults win over newer ones with an overlapping path, since the search runs in the order of
// adding and stops at the first match.
std::optional<Fault> Faults::take(const QString &pathWithQuery)
{
    for (int i = 0; i < m_faults.size(); ++i) {
        if (!pathWithQuery.startsWith(m_faults[i].path))
            continue;
        // Copied before the count changes, because removeAt would leave a reference into the list
        // dangling. The copy therefore still shows the count from before this use.
        const Fault f = m_faults[i];
        // A fault with times 2 goes to 1 on its first use and to 0 on its second, when it is
        // removed. The value -1 fails the first test and is never counted down.
        if (m_faults[i].times > 0 && --m_faults[i].times == 0)
            m_faults.removeAt(i);
        return f;
    }
    return std::nullopt;
}

} // namespace qx::service
