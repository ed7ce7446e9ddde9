#pragma once

#include "inspector/AudioEffectRackState.h"
#include "inspector/AudioPluginControlsState.h"
#include "inspector/ui/EffectRack.h"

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
class AudioEffectRack final : public EffectRack {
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

    // ---- parts, for tests ----
    QAbstractButton* cleanupChip() const { return m_chip; }
    EditorPanel* cleanupPanel() const { return m_cleanupPanel; }
    EditorPanel* finderPanel() const { return m_finderPanel; }
    // The finder once its panel was first opened.
    AudioPluginFinder* finder() const;

private:
    void showState() override;
    void syncRows();

    AudioEffectRackState* m_state;
    AudioPluginControlsState::Inspect m_inspect;
    QAbstractButton* m_chip;
    EditorPanel* m_cleanupPanel;
    EditorPanel* m_finderPanel;
};
