#pragma once

#include <QSslConfiguration>
#include <QString>

namespace qx {

// TLS settings of every service connection: the peer's chain and host name
// are verified against the system's CAs plus, when `caFile` names a PEM
// file, the first certificate in it.
QSslConfiguration serviceSslConfiguration(const QString &caFile);

} // namespace qx
