/*
 * Keeps a background, a header and a panel for each slot and matches them to the ids passed to
 * sync(). A row whose id stays keeps its widgets, and with them its panel; make() builds rows for
 * new ids and drop() retires the others. New headers start with empty fields, to be set from
 * outside.
 */
#include "EffectSlotRows.h"

#include "inspector/ui/EditorPanel.h"
#include "inspector/ui/EffectSlotBackground.h"
#include "inspector/ui/EffectSlotHeader.h"

#include <QVBoxLayout>

#include <algorithm>

EffectSlotRows::EffectSlotRows(QWidget* owner) : m_owner(owner), m_layout(new QVBoxLayout)
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void EffectSlotRows::sync(const QList<QUuid>& ids, Look look, const MakePanel& makePanel)
{
    QList<Row> old = m_rows;
    QList<Row> rows;
    for (qsizetype index = 0; index < ids.size(); ++index) {
        const QUuid& id = ids[index];
        const auto found = std::find_if(old.begin(), old.end(), [&](const Row& row) { return row.id == id; });
        if (found != old.end()) {
            rows.append(*found);
            // What remains in `old` after the loop is what has to go. An id listed twice finds its
            // old row once, and the second gets a new one.
            old.erase(found);
        } else {
            rows.append(make(id, index, look, makePanel));
        }
    }
    for (Row& row : old)
        drop(row);
    for (qsizetype index = 0; index < rows.size(); ++index) {
        QWidget* background = rows[index].background;
        // Rows before this index are already in place. Going from A B C to C A B moves C alone,
        // which leaves A at 1 and B at 2. A new background has index -1 and is inserted.
        if (m_layout->indexOf(background) != int(index)) {
            m_layout->removeWidget(background);
            m_layout->insertWidget(int(index), background);
        }
        background->show();
    }
    m_rows = rows;
}

EffectSlotRows::Row EffectSlotRows::make(const QUuid& id, qsizetype index, Look look, const MakePanel& makePanel)
{
    Row row;
    row.id = id;
    row.background = new EffectSlotBackground(m_owner);
    auto* layout = new QVBoxLayout(row.background);
    layout->setContentsMargins(look.padding, look.padding, look.padding, look.padding);
    row.background->setMinimumHeight(look.minimumHeight);
    row.header = new EffectSlotHeader({}, row.background);
    layout->addWidget(row.header);
    row.panel = makePanel(index, row.background);
    return row;
}

void EffectSlotRows::drop(Row& row)
{
    // The row may be the sender of the change that got here (its menu's "Remove effect"): it goes
    // on the next turn; its panel closes now.
    if (row.panel && row.panel->window())
        row.panel->window()->hide();
    // deleteLater() keeps the widgets alive for now; hidden and out of the layout, they take no
    // space.
    row.background->hide();
    m_layout->removeWidget(row.background);
    row.background->deleteLater();
}

void EffectSlotRows::deletePanels()
{
    for (Row& row : m_rows) {
        delete row.panel;
        // Cleared so that panel() and drop() find no panel instead of a dangling pointer; the row
        // itself stays.
        row.panel = nullptr;
    }
}

QList<EffectSlotHeader*> EffectSlotRows::headers() const
{
    QList<EffectSlotHeader*> headers;
    for (const Row& row : m_rows)
        headers.append(row.header);
    return headers;
}

QList<QWidget*> EffectSlotRows::backgrounds() const
{
    QList<QWidget*> rows;
    for (const Row& row : m_rows)
        rows.append(row.background);
    return rows;
}

EditorPanel* EffectSlotRows::panel(const QUuid& id) const
{
    for (const Row& row : m_rows)
        if (row.id == id)
            return row.panel;
    // Null means either no row for this id or, above, a row without a panel.
    return nullptr;
}
