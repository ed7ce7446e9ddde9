#pragma once

#include "timeline/EditorToolCursor.h"
#include "timeline/TimelineClipMotion.h"
#include "timeline/TimelineViewSettings.h"
#include "timeline/VideoTimelineRange.h"
#include "timeline/VideoTimelineTrimEdge.h"

#include "model/REDRawSettings.h"
#include "model/VideoMediaReference.h"
#include "model/VideoTimelineSelection.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

// What the lanes widget keeps per item between rebuilds of its blocks.
struct TimelineClipBlockState {
    bool interacting = false; // one of the block's drags is under way
    QImage thumbnail;         // null while there is none
    bool hovering = false;

    bool operator==(const TimelineClipBlockState&) const = default;
};

// One timeline item (video clip, audio clip, title piece or graphic) as the lanes widget draws it.
// A plain value rebuilt whenever its inputs change; no widget per item. It draws itself into the
// lanes widget at the place of its committed start (`origin`, lanes coordinates) and answers what
// lies under a point; TimelineClipBlockGesture turns the pointer into its callbacks.
struct TimelineClipBlock {
    // The parts of a block that take the pointer.
    enum class Part { none, body, startHandle, endHandle, bladeCatcher, captionButton, linkButton };

    QPointer<TimelineClipMotion> motion; // the item's live drag preview
    VideoTimelineSelection item;
    VideoTimelineRange range; // the committed placement
    QString label;
    QColor color;
    QString symbol;
    std::optional<VideoMediaReference> source;
    double blockHeight = 51;
    std::function<void()> captionAction; // no caption button without it
    bool captionsExist = false;
    bool captionsVisible = false;
    bool speedTool = false;
    std::optional<double> sourceSampleTime; // sourceIn of range when absent
    std::optional<REDRawSettings> thumbnailRaw;
    bool showThumbnails = TimelineViewSettings::shared().showThumbnails(); // "creator.timelineThumbnails"
    bool blade = false;
    std::function<void(double)> onBlade; // x from the block's leading edge
    bool selected = false;
    bool companionSelected = false;
    bool hasCompanion = false;
    bool linked = false;
    std::function<void()> onToggleLink;
    bool muted = false;
    double pixelsPerSecond = 42;
    double minY = 0; // zero or negative
    double maxY = 0; // zero or positive
    std::function<void(bool)> onSelect;       // true for a shift-click
    std::function<void(double)> onClickTime;  // x from the block's leading edge
    std::function<void(bool)> onBegin;        // true for a move, false for a trim or stretch
    std::function<void(double, double)> onPreviewMove; // time delta, vertical offset
    std::function<void(VideoTimelineTrimEdge, double)> onPreviewTrim;
    std::function<void()> onFinish;
    std::function<void(double, double)> onMove; // new start, vertical offset
    std::function<void(VideoTimelineTrimEdge, double)> onTrim;

    // The shown range: the live preview's while there is one, else the committed range.
    VideoTimelineRange shownRange() const;
    bool copying() const;
    double vertical() const;
    // pixelsPerSecond × duration, at least 15 for clips and 1 for titles and graphics.
    double width(const VideoTimelineRange& of) const;
    double width() const { return width(shownRange()); }
    // "off", or source path ":" tenth-second index of the sample time ":" raw key.
    QString thumbnailKey() const;
    double sampleTime() const { return sourceSampleTime.value_or(range.sourceIn); }

    // The block's rectangle in lanes coordinates, moved by the live preview.
    QRectF frame(const QPointF& origin) const;
    bool handleShown(VideoTimelineTrimEdge edge, bool hovering) const;
    // min(max(width × 0.25, 3), 9) points wide, the block's height.
    QRectF handleRect(VideoTimelineTrimEdge edge, const QRectF& frame) const;
    QSizeF gripSize() const;
    bool captionButtonShown() const;
    QRectF captionButtonRect(const QRectF& frame) const;
    // The link button of the first row (titles and graphics of low blocks) or of the second row.
    QRectF linkButtonRect(const QRectF& frame) const;
    bool thumbnailShown(const QImage& thumbnail) const;
    bool durationShown() const;

    // What takes a press at `point`: the blade catcher, the caption button, the trim handles, the
    // link button, then the body.
    Part partAt(const QPointF& point, const QPointF& origin, bool hovering) const;
    // The pointer shape at `point` (trim over a handle), and the help shown there.
    EditorToolCursor cursorAt(const QPointF& point, const QPointF& origin, const TimelineClipBlockState& state) const;
    QString helpAt(const QPointF& point, const QPointF& origin, bool hovering) const;

    // Texts of the buttons.
    QString captionSymbol() const;
    QString captionHelp() const;
    QString captionLabel() const;
    QString linkSymbol() const;
    QString linkHelp() const;
    QString linkLabel() const;

    // The accessibility label and value of a block.
    struct Accessibility {
        QString label;
        QString value;
        bool operator==(const Accessibility&) const = default;
    };
    static Accessibility accessibility(const QString& label, const VideoTimelineSelection& item,
                                       const VideoTimelineRange& range, bool linked);
    Accessibility accessibility() const { return accessibility(label, item, range, linked); }

    // Draws the block with the committed start at `origin`: the copy left behind while copying,
    // the block moved by the preview, the copy badge, the trim handles and the caption button.
    void paint(QPainter& painter, const QPointF& origin, const TimelineClipBlockState& state) const;
    // The drawing of the block for a range in `frame` (whose width is the block's w).
    void artwork(QPainter& painter, const QRectF& frame, const VideoTimelineRange& of, bool highlighted,
                 const QImage& thumbnail) const;
    // The area paint() may touch, for repainting.
    QRectF paintedRect(const QPointF& origin) const;
};
