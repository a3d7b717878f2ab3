#pragma once

#include "node.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace qx {

// A list of node records kept compact: the JSON text of each record, one
// after another in one buffer that is the list's stored text as well, with
// each record's address and group read out. Qt's parsed form of a record
// takes over a kilobyte, its text about 150 bytes, and the service may offer
// ten thousand nodes; a record is parsed when it is asked for. Copies share
// the list.
class NodeRecords {
public:
    NodeRecords();

    // The records of a JSON array's text: its object elements, in order
    // (other elements are left out). None when the text is not a JSON array.
    static std::optional<NodeRecords> fromArrayText(QByteArrayView utf8);

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    QJsonObject at(qsizetype i) const;
    // The record read as a node; an unreadable record reads as an empty one.
    Node node(qsizetype i) const;
    // The record's text as stored.
    QByteArrayView textAt(qsizetype i) const;
    // The record's "nasname" when it is a non-empty text (the node's
    // identity), and its "group" when it is a text.
    std::optional<QString> nasname(qsizetype i) const;
    std::optional<QString> group(qsizetype i) const;
    // The first record with this nasname.
    std::optional<qsizetype> indexOf(const QString &nasname) const;
    // The list as a JSON array's compact text.
    QByteArray toJsonText() const;
    // A copy with the records at the keys of `records` replaced by them.
    NodeRecords replaced(const QHash<qsizetype, QJsonObject> &records) const;

    // Makes a list record by record.
    class Builder {
    public:
        Builder();
        ~Builder();
        void append(const QJsonObject &record);
        // `text` is `record`'s JSON text, written as it stands.
        void append(QByteArrayView text, const QJsonObject &record);
        NodeRecords finish();
        // Room for this many bytes of text and records, made at once.
        void reserve(qsizetype textBytes, qsizetype records);

    private:
        friend class NodeRecords;
        struct State;
        std::unique_ptr<State> d;
    };

private:
    struct Entry {
        qsizetype offset = 0;
        qsizetype size = 0;
        std::optional<QString> nasname;
        std::optional<QString> group;
    };
    struct Data {
        QByteArray text; // "[record,record,...]"
        QList<Entry> entries;
    };
    explicit NodeRecords(std::shared_ptr<const Data> d);
    std::shared_ptr<const Data> m_d;
};

// The service's answer to the node groups request, read from its JSON text
// part by part: {"results": [{"name": ..., "nodes": [record, ...]}, ...]}.
struct NodeGroupsAnswer {
    bool hasResults = false; // "results" is an array
    qsizetype groups = 0;
    NodeRecords nodes; // the object nodes of every group, in order
};
// None when the text is not a JSON object.
std::optional<NodeGroupsAnswer> readNodeGroups(QByteArrayView utf8);

} // namespace qx
