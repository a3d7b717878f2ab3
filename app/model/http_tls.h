#pragma once

#include <QSslConfiguration>
#include <QString>

namespace qx {

// TLS settings of every service connection: the peer's chain and host name
// are verified against the system's CAs plus, when `caFile` names a PEM
// file, the first certificate in it.
// `trustKey` receives a text that differs whenever the trusted set differs,
// so that connections made under one set are never reused under another.
QSslConfiguration serviceSslConfiguration(const QString &caFile, QString *trustKey = nullptr);

// Starts reading the system's CAs in the background when `caFile` names a
// file (reading them takes a good part of a second); the first
// serviceSslConfiguration() then takes them from there instead of stopping
// the screens while it reads them. Without a file nothing is read at all:
// the TLS layer loads the system's CAs itself, when a connection needs them.
void prefetchSystemCas(const QString &caFile);

} // namespace qx
