#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

namespace zephyx {

class EncodableValue;
using EncodableList = std::vector<EncodableValue>;
// A map keeps its entries in insertion order, as the native side sees them.
using EncodableMap = std::vector<std::pair<EncodableValue, EncodableValue>>;
using EncodableVariant = std::variant<std::monostate, bool, qint64, double, QString, EncodableList, EncodableMap>;

// One value of the standard method codec: null, bool, integer, double,
// string, list or map.
class EncodableValue : public EncodableVariant {
public:
    EncodableValue() = default;
    EncodableValue(bool b)
        : EncodableVariant(b)
    {
    }
    EncodableValue(int i)
        : EncodableVariant(qint64(i))
    {
    }
    EncodableValue(qint64 i)
        : EncodableVariant(i)
    {
    }
    EncodableValue(double d)
        : EncodableVariant(d)
    {
    }
    EncodableValue(const char *s)
        : EncodableVariant(QString::fromUtf8(s))
    {
    }
    EncodableValue(const QString &s)
        : EncodableVariant(s)
    {
    }
    EncodableValue(EncodableList l)
        : EncodableVariant(std::move(l))
    {
    }
    EncodableValue(EncodableMap m)
        : EncodableVariant(std::move(m))
    {
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(*this); }
    template <typename T> bool is() const { return std::holds_alternative<T>(*this); }
    template <typename T> const T &as() const { return std::get<T>(*this); }
    // The value of `key` in a map, or null.
    EncodableValue value(const QString &key) const;
    // Readable form for logs and test failures.
    QString debugText() const;

    friend bool operator==(const EncodableValue &a, const EncodableValue &b)
    {
        return static_cast<const EncodableVariant &>(a) == static_cast<const EncodableVariant &>(b);
    }
};

class CodecError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The standard message codec's byte format, and method calls and result
// envelopes built on it.
namespace codec {
// Lists and maps nest at most this deep in a message that decodes; deeper
// nesting fails with CodecError instead of exhausting the stack.
constexpr int kMaxNestingDepth = 64;
QByteArray encode(const EncodableValue &value);
EncodableValue decode(const QByteArray &bytes); // throws CodecError

QByteArray encodeMethodCall(const QString &method, const EncodableValue &arguments);
std::pair<QString, EncodableValue> decodeMethodCall(const QByteArray &bytes);

QByteArray encodeSuccess(const EncodableValue &result);
QByteArray encodeError(const QString &code, const QString &message, const EncodableValue &details = {});

struct Envelope {
    bool success = true;
    EncodableValue result; // on success
    QString code;          // on error
    QString message;
    EncodableValue details;
};
Envelope decodeEnvelope(const QByteArray &bytes);
} // namespace codec

} // namespace zephyx
