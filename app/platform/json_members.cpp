#include "json_members.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <simdjson.h>

#include <algorithm>
#include <span>

namespace qx::json {

namespace {
namespace od = simdjson::ondemand;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

QByteArrayView trimmedEnd(QByteArrayView text)
{
    while (!text.isEmpty() && isSpace(text.back()))
        text.chop(1);
    return text;
}

// JSON text as simdjson reads it: a copy with the padding it reads past the
// end. Its text is checked by Qt's parser, which reads some of it otherwise:
// it takes control characters raw inside strings, and its error for text
// that is not UTF-8 is one value's. Where simdjson refuses the text, it reads
// a copy with control characters and bytes outside ASCII replaced: a tab,
// line feed or carriage return by a space (a blank between tokens, a
// character inside a string), any other by a letter (a character inside a
// string, and elsewhere part of a token Qt refuses, as it refuses the byte).
// Text that simdjson reads as it stands splits into the same tokens. Every
// token stays where it is, so spans of the copy map back to the text.
class Document {
public:
    explicit Document(QByteArrayView text)
        : m_text(text)
        , m_copy(text.data(), static_cast<size_t>(text.size()))
    {
        if (!m_copy.data())
            return;
        m_ok = m_parser.iterate(m_copy).get(m_doc) == simdjson::SUCCESS;
        if (m_ok)
            return;
        for (char &c : std::span(m_copy.data(), m_copy.size())) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u >= 0x80)
                c = isSpace(c) ? ' ' : 'x';
        }
        m_ok = m_parser.iterate(m_copy).get(m_doc) == simdjson::SUCCESS;
    }
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    od::document *root() { return m_ok ? &m_doc : nullptr; }
    // Whether the root value was the whole text.
    bool atEnd() { return m_doc.current_location().error() == simdjson::OUT_OF_BOUNDS; }
    // The text from `from` in the copy to `to`, without the blanks after it.
    QByteArrayView span(const char *from, const char *to) const
    {
        return trimmedEnd(m_text.sliced(from - m_copy.data(), to - from));
    }

private:
    QByteArrayView m_text;
    simdjson::padded_string m_copy;
    od::parser m_parser;
    od::document m_doc;
    bool m_ok = false;
};

// The text of an array's element or of a member's value, without the blanks
// after it; nested values are only walked to their end, not read, and a
// scalar is any token up to the next bracket, comma, colon or blank. None for
// a token that cannot start a value, or when the value is followed by
// anything but a comma or `close`: simdjson would skip over a colon after a
// text, as if the text were a name.
std::optional<QByteArrayView> valueSpan(Document &doc, od::value &value, char close)
{
    const std::string_view token = value.raw_json_token();
    if (token.empty())
        return std::nullopt;
    std::string_view text;
    switch (token.front()) {
    case '{': {
        od::object object;
        if (value.get_object().get(object) || object.raw_json().get(text))
            return std::nullopt;
        break;
    }
    case '[': {
        od::array array;
        if (value.get_array().get(array) || array.raw_json().get(text))
            return std::nullopt;
        break;
    }
    case '}':
    case ']':
    case ',':
    case ':': return std::nullopt;
    default: text = token;
    }
    // The copy is padded, and its next token starts right after the blanks.
    const char next = text.data()[text.size()];
    if (next != ',' && next != close)
        return std::nullopt;
    return doc.span(text.data(), text.data() + text.size());
}

// Walks an array's elements, `item` reading each one's span, and holds when
// the text is that array and nothing more than blanks around it.
template <typename ReadItem> bool walkElements(QByteArrayView text, ReadItem item)
{
    Document doc(text);
    od::array array;
    if (!doc.root() || doc.root()->get_array().get(array))
        return false;
    for (auto element : array) {
        od::value value;
        if (std::move(element).get(value))
            return false;
        const std::optional<QByteArrayView> span = valueSpan(doc, value, ']');
        if (!span || !item(*span))
            return false;
    }
    return doc.atEnd();
}

// Walks an object's members: `member` gets each name's token (quotes
// included) and its value's span, and may refuse it.
template <typename OnMember> bool walkMembers(QByteArrayView text, OnMember member)
{
    Document doc(text);
    od::object object;
    if (!doc.root() || doc.root()->get_object().get(object))
        return false;
    for (auto field : object) {
        od::field f;
        if (std::move(field).get(f))
            return false;
        const char *valueStart = f.value().raw_json_token().data();
        const std::optional<QByteArrayView> value = valueSpan(doc, f.value(), '}');
        if (!value)
            return false;
        // Between the name and its value only blanks and the colon.
        QByteArrayView name = trimmedEnd(doc.span(f.key().raw() - 1, valueStart));
        name = name.endsWith(':') ? trimmedEnd(name.chopped(1)) : QByteArrayView();
        if (name.size() < 2 || !member(name, *value))
            return false;
    }
    return doc.atEnd();
}

// A member name, as the parser matches it. A text written without escapes
// is read back from the parser through QString::fromUtf8(), which drops a
// leading U+FEFF that the parser keeps in the name.
std::optional<QString> parseNameToken(QByteArrayView token)
{
    std::optional<QString> name = parseStringToken(token.toByteArray());
    if (name && !token.contains('\\') && token.sliced(1).startsWith("\xEF\xBB\xBF"))
        name->prepend(QChar(0xFEFF));
    return name;
}
} // namespace

std::optional<TakenMembers> takeLongStrings(QByteArrayView object, qsizetype minTokenBytes)
{
    // The long texts are copied once the walk has let its copy of the text go.
    QList<MemberSpan> longTexts;
    QSet<QByteArrayView> names;
    const bool whole = walkMembers(object, [&](QByteArrayView nameToken, QByteArrayView value) {
        const QByteArrayView name = nameToken.sliced(1, nameToken.size() - 2);
        // A name written with escapes could be another's twin.
        if (name.contains('\\') || names.contains(name))
            return false;
        names.insert(name);
        if (value.startsWith('"') && value.size() >= minTokenBytes) {
            // Read as the parser reads it: QString::fromUtf8() would drop a
            // leading byte order mark the parser keeps.
            const std::optional<QString> text = parseNameToken(nameToken);
            if (!text)
                return false;
            longTexts.append({*text, value});
        }
        return true;
    });
    if (!whole || longTexts.isEmpty())
        return std::nullopt;
    TakenMembers out;
    const char *copiedTo = object.data();
    for (const MemberSpan &member : std::as_const(longTexts)) {
        out.rest.append(copiedTo, member.value.data() - copiedTo);
        out.rest += "\"\"";
        copiedTo = member.value.data() + member.value.size();
        out.taken.append({member.name, member.value.toByteArray()});
    }
    out.rest.append(copiedTo, object.data() + object.size() - copiedTo);
    return out;
}

std::optional<QList<QByteArrayView>> arrayElements(QByteArrayView array)
{
    QList<QByteArrayView> out;
    const bool whole = walkElements(array, [&](QByteArrayView element) {
        out.append(element);
        return true;
    });
    if (!whole)
        return std::nullopt;
    return out;
}

std::optional<QList<MemberSpan>> objectMembers(QByteArrayView object)
{
    QList<MemberSpan> out;
    const bool whole = walkMembers(object, [&](QByteArrayView nameToken, QByteArrayView value) {
        const std::optional<QString> name = parseNameToken(nameToken);
        if (!name)
            return false;
        out.append({*name, value});
        return true;
    });
    if (!whole)
        return std::nullopt;
    return out;
}

qsizetype nesting(QByteArrayView text)
{
    // simdjson's On-Demand parser walks past nested values without counting
    // how deep they go.
    qsizetype depth = 0;
    qsizetype deepest = 0;
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

QByteArrayView withoutByteOrderMark(QByteArrayView text)
{
    return text.startsWith("\xEF\xBB\xBF") ? text.sliced(3) : text;
}

bool isValue(QByteArrayView text)
{
    QByteArray array;
    array.reserve(text.size() + 2);
    array += '[';
    array += text;
    array += ']';
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(array, &error);
    return error.error == QJsonParseError::NoError && doc.isArray() && doc.array().size() == 1;
}

std::optional<QString> parseStringToken(const QByteArray &token)
{
    QByteArray array;
    array.reserve(token.size() + 2);
    array += '[';
    array += token;
    array += ']';
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(array, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    const QJsonArray values = doc.array();
    if (values.size() != 1 || !values.at(0).isString())
        return std::nullopt;
    return values.at(0).toString();
}

QByteArray stringToken(QByteArrayView utf8)
{
    static constexpr char kHex[] = "0123456789abcdef";
    qsizetype size = 2;
    for (const char c : utf8)
        size += static_cast<unsigned char>(c) < 0x20 ? 6 : (c == '"' || c == '\\') ? 2 : 1;
    QByteArray out;
    out.reserve(size);
    out += '"';
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u >= 0x20) {
            out += c;
        } else {
            out += '\\';
            switch (u) {
            case '\b': out += 'b'; break;
            case '\f': out += 'f'; break;
            case '\n': out += 'n'; break;
            case '\r': out += 'r'; break;
            case '\t': out += 't'; break;
            default:
                out += "u00";
                out += kHex[u >> 4];
                out += kHex[u & 0xf];
            }
        }
    }
    out += '"';
    return out;
}

QString plainTokenPrefix(QByteArrayView token, qsizetype count)
{
    qsizetype end = 1;
    while (end < token.size() && end - 1 < count) {
        const auto c = static_cast<unsigned char>(token.at(end));
        if (c >= 0x80 || c == '\\' || c == '"')
            break;
        ++end;
    }
    return end > 1 ? QString::fromLatin1(token.sliced(1, end - 1)) : QString();
}

} // namespace qx::json
