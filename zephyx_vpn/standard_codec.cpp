/*
 * Converts EncodableValue trees to and from a tagged binary format, and frames them as method
 * calls and result envelopes. write() walks a value recursively and emits a type tag followed by
 * any content; Reader walks the bytes the same way, so the two have to agree on tags, sizes and
 * padding. The codec functions build on these two, and each decoder refuses bytes left over after
 * its message.
 */
#include "standard_codec.h"

#include <QStringList>
#include <QtEndian>

#include <cstring>

namespace zephyx {

namespace {
// The numbers are part of the message format, shared by write() and Reader::value(). The gaps, 5
// and 8 to 11, are refused when read, as is a number above 13.
enum Tag : quint8 {
    kNull = 0,
    kTrue = 1,
    kFalse = 2,
    kInt32 = 3,
    kInt64 = 4,
    kFloat64 = 6,
    kString = 7,
    kList = 12,
    kMap = 13,
};
constexpr quint8 kSize16 = 254;
constexpr quint8 kSize32 = 255;
constexpr quint8 kEnvelopeSuccess = 0;
constexpr quint8 kEnvelopeError = 1;
// Lists and maps inside each other deeper than this are refused: the reader
// recurses once per level and must not run out of stack.
constexpr int kMaxNesting = 64;

template <typename T> void put(QByteArray &out, T v)
{
    v = qToLittleEndian(v);
    out.append(reinterpret_cast<const char *>(&v), sizeof v);
}

// Sizes up to 253 take one byte, because 254 and 255 announce a wider field: 254 becomes FE FE 00,
// and 65536 becomes FF 00 00 01 00.
void putSize(QByteArray &out, qsizetype size)
{
    if (size < kSize16) {
        out.append(char(size));
    } else if (size <= 0xffff) {
        out.append(char(kSize16));
        put<quint16>(out, quint16(size));
    } else {
        out.append(char(kSize32));
        put<quint32>(out, quint32(size));
    }
}

void write(QByteArray &out, const EncodableValue &v)
{
    if (v.isNull()) {
        out.append(char(kNull));
    } else if (v.is<bool>()) {
        out.append(char(v.as<bool>() ? kTrue : kFalse));
    } else if (v.is<qint64>()) {
        const qint64 i = v.as<qint64>();
        // 5 is written as 03 05 00 00 00, while 2147483648 no longer fits and takes tag 4 with
        // eight bytes. The reader widens both to qint64.
        if (i >= INT32_MIN && i <= INT32_MAX) {
            out.append(char(kInt32));
            put<qint32>(out, qint32(i));
        } else {
            out.append(char(kInt64));
            put<qint64>(out, i);
        }
    } else if (v.is<double>()) {
        out.append(char(kFloat64));
        // The padding counts from the start of the whole message. A lone double has its tag at 0,
        // zeros at 1 to 7 and its bits at 8 to 15; after an envelope byte there are six zeros
        // instead of seven.
        while (out.size() % 8) // doubles sit on 8-byte boundaries
            out.append('\0');
        quint64 bits;
        const double d = v.as<double>();
        std::memcpy(&bits, &d, sizeof bits);
        put<quint64>(out, bits);
    } else if (v.is<QString>()) {
        const QByteArray utf8 = v.as<QString>().toUtf8();
        out.append(char(kString));
        putSize(out, utf8.size());
        out.append(utf8);
    } else if (v.is<EncodableList>()) {
        out.append(char(kList));
        putSize(out, qsizetype(v.as<EncodableList>().size()));
        for (const auto &item : v.as<EncodableList>())
            write(out, item);
    } else {
        out.append(char(kMap));
        putSize(out, qsizetype(v.as<EncodableMap>().size()));
        for (const auto &[key, value] : v.as<EncodableMap>()) {
            write(out, key);
            write(out, value);
        }
    }
}

// Reads values from front to back, checking the remaining length before each read. It keeps a
// reference to the bytes, so they must outlive it.
class Reader {
public:
    explicit Reader(const QByteArray &bytes)
        : m_bytes(bytes)
    {
    }
    bool atEnd() const { return m_pos >= m_bytes.size(); }

    quint8 byte()
    {
        need(1);
        return quint8(m_bytes[m_pos++]);
    }
    template <typename T> T fixed()
    {
        need(sizeof(T));
        T v;
        std::memcpy(&v, m_bytes.constData() + m_pos, sizeof v);
        m_pos += sizeof v;
        return qFromLittleEndian(v);
    }
    qsizetype size()
    {
        const quint8 b = byte();
        if (b < kSize16)
            return b;
        return b == kSize16 ? qsizetype(fixed<quint16>()) : qsizetype(fixed<quint32>());
    }
    EncodableValue value()
    {
        switch (byte()) {
        case kNull: return {};
        case kTrue: return true;
        case kFalse: return false;
        case kInt32: return qint64(fixed<qint32>());
        case kInt64: return fixed<qint64>();
        case kFloat64: {
            // The skip may run past the end; fixed() then fails its length check before reading.
            while (m_pos % 8)
                ++m_pos;
            const quint64 bits = fixed<quint64>();
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return d;
        }
        case kString: {
            const qsizetype n = size();
            need(n);
            const QString s = QString::fromUtf8(m_bytes.constData() + m_pos, n);
            m_pos += n;
            return s;
        }
        case kList: {
            const qsizetype n = size();
            enter();
            EncodableList list;
            // A count larger than what follows is not refused up front; it throws at the first
            // missing item.
            for (qsizetype i = 0; i < n; ++i)
                list.push_back(value());
            --m_depth;
            return list;
        }
        case kMap: {
            const qsizetype n = size();
            enter();
            EncodableMap map;
            for (qsizetype i = 0; i < n; ++i) {
                // The key is read in its own statement because C++ does not fix the order in which
                // function arguments are evaluated. A repeated key is kept, as pairs are simply
                // appended.
                EncodableValue k = value();
                map.emplace_back(std::move(k), value());
            }
            --m_depth;
            return map;
        }
        default: throw CodecError("unknown value type in message");
        }
    }

private:
    // The depth falls again after each list or map, so siblings do not add up: 64 levels pass and
    // the 65th throws.
    void enter()
    {
        if (++m_depth > kMaxNesting)
            throw CodecError("message nests too deep");
    }
    void need(qsizetype n) const
    {
        if (n < 0 || m_pos + n > m_bytes.size())
            throw CodecError("message ends too early");
    }
    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
    int m_depth = 0;
};

QString optionalText(const EncodableValue &v) { return v.is<QString>() ? v.as<QString>() : QString(); }
} // namespace

// Looks through the pairs in order, so the first of several equal keys wins. A value that is no
// map and a missing key both give null, just like a key stored with null.
EncodableValue EncodableValue::value(const QString &key) const
{
    if (is<EncodableMap>())
        for (const auto &[k, v] : as<EncodableMap>())
            if (k.is<QString>() && k.as<QString>() == key)
                return v;
    return {};
}

// Strings are quoted but not escaped. A map of "a" to a list of 1 and null prints as {"a": [1,
// null]}.
QString EncodableValue::debugText() const
{
    if (isNull())
        return QStringLiteral("null");
    if (is<bool>())
        return as<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    if (is<qint64>())
        return QString::number(as<qint64>());
    if (is<double>())
        return QString::number(as<double>());
    if (is<QString>())
        return QLatin1Char('"') + as<QString>() + QLatin1Char('"');
    QStringList parts;
    if (is<EncodableList>()) {
        for (const auto &item : as<EncodableList>())
            parts << item.debugText();
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    for (const auto &[k, v] : as<EncodableMap>())
        parts << k.debugText() + QStringLiteral(": ") + v.debugText();
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

namespace codec {

QByteArray encode(const EncodableValue &value)
{
    QByteArray out;
    write(out, value);
    return out;
}

EncodableValue decode(const QByteArray &bytes)
{
    Reader r(bytes);
    EncodableValue v = r.value();
    if (!r.atEnd())
        throw CodecError("trailing bytes after value");
    return v;
}

// The two values stand back to back with no outer header: method "go" with null arguments gives 07
// 02 67 6F 00.
QByteArray encodeMethodCall(const QString &method, const EncodableValue &arguments)
{
    QByteArray out;
    write(out, method);
    write(out, arguments);
    return out;
}

std::pair<QString, EncodableValue> decodeMethodCall(const QByteArray &bytes)
{
    Reader r(bytes);
    const EncodableValue method = r.value();
    EncodableValue arguments = r.value();
    if (!method.is<QString>() || !r.atEnd())
        throw CodecError("not a method call");
    return {method.as<QString>(), std::move(arguments)};
}

QByteArray encodeSuccess(const EncodableValue &result)
{
    QByteArray out(1, char(kEnvelopeSuccess));
    write(out, result);
    return out;
}

QByteArray encodeError(const QString &code, const QString &message, const EncodableValue &details)
{
    QByteArray out(1, char(kEnvelopeError));
    write(out, code);
    // A null message is written as a null value rather than an empty string, and decodeEnvelope()
    // turns it back into a null QString.
    write(out, message.isNull() ? EncodableValue() : EncodableValue(message));
    write(out, details);
    return out;
}

Envelope decodeEnvelope(const QByteArray &bytes)
{
    Reader r(bytes);
    Envelope e;
    const quint8 kind = r.byte();
    if (kind == kEnvelopeSuccess) {
        e.result = r.value();
    } else if (kind == kEnvelopeError) {
        e.success = false;
        // The reads must follow the order in which encodeError() writes. A code or message that is
        // not text becomes a null string instead of failing the decoding.
        e.code = optionalText(r.value());
        e.message = optionalText(r.value());
        e.details = r.value();
    } else {
        throw CodecError("not a result envelope");
    }
    if (!r.atEnd())
        throw CodecError("trailing bytes after envelope");
    return e;
}

} // namespace codec
} // namespace zephyx
