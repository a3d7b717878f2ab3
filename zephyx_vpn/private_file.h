#pragma once

#include <QString>

namespace zephyx {

// The file name of the CA certificate that the desktop backends hand to the
// system's IKEv2 client.
constexpr auto kCertificateFileName = "rudo.ca.cert.pem";

// The certificate file's path in the application's private data directory
// (never the shared temporary directory, where another local user could plant
// a certificate of their own).
QString certificateFilePath();

// Writes `text` to `path`, readable and writable by the owner only, in a
// directory that only the owner can enter. Nothing is written when the file
// already holds the same text apart from surrounding white space. Returns
// false when the file could not be written.
bool writePrivateTextIfChanged(const QString &path, const QString &text);

} // namespace zephyx
