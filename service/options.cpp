/*
 * Turns the command line into an Options value, or into nothing with one error text. parse walks
 * through the arguments once and hands each value to a small parser that checks it and writes its
 * result on success alone. Rules that concern several options, and the default data directory,
 * come after the loop, so the order of the arguments does not matter to them.
 */
#include "options.h"

#include <QDir>
#include <QStandardPaths>

namespace qx::service {

namespace {
// "HOST:PORT" on a loopback address; port 0 picks a free one.
bool parseEndpoint(const QString &text, QHostAddress *host, quint16 *port, QString *error)
{
    // Searches from the right because an IPv6 host has colons of its own: "[::1]:8443" splits into
    // "[::1]" and "8443".
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    // Refuses a text without a colon and also one that begins with its last colon, which would
    // have no host.
    if (colon <= 0) {
        *error = QStringLiteral("%1: expected HOST:PORT").arg(text);
        return false;
    }
    QString hostText = text.left(colon);
    if (hostText.startsWith(QLatin1Char('[')) && hostText.endsWith(QLatin1Char(']')))
        hostText = hostText.mid(1, hostText.size() - 2);
    // QHostAddress reads numeric addresses and looks up no names, so this one name is translated
    // by hand.
    if (hostText == QLatin1String("localhost"))
        hostText = QStringLiteral("127.0.0.1");
    const QHostAddress address(hostText);
    // An unreadable host gives a null address and gets the same message. "::1" without a port ends
    // up here, since its last colon leaves ":" as the host.
    if (address.isNull() || !address.isLoopback()) {
        *error = QStringLiteral("%1: only loopback addresses are accepted").arg(text);
        return false;
    }
    bool ok = false;
    const uint value = text.mid(colon + 1).toUInt(&ok);
    if (!ok || value > 65535) {
        *error = QStringLiteral("%1: bad port").arg(text);
        return false;
    }
    *host = address;
    *port = quint16(value);
    return true;
}

constexpr int kMsPerSec = 1000;
// One day, which is 86400000 in milliseconds and so still fits the int fields of the limits.
constexpr qint64 kMaxTimeoutSecs = 24 * 3600;
constexpr qint64 kMaxConnectionsCap = 4096;

// A positive whole number no greater than `max`.
bool parseCount(const QString &text, qint64 max, qint64 *out, QString *error)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value <= 0 || value > max) {
        *error = QStringLiteral("%1: expected a whole number from 1 to %2").arg(text).arg(max);
        return false;
    }
    *out = value;
    return true;
}

// For the token lifetimes, which stay in seconds as qint64. Unlike parseCount it sets no upper
// limit.
bool parseSeconds(const QString &text, qint64 *out, QString *error)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value <= 0) {
        *error = QStringLiteral("%1: expected a positive number of seconds").arg(text);
        return false;
    }
    *out = value;
    return true;
}
} // namespace

QString Options::usage()
{
    return QStringLiteral("Usage: quarnix-service [--listen HOST:PORT] [--control HOST:PORT] [--data-dir DIR]\n"
                          "                       [--settings FILE] [--demo] [--access-lifetime SECONDS]\n"
                          "                       [--refresh-lifetime SECONDS] [--control-token TOKEN]\n"
                          "                       [--control-token-file FILE] [--max-connections N]\n"
                          "                       [--header-timeout SECONDS] [--idle-timeout SECONDS]\n");
}

// Of an option given twice, the later value replaces the earlier one. Parsing stops at the first
// error.
std::optional<Options> Options::parse(const QStringList &arguments, QString *error)
{
    Options o;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (arg == QLatin1String("--demo")) {
            o.demo = true;
            continue;
        }
        // An option that takes a value needs an entry here and a branch in the chain below. With
        // an entry alone it would fall into the last branch and set the idle timeout.
        static const QStringList withValue = {
            QStringLiteral("--listen"),          QStringLiteral("--control"),
            QStringLiteral("--data-dir"),        QStringLiteral("--settings"),
            QStringLiteral("--access-lifetime"), QStringLiteral("--refresh-lifetime"),
            QStringLiteral("--control-token"),   QStringLiteral("--control-token-file"),
            QStringLiteral("--max-connections"), QStringLiteral("--header-timeout"),
            QStringLiteral("--idle-timeout")};
        if (!withValue.contains(arg)) {
            *error = QStringLiteral("unknown option %1").arg(arg);
            return std::nullopt;
        }
        // Whatever comes next is taken as the value, even if it looks like an option: "--settings
        // --demo" names a file "--demo" and does not turn the demo on.
        if (i + 1 >= arguments.size()) {
            *error = QStringLiteral("%1 needs a value").arg(arg);
            return std::nullopt;
        }
        // Moves the loop index past the value, so that it is not read as an option in the next
        // round.
        const QString value = arguments[++i];
        bool ok = true;
        if (arg == QLatin1String("--listen"))
            ok = parseEndpoint(value, &o.listenHost, &o.listenPort, error);
        else if (arg == QLatin1String("--control"))
            ok = parseEndpoint(value, &o.controlHost, &o.controlPort, error);
        else if (arg == QLatin1String("--data-dir"))
            o.dataDir = value;
        else if (arg == QLatin1String("--settings"))
            o.settingsFile = value;
        else if (arg == QLatin1String("--access-lifetime"))
            ok = parseSeconds(value, &o.accessLifetime, error);
        else if (arg == QLatin1String("--refresh-lifetime"))
            ok = parseSeconds(value, &o.refreshLifetime, error);
        else if (arg == QLatin1String("--control-token")) {
            // The token itself is not repeated in the message, unlike the values of other options.
            if (value.size() < kMinControlTokenLength) {
                *error = QStringLiteral("--control-token must have at least %1 characters").arg(kMinControlTokenLength);
                return std::nullopt;
            }
            o.controlToken = value;
        } else if (arg == QLatin1String("--control-token-file"))
            o.controlTokenFile = value;
        else {
            // Shared by the three numeric limits. The option decides the upper bound: 4096 for
            // connections, a day in seconds for the two timeouts.
            qint64 n = 0;
            const bool connections = arg == QLatin1String("--max-connections");
            ok = parseCount(value, connections ? kMaxConnectionsCap : kMaxTimeoutSecs, &n, error);
            if (connections)
                o.connectionLimits.maxConnections = int(n);
            else if (arg == QLatin1String("--header-timeout"))
                o.connectionLimits.headerTimeoutMs = int(n * kMsPerSec);
            else
                o.connectionLimits.idleTimeoutMs = int(n * kMsPerSec);
        }
        // The parser that failed has already set `error`.
        if (!ok)
            return std::nullopt;
    }
    // Tested after the loop, so the pair is refused in either order. An empty file name counts as
    // not given.
    if (o.controlToken && !o.controlTokenFile.isEmpty()) {
        *error = QStringLiteral("--control-token and --control-token-file exclude each other");
        return std::nullopt;
    }
    if (o.dataDir.isEmpty())
        o.dataDir =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/quarnix-service");
    // Fixed to an absolute path now, so that it does not depend on the working directory later:
    // "data" given in /srv becomes "/srv/data".
    o.dataDir = QDir(o.dataDir).absolutePath();
    return o;
}

} // namespace qx::service
