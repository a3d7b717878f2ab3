#pragma once

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

namespace qx {

// One purchase of the user record's "purchased" list.
struct Purchase {
    // "starttime" and "stoptime" when they are texts (service time).
    std::optional<QString> startTime;
    std::optional<QString> stopTime;
    // "stoptime" is there and not null: the purchase ends. Without it the
    // purchase runs for ever.
    bool ends = false;
    bool operator==(const Purchase &) const = default;
};

// The user record the service answers with, read once: the members the
// account's type, quotas and screens read. The record's JSON stays what is
// stored and what the reports send.
struct UserRecord {
    Q_GADGET
    Q_PROPERTY(QString email READ emailText)
    Q_PROPERTY(bool hasEmail MEMBER hasEmail)
    Q_PROPERTY(QString username MEMBER username)
public:
    // "email" when it is a text (an address, or empty).
    std::optional<QString> email;
    // The record has an "email" member, null included; a record bound to a
    // device only has none.
    bool hasEmail = false;
    // "email" holds something that names no address: null, a number, a
    // truth value, or a text without '@'. Such an account counts as signed
    // out until it buys.
    bool emailNamesNoAddress = false;
    // The VPN account's name when "username" is a text, else empty.
    QString username;
    // "vpnpassword" when the record has it: a text as it stands, a number
    // written out, empty for other values.
    std::optional<QString> vpnPassword;
    // "last_login" when it is a text (service time).
    std::optional<QString> lastLogin;
    // "purchased", in order; an element that is not an object reads as a
    // purchase without times.
    QList<Purchase> purchases;
    // The "allow_group" texts of "allow_groups", in order.
    QStringList allowGroups;
    // Bytes sent and received this month and this day; the limits in bytes
    // (0 for none). Fractions are cut, and other values count as 0.
    qint64 trafficThisMonth = 0;
    qint64 trafficThisDay = 0;
    qint64 limitThisMonth = 0;
    qint64 limitThisDay = 0;

    QString emailText() const { return email.value_or(QString()); }

    static UserRecord fromJson(const QJsonObject &record);

    bool operator==(const UserRecord &) const = default;
};

} // namespace qx

Q_DECLARE_METATYPE(qx::UserRecord)
