#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <optional>

namespace qx::service {

// The service's own small PKI in its data directory: a CA and a server
// certificate for 127.0.0.1 and localhost signed by it. Both are made on the
// first start (and again when a file is missing, unreadable or expired);
// the keys are written with mode 0600.
struct TlsMaterial {
    QString caFile; // absolute path of the CA certificate (PEM)
    QSslCertificate certificate;
    QSslKey key;
};

std::optional<TlsMaterial> ensureTls(const QString &dataDir, QString *error);

} // namespace qx::service
