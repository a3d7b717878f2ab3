#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Random values and private files (mode 0600) for keys, tokens and mail.
namespace qx::service {

QByteArray randomBytes(int count);
// `count` decimal digits, uniformly drawn.
QString randomDigits(int count);
// Hexadecimal text of `bytes` random bytes.
QString randomHex(int bytes);

// Writes `bytes` to `path` with mode 0600 (created so, never wider), atomically
// through a temporary file in the same directory.
bool writePrivateFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);
// The trimmed content of `path`, or a new value from `make` written there
// with mode 0600 when the file is missing or empty.
std::optional<QByteArray> readOrCreatePrivateFile(const QString &path, const QByteArray &fresh,
                                                  QString *error = nullptr);
// Creates `dir` with mode 0700 when it is missing, and narrows it to 0700
// when it exists; refuses a directory of another user.
bool ensurePrivateDir(const QString &dir, QString *error = nullptr);
// The trimmed content of a file that holds a secret; refused when the file
// is open to group or others.
std::optional<QByteArray> readSecretFile(const QString &path, QString *error = nullptr);

// Constant-time equality of two texts of any length.
bool sameSecret(const QByteArray &a, const QByteArray &b);

} // namespace qx::service
