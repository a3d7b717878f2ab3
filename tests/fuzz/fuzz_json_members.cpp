// Taking the long texts out of a JSON object: what is taken and what is left
// parse to what the whole text parses to, and a text the parser takes whole
// is never lost in the taking.
#include "fuzz_support.h"
#include "json_members.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace qx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text = fuzz::bytes(data, size);
    QJsonParseError error{};
    const QJsonDocument whole = QJsonDocument::fromJson(text, &error);
    const bool wholeParses = error.error == QJsonParseError::NoError && whole.isObject();
    const std::optional<json::TakenMembers> split = json::takeLongStrings(text, 4);
    if (!split)
        return 0;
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
        fuzz::check(rebuilt == whole.object(), "the parts make up the whole", QString::fromUtf8(text));
    }
    return 0;
}
