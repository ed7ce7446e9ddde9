#pragma once

#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <utility>

class GuidedItemRow;
class QToolButton;
class QVBoxLayout;

// Rows of items by id, each selecting its item and with a "Remove" button, above the editor of the
// selected item. Rows and editor are children of the owner, which also receives their clicks.
class GuidedItemList {
public:
    using Action = std::function<void(const QUuid&)>;
    struct Row {
        GuidedItemRow* row = nullptr;
        QToolButton* remove = nullptr;
    };

    GuidedItemList(QWidget* owner, Action select, Action remove);

    // Adds the column of rows and the editor's column below it.
    void addTo(QVBoxLayout* column);
    const QList<Row>& rows() const { return m_rows; }
    // Builds the rows anew when the ids differ from the shown ones.
    void showRows(const QList<QUuid>& ids);

    QWidget* editor() const { return m_editor; }
    // Hides the editor now and deletes it later.
    void dropEditor();
    // A new editor and its column; placeEditor shows it once it is filled.
    std::pair<QWidget*, QVBoxLayout*> startEditor();
    void placeEditor();

private:
    QWidget* m_owner;
    Action m_select;
    Action m_remove;
    QVBoxLayout* m_rowColumn = nullptr;
    QList<Row> m_rows;
    QList<QUuid> m_rowIDs;
    QVBoxLayout* m_editorColumn = nullptr;
    QPointer<QWidget> m_editor;
};
