/*
 * Loads a local CA and a server certificate from the data directory and makes whatever is missing
 * or no longer fit for use. ensureTls() settles the CA first, because the server certificate is
 * checked against it and, if need be, signed with its key. OpenSSL builds, signs and checks the
 * certificates, and PEM text carries them to disk and into the Qt objects that the caller gets.
 * The unique_ptr aliases own the OpenSSL objects, so early returns release them.
 */
#include "tls_setup.h"

#include "secrets.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace qx::service {

namespace {
constexpr long kCaLifetimeDays = 3650;
constexpr long kServerLifetimeDays = 825;
// A certificate is replaced once seven days or less remain, so a server certificate made for 825
// days is renewed from day 818 on. This is checked when ensureTls() runs, not in between.
constexpr qint64 kRenewBeforeSecs = 7 * 24 * 3600;
// 16 bytes stay within the 20 that X.509 allows for a serial number.
constexpr int kSerialBytes = 16;
const char *const kCaName = "Quarnix Service Demo CA";
// Clients compare the address they connect to with these entries, so a further host name or
// address has to be added here.
const char *const kServerSubjectAltName = "IP:127.0.0.1,DNS:localhost";

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

Key newKey() { return Key(EVP_EC_gen("P-256"), &EVP_PKEY_free); }

// Builds one extension from OpenSSL's configuration text and appends it to `cert`. Returns false
// when the text cannot be turned into an extension.
bool addExtension(X509 *cert, X509 *issuer, int nid, const char *value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The context gives access to both certificates: "hash" is computed from the subject's public
    // key, and "keyid" is copied from the issuer.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    // X509_add_ext() stores a copy, so this one is freed whether or not adding it worked.
    X509_EXTENSION_free(ext);
    return ok;
}

// A certificate for `key`, signed by `issuerKey` (self-signed when `issuer`
// is null).
Cert makeCertificate(EVP_PKEY *key, const char *commonName, bool isCa, X509 *issuer, EVP_PKEY *issuerKey, long days)
{
    Cert cert(X509_new(), &X509_free);
    if (!cert)
        return cert;
    X509 *c = cert.get();
    // The field counts from zero: 2 means X.509 version 3, which extensions require.
    X509_set_version(c, 2);
    QByteArray serial = randomBytes(kSerialBytes);
    serial[0] = char(serial[0] & 0x7f); // positive
    BIGNUM *bn = BN_bin2bn(reinterpret_cast<const unsigned char *>(serial.constData()), serial.size(), nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(c));
    BN_free(bn);
    // Valid from one hour ago, so that a client whose clock runs slightly behind does not reject a
    // new certificate.
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), days * 24 * 3600);
    X509_set_pubkey(c, key);
    X509_NAME *name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("Quarnix Service"), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>(commonName), -1, -1,
                               0);
    // A self-signed certificate is its own issuer. The subject name must therefore be complete
    // before it is copied as the issuer name below.
    X509 *signer = issuer ? issuer : c;
    X509_set_issuer_name(c, X509_get_subject_name(signer));

    // Needs the public key set above. The CA's identifier made here is what the server
    // certificate's authority key identifier later refers to.
    bool ok = addExtension(c, signer, NID_subject_key_identifier, "hash");
    if (isCa) {
        // pathlen:0 lets this CA sign end certificates but no further CA below it.
        ok = ok && addExtension(c, signer, NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
        ok = ok && addExtension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        ok = ok && addExtension(c, signer, NID_basic_constraints, "critical,CA:FALSE");
        ok = ok && addExtension(c, signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        ok = ok && addExtension(c, signer, NID_ext_key_usage, "serverAuth");
        ok = ok && addExtension(c, signer, NID_subject_alt_name, kServerSubjectAltName);
        ok = ok && addExtension(c, signer, NID_authority_key_identifier, "keyid:always");
    }
    // Signing comes last because the signature covers every field and extension set before.
    // X509_sign() returns the signature's length, so zero or less means failure.
    if (!ok || X509_sign(c, issuerKey ? issuerKey : key, EVP_sha256()) <= 0)
        return Cert(nullptr, &X509_free);
    return cert;
}

QByteArray certPem(X509 *cert)
{
    Bio bio(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_X509(bio.get(), cert);
    char *data = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &data);
    // The memory belongs to the BIO and goes away with it, so the bytes are copied into the
    // result.
    return QByteArray(data, int(n));
}

QByteArray keyPem(EVP_PKEY *key)
{
    Bio bio(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    char *data = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, int(n));
}

// A file that cannot be opened reads as empty. The parsers turn that into null, and ensureTls()
// then makes the item anew, just as for damaged content.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool usable(const QSslCertificate &cert)
{
    return !cert.isNull() && QDateTime::currentDateTimeUtc().secsTo(cert.expiryDate()) > kRenewBeforeSecs;
}

Key parseKey(const QByteArray &pem)
{
    Bio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), &BIO_free);
    return Key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
}

Cert parseCert(const QByteArray &pem)
{
    Bio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), &BIO_free);
    return Cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr), &X509_free);
}
} // namespace

// Returns the server certificate, its key and the path of the CA file, or nothing with a message
// in `error`, which must not be null. Files that pass the checks are reused, so clients that have
// the CA certificate can go on using it across restarts.
std::optional<TlsMaterial> ensureTls(const QString &dataDir, QString *error)
{
    const QDir dir(dataDir);
    const QString caFile = dir.absoluteFilePath(QStringLiteral("ca.pem"));
    const QString caKeyFile = dir.absoluteFilePath(QStringLiteral("ca-key.pem"));
    const QString certFile = dir.absoluteFilePath(QStringLiteral("server.pem"));
    const QString keyFile = dir.absoluteFilePath(QStringLiteral("server-key.pem"));

    Cert ca = parseCert(readFile(caFile));
    Key caKey = parseKey(readFile(caKeyFile));
    // Besides parsing and having enough time left, the certificate must match the private key;
    // otherwise signatures made with that key would not verify against ca.pem.
    const bool caOk =
        ca && caKey && usable(QSslCertificate(readFile(caFile))) && X509_check_private_key(ca.get(), caKey.get()) == 1;
    if (!caOk) {
        caKey = newKey();
        if (!caKey) {
            *error = QStringLiteral("cannot make the CA key");
            return std::nullopt;
        }
        ca = makeCertificate(caKey.get(), kCaName, true, nullptr, nullptr, kCaLifetimeDays);
        // The key is written before the certificate. If the second write fails over an older CA,
        // the next start finds a pair that does not match and makes both again.
        if (!ca || !writePrivateFile(caKeyFile, keyPem(caKey.get()), error)
            || !writePrivateFile(caFile, certPem(ca.get()), error)) {
            // A message already set by a failed write is kept; the general text fills in only when
            // there is none.
            if (error->isEmpty())
                *error = QStringLiteral("cannot make the CA certificate");
            return std::nullopt;
        }
    }

    TlsMaterial out;
    out.caFile = caFile;
    out.certificate = QSslCertificate(readFile(certFile));
    out.key = QSslKey(readFile(keyFile), QSsl::Ec);
    Cert server = parseCert(readFile(certFile));
    // caOk still tells how the files were found, so a CA made just now also forces a new server
    // certificate. X509_verify() tests the signature against the CA's key, not the dates, which is
    // why usable() is asked as well.
    const bool serverOk =
        caOk && server && usable(out.certificate) && !out.key.isNull() && X509_verify(server.get(), caKey.get()) == 1;
    if (!serverOk) {
        Key key = newKey();
        Cert cert = key ? makeCertificate(key.get(), "127.0.0.1", false, ca.get(), caKey.get(), kServerLifetimeDays)
                        : Cert(nullptr, &X509_free);
        if (!cert || !writePrivateFile(keyFile, keyPem(key.get()), error)
            || !writePrivateFile(certFile, certPem(cert.get()), error)) {
            if (error->isEmpty())
                *error = QStringLiteral("cannot make the server certificate");
            return std::nullopt;
        }
        // Loaded from the same PEM form that went to disk, so a first start and a later one hand
        // out the same kind of objects.
        out.certificate = QSslCertificate(certPem(cert.get()));
        out.key = QSslKey(keyPem(key.get()), QSsl::Ec);
    }
    if (out.certificate.isNull() || out.key.isNull()) {
        *error = QStringLiteral("cannot load the server certificate (is Qt's TLS backend installed?)");
        return std::nullopt;
    }
    return out;
}

} // namespace qx::service
