#pragma once

#include "timeline/VideoTimelineViewState.h"
#include "timeline/ui/TimelinePasteAttributesSheet.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

class EditorAttributeKeys;
class QLabel;
class QScrollArea;
class TimelineLanes;
class TimelineMediaTrackHeader;
class TimelineTrackDragOverlay;
class TimelineOverlayHeaders;
class TimelineResizeGrip;
class TimelineToolbar;
class TimelineToolbarState;
class VideoDesignBinding;

// The editor's multitrack timeline panel: the toolbar row and a divider over a vertical scroll area
// holding the track header column and, in a horizontal scroll area, the lanes. It edits the project
// only through the design binding and reports through its callbacks; the keyboard commands come from
// an EditorAttributeKeys monitor on the panel.
class VideoTimelineView final : public QWidget {
    Q_OBJECT
public:
    using Inputs = VideoTimelineInputs<VideoDesignBinding*>;

    VideoTimelineView(Inputs inputs, Pasteboard& pasteboard, QWidget* parent = nullptr);
    ~VideoTimelineView() override;

    VideoTimelineViewState& state() const { return *m_state; }

    void setActiveProfileID(const std::optional<QString>& profileID);
    void setPosition(double position);
    void setSelectedTrackKeys(const QSet<QString>& keys);
    // The host changed the single selection.
    void selectionChanged();
    // The host changed the tool or the items selected together.
    void syncToolbar();

    // ---- parts, for later pieces of the panel and tests ----
    TimelineToolbar* toolbarRow() const { return m_toolbarRow; }
    QWidget* headerColumn() const { return m_headers; }
    TimelineLanes* lanes() const { return m_lanes; }
    QScrollArea* verticalScroll() const { return m_scroll; }
    QScrollArea* lanesScroll() const { return m_lanesScroll; }
    TimelineResizeGrip* headerGrip(const QString& trackKey) const { return m_headerGrips.value(trackKey); }
    EditorAttributeKeys* keys() const { return m_keys; }
    TimelinePasteAttributesSheet* pasteAttributesSheet() const { return m_sheet; }
    QMessageBox* deleteConfirmation() const { return m_confirmation; }
    TimelineOverlayHeaders* overlayHeaders() const { return m_overlayHeaders; }
    TimelineMediaTrackHeader* mediaHeader(const QString& trackKey) const { return m_mediaHeaders.value(trackKey); }
    QLabel* headerLabel() const { return m_headerLabel; }
    TimelineTrackDragOverlay* headerDecoration() const { return m_headerDecoration; }
    TimelineTrackDragOverlay* laneDecoration() const { return m_laneDecoration; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();
    void syncHeaders();
    void syncPasteSheet(bool visible);
    void syncDeleteConfirmation();

    std::unique_ptr<VideoTimelineViewState> m_state;
    std::unique_ptr<TimelineToolbarState> m_toolbarState;
    TimelineToolbar* m_toolbarRow = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_headers = nullptr;
    QScrollArea* m_lanesScroll = nullptr;
    TimelineLanes* m_lanes = nullptr;
    QHash<QString, TimelineResizeGrip*> m_headerGrips;
    QHash<QString, TimelineMediaTrackHeader*> m_mediaHeaders;
    QLabel* m_headerLabel = nullptr;
    TimelineTrackDragOverlay* m_headerDecoration = nullptr;
    TimelineTrackDragOverlay* m_laneDecoration = nullptr;
    TimelineOverlayHeaders* m_overlayHeaders = nullptr;
    EditorAttributeKeys* m_keys = nullptr;
    QPointer<TimelinePasteAttributesSheet> m_sheet;
    QPointer<QMessageBox> m_confirmation;
    bool m_reorderShown = false; // the lanes last drew a track reorder drag
};
