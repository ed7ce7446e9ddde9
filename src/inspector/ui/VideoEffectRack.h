#pragma once

#include "inspector/VideoEffectRackState.h"
#include "inspector/ui/ColorWheelsEditorFactory.h"
#include "inspector/ui/EffectRack.h"

#include <QList>
#include <QUuid>

#include <memory>
#include <optional>

class EditorPanel;
class EffectSlotBackground;
class EffectSlotHeader;
class EmptyEffectSlot;
class FileDialogs;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QMenu;
class QVBoxLayout;

// The editing surface of one video effect chain: a header with the chain's switch, the "Existing
// adjustments" box while the older colour fields do something, one row per slot, the add menu and
// the import error line. The older fields and each slot's controls open in floating editor panels.
// It shows its VideoEffectRackState and sends the user's intents to it; refresh() reads the chain
// again.
class VideoEffectRack final : public EffectRack {
    Q_OBJECT
public:
    static constexpr int spacing = 6;
    static constexpr int rowHeight = 44;
    static constexpr int legacyHeight = 30;

    explicit VideoEffectRack(EditorBinding<VideoVisualEffects> effects, bool overlayOnly = false,
                             VideoEffectRackState::AutoWhiteBalance onAutoWhiteBalance = {},
                             std::optional<QUuid> analyzingSlotID = std::nullopt, QWidget* parent = nullptr);
    ~VideoEffectRack() override;

    VideoEffectRackState* state() const { return m_state; }
    void setAnalyzingSlotID(const std::optional<QUuid>& id) { m_state->setAnalyzingSlotID(id); }
    void setFileDialogs(std::shared_ptr<FileDialogs> dialogs) { m_state->setFileDialogs(std::move(dialogs)); }
    // Makes the editors of colour-wheels slot panels opened from now on; a plain placeholder without one.
    void setColorWheelsEditorFactory(ColorWheelsEditorFactory factory) { m_wheelsFactory = std::move(factory); }

    // ---- parts, for tests ----
    QWidget* legacyBox() const { return m_legacyBox; }
    QAbstractButton* legacyButton() const { return m_legacyButton; }
    QLabel* importErrorLabel() const { return m_error; }
    EditorPanel* legacyPanel() const { return m_legacyPanel; }

private:
    void showState() override;
    void syncRows();
    void fillAddMenu();

    VideoEffectRackState* m_state;
    ColorWheelsEditorFactory m_wheelsFactory;
    QWidget* m_legacyBox;
    QAbstractButton* m_legacyButton;
    QLabel* m_error;
    EditorPanel* m_legacyPanel;
};
