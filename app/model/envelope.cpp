/*
 * Seals JSON objects into encrypted, authenticated envelopes and opens them again. Sealing takes
 * the compact text, computes its MAC, encrypts, encodes as Base64 and applies the swaps. Opening
 * starts from a parsed object or from raw text; both ways check length and ASCII before openSealed
 * swaps, decodes, decrypts and recomputes the MAC. A malformed envelope raises EnvelopeError,
 * while a differing MAC is only flagged and the content replaced by an err object. Secret and
 * swaps are checked once, at construction, and later code relies on that.
 */
#include "envelope.h"

#include "platform/json_members.h"
#include "platform/seams.h"

#include <QJsonDocument>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <memory>
#include <utility>

namespace qx {

namespace {
constexpr int kKeyLength = 32;
constexpr int kBlockLength = 16;
constexpr int kRandomLength = 16;
// Letters and digits; a byte below 248 (= 4 * 62) maps to one of them
// without bias, the rest are drawn again.
constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kAlphabetSize = 62;
// 256 % 62 is 8, so the limit is 248 and each of the 62 characters has exactly four byte values.
constexpr int kUnbiasedLimit = 256 - 256 % kAlphabetSize;
const QString kEnvelopeKey = QStringLiteral("encryptdata");

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

QByteArray hmacSha256(const QByteArray &key, const QByteArray &data)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int outLength = 0;
    if (!HMAC(EVP_sha256(), key.constData(), key.size(), reinterpret_cast<const unsigned char *>(data.constData()),
              size_t(data.size()), out, &outLength))
        throw EnvelopeError("HMAC-SHA256 failed");
    // Copies the digest out of the stack buffer, cut to the 32 bytes that SHA-256 yields rather
    // than EVP_MAX_MD_SIZE.
    return QByteArray(reinterpret_cast<const char *>(out), int(outLength));
}

// AES-256-CBC with PKCS7 padding in either direction. Decryption throws on
// bad padding.
QByteArray aesCbc(bool encrypt, const QByteArray &key, const QByteArray &iv, QByteArrayView in)
{
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx)
        throw EnvelopeError("cipher context unavailable");
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *v = reinterpret_cast<const unsigned char *>(iv.constData());
    // OpenSSL reads 32 key bytes and 16 vector bytes from bare pointers, without knowing their
    // lengths. The constructor guarantees the first, the check in seal() and the minimum size in
    // openSealed() the second.
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k, v, encrypt ? 1 : 0) != 1)
        throw EnvelopeError("cipher set-up failed");
    // Padding adds 1 to 16 bytes, so one spare block is enough: 20 bytes in give 32 out, within a
    // buffer of 36.
    QByteArray out(in.size() + kBlockLength, Qt::Uninitialized);
    int written = 0;
    int last = 0;
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char *>(in.data()), int(in.size()))
        != 1)
        throw EnvelopeError("cipher failed");
    // The final call writes the last block behind what the update wrote; when decrypting, it also
    // checks and strips the padding.
    if (EVP_CipherFinal_ex(ctx.get(), o + written, &last) != 1)
        throw EnvelopeError(encrypt ? "cipher failed" : "bad padding");
    out.truncate(written + last);
    return out;
}

// The agreed swaps stay within the first 64 characters.
void checkRebuildable(const QString &text)
{
    if (text.size() < Envelope::kRebuildWindow)
        throw EnvelopeError("encryptdata is shorter than 64 characters");
}

// The agreed swaps of characters, on the text or on its ASCII bytes alike.
template <typename Text> void swapPairs(Text &text, const QList<QPair<int, int>> &swaps)
{
    // Indexes without a check of its own: the constructor keeps positions below 64, and callers
    // must first make sure that the text has 64 characters.
    for (const auto &[i, j] : swaps)
        std::swap(text[i], text[j]);
}

// The Base64 text as bytes; throws on anything outside ASCII.
QByteArray base64Text(const QString &text)
{
    // The check comes before toLatin1(), whose result is undefined for characters outside Latin-1.
    // ASCII also keeps one byte per character, so length and swap positions stay valid.
    for (QChar c : text)
        if (c.unicode() > 0x7f)
            throw EnvelopeError("encryptdata is not Base64");
    return text.toLatin1();
}
} // namespace

Envelope::Envelope(QByteArray secret, QList<QPair<int, int>> swaps)
    : m_secret(std::move(secret))
    , m_swaps(std::move(swaps))
{
    // Counts bytes, not characters: in a secret from fromSettings(), a non-ASCII character takes
    // several. A bad configuration raises std::invalid_argument, which a handler for EnvelopeError
    // does not catch.
    if (m_secret.size() != kKeyLength)
        throw std::invalid_argument("the shared secret must be 32 bytes");
    for (const auto &[i, j] : m_swaps)
        if (i < 0 || j < 0 || i >= kRebuildWindow || j >= kRebuildWindow)
            throw std::invalid_argument("envelope swaps must lie within the first 64 characters");
}

Envelope Envelope::fromSettings()
{
    const BuildSettings &s = seams::buildSettings();
    return Envelope(s.sharedSecret().toUtf8(), s.envelopeSwaps());
}

// The random string is pure ASCII, so its 16 characters become exactly the 16 bytes the other
// overload demands.
QJsonObject Envelope::seal(const QJsonObject &body) const { return seal(body, randomString().toLatin1()); }

QJsonObject Envelope::seal(const QJsonObject &body, const QByteArray &iv) const
{
    if (iv.size() != kIvLength)
        throw EnvelopeError("the initialisation vector must be 16 bytes");
    const QByteArray plain = QJsonDocument(body).toJson(QJsonDocument::Compact);
    // The MAC covers the same bytes that are encrypted, so the reader can recompute it from the
    // decrypted text without serialising JSON again.
    const QByteArray mac = hmacSha256(m_secret, plain);
    const QByteArray cipher = aesCbc(true, m_secret, iv, plain);
    // The vector and MAC take 48 bytes, which are exactly the first 64 Base64 characters, so the
    // swaps never touch the cipher text. A 7-byte body gives 16 cipher bytes, 64 bytes in all and
    // 88 characters, always enough for rebuild().
    const QString text = QString::fromLatin1((iv + mac + cipher).toBase64());
    return QJsonObject{{kEnvelopeKey, rebuild(text)}};
}

Envelope::Opened Envelope::open(const QJsonObject &body) const
{
    Opened result;
    if (!body.contains(kEnvelopeKey)) {
        result.object = body;
        return result;
    }
    const QJsonValue value = body.value(kEnvelopeKey);
    if (!value.isString())
        throw EnvelopeError("encryptdata is not a text");
    QByteArray ascii;
    {
        const QString text = value.toString();
        checkRebuildable(text);
        ascii = base64Text(text);
    }
    const QByteArray utf8 = openSealed(std::move(ascii), result);
    // A differing MAC is an answer, not an exception: the decrypted text is dropped, and the flag
    // and both MACs stay in the result for the caller to log.
    if (result.macMismatch) {
        result.object = QJsonObject{{QStringLiteral("err"), -1}};
        return result;
    }
    QJsonParseError perr;
    const QJsonDocument doc = QJsonDocument::fromJson(utf8, &perr);
    if (perr.error != QJsonParseError::NoError || !doc.isObject())
        throw EnvelopeError("the opened body is not a JSON object");
    result.object = doc.object();
    return result;
}

Envelope::Opened Envelope::openText(QByteArray body) const
{
    Opened result;
    QByteArray ascii;
    {
        const auto members = json::objectMembers(json::withoutByteOrderMark(body));
        if (!members)
            throw EnvelopeError("the body is not a JSON object");
        qsizetype sealed = -1; // the parser keeps the last of repeated names
        for (qsizetype i = 0; i < members->size(); ++i)
            if (members->at(i).name == kEnvelopeKey)
                sealed = i;
        // Every other member must still hold a JSON value, including an earlier duplicate of the
        // sealed name. The chosen member is skipped here because the code below checks its token
        // itself.
        for (qsizetype i = 0; i < members->size(); ++i)
            if (i != sealed && !json::isValue(members->at(i).value))
                throw EnvelopeError("the body is not a JSON object");
        if (sealed < 0) {
            // An unsealed body is handed back byte for byte, including a byte order mark if it has
            // one.
            result.text = body;
            return result;
        }
        const QByteArrayView token = members->at(sealed).value;
        if (!token.startsWith('"'))
            throw EnvelopeError("encryptdata is not a text");
        // A JSON writer may escape the Base64 character "/" as "\/", so a token with a backslash
        // has to be parsed before its characters can be counted or swapped.
        if (token.contains('\\')) {
            const std::optional<QString> text = json::parseStringToken(token.toByteArray());
            if (!text)
                throw EnvelopeError("the body is not a JSON object");
            checkRebuildable(*text);
            ascii = base64Text(*text);
        } else {
            // Base64 is written without escapes: its characters are taken as
            // they stand, but for a leading U+FEFF, which Qt drops from a
            // text it reads back.
            ascii = json::withoutByteOrderMark(token.sliced(1, token.size() - 2)).toByteArray();
            for (const char c : std::as_const(ascii)) {
                // Plain char may be signed; without the cast a byte such as 0xC3 could compare as
                // negative and be reported as a control character.
                const auto u = static_cast<unsigned char>(c);
                if (u < 0x20)
                    throw EnvelopeError("the body is not a JSON object");
                if (u > 0x7f)
                    throw EnvelopeError("encryptdata is not Base64");
            }
            if (ascii.size() < kRebuildWindow)
                throw EnvelopeError("encryptdata is shorter than 64 characters");
        }
    }
    // The bytes in ascii are a copy of their own, and the member list has gone out of scope, so
    // this hold on the body can be released before decoding.
    body = {};
    QByteArray utf8 = openSealed(std::move(ascii), result);
    if (result.macMismatch) {
        result.text = QByteArrayLiteral("{\"err\":-1}");
        return result;
    }
    // The members' own texts are the caller's to parse.
    if (!json::objectMembers(json::withoutByteOrderMark(utf8)))
        throw EnvelopeError("the opened body is not a JSON object");
    result.text = std::move(utf8);
    return result;
}

// Takes ASCII of at least 64 bytes, which both callers check, and returns the plain text even when
// the MACs differ. Callers must look at result.macMismatch before using it.
QByteArray Envelope::openSealed(QByteArray ascii, Opened &result) const
{
    // A node list opens to megabytes: each intermediate form is let go as
    // soon as the next one is made.
    swapPairs(ascii, m_swaps);
    QByteArray plain;
    {
        // Decoded in the Base64 text's own buffer.
        const auto decoded =
            QByteArray::fromBase64Encoding(std::exchange(ascii, {}), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            throw EnvelopeError("encryptdata is not Base64");
        const QByteArray &bytes = *decoded;
        const int head = kIvLength + kMacLength;
        // Even an empty text is padded to one block, so the least is 48 + 16 = 64 bytes. With 70
        // bytes, 22 remain after the head, which is no multiple of 16, and the envelope is
        // refused.
        if (bytes.size() < head + kBlockLength || (bytes.size() - head) % kBlockLength != 0)
            throw EnvelopeError("encryptdata has no whole cipher blocks");
        result.receivedMac = bytes.mid(kIvLength, kMacLength);
        plain = aesCbc(false, m_secret, bytes.left(kIvLength), QByteArrayView(bytes).sliced(head));
    }
    // Malformed UTF-8 becomes U+FFFD, and the MAC then tells. Well-formed
    // text, the usual case, is taken as it is rather than converted twice.
    if (!utf8RoundTripsUnchanged(plain))
        plain = QString::fromUtf8(plain).toUtf8();
    // Computed over the text after any U+FFFD replacement, so the returned bytes are exactly those
    // the MAC was checked against.
    result.computedMac = hmacSha256(m_secret, plain);
    result.macMismatch = !listEquals(result.computedMac, result.receivedMac);
    return plain;
}

// Walks the bytes one code point at a time and stops at the first malformed sequence. Empty input
// counts as unchanged.
bool utf8RoundTripsUnchanged(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return false;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        char32_t cp = 0;
        // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 only code points
        // past U+10FFFF, so they fall through to the refusal, as do stray continuation bytes.
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            cp = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            cp = lead & 0x07;
        } else {
            return false;
        }
        // The distance to the end includes the lead byte. With lead 0xE2 and two bytes left, 2 <=
        // 2 refuses the sequence before the loop would read past the end.
        if (end - p <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC.
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Two-byte forms need no overlong test, since a lead from 0xC2 up already gives at least
        // 0x80. E0 80 80 yields 0 and is overlong; F4 90 80 80 yields 0x110000 and is too large.
        const bool overlong = (more == 2 && cp < 0x800) || (more == 3 && cp < 0x10000);
        if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += more + 1;
    }
    return true;
}

QString Envelope::rebuild(const QString &text) const
{
    checkRebuildable(text);
    QString out = text;
    swapPairs(out, m_swaps);
    return out;
}

QString Envelope::randomString()
{
    QString out;
    out.reserve(kRandomLength);
    unsigned char pool[32];
    // Draws another 32 bytes whenever rejected ones leave the string short, so the number of
    // rounds is not fixed.
    while (out.size() < kRandomLength) {
        if (RAND_bytes(pool, sizeof pool) != 1)
            throw EnvelopeError("the random source failed");
        for (unsigned char b : pool) {
            if (b >= kUnbiasedLimit)
                continue;
            out.append(QLatin1Char(kAlphabet[b % kAlphabetSize]));
            if (out.size() == kRandomLength)
                break;
        }
    }
    return out;
}

bool Envelope::listEquals(const QByteArray &a, const QByteArray &b)
{
    // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both
    // sides.
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

QString Envelope::bytesText(const QByteArray &bytes)
{
    QStringList parts;
    parts.reserve(bytes.size());
    // The cast shows bytes as 0 to 255; a signed char would print 0xFF as -1.
    for (char c : bytes)
        parts.append(QString::number(static_cast<unsigned char>(c)));
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace qx
