#pragma once

#include "timeline/TimelineOverlayLayout.h"

#include "model/VideoDesign.h"
#include "model/VideoTimelineSelection.h"
#include "model/VideoTimelineTrack.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

// What the timeline panel derives from the project, its zoom, its size and its settings: track
// order, timeline length, overlay rows, media lane heights and tops, and the widths of the header
// column and the lanes. Built once per change of any of these; all sizes in points.
struct VideoTimelineViewLayout {
    static constexpr double rulerHeight = 29;
    static constexpr double laneSpacing = 1;
    static constexpr double initialZoom = 42;
    static constexpr double zoomFactor = 1.4;
    static constexpr double minimumZoom = 4;
    static constexpr double maximumZoom = 180;
    static constexpr double defaultTrackHeight = 76;
    static constexpr double minimumBaseHeight = 61;
    static constexpr double maximumBaseHeight = 160;
    static constexpr double defaultHeaderWidth = 230;
    static constexpr double minimumHeaderWidth = 190;
    static constexpr double maximumHeaderWidth = 360;
    // Between the header column and the lanes when the lanes fill the panel.
    static constexpr double lanesInset = 3;

    struct Inputs {
        std::optional<QString> activeProfileID;
        double position = 0;
        double pixelsPerSecond = initialZoom;
        double trackHeight = defaultTrackHeight; // as stored
        double trackHeaderWidth = defaultHeaderWidth; // as stored
        QHash<QString, double> heightRatios;
        double panelWidth = 0; // the width the header column and lanes share
    };

    // With `previous`, its overlay rows are kept when nothing they are derived from changed.
    VideoTimelineViewLayout(const VideoDesign& design, const Inputs& inputs,
                            const VideoTimelineViewLayout* previous = nullptr);

    QList<VideoTimelineTrack> videoTracks; // last video track of the project first
    QList<VideoTimelineTrack> audioTracks; // in project order
    double timelineEnd = 0;
    TimelineOverlayLayout overlayLayout;
    double baseHeight = 0;
    double headerColumnWidth = 0;
    double lanesWidth = 0;     // W
    double contentHeight = 0;  // ruler, overlay rows and media lanes with their spacing

    // The video tracks, then the audio tracks: the media rows top to bottom.
    QList<VideoTimelineTrack> mediaTracks() const { return videoTracks + audioTracks; }
    // The lane height of the media track (by its id).
    double mediaHeight(const QUuid& trackID) const;
    // The top of the media track's lane; the overlay layout's mediaY for an id that names no track.
    double mediaY(const QUuid& trackID) const;

    // ---- the rules, also for callers without a whole layout ----

    static QString trackKey(const QUuid& trackID);
    // The length the lanes must be able to show at the playhead position.
    static double timelineEndOf(const VideoDesign& design, double position);
    static double baseHeightOf(double storedTrackHeight);
    static double headerWidthOf(double storedHeaderWidth);
    static double mediaHeightOf(const QUuid& trackID, double base, const QHash<QString, double>& ratios);
    static double lanesWidthOf(double panelWidth, double headerWidth, double timelineEnd, double pixelsPerSecond);
    // One zoom step: in for a positive step, out otherwise, within the zoom limits.
    static double zoomed(double pixelsPerSecond, int step);

    // The items commands act on: the multiple selection, else the single one, widened by linked
    // title pieces.
    static QSet<VideoTimelineSelection> effectiveSelection(const QSet<VideoTimelineSelection>& selectedItems,
                                                           const std::optional<VideoTimelineSelection>& selection,
                                                           const VideoDesign& design);
    // Titles, graphics, clips and audio clips, each in project order.
    static QList<VideoTimelineSelection> orderedItems(const VideoDesign& design);

private:
    // What the overlay rows were derived from: the project without its clips and audio clips, the
    // output, the base height and the height ratios.
    struct OverlaySource {
        VideoDesign design;
        std::optional<QString> profileID;
        double baseHeight = 0;
        QHash<QString, double> heightRatios;
        bool operator==(const OverlaySource&) const = default;
    };
    static OverlaySource overlaySourceOf(const VideoDesign& design, const Inputs& inputs);

    OverlaySource m_overlaySource;
    QHash<QUuid, double> m_heights;
    QHash<QUuid, double> m_tops;
};
