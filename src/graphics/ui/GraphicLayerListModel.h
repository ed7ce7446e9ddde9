#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QUuid>

class GraphicEditorSession;

// The design's layers front to back (the last stored layer first), with their visibility and
// whether each is the selected one. Follows the session.
class GraphicLayerListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { idRole = Qt::UserRole + 1, visibleRole, selectedRole };

    explicit GraphicLayerListModel(GraphicEditorSession& session, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Reads the session again: a new order or count resets the rows, anything else changes them.
    void refresh();

private:
    struct Row {
        QUuid id;
        QString title;
        bool visible = true;
        bool operator==(const Row&) const = default;
    };

    QPointer<GraphicEditorSession> m_session;
    QList<Row> m_rows;
    QUuid m_selected;
};
