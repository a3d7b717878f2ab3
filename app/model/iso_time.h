#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace qx {

// Local date-time as stored: ISO-8601 without a zone designator and with
// milliseconds, e.g. 2024-05-01T08:30:00.123.
QString toIsoLocal(const QDateTime &t);

// Parses any ISO-8601 form the service or the store may hold: "T" or a blank
// between date and time, optional fraction, and "Z", "+hh:mm" or "+hhmm".
// A text with a zone gives that instant; one without is local time.
std::optional<QDateTime> parseIso(const QString &text);

} // namespace qx
