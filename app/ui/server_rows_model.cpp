#include "server_rows_model.h"

#include "model/data_model.h"

namespace qx {

ServerRowsModel::ServerRowsModel(RowView view, QObject *parent)
    : QAbstractListModel(parent)
    , m_view(std::move(view))
{
}

void ServerRowsModel::reload(const DataModel *model)
{
    beginResetModel();
    m_nodes = model ? model->nodeList() : QJsonArray();
    m_account.reset();
    if (model)
        m_account = model->accountStatus();
    endResetModel();
}

int ServerRowsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_nodes.size()); }

QVariant ServerRowsModel::data(const QModelIndex &index, int role) const
{
    if (role != NodeRole || !index.isValid() || index.row() >= m_nodes.size() || !m_account)
        return {};
    return QVariant::fromValue(m_view(m_nodes.at(index.row()).toObject(), *m_account));
}

QHash<int, QByteArray> ServerRowsModel::roleNames() const { return {{NodeRole, "node"}}; }

} // namespace qx
