#pragma once

#include "connection_guard.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <optional>

namespace qx::service {

constexpr quint16 kDefaultApiPort = 8443;
constexpr quint16 kDefaultControlPort = 8444;
constexpr qint64 kDefaultAccessLifetime = 3600;            // one hour
constexpr qint64 kDefaultRefreshLifetime = 30 * 24 * 3600; // thirty days
constexpr int kMinControlTokenLength = 8;

// The command line of quarnix-service.
struct Options {
    QHostAddress listenHost{QHostAddress::LocalHost};
    quint16 listenPort = kDefaultApiPort;
    QHostAddress controlHost{QHostAddress::LocalHost};
    quint16 controlPort = kDefaultControlPort;
    QString dataDir;
    QString settingsFile;
    bool demo = false;
    qint64 accessLifetime = kDefaultAccessLifetime;
    qint64 refreshLifetime = kDefaultRefreshLifetime;
    std::optional<QString> controlToken;
    QString controlTokenFile; // read the control token from here
    // Connection cap and timeouts of both listeners (the body limit is each
    // listener's own).
    ConnectionLimits connectionLimits;

    // Parses the arguments (without the program name). On a mistake returns
    // nothing and puts the reason into `error`.
    static std::optional<Options> parse(const QStringList &arguments, QString *error);
    static QString usage();
};

} // namespace qx::service
