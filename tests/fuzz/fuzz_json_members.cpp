// The JSON texts read by walking their brackets: taking the long texts out
// of an object, what is taken and what is left parse to what the whole text
// parses to, and a text the parser takes whole is never lost in the taking;
// a node list read from an array's text, or from the node groups answer,
// holds what the parser makes of the text, and the text is refused exactly
// when the parser refuses it.
#include "fuzz_support.h"
#include "json_members.h"
#include "node_records.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace qx;

namespace {
// Compared as they are read: a text Qt reads back loses a leading U+FEFF,
// however it was made, and its parsed form keeps it.
bool sameAsRead(const QJsonObject &a, const QJsonObject &b) { return a.toVariantMap() == b.toVariantMap(); }

void checkTakenMembers(const QByteArray &text)
{
    QJsonParseError error{};
    const QJsonDocument whole = QJsonDocument::fromJson(text, &error);
    const bool wholeParses = error.error == QJsonParseError::NoError && whole.isObject();
    const std::optional<json::TakenMembers> split = json::takeLongStrings(text, 4);
    if (!split)
        return;
    QJsonObject rebuilt = QJsonDocument::fromJson(split->rest, &error).object();
    bool partsParse = error.error == QJsonParseError::NoError;
    for (const json::TakenMember &member : split->taken) {
        const std::optional<QString> value = json::parseStringToken(member.token);
        partsParse = partsParse && value;
        if (value)
            rebuilt.insert(member.name, *value);
    }
    if (wholeParses)
        fuzz::check(partsParse, "a text that parses whole parses in parts", QString::fromUtf8(text));
    if (partsParse) {
        fuzz::check(wholeParses, "parts that parse come from a text that parses", QString::fromUtf8(text));
        fuzz::check(sameAsRead(rebuilt, whole.object()), "the parts make up the whole", QString::fromUtf8(text));
        for (const json::TakenMember &member : split->taken)
            fuzz::check(whole.object().contains(member.name), "a member taken is found by its name in the whole",
                        QString::fromUtf8(text));
    }
}

bool sameRecords(const NodeRecords &records, const QList<QJsonObject> &objects)
{
    if (records.size() != objects.size())
        return false;
    for (qsizetype i = 0; i < records.size(); ++i)
        if (records.at(i) != objects.at(i))
            return false;
    const QJsonArray stored = QJsonDocument::fromJson(records.toJsonText()).array();
    if (stored.size() != objects.size())
        return false;
    for (qsizetype i = 0; i < stored.size(); ++i)
        if (stored.at(i) != objects.at(i))
            return false;
    return true;
}

QList<QJsonObject> objectsOf(const QJsonArray &array)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : array)
        if (v.isObject())
            out.append(v.toObject());
    return out;
}

void checkNodeRecords(const QByteArray &text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    const bool parses = error.error == QJsonParseError::NoError;
    const QString detail = QString::fromLatin1(text.toHex(' '));

    const std::optional<NodeRecords> records = NodeRecords::fromArrayText(text);
    fuzz::check(records.has_value() == (parses && doc.isArray()), "the list is read when the parser reads an array",
                detail);
    if (records)
        fuzz::check(sameRecords(*records, objectsOf(doc.array())), "the list holds the array's objects", detail);

    const std::optional<NodeGroupsAnswer> answer = readNodeGroups(text);
    fuzz::check(answer.has_value() == (parses && doc.isObject()), "the answer is read when the parser reads an object",
                detail);
    if (!answer)
        return;
    const QJsonValue results = doc.object().value(QStringLiteral("results"));
    QList<QJsonObject> nodes;
    for (const QJsonValue &group : results.toArray())
        nodes += objectsOf(group.toObject().value(QStringLiteral("nodes")).toArray());
    fuzz::check(answer->hasResults == results.isArray() && answer->groups == results.toArray().size(),
                "the answer's groups are the parser's", detail);
    fuzz::check(sameRecords(answer->nodes, nodes), "the answer's nodes are the parser's", detail);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text = fuzz::bytes(data, size);
    checkTakenMembers(text);
    checkNodeRecords(text);
    return 0;
}
