#pragma once

#include "view_types.h"

#include "model/node_records.h"

#include <QAbstractListModel>
#include <QPointer>

#include <functional>
#include <optional>

namespace qx {

class DataModel;

// The rows of the home page's server list, one per stored node. A row's
// view is made when the list asks for it, so only the rows on screen cost
// anything: the list can hold thousands of nodes. QML reads each row's
// NodeView as the role `node`.
class ServerRowsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { NodeRole = Qt::UserRole + 1 };

    // `view` makes a row's NodeView from its node.
    using RowView = std::function<NodeView(const Node &node, const AccountStatus &account)>;
    ServerRowsModel(RowView view, QObject *parent = nullptr);

    // Takes the node list and the account of `model` anew. A list still
    // being read after the start comes in once read: until then no rows.
    void reload(const DataModel *model);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    RowView m_view;
    NodeRecords m_nodes;
    std::optional<AccountStatus> m_account; // none without a model (and no rows)
    QMetaObject::Connection m_waiting;      // for the node list to be read
};

} // namespace qx
