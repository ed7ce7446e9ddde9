#pragma once

#include "model/VideoEffectKind.h"
#include "model/VideoEffectParameter.h"
#include "model/VideoEffectSlot.h"
#include "model/VideoVisualEffects.h"

#include "base/EditorBinding.h"

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

class FileDialogs;
class QWidget;

// The rack of one video effect chain: its master switch, the older colour fields and up to 16
// slots, edited through a binding to the chain, plus the rack's own view state (the open slot
// panel, the "Existing adjustments" panel and the last import error). Every edit reads the chain,
// changes it and writes it back whole; the view state is never stored in the project. changed()
// follows every change of the view state and every edit.
class VideoEffectRackState final : public QObject {
    Q_OBJECT
public:
    using AutoWhiteBalance = std::function<void(const QUuid& slotID)>;

    static constexpr QSize slotPanelSize{380, 360};
    static constexpr QSize wheelsPanelSize{380, 660};
    static constexpr QSize legacyPanelSize{380, 540};
    static constexpr int legacyPopoverHeight = 390;

    explicit VideoEffectRackState(EditorBinding<VideoVisualEffects> effects, bool overlayOnly = false,
                                  AutoWhiteBalance onAutoWhiteBalance = {},
                                  std::optional<QUuid> analyzingSlotID = std::nullopt, QObject* parent = nullptr);

    VideoVisualEffects effects() const { return m_effects.value(); }
    bool overlayOnly() const { return m_overlayOnly; }

    // The slot being analysed by the owner; the owner keeps it current.
    std::optional<QUuid> analyzingSlotID() const { return m_analyzingSlotID; }
    void setAnalyzingSlotID(const std::optional<QUuid>& id);
    bool offersAutoWhiteBalance() const { return bool(m_onAutoWhiteBalance); }
    // Asks the owner to balance the slot; nothing without an owner's action.
    void autoWhiteBalance(const QUuid& slotID);

    // The panels that import a colour look; none (no import) until set.
    void setFileDialogs(std::shared_ptr<FileDialogs> dialogs) { m_dialogs = std::move(dialogs); }

    // ---- view state ----
    std::optional<QUuid> expanded() const { return m_expanded; }
    bool legacyOpen() const { return m_legacyOpen; }
    void setLegacyOpen(bool open);
    std::optional<QString> importError() const { return m_importError; }

    // ---- chain ----
    void setEnabled(bool enabled);
    // The box shows while any older field is away from neutral, whatever its switch says.
    bool legacyShown() const { return effects().hasLegacyAdjustments(); }
    // Its panel shows while it is open and the box is there.
    bool legacyPanelShown() const { return m_legacyOpen && legacyShown(); }
    EditorBinding<bool> legacyEnabled();
    EditorBinding<double> legacyField(double VideoVisualEffects::*field);
    // The five older fields to neutral, one write each; their switch keeps its value.
    void resetLegacy();

    // ---- slots ----
    // One field of the first slot with the id: the fallback once there is none, whose writes are
    // dropped.
    template <typename T>
    EditorBinding<T> slotValue(const QUuid& id, T VideoEffectSlot::*key, T fallback);
    // A parameter of the first slot with the id, or the fallback; non-finite writes are dropped.
    EditorBinding<double> parameter(const QUuid& id, VideoEffectParameter parameter, double fallback);
    // Swaps the slot with its neighbour; the chain is written back even when that cannot be done.
    void move(const QUuid& id, int offset);
    // Removes every slot with the id in one write; the open panel's id stays as it is.
    void remove(const QUuid& id);
    // Opens the slot's panel (closing any other); pressing again keeps it open.
    void toggle(const QUuid& id);
    // The slot panel's flag: true while it is the open one. False closes it only while it still is;
    // true does nothing.
    EditorBinding<bool> slotPanel(const QUuid& id);

    // ---- add menu ----
    bool showsAddRow() const;
    int addNumber() const;
    // "Individual adjustments" of the "Color" section.
    static QList<VideoEffectKind> individualKinds();
    QList<VideoEffectKind> looksKinds() const;
    // Empty when the section is not offered.
    QList<VideoEffectKind> backgroundKinds() const;
    // Appends a new slot of the kind and opens its panel; the master switch is left alone.
    // False, changing nothing, once the chain is full.
    bool add(VideoEffectKind kind);
    // Imports a .cube file into the slot, or into a new colour look slot without one.
    void importLUT(const std::optional<QUuid>& replacing, QWidget* dialogParent = nullptr);

    // ---- kinds ----
    // The kind's title as this rack shows it.
    static QString title(VideoEffectKind kind);
    static QSize panelSize(VideoEffectKind kind);
    static int popoverHeight(VideoEffectKind kind);

signals:
    void changed();

private:
    void write(const VideoVisualEffects& value);
    void setImportError(const std::optional<QString>& error);
    void setExpanded(const std::optional<QUuid>& id);

    EditorBinding<VideoVisualEffects> m_effects;
    bool m_overlayOnly;
    AutoWhiteBalance m_onAutoWhiteBalance;
    std::optional<QUuid> m_analyzingSlotID;
    std::shared_ptr<FileDialogs> m_dialogs;
    std::optional<QUuid> m_expanded;
    bool m_legacyOpen = false;
    std::optional<QString> m_importError;
};

template <typename T>
EditorBinding<T> VideoEffectRackState::slotValue(const QUuid& id, T VideoEffectSlot::*key, T fallback)
{
    const auto find = [](QList<VideoEffectSlot>& list, const QUuid& wanted) {
        return std::find_if(list.begin(), list.end(), [&](const VideoEffectSlot& slot) { return slot.id == wanted; });
    };
    return {[this, id, key, fallback, find] {
                VideoVisualEffects value = effects();
                const auto slot = find(value.effectSlots, id);
                return slot == value.effectSlots.end() ? fallback : (*slot).*key;
            },
            [this, id, key, find](const T& next) {
                VideoVisualEffects value = effects();
                const auto slot = find(value.effectSlots, id);
                if (slot == value.effectSlots.end())
                    return;
                (*slot).*key = next;
                write(value);
            }};
}
