#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace qx::json {

// A member of a JSON object whose text value was taken out of the object's
// text: its name and its string token as written, quotes and escapes
// included.
struct TakenMember {
    QString name;
    QByteArray token;
};

struct TakenMembers {
    // The object's text with each taken member's value written as "".
    QByteArray rest;
    QList<TakenMember> taken;
};

// Takes out of a JSON object's text the members whose value is a string
// token of at least `minTokenBytes` bytes, so that the rest parses without
// them. Only the object's own members count, not those of values nested in
// it, and only names written without escapes.
//
// simdjson finds the object's top-level tokens; their text is not read, so
// text that QJsonDocument can parse is split the way QJsonDocument reads it.
// Other text gives no answer (or one whose rest QJsonDocument rejects), so
// that the caller parses it whole and gets the parser's error.
std::optional<TakenMembers> takeLongStrings(QByteArrayView object, qsizetype minTokenBytes);

// The string a token taken by takeLongStrings() stands for; none when the
// token is not a valid JSON string.
std::optional<QString> parseStringToken(const QByteArray &token);

// The spans of an array's elements, as written without the blanks around
// them; none when the text is not an array. Like takeLongStrings() this
// only walks past nested values: an element's own text is the caller's to
// parse, or to check with isValue().
std::optional<QList<QByteArrayView>> arrayElements(QByteArrayView array);

struct MemberSpan {
    QString name;
    QByteArrayView value;
};
// The members of an object, names parsed and values as spans (see
// arrayElements()), in the order written, repeated names included (the
// parser keeps the last); none when the text is not an object.
std::optional<QList<MemberSpan>> objectMembers(QByteArrayView object);

// How deep the text's arrays and objects nest at most (0 for none), and
// the most the parser takes in one document.
qsizetype nesting(QByteArrayView text);
constexpr qsizetype kParserNestingLimit = 1024;

// `text` without the UTF-8 byte order mark the parser skips at its start.
QByteArrayView withoutByteOrderMark(QByteArrayView text);

// Whether `text` is one JSON value, as the parser reads it inside an array.
bool isValue(QByteArrayView text);

// The JSON string token of UTF-8 text, quotes included, escaped as Qt's
// writer escapes it.
QByteArray stringToken(QByteArrayView utf8);

// The characters at the start of a string token, up to `count`, that the
// token writes plainly: the prefix ends at the first escape or non-ASCII byte.
QString plainTokenPrefix(QByteArrayView token, qsizetype count);

} // namespace qx::json
