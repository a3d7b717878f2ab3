// The recent nodes and the display values of the selected node.
#include "node_list.h"

#include "data_model.h"
#include "display_helpers.h"

namespace qx {

NodeSelection::NodeSelection(DataModel &model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
}

void NodeSelection::select(const QJsonObject &node)
{
    m_model.setSelectedItem(node);
    Q_EMIT selectionChanged();
}

void NodeSelection::insert_nodeLatest(const QJsonObject &node)
{
    const auto name = nasnameOf(node);
    if (!name)
        return;
    QJsonArray list{node};
    for (const QJsonValue &v : m_model.nodeLatest()) {
        // Entries that are not node records, or that carry no address, go.
        const auto other = nasnameOf(v.toObject());
        if (other && *other != *name)
            list.append(v.toObject());
    }
    m_model.setNodeLatest(list);
}

QString NodeSelection::selectedIPMask() const { return ipMask(nasnameOf(m_model.selectedItem()).value_or(QString())); }

QString NodeSelection::selectedLocation() const
{
    const Node node = Node::fromJson(m_model.selectedItem());
    return node.countryName + QLatin1Char(' ') + node.city;
}

} // namespace qx
