// The recent nodes and the display values of the selected node.
#include "data_model.h"

#include "display_helpers.h"
#include "node_list.h"

namespace qx {

namespace {
QString textOf(const QJsonObject &record, const QString &key)
{
    const QJsonValue v = record.value(key);
    return v.isString() ? v.toString() : QString();
}
} // namespace

void DataModel::insert_nodeLatest(const QJsonObject &node)
{
    const auto name = nasnameOf(node);
    if (!name)
        return;
    QJsonArray list{node};
    for (const QJsonValue &v : nodeLatest()) {
        // Entries that are not node records, or that carry no address, go.
        const auto other = nasnameOf(v.toObject());
        if (other && *other != *name)
            list.append(v.toObject());
    }
    setNodeLatest(list);
}

QString DataModel::selectedIPMask() const { return ipMask(nasnameOf(selectedItem()).value_or(QString())); }

QString DataModel::selectedLocation() const
{
    const QJsonObject node = selectedItem();
    return textOf(node.value(QStringLiteral("country")).toObject(), QStringLiteral("name")) + QLatin1Char(' ')
           + textOf(node, QStringLiteral("city"));
}

} // namespace qx
