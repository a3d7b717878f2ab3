/*
 * Serves list rows on demand: reload() takes the node records and account status inside a model
 * reset, and data() runs the view function over them for the requested row, so model changes show
 * only after another reload().
 */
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
    // Drops an earlier wait, so that a list arriving late for a previous model cannot replace the
    // current rows.
    disconnect(m_waiting);
    const bool read = model && model->isNodeListRead();
    beginResetModel();
    m_nodes = read ? model->nodeRecords() : NodeRecords();
    m_account.reset();
    if (model)
        m_account = model->accountStatus();
    endResetModel();
    if (model && !read)
        m_waiting = connect(
            model, &DataModel::nodeListRead, this, [this, model] { reload(model); }, Qt::SingleShotConnection);
}

int ServerRowsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_nodes.size()); }

QVariant ServerRowsModel::data(const QModelIndex &index, int role) const
{
    if (role != NodeRole || !index.isValid() || index.row() >= m_nodes.size() || !m_account)
        return {};
    return QVariant::fromValue(m_view(m_nodes.node(index.row()), *m_account));
}

QHash<int, QByteArray> ServerRowsModel::roleNames() const { return {{NodeRole, "node"}}; }

} // namespace qx
