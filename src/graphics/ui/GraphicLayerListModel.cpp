/*
 * Keeps a flat copy of the session's layers, front to back, for the list view. Each session signal
 * leads to refresh, which compares the new rows with the old ones and announces either a reset or
 * single row changes. Views then read the copy through data().
 */
#include "GraphicLayerListModel.h"

#include "designer/GraphicEditorSession.h"

GraphicLayerListModel::GraphicLayerListModel(GraphicEditorSession& session, QObject* parent)
    : QAbstractListModel(parent), m_session(&session)
{
    connect(&session, &GraphicEditorSession::designChanged, this, &GraphicLayerListModel::refresh);
    connect(&session, &GraphicEditorSession::changed, this, &GraphicLayerListModel::refresh);
    refresh();
}

int GraphicLayerListModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent has none to count.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant GraphicLayerListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole: return row.title;
    case Qt::ToolTipRole: return row.title;
    case idRole: return row.id;
    case visibleRole: return row.visible;
    // A null id stands for no selection, so it must never match a row.
    case selectedRole: return !m_selected.isNull() && row.id == m_selected;
    default: return {};
    }
}

void GraphicLayerListModel::refresh()
{
    // The QPointer turns null when the session is destroyed; the last rows then stay.
    if (!m_session)
        return;
    QList<Row> rows;
    const QList<GraphicLayer> layers = m_session->design().layers;
    // Stored layers A, B, C become rows C, B, A.
    for (auto layer = layers.crbegin(); layer != layers.crend(); ++layer)
        rows.append({layer->id, layer->title(), layer->visible});
    const QUuid selected = m_session->selected().value_or(QUuid());
    bool sameOrder = rows.size() == m_rows.size();
    for (qsizetype index = 0; sameOrder && index < rows.size(); ++index)
        sameOrder = rows.at(index).id == m_rows.at(index).id;
    // A reset makes views drop their current index, so it is kept for changed ids. Toggling
    // visibility keeps the keyboard's place.
    if (!sameOrder) {
        beginResetModel();
        m_rows = rows;
        m_selected = selected;
        endResetModel();
        return;
    }
    const bool selectionChanged = selected != m_selected;
    // Set before the signals, because data() compares against it when views read again.
    m_selected = selected;
    for (qsizetype index = 0; index < rows.size(); ++index) {
        // A new selection announces every row, which covers both the one losing the highlight and
        // the one gaining it.
        if (rows.at(index) == m_rows.at(index) && !selectionChanged)
            continue;
        m_rows[index] = rows.at(index);
        const QModelIndex changed = this->index(int(index));
        emit dataChanged(changed, changed);
    }
}
