#pragma once

#include "captions/CaptionTimingEditing.h"
#include "captions/CaptionWordLaneGeometry.h"
#include "model/VideoTitle.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUuid>

// One lane of the word timeline: a word of a caption, where it lies and how far it may go.
struct CaptionWordLane {
    QUuid captionID;
    int index = 0;
    QString text;
    double start = 0; // seconds on the timeline
    double end = 0;
    double origin = 0;
    double zoom = 1;
    double width = 0;
    double position = 0;
    bool selected = false;
    double lower = 0; // earliest start and latest end the word may reach
    double upper = 0;
    int fps = 0;

    CaptionWordLaneGeometry geometry(double drag = 0, CaptionTimingEdit edge = CaptionTimingEdit::move) const;
    // The edit a drag of `translation` points asks for, snapped to frames and kept in the bounds.
    double delta(CaptionTimingEdit edge, double translation) const;

    bool operator==(const CaptionWordLane&) const = default;
};

// The word timeline's chart: a ruler row and one lane row per word of the captions around the
// viewport, in a column padded 8 with rows 1 apart. Points from the chart's top leading corner.
namespace CaptionWordTimelineLayout {

inline constexpr double padding = 8;
inline constexpr double rowSpacing = 1;
inline constexpr double rulerLabelWidth = 140;
inline constexpr double rulerHeight = 22;
// Everything to the left of the time area: padding, then the label column and its gap.
inline constexpr double trackLeft =
    padding + CaptionWordLaneGeometry::labelWidth + CaptionWordLaneGeometry::labelGap;

struct RulerMark {
    double x = 0; // from the time area's leading edge
    QString text;
    bool operator==(const RulerMark&) const = default;
};

// max(available − 150, span × zoom).
double laneWidth(double available, double span, double zoom);
// A mark every half second from the origin, the last not past origin + span.
QList<RulerMark> rulerMarks(double origin, double span, double zoom);
// The captions, in order, that overlap the open interval origin … origin + span.
QList<VideoTitle> nearby(const QList<VideoTitle>& captions, double origin, double span);

struct Viewport {
    double origin = 0;
    double span = 4;
    double zoom = 180;
    double width = 0; // the lane width
    double position = 0;
    std::optional<QUuid> selectedCaption; // the id of the workspace's title
    int wordIndex = 0;
    int fps = 0;
};
// One lane per word of each nearby caption, in word order.
QList<CaptionWordLane> lanes(const QList<VideoTitle>& nearbyCaptions, const Viewport& viewport);

// The lane row k (label column and track) and its time track.
QRectF laneRow(int k, double laneWidth);
QRectF track(int k, double laneWidth);
// The lane row under a y, or -1.
int laneAt(double y, int laneCount);
// The chart's size: its content, at least the available size less the padding, padded.
QSizeF contentSize(QSizeF available, double laneWidth, int laneCount);

} // namespace CaptionWordTimelineLayout
