#pragma once

#include <QCoroTask>
#include <QSslConfiguration>
#include <QString>

#include <functional>

namespace qx {

// TLS settings of every service connection: the peer's chain and host name
// are verified against the system's CAs plus, when `caFile` names a PEM
// file, the first certificate in it.
// `trustKey` receives a text that differs whenever the trusted set differs,
// so that connections made under one set are never reused under another.
QSslConfiguration serviceSslConfiguration(const QString &caFile, QString *trustKey = nullptr);

// Starts reading the system's CAs in the background when `caFile` names a
// file (reading them takes a good part of a second); serviceSslConfiguration()
// then takes them from there. Without a file nothing is read at all: the TLS
// layer loads the system's CAs itself, when a connection needs them. Only
// the first call starts a read; `read` stands in for the system's store
// (tests).
void prefetchSystemCas(const QString &caFile, std::function<QList<QSslCertificate>()> read = {});
// Done once the read that prefetchSystemCas() started has ended, or at once
// when none is running. A connection awaits it before it asks for
// serviceSslConfiguration(), so that the screens never stop for the read.
QCoro::Task<> systemCasRead();

} // namespace qx
