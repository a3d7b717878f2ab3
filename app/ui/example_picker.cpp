// The ZephyxVpnExample skin's server picker: its rows, built from the node
// list each time it opens, and the tap on a row.
#include "example_controller.h"

#include "home_card_rules.h"

#include "model/data_model.h"
#include "model/display_helpers.h"

#include <QJsonArray>

namespace qx {

namespace {
} // namespace

// The rows are a snapshot of the node list, taken at each opening and kept after closing. QML
// shows copies of them, and a tap comes back as an index into that snapshot. Because the node list
// may have changed meanwhile, pick() looks the node up again by its nasname before selecting it.
QString ExampleServer::title() const { return countryName + QLatin1Char(' ') + group; }

QString ExampleServer::subtitle() const { return ipMask(nasname) + QStringLiteral(" | ") + city; }

QVariantList ExampleController::pickerRows() const
{
    QVariantList out;
    out.reserve(m_rows.size());
    for (const ExampleServer &row : m_rows)
        out.append(QVariant::fromValue(row));
    return out;
}

bool ExampleController::tapServerRow()
{
    if (shownAddress().isEmpty())
        return false;
    openPicker();
    return true;
}

void ExampleController::openPicker()
{
    m_rows.clear();
    auto *m = model();
    if (m) {
        const QStringList allowed = m->allowServerGroupList();
        const bool vip = m->isVIP();
        const NodeRecords nodes = m->nodeRecords();
        m_rows.reserve(nodes.size());
        for (qsizetype i = 0; i < nodes.size(); ++i) {
            const Node node = nodes.node(i);
            ExampleServer row;
            row.countryName = node.countryName;
            // "freegroup2" is shown as "2", and "freegroup" alone as nothing. The lock test below
            // needs the full group name.
            row.group = node.groupText().remove(QStringLiteral("freegroup"));
            row.city = node.city;
            row.countryCode = node.countryCode;
            row.flag = flagSource(node);
            row.nasname = node.nasname;
            row.locked = !allowed.contains(node.groupText());
            row.showsLock = row.locked && !vip;
            // Before the append, the size equals this row's index; the pick is remembered by
            // position, and starts at the first row.
            row.picked = m_rows.size() == m_picked;
            m_rows.append(row);
        }
    }
    // Opens without a model too, then with no rows.
    m_pickerOpen = true;
    Q_EMIT pickerChanged();
}

void ExampleController::closePicker()
{
    if (!m_pickerOpen)
        return;
    m_pickerOpen = false;
    Q_EMIT pickerChanged();
}

bool ExampleController::pick(int index)
{
    auto *m = model();
    if (!m || index < 0 || index >= m_rows.size())
        return false;
    const QString nasname = m_rows.at(index).nasname;
    QJsonObject node;
    const NodeRecords nodes = m->nodeRecords();
    if (const auto i = nodes.indexOf(nasname))
        node = nodes.at(*i);
    // A node that is gone left the object empty. Both refusals come before any change, so the
    // picker stays open with its old mark.
    if (node.isEmpty() || !m->accountStatus().allowsNode(node))
        return false;
    m_picked = index;
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i].picked = i == index;
    m->nodes().select(node);
    m_pickerOpen = false;
    Q_EMIT pickerChanged();
    return true;
}

} // namespace qx
