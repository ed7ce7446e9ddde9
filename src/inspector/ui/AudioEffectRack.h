#pragma once

#include "inspector/AudioEffectRackState.h"
#include "inspector/AudioPluginControlsState.h"
#include "inspector/ui/EffectSlotRows.h"
#include "inspector/ui/InspectorFields.h"

#include <QList>
#include <QSize>
#include <QUuid>

class AudioPluginFinder;
class EditorPanel;
class EffectSlotBackground;
class EffectSlotHeader;
class EmptyEffectSlot;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QMenu;
class QVBoxLayout;

// The editing surface of one audio effect stage: a header with the stage's switch, the cleanup chip
// while the filters do something, one row per plug-in slot and the add menu. The cleanup controls,
// each slot's controls and the finder of installed effects open in floating editor panels. It shows
// its AudioEffectRackState and sends the user's intents to it; refresh() reads the stage again.
// The compact layout is the mixer strips'.
class AudioEffectRack final : public InspectorControl {
    Q_OBJECT
public:
    static constexpr int fullSpacing = 6;
    static constexpr int compactSpacing = 4;
    static constexpr int fullRowHeight = 44;
    static constexpr int compactRowHeight = 28;
    static constexpr int chipHeight = 30;
    static constexpr int popoverHeight = 390;
    static constexpr QSize cleanupPanelSize{380, 400};
    static constexpr QSize slotPanelSize{380, 500};
    static constexpr QSize finderPanelSize{420, 520};

    AudioEffectRack(EditorBinding<VideoAudioEffects> effects, bool compact = false, QWidget* parent = nullptr);
    ~AudioEffectRack() override;

    AudioEffectRackState* state() const { return m_state; }
    // How the slot panels read their effects; the worker by default. Applies to panels opened later.
    void setInspect(AudioPluginControlsState::Inspect inspect) { m_inspect = std::move(inspect); }

    void refresh() override;

    // ---- parts, for tests ----
    QLabel* titleLabel() const { return m_title; }
    QCheckBox* masterSwitch() const { return m_switch; }
    QAbstractButton* cleanupChip() const { return m_chip; }
    QList<EffectSlotHeader*> slotHeaders() const { return m_rows.headers(); }
    QList<QWidget*> slotRows() const { return m_rows.backgrounds(); }
    EmptyEffectSlot* addButton() const { return m_add; }
    QMenu* addMenu() const { return m_addMenu; }
    EditorPanel* cleanupPanel() const { return m_cleanupPanel; }
    EditorPanel* finderPanel() const { return m_finderPanel; }
    // The open panel of the slot's row, or null.
    EditorPanel* slotPanel(const QUuid& id) const { return m_rows.panel(id); }
    // The finder once its panel was first opened.
    AudioPluginFinder* finder() const;

private:
    void sync();
    void syncRows();

    AudioEffectRackState* m_state;
    AudioPluginControlsState::Inspect m_inspect;
    QVBoxLayout* m_column;
    QLabel* m_title;
    QCheckBox* m_switch;
    QAbstractButton* m_chip;
    EffectSlotRows m_rows{this};
    EmptyEffectSlot* m_add;
    QMenu* m_addMenu;
    EditorPanel* m_cleanupPanel;
    EditorPanel* m_finderPanel;
    bool m_syncing = false;
};
