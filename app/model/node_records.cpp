/*
 * Holds the node list as one JSON array text with an index beside it that gives each record's
 * offset, size, address and group. Questions about address or group are answered from the index,
 * and a record is parsed from its slice only when it is asked for. The two readers cut their input
 * into elements, parse the records one at a time and append them to a Builder. Its finish() turns
 * the result into constant data that copies of the list share.
 */
#include "node_records.h"

#include "platform/json_members.h"

#include <QJsonDocument>
#include <QJsonValue>

namespace qx {

namespace {
// A value of another kind counts as missing, while an empty text is returned as such.
std::optional<QString> textMember(const QJsonObject &record, QLatin1StringView key)
{
    const QJsonValue v = record.value(key);
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

// What a replaced record is likely to grow by: a member such as "pingms":123.
constexpr qsizetype kPingRoom = 16;

std::optional<QJsonObject> parseObject(QByteArrayView text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromRawData(text.data(), text.size()), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}
// Sets `value` to the value of the last member named `name` (the one the
// parser keeps), once the values of the others are found to be JSON.
bool lastMember(const QList<json::MemberSpan> &members, QLatin1StringView name, std::optional<QByteArrayView> &value)
{
    qsizetype last = -1;
    for (qsizetype i = 0; i < members.size(); ++i)
        if (members.at(i).name == name)
            last = i;
    // The last one is left out because the caller reads that value and finds its faults there.
    for (qsizetype i = 0; i < members.size(); ++i)
        if (i != last && !json::isValue(members.at(i).value))
            return false;
    // Without such a member `value` stays unset and the result is still true; false means broken
    // JSON only.
    if (last >= 0)
        value = members.at(last).value;
    return true;
}
} // namespace

struct NodeRecords::Builder::State {
    Data data;
    // Records of one group share the group's text.
    QHash<QString, QString> groups;
};

NodeRecords::Builder::Builder()
    : d(std::make_unique<State>())
{
    // The text is an open array from the start, so the first record has offset 1.
    d->data.text += '[';
}

NodeRecords::Builder::~Builder() = default;

void NodeRecords::Builder::append(const QJsonObject &record)
{
    append(QJsonDocument(record).toJson(QJsonDocument::Compact), record);
}

void NodeRecords::Builder::append(QByteArrayView text, const QJsonObject &record)
{
    // The comma goes in before the offset is taken; otherwise the record's slice would begin with
    // it and not parse.
    if (!d->data.entries.isEmpty())
        d->data.text += ',';
    Entry entry;
    entry.offset = d->data.text.size();
    entry.size = text.size();
    d->data.text += text;
    entry.nasname = textMember(record, QLatin1StringView("nasname"));
    // An empty address identifies no node and is dropped here, whereas an empty group name is
    // kept.
    if (entry.nasname && entry.nasname->isEmpty())
        entry.nasname.reset();
    if (const auto group = textMember(record, QLatin1StringView("group")))
        entry.group = *d->groups.insert(*group, *group);
    d->data.entries.append(std::move(entry));
}

void NodeRecords::Builder::reserve(qsizetype textBytes, qsizetype records)
{
    d->data.text.reserve(textBytes);
    d->data.entries.reserve(records);
}

NodeRecords NodeRecords::Builder::finish()
{
    d->data.text += ']';
    // What the list grew by in advance would stay with it.
    d->data.text.squeeze();
    d->data.entries.squeeze();
    // The exchange leaves empty data behind. With the groups cleared and a new "[" the builder can
    // start another list, and later appends do not reach the finished one.
    auto data = std::make_shared<const Data>(std::exchange(d->data, {}));
    d->groups.clear();
    d->data.text += '[';
    return NodeRecords(std::move(data));
}

// An empty list holds "[]", so toJsonText() gives valid JSON without a special case.
NodeRecords::NodeRecords()
    : m_d(std::make_shared<const Data>(Data{QByteArrayLiteral("[]"), {}}))
{
}

NodeRecords::NodeRecords(std::shared_ptr<const Data> d)
    : m_d(std::move(d))
{
}

std::optional<NodeRecords> NodeRecords::fromArrayText(QByteArrayView utf8)
{
    // Each record is parsed on its own, shallower than in the whole text.
    utf8 = json::withoutByteOrderMark(utf8);
    if (json::nesting(utf8) > json::kParserNestingLimit)
        return std::nullopt;
    const auto elements = json::arrayElements(utf8);
    if (!elements)
        return std::nullopt;
    Builder builder;
    builder.reserve(utf8.size(), elements->size());
    for (const QByteArrayView element : *elements) {
        // Valid elements that are not objects are dropped and take no index: [1,{"a":2}] gives one
        // record, at index 0. A broken element fails the whole text.
        if (element.startsWith('{')) {
            const auto record = parseObject(element);
            if (!record)
                return std::nullopt;
            // The element's text is stored as it was written, spacing included.
            builder.append(element, *record);
        } else if (!json::isValue(element)) {
            return std::nullopt;
        }
    }
    return builder.finish();
}

qsizetype NodeRecords::size() const { return m_d->entries.size(); }

// The view points into the shared text, so it must not outlive the last list that holds this data.
// The index must be below size().
QByteArrayView NodeRecords::textAt(qsizetype i) const
{
    const Entry &e = m_d->entries.at(i);
    return QByteArrayView(m_d->text).sliced(e.offset, e.size);
}

QJsonObject NodeRecords::at(qsizetype i) const { return parseObject(textAt(i)).value_or(QJsonObject()); }

Node NodeRecords::node(qsizetype i) const { return Node::fromText(textAt(i)).value_or(Node()); }

std::optional<QString> NodeRecords::nasname(qsizetype i) const { return m_d->entries.at(i).nasname; }

std::optional<QString> NodeRecords::group(qsizetype i) const { return m_d->entries.at(i).group; }

// A linear search that gives the lowest index when several records share an address. Records
// without an address never match, so an empty `nasname` finds nothing.
std::optional<qsizetype> NodeRecords::indexOf(const QString &nasname) const
{
    for (qsizetype i = 0; i < m_d->entries.size(); ++i)
        if (m_d->entries.at(i).nasname == nasname)
            return i;
    return std::nullopt;
}

QByteArray NodeRecords::toJsonText() const { return m_d->text; }

// Each index yields exactly one record in the new list, so order and indexes stay the same; keys
// outside the list are ignored. This list itself is not changed.
NodeRecords NodeRecords::replaced(const QHash<qsizetype, QJsonObject> &records) const
{
    if (records.isEmpty())
        return *this;
    Builder builder;
    builder.reserve(m_d->text.size() + records.size() * kPingRoom, size());
    for (qsizetype i = 0; i < size(); ++i) {
        if (const auto it = records.constFind(i); it != records.cend()) {
            builder.append(*it);
            continue;
        }
        // The record stays as it is: its text, address and group as read.
        const Entry &e = m_d->entries.at(i);
        Data &data = builder.d->data;
        if (!data.entries.isEmpty())
            data.text += ',';
        // Does by hand what append() does, sparing a parse of the record. The offset must be read
        // after the comma and before the text is added.
        data.entries.append({data.text.size(), e.size, e.nasname, e.group});
        data.text += textAt(i);
    }
    return builder.finish();
}

// None means the text is broken or nested too deeply. Valid JSON whose "results" is missing or no
// array gives an answer with hasResults false, so callers can tell the two apart.
std::optional<NodeGroupsAnswer> readNodeGroups(QByteArrayView utf8)
{
    utf8 = json::withoutByteOrderMark(utf8);
    if (json::nesting(utf8) > json::kParserNestingLimit)
        return std::nullopt;
    const auto top = json::objectMembers(utf8);
    std::optional<QByteArrayView> results;
    if (!top || !lastMember(*top, QLatin1StringView("results"), results))
        return std::nullopt;
    NodeGroupsAnswer answer;
    if (!results)
        return answer;
    const auto groups = json::arrayElements(*results);
    // {"results":null} ends here as a valid answer without results.
    if (!groups)
        return json::isValue(*results) ? std::optional(answer) : std::nullopt;
    answer.hasResults = true;
    // Counts every element of "results", including those skipped below.
    answer.groups = groups->size();
    NodeRecords::Builder builder;
    // The whole answer's size serves as the estimate for the text; finish() gives back what is
    // left over.
    builder.reserve(utf8.size(), 0);
    for (const QByteArrayView group : *groups) {
        if (!group.startsWith('{')) {
            if (!json::isValue(group))
                return std::nullopt;
            continue;
        }
        const auto members = json::objectMembers(group);
        std::optional<QByteArrayView> nodes;
        if (!members || !lastMember(*members, QLatin1StringView("nodes"), nodes))
            return std::nullopt;
        // A group without "nodes", or with a valid value there that is no array, adds no records
        // and does not fail the answer.
        if (!nodes)
            continue;
        const auto elements = json::arrayElements(*nodes);
        if (!elements) {
            if (!json::isValue(*nodes))
                return std::nullopt;
            continue;
        }
        for (const QByteArrayView element : *elements) {
            if (!element.startsWith('{')) {
                if (!json::isValue(element))
                    return std::nullopt;
                continue;
            }
            // One broken record fails the whole answer, so a caller does not get a partial list.
            const auto record = parseObject(element);
            if (!record)
                return std::nullopt;
            // Written compact, as the list is stored.
            builder.append(*record);
        }
    }
    answer.nodes = builder.finish();
    return answer;
}

} // namespace qx
