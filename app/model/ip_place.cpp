/*
 * Reads the IP-information record into an IpPlace, passing every member through one helper that
 * keeps a missing, a null and a filled value apart.
 */
#include "ip_place.h"

#include <QJsonValue>
#include <QVariant>

namespace qx {

namespace {
IpPlace::Text textOf(const QJsonObject &record, const char *key)
{
    const QJsonValue v = record.value(QLatin1String(key));
    IpPlace::Text t;
    // A missing key reads as undefined, so a null still counts as present.
    t.present = !v.isUndefined();
    t.null = v.isNull();
    t.text = v.toVariant().toString();
    return t;
}
} // namespace

IpPlace IpPlace::fromJson(const QJsonObject &record)
{
    IpPlace p;
    p.ip = textOf(record, "ip");
    p.country = textOf(record, "country");
    p.subdivisions = textOf(record, "subdivisions");
    p.city = textOf(record, "city");
    p.countryCode = textOf(record, "countrycode");
    return p;
}

} // namespace qx
