#pragma once

#include "timeline/ClipAttribute.h"
#include "timeline/ClipAttributeSnapshot.h"
#include "timeline/EditorTool.h"
#include "timeline/TimelineCaptionStyleDrop.h"
#include "timeline/TimelineDragCoordinator.h"
#include "timeline/VideoTimelineViewLayout.h"

#include "model/CreatorHook.h"
#include "model/VideoDesign.h"
#include "model/VideoTimelineSelection.h"
#include "model/VideoTimelineTrack.h"

#include "base/EditorBinding.h"
#include "base/Pasteboard.h"

#include <QHash>
#include <QObject>
#include <QRectF>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// A value the timeline reads and writes but does not own.
template <typename T>
using TimelineBinding = EditorBinding<T>;

// The timeline's inputs, in the order the editor passes them. `Design` is how the project is reached.
template <typename Design>
struct VideoTimelineInputs {
    TimelineBinding<EditorTool> tool;
    Design design;
    TimelineBinding<std::optional<VideoTimelineSelection>> selection;
    TimelineBinding<std::optional<QString>> selectedTitleTrackID;
    std::optional<QString> activeProfileID;
    double position = 0;
    std::function<void(double time)> onSeek;
    std::function<void(double time, bool finished)> onScrub; // may be absent
    std::function<void(const QUuid& trackID)> onSelectTrack = [](const QUuid&) {};
    std::function<void(const QString& key)> onSelectOverlayTrack = [](const QString&) {};
    std::function<void()> onOpenMixer = [] {};
    std::function<void()> onProjectStyle;
    std::function<void()> onCaptionTiming;
    std::function<void(const VideoTimelineSelection& item)> onAutoCaption;
    std::function<void(CreatorHook kind, const VideoTimelineSelection& item)> onHook;
    std::function<void(bool editing)> onEditingChanged = [](bool) {};
    TimelineBinding<QSet<VideoTimelineSelection>> selectedItems;
    QSet<QString> selectedTrackKeys;

    // The same inputs reaching the project another way.
    template <typename Other>
    VideoTimelineInputs<Other> withDesign(Other other) &&
    {
        return {std::move(tool), std::move(other), std::move(selection), std::move(selectedTitleTrackID),
                std::move(activeProfileID), position, std::move(onSeek), std::move(onScrub),
                std::move(onSelectTrack), std::move(onSelectOverlayTrack), std::move(onOpenMixer),
                std::move(onProjectStyle), std::move(onCaptionTiming), std::move(onAutoCaption),
                std::move(onHook), std::move(onEditingChanged), std::move(selectedItems),
                std::move(selectedTrackKeys)};
    }
};

// How one row, header and lane alike, is drawn during a track reorder drag.
struct TimelineTrackDragDecoration {
    bool moving = false; // the row being dragged
    double offset = 0;   // the drag's vertical offset
    bool target = false; // the dragged row would be dropped here
    bool after = false;  // below the target row, else above it
    bool operator==(const TimelineTrackDragDecoration&) const = default;

    static constexpr double movingOpacity = 0.9;
    static constexpr int movingOrder = 100;
    // How far down the row is drawn, its opacity and its stacking order above its neighbours.
    double drawOffset() const { return moving ? offset : 0; }
    double opacity() const { return moving ? movingOpacity : 1; }
    int order() const { return moving ? movingOrder : 0; }
};

// The timeline panel's behaviour without widgets: its inputs, own state and derived layout, and the
// copy, paste, duplicate, paste-attributes, visibility, zoom, track-deletion and resize commands.
// It keeps no copy of the project: every command reads it through the binding and writes a whole
// new value back; the host reports changes made elsewhere through designChanged and selectionChanged.
class VideoTimelineViewState final : public QObject {
    Q_OBJECT
public:
    using Inputs = VideoTimelineInputs<TimelineBinding<VideoDesign>>;

    static constexpr double maximumTrackHeight = 360;

    VideoTimelineViewState(Inputs inputs, Pasteboard& pasteboard, QObject* parent = nullptr);
    ~VideoTimelineViewState() override;

    const Inputs& inputs() const { return m_inputs; }
    Pasteboard& pasteboard() const { return m_pasteboard; }
    VideoDesign design() const { return m_inputs.design.get(); }
    std::optional<VideoTimelineSelection> selection() const { return m_inputs.selection.get(); }
    QSet<VideoTimelineSelection> selectedItems() const { return m_inputs.selectedItems.get(); }

    void setActiveProfileID(const std::optional<QString>& profileID);
    void setPosition(double position);
    void setSelectedTrackKeys(const QSet<QString>& keys);
    // The panel's width, shared by the header column and the lanes.
    void setPanelWidth(double width);

    // ---- derived values ----
    const VideoTimelineViewLayout& layout() const;
    QSet<VideoTimelineSelection> effectiveSelection() const;

    // ---- reactions to changes made elsewhere ----
    // Drops selected items the project no longer holds and ends drags of removed items.
    void designChanged();
    // Makes the multiple selection and the title lane follow the single selection.
    void selectionChanged();

    // Writes a whole new project through the binding.
    void writeDesign(const VideoDesign& design);

    // ---- commands ----
    void copyRegions(const QSet<VideoTimelineSelection>& items);
    void pasteAtPlayhead();
    void duplicateRegions(const QSet<VideoTimelineSelection>& items);
    void copyAttributes(const VideoTimelineSelection& item);
    void showPaste(const QSet<VideoTimelineSelection>& items);
    void setPasteChoice(ClipAttribute attribute, bool chosen);
    void applyPaste();
    void closePaste();
    void toggleSelectedTracks();
    void zoom(int step);
    void setPixelsPerSecond(double pixelsPerSecond);
    // The track deletion confirmation.
    void requestDeleteTrack(const VideoTimelineTrack& track);
    void confirmDeleteTrack();
    void cancelDeleteTrack();

    // ---- track heights ----
    // One step of a resize drag of the row `key` whose height is `height`, by `translation` points.
    void resizeTrack(const QString& key, double height, double base, double minimum, double translation);
    void endResize();
    // Back to the overall track height.
    void resetTrackHeight(const QString& key);
    void persistTrackHeights() const;

    // ---- time axis ----
    // Moves the playhead to the time at a lanes x through onScrub (else onSeek), then focuses.
    void scrubPlayhead(double x, bool finished);
    double snapTolerance() const;
    QList<double> snapTargets(const VideoTimelineSelection& item) const;

    // ---- own state ----
    const std::optional<ClipAttributeSnapshot>& copiedAttributes() const { return m_copiedAttributes; }
    bool pasteAttributesVisible() const { return m_pasteAttributesVisible; }
    const QSet<ClipAttribute>& pasteChoices() const { return m_pasteChoices; }
    const QSet<VideoTimelineSelection>& pasteTargets() const { return m_pasteTargets; }
    double pixelsPerSecond() const { return m_pixelsPerSecond; }
    TimelineDragCoordinator& dragPreview() { return m_dragPreview; }
    const std::optional<VideoTimelineTrack>& deletingMediaTrack() const { return m_deletingMediaTrack; }
    const QHash<QString, double>& trackHeightRatios() const { return m_trackHeightRatios; }
    const std::optional<QString>& resizingTrack() const { return m_resizingTrack; }
    const std::optional<QRectF>& marquee() const { return m_marquee; }
    void setMarquee(const std::optional<QRectF>& marquee) { m_marquee = marquee; }
    bool focused() const { return m_focused; }
    void setFocused(bool focused);
    // Gives the timeline the keyboard focus, as every paste does.
    void takeFocus();

    // ---- caption-style drop ----
    // A text dropped on an overlay row: on a title row, the style it names goes to every title of
    // that lane for the active profile. False, and nothing changes, when the drop is refused.
    bool dropCaptionStyle(const TimelineOverlayLayout::Row& row, const QStringList& texts);
    TimelineCaptionStyleDrop captionStyleDrop;

    // ---- lanes ----
    // A click on a block: selects the item alone, or with Shift toggles it in the selection.
    void selectItem(const VideoTimelineSelection& item, bool extending);
    // The playhead goes to the clicked point of a block placed at `range`.
    void clickTime(const VideoTimelineRange& range, double x);
    // A click on an empty lane at lanes x: deselects unless Shift is held, then seeks.
    void backgroundClick(double x, bool shift);
    // The marquee follows a drag on an empty lane with the Select tool; false with another tool.
    bool moveMarquee(const QPointF& start, const QPointF& current, bool shift);
    void endMarquee();
    // Retimes the item with ripple and selects it.
    void retimeItem(const VideoTimelineSelection& item, double speed);
    // The caption toggle of an audio block: none for other items or without onAutoCaption.
    std::function<void()> captionAction(const VideoTimelineSelection& item);
    bool overlayHidden(const VideoTimelineSelection& item) const;
    // The smallest height of a row that still shows all of its levels.
    double overlayMinimumHeight(const TimelineOverlayLayout::Row& row) const;
    QSet<VideoTimelineSelection> itemsIntersecting(const QRectF& rect) const;
    // Timeline regions lie on the pasteboard.
    bool canPasteRegions() const;

    bool gridSettingsVisible = false;
    bool trackSizeVisible = false;
    QSet<VideoTimelineSelection> marqueeBase;
    bool groupMoving = false;
    bool duplicatingDrag = false;
    // The block whose drag reported that editing began; none between drags.
    std::optional<VideoTimelineSelection> editingDrag;
    // Alt is held on the pointer event being handled.
    bool optionHeld = false;
    std::optional<QString> draggingTrackID;
    double draggingTrackY = 0;
    std::optional<QString> trackDropID;
    bool trackDropAfter = false;
    // The decoration of the row keyed `key` from the reorder drag above.
    TimelineTrackDragDecoration trackDragDecoration(const QString& key) const;
    bool playheadHovered = false;
    bool playheadDragging = false;
    double playheadGripY = 24;

signals:
    // The layout must be read again (project, zoom, size, settings or heights changed).
    void layoutChanged();
    void pasteAttributesVisibleChanged(bool visible);
    void deletingMediaTrackChanged();
    // The timeline took or lost the keyboard focus.
    void focusedChanged(bool focused);
    void focusTaken();

private:
    void pasteClipboard(const struct TimelineClipboard& clipboard, double time);
    void invalidate();

    Inputs m_inputs;
    Pasteboard& m_pasteboard;
    double m_panelWidth = 0;
    mutable std::unique_ptr<VideoTimelineViewLayout> m_layout;
    mutable std::unique_ptr<VideoTimelineViewLayout> m_previousLayout;

    std::optional<ClipAttributeSnapshot> m_copiedAttributes;
    bool m_pasteAttributesVisible = false;
    QSet<ClipAttribute> m_pasteChoices;
    QSet<VideoTimelineSelection> m_pasteTargets;
    double m_pixelsPerSecond = VideoTimelineViewLayout::initialZoom;
    TimelineDragCoordinator m_dragPreview;
    std::optional<VideoTimelineTrack> m_deletingMediaTrack;
    QHash<QString, double> m_trackHeightRatios;
    std::optional<QString> m_resizingTrack;
    double m_resizeOrigin = 0;
    std::optional<QRectF> m_marquee;
    bool m_focused = false;
    bool m_writing = false;
};
