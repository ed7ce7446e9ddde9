#pragma once

#include "inspector/ui/EffectSlotRows.h"
#include "inspector/ui/InspectorFields.h"

#include <QList>
#include <QUuid>

class EditorPanel;
class EffectSlotHeader;
class EmptyEffectSlot;
class QCheckBox;
class QLabel;
class QMenu;
class QVBoxLayout;

// What the audio and video effect racks share: a column with the header's title and stage switch,
// the slot rows and the add row with its menu, which the rack builds, and the pass that shows the
// rack's state again. refresh() runs that pass.
class EffectRack : public InspectorControl {
    Q_OBJECT
public:
    void refresh() override;

    // ---- parts, for tests ----
    QLabel* titleLabel() const { return m_title; }
    QCheckBox* masterSwitch() const { return m_switch; }
    QList<EffectSlotHeader*> slotHeaders() const { return m_rows.headers(); }
    QList<QWidget*> slotRows() const { return m_rows.backgrounds(); }
    EmptyEffectSlot* addButton() const { return m_add; }
    QMenu* addMenu() const { return m_addMenu; }
    // The open panel of the slot's row, or null.
    EditorPanel* slotPanel(const QUuid& id) const { return m_rows.panel(id); }

protected:
    using InspectorControl::InspectorControl;

    // Shows the state. A panel's update may write its flag back; that change is shown by this same
    // pass, so a pass started within one does nothing.
    void sync();
    virtual void showState() = 0;

    QVBoxLayout* m_column = nullptr;
    QLabel* m_title = nullptr;
    QCheckBox* m_switch = nullptr;
    EffectSlotRows m_rows{this};
    EmptyEffectSlot* m_add = nullptr;
    QMenu* m_addMenu = nullptr;

private:
    bool m_syncing = false;
};
