#pragma once

#include <QList>
#include <QUuid>

#include <functional>

class EditorPanel;
class EffectSlotBackground;
class EffectSlotHeader;
class QVBoxLayout;
class QWidget;

// The slot rows of an effect rack, in the order of the stage's slots: one row per slot id, made
// when its slot appears and dropped when it goes. A row is the slot's background with its header
// and the floating panel of its controls. The rack fills each header after `sync`.
class EffectSlotRows {
public:
    struct Row {
        QUuid id;
        EffectSlotBackground* background = nullptr;
        EffectSlotHeader* header = nullptr;
        EditorPanel* panel = nullptr;
    };
    struct Look {
        int padding = 10;
        int minimumHeight = 44;
    };
    // The panel of a new row for the slot at an index of the list given to `sync`.
    using MakePanel = std::function<EditorPanel*(qsizetype index, QWidget* background)>;

    // The rows' column starts without a parent: the rack places it in its own layout.
    explicit EffectSlotRows(QWidget* owner);
    EffectSlotRows(const EffectSlotRows&) = delete;
    EffectSlotRows& operator=(const EffectSlotRows&) = delete;

    // Keeps the rows of `ids` in that order, makes the missing ones and drops the rest.
    void sync(const QList<QUuid>& ids, Look look, const MakePanel& makePanel);
    // The panels go before the rack: their contents read its state.
    void deletePanels();

    QVBoxLayout* layout() const { return m_layout; }
    const QList<Row>& rows() const { return m_rows; }
    QList<EffectSlotHeader*> headers() const;
    QList<QWidget*> backgrounds() const;
    // The slot row's panel, or null.
    EditorPanel* panel(const QUuid& id) const;

private:
    Row make(const QUuid& id, qsizetype index, Look look, const MakePanel& makePanel);
    void drop(Row& row);

    QWidget* m_owner;
    QVBoxLayout* m_layout;
    QList<Row> m_rows;
};
