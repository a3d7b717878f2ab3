#pragma once

#include <QJsonObject>
#include <QString>

namespace qx {

// The public address and its place, read once from the IP-information
// record ({"ip": ..., "country": ..., "subdivisions": ..., "city": ...,
// "countrycode": ...}). The screens tell a member that is missing from one
// that is null, so each keeps both facts besides its value as text (a
// number as its digits).
struct IpPlace {
    struct Text {
        bool present = false; // the record has the member
        bool null = false;    // and it is null
        QString text;         // its value as text; empty when null or not a scalar

        // The value, or `fallback` when the record lacks the member.
        QString orIfMissing(const QString &fallback) const { return present ? text : fallback; }
        // The value, or `fallback` when the member is missing or null.
        QString orIfUnset(const QString &fallback) const { return present && !null ? text : fallback; }
    };

    Text ip;
    Text country; // the country's name
    Text subdivisions;
    Text city;
    Text countryCode; // "CN"

    static IpPlace fromJson(const QJsonObject &record);
};

} // namespace qx
