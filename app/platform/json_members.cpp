#include "json_members.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace qx::json {

namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Walks the tokens of JSON text without building anything.
class Scanner {
public:
    explicit Scanner(QByteArrayView text)
        : m_text(text)
    {
    }

    qsizetype at() const { return m_at; }
    bool atEnd() const { return m_at >= m_text.size(); }
    char peek() const { return atEnd() ? '\0' : m_text.at(m_at); }
    void skipSpace()
    {
        while (!atEnd() && isSpace(m_text.at(m_at)))
            ++m_at;
    }
    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++m_at;
        return true;
    }
    // From an opening quote to past the closing one.
    bool skipString()
    {
        if (!take('"'))
            return false;
        while (!atEnd()) {
            const char c = m_text.at(m_at);
            if (c == '\\') {
                m_at += 2;
                continue;
            }
            ++m_at;
            if (c == '"')
                return true;
        }
        return false;
    }
    // Any value; the brackets of nested values are only counted.
    bool skipValue()
    {
        const char first = peek();
        if (first == '"')
            return skipString();
        if (first == '{' || first == '[') {
            qsizetype depth = 0;
            while (!atEnd()) {
                const char c = m_text.at(m_at);
                if (c == '"') {
                    if (!skipString())
                        return false;
                    continue;
                }
                ++m_at;
                if (c == '{' || c == '[')
                    ++depth;
                else if ((c == '}' || c == ']') && --depth == 0)
                    return true;
            }
            return false;
        }
        const qsizetype start = m_at;
        while (!atEnd() && !isSpace(peek()) && peek() != ',' && peek() != '}' && peek() != ']')
            ++m_at;
        return m_at > start;
    }

private:
    QByteArrayView m_text;
    qsizetype m_at = 0;
};
// Walks a list from `open` to `close`, with `item` reading each item, and
// holds when the text is that list and nothing more than space around it.
template <typename ReadItem> bool walkList(Scanner &scan, char open, char close, ReadItem item)
{
    scan.skipSpace();
    if (!scan.take(open))
        return false;
    scan.skipSpace();
    if (!scan.take(close)) {
        for (;;) {
            scan.skipSpace();
            if (!item())
                return false;
            scan.skipSpace();
            if (scan.take(','))
                continue;
            if (!scan.take(close))
                return false;
            break;
        }
    }
    scan.skipSpace();
    return scan.atEnd();
}

// Walks an object's members: `member` gets each name's token (quotes
// included) and where its value starts and ends, and may refuse it.
template <typename OnMember> bool walkMembers(QByteArrayView object, OnMember member)
{
    Scanner scan(object);
    return walkList(scan, '{', '}', [&] {
        const qsizetype nameStart = scan.at();
        if (!scan.skipString())
            return false;
        const QByteArrayView name = object.sliced(nameStart, scan.at() - nameStart);
        scan.skipSpace();
        if (!scan.take(':'))
            return false;
        scan.skipSpace();
        const qsizetype valueStart = scan.at();
        if (!scan.skipValue())
            return false;
        return member(name, valueStart, scan.at());
    });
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
    TakenMembers out;
    QSet<QByteArrayView> names;
    qsizetype copiedTo = 0;
    const bool whole = walkMembers(object, [&](QByteArrayView nameToken, qsizetype valueStart, qsizetype valueEnd) {
        const QByteArrayView name = nameToken.sliced(1, nameToken.size() - 2);
        // A name written with escapes could be another's twin.
        if (name.contains('\\') || names.contains(name))
            return false;
        names.insert(name);
        if (object.at(valueStart) == '"' && valueEnd - valueStart >= minTokenBytes) {
            // Read as the parser reads it: QString::fromUtf8() would drop a
            // leading byte order mark the parser keeps.
            const std::optional<QString> text = parseNameToken(nameToken);
            if (!text)
                return false;
            out.rest += object.sliced(copiedTo, valueStart - copiedTo);
            out.rest += "\"\"";
            copiedTo = valueEnd;
            out.taken.append({*text, object.sliced(valueStart, valueEnd - valueStart).toByteArray()});
        }
        return true;
    });
    if (!whole || out.taken.isEmpty())
        return std::nullopt;
    out.rest += object.sliced(copiedTo);
    return out;
}

std::optional<QList<QByteArrayView>> arrayElements(QByteArrayView array)
{
    Scanner scan(array);
    QList<QByteArrayView> out;
    const bool whole = walkList(scan, '[', ']', [&] {
        const qsizetype start = scan.at();
        if (!scan.skipValue())
            return false;
        out.append(array.sliced(start, scan.at() - start));
        return true;
    });
    if (!whole)
        return std::nullopt;
    return out;
}

std::optional<QList<MemberSpan>> objectMembers(QByteArrayView object)
{
    QList<MemberSpan> out;
    const bool whole = walkMembers(object, [&](QByteArrayView nameToken, qsizetype valueStart, qsizetype valueEnd) {
        const std::optional<QString> name = parseNameToken(nameToken);
        if (!name)
            return false;
        out.append({*name, object.sliced(valueStart, valueEnd - valueStart)});
        return true;
    });
    if (!whole)
        return std::nullopt;
    return out;
}

qsizetype nesting(QByteArrayView text)
{
    Scanner scan(text);
    qsizetype depth = 0;
    qsizetype deepest = 0;
    while (!scan.atEnd()) {
        const char c = scan.peek();
        if (c == '"') {
            if (!scan.skipString())
                break;
            continue;
        }
        scan.take(c);
        if (c == '{' || c == '[')
            deepest = std::max(deepest, ++depth);
        else if (c == '}' || c == ']')
            --depth;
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
