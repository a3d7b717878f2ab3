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

} // namespace qx
