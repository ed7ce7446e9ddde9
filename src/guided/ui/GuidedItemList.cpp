/*
 * Keeps one row per item id and, in a second column below the rows, at most one editor. addTo must
 * run first, because showRows and placeEditor write into the two layouts it creates. An editor is
 * swapped by calling dropEditor, then startEditor, then placeEditor once the caller has filled the
 * returned column.
 */
#include "guided/ui/GuidedItemList.h"

#include "guided/ui/GuidedRows.h"
#include "guided/ui/GuidedStepLayout.h"

#include <QToolButton>
#include <QVBoxLayout>

GuidedItemList::GuidedItemList(QWidget* owner, Action select, Action remove)
    : m_owner(owner), m_select(std::move(select)), m_remove(std::move(remove))
{
}

void GuidedItemList::addTo(QVBoxLayout* column)
{
    m_rowColumn = new QVBoxLayout;
    m_rowColumn->setSpacing(10);
    column->addLayout(m_rowColumn);
    m_editorColumn = new QVBoxLayout;
    column->addLayout(m_editorColumn);
}

void GuidedItemList::showRows(const QList<QUuid>& ids)
{
    if (ids == m_rowIDs)
        return;
    // A row's own click can lead back here through its action, so the button may still be
    // emitting: the row is hidden at once but deleted later.
    for (const Row& row : std::as_const(m_rows)) {
        row.row->hide();
        row.row->deleteLater();
    }
    m_rows.clear();
    m_rowIDs.clear();
    for (const QUuid& id : ids) {
        Row row;
        row.row = new GuidedItemRow(6, 0, m_owner);
        // The handler copies the action and the id, so it does not depend on the row's position.
        QObject::connect(row.row->selectButton(), &QAbstractButton::clicked, m_owner,
                         [select = m_select, id] { select(id); });
        row.remove = row.row->addSymbolButton(QStringLiteral("minus.circle"), QStringLiteral("Remove"));
        QObject::connect(row.remove, &QToolButton::clicked, m_owner, [remove = m_remove, id] { remove(id); });
        m_rowColumn->addWidget(row.row);
        m_rows.append(row);
        m_rowIDs.append(id);
    }
}

void GuidedItemList::dropEditor()
{
    if (m_editor) {
        m_editor->hide();
        m_editor->deleteLater();
    }
    m_editor = nullptr;
}

std::pair<QWidget*, QVBoxLayout*> GuidedItemList::startEditor()
{
    m_editor = new QWidget(m_owner);
    return {m_editor, GuidedStepLayout::column(m_editor)};
}

void GuidedItemList::placeEditor()
{
    m_editorColumn->addWidget(m_editor);
}
