#pragma once

#include "timeline/ui/TimelineClipBlock.h"

#include <QPointF>

#include <optional>

class TimelineClipBlockStates;

// Turns the pointer on the blocks of one lanes widget into the blocks' callbacks. Points are lanes
// coordinates ("editorTimeline"), so a block that moves under the pointer does not feed its own
// movement back. A press goes to the blade catcher (Blade tool), the caption button, a trim handle,
// the link button, then the body; a drag starts 3 points from the press on the body and 1 point on
// a handle; a press released before that is a click.
class TimelineClipBlockGesture {
public:
    explicit TimelineClipBlockGesture(TimelineClipBlockStates& states);

    // A press on `block`, whose committed start lies at `origin`; false when it misses the block.
    bool press(const TimelineClipBlock& block, const QPointF& origin, const QPointF& point,
               Qt::KeyboardModifiers modifiers);
    void move(const QPointF& point);
    void release(const QPointF& point);
    // The gesture ends without its end handler (the pointer was taken away).
    void cancel();
    // The block leaves the screen (its item vanished or the view was hidden): an ongoing gesture
    // of it is abandoned, then onFinish.
    void leave(const TimelineClipBlock& block);

    bool active() const { return m_press.has_value(); }
    bool dragging() const { return m_press && m_press->dragging; }
    std::optional<VideoTimelineSelection> item() const;

private:
    struct Press {
        TimelineClipBlock block;
        TimelineClipBlock::Part part = TimelineClipBlock::Part::none;
        QPointF start;
        QPointF last; // the pointer's latest place
        double leadingEdge = 0; // lanes x of the block's leading edge at the press
        bool shift = false;
        bool dragging = false;
    };
    void changed(const QPointF& translation);
    void ended(const QPointF& translation);
    void reset();

    TimelineClipBlockStates& m_states;
    std::optional<Press> m_press;
};
