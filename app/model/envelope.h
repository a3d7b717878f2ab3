#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <stdexcept>

namespace qx {

// Opening failed: not Base64, too short, or bad padding.
class EnvelopeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The payload envelope shared by the client and the service: the compact
// JSON text encrypted with AES-256-CBC (PKCS7) and authenticated with
// HMAC-SHA256 under one 32-character secret, then Base64 with the first 64
// characters rearranged by a list of position swaps.
//
//   B = iv (16 bytes) | HMAC(P) (32 bytes) | AES-CBC(P)
//   E = rebuild(base64(B))
//   envelope = {"encryptdata": E}
class Envelope {
public:
    static constexpr int kIvLength = 16;
    static constexpr int kMacLength = 32;
    static constexpr int kRebuildWindow = 64;

    Envelope(QByteArray secret, QList<QPair<int, int>> swaps);
    // From the build settings.
    static Envelope fromSettings();

    // Seals `body` under a fresh initialisation vector from randomString().
    QJsonObject seal(const QJsonObject &body) const;
    // Seals `body` under `iv` (16 bytes).
    QJsonObject seal(const QJsonObject &body, const QByteArray &iv) const;

    struct Opened {
        QJsonObject object; // the opened body, the body itself, or {"err": -1}
        QByteArray text;    // the same as JSON text, from openText() (object stays empty)
        bool macMismatch = false;
        QByteArray computedMac;
        QByteArray receivedMac;
    };
    // Returns `body` unchanged when it has no "encryptdata"; throws
    // EnvelopeError for an envelope that cannot be opened.
    Opened open(const QJsonObject &body) const;
    // open() from the body's JSON text and to the opened body's text, which
    // is not parsed beyond its top level: a long answer is read part by part
    // by its caller, and opens without a parsed or a UTF-16 copy.
    Opened openText(QByteArray body) const;

    // Applies the swaps, in order; its own inverse. Throws EnvelopeError for a
    // text shorter than 64 characters.
    QString rebuild(const QString &text) const;

    // 16 letters and digits drawn uniformly from a cryptographic source.
    static QString randomString();
    // Same length and equal bytes, compared in constant time.
    static bool listEquals(const QByteArray &a, const QByteArray &b);
    // "[1, 2, 3]" as the logs show byte lists.
    static QString bytesText(const QByteArray &bytes);

private:
    // Opens the rearranged Base64 text of an envelope: the plain text, with
    // the MACs in `result`.
    QByteArray openSealed(QByteArray ascii, Opened &result) const;

    QByteArray m_secret;
    QList<QPair<int, int>> m_swaps;
};

// Whether QString::fromUtf8(bytes).toUtf8() gives `bytes` back: well-formed
// UTF-8 that does not start with a byte order mark (which Qt drops).
bool utf8RoundTripsUnchanged(QByteArrayView bytes);

} // namespace qx
