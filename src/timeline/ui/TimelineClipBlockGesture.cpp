/*
 * Runs one pointer gesture at a time, from press to release, and turns it into callbacks of the
 * pressed block. The press stores a copy of the block, so its callbacks and scale hold while the
 * lanes widget rebuilds its own. Moves past a small threshold become a drag with previews; release
 * commits the drag, or treats the press as a click. A drag sets the interacting flag in the shared
 * states, and reset() clears it however the drag ends.
 */
#include "timeline/ui/TimelineClipBlockGesture.h"

#include "timeline/ui/TimelineClipBlockStates.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

template <typename F, typename... Args>
void call(const F& callback, Args&&... args)
{
    // Callbacks are optional, and calling an empty std::function would throw.
    if (callback)
        callback(std::forward<Args>(args)...);
}

bool isHandle(TimelineClipBlock::Part part)
{
    return part == TimelineClipBlock::Part::startHandle || part == TimelineClipBlock::Part::endHandle;
}

} // namespace

TimelineClipBlockGesture::TimelineClipBlockGesture(TimelineClipBlockStates& states) : m_states(states) {}

std::optional<VideoTimelineSelection> TimelineClipBlockGesture::item() const
{
    if (!m_press)
        return std::nullopt;
    return m_press->block.item;
}

bool TimelineClipBlockGesture::press(const TimelineClipBlock& block, const QPointF& origin, const QPointF& point,
                                     Qt::KeyboardModifiers modifiers)
{
    // Only one gesture can be under way, so an unfinished one is abandoned even if this press then
    // misses.
    if (m_press)
        cancel();
    const TimelineClipBlock::Part part = block.partAt(point, origin, m_states.state(block.item).hovering);
    if (part == TimelineClipBlock::Part::none)
        return false;
    m_press = Press{block, part, point, point, block.frame(origin).left(), modifiers.testFlag(Qt::ShiftModifier), false};
    return true;
}

void TimelineClipBlockGesture::move(const QPointF& point)
{
    // A pointer that did not move changes nothing.
    if (!m_press || point == m_press->last)
        return;
    m_press->last = point;
    const QPointF translation = point - m_press->start;
    if (!m_press->dragging) {
        using Part = TimelineClipBlock::Part;
        const Part part = m_press->part;
        // Buttons take no drag.
        if (part == Part::captionButton || part == Part::linkButton)
            return;
        // The distance is a straight line: 2 points across and 2 down give about 2.83, a drag on a
        // handle but not yet on the body. Once dragging, a return to the start does not undo it.
        const double minimum = isHandle(part) ? 1 : 3;
        if (std::hypot(translation.x(), translation.y()) < minimum)
            return;
        m_press->dragging = true;
        m_states.setInteracting(m_press->block.item, true);
    }
    changed(translation);
}

void TimelineClipBlockGesture::changed(const QPointF& translation)
{
    const TimelineClipBlock& block = m_press->block;
    // The translation is measured from the press, not from the last move: 84 points at 42 points
    // per second preview 2 seconds.
    const double dt = translation.x() / block.pixelsPerSecond;
    if (isHandle(m_press->part)) {
        call(block.onBegin, false);
        call(block.onPreviewTrim,
             m_press->part == TimelineClipBlock::Part::startHandle ? VideoTimelineTrimEdge::start
                                                                    : VideoTimelineTrimEdge::end,
             dt);
    } else if (block.blade) {
        return;
    } else if (block.speedTool) {
        call(block.onBegin, false);
        call(block.onPreviewTrim, VideoTimelineTrimEdge::end, dt);
    } else {
        call(block.onBegin, true);
        // std::clamp needs a low bound no greater than the high one, which the max ensures.
        call(block.onPreviewMove, dt, std::clamp(translation.y(), block.minY, std::max(block.minY, block.maxY)));
    }
}

void TimelineClipBlockGesture::ended(const QPointF& translation)
{
    const TimelineClipBlock& block = m_press->block;
    const double dt = translation.x() / block.pixelsPerSecond;
    if (isHandle(m_press->part)) {
        const VideoTimelineTrimEdge edge = m_press->part == TimelineClipBlock::Part::startHandle
                                               ? VideoTimelineTrimEdge::start
                                               : VideoTimelineTrimEdge::end;
        call(block.onTrim, edge, dt);
        call(block.onFinish);
    } else if (block.blade) {
        // A drag with the Blade tool does nothing but end.
    } else if (block.speedTool) {
        call(block.onTrim, VideoTimelineTrimEdge::end, dt);
        call(block.onFinish);
    } else {
        // A move commits an absolute start, held at zero or later, while a trim commits a delta:
        // position 1.5 with dt -2 gives 0.
        call(block.onMove, std::max(block.range.position + dt, 0.0),
             std::clamp(translation.y(), block.minY, std::max(block.minY, block.maxY)));
        call(block.onFinish);
    }
}

void TimelineClipBlockGesture::release(const QPointF& point)
{
    if (!m_press)
        return;
    // Handling the release point as a move first lets a jump since the last move still count as a
    // drag.
    move(point);
    if (m_press->dragging) {
        ended(point - m_press->start);
        reset();
        return;
    }
    // A click: the block stays where it was pressed.
    Press press = std::move(*m_press);
    // Cleared before the callbacks run, so they find no active gesture; the local press keeps the
    // block alive for them.
    m_press.reset();
    const TimelineClipBlock& block = press.block;
    const double x = press.start.x() - press.leadingEdge;
    using Part = TimelineClipBlock::Part;
    switch (press.part) {
    case Part::bladeCatcher: call(block.onBlade, x); break;
    case Part::captionButton: call(block.captionAction); break;
    case Part::linkButton:
        call(block.onSelect, false);
        call(block.onToggleLink);
        break;
    case Part::body:
        if (press.shift) {
            call(block.onSelect, true);
        } else {
            call(block.onSelect, false);
            call(block.onClickTime, x);
        }
        break;
    case Part::startHandle:
    case Part::endHandle:
    case Part::none: break;
    }
}

void TimelineClipBlockGesture::reset()
{
    if (!m_press)
        return;
    // Copied because clearing m_press destroys the stored block, whose item and onFinish are still
    // needed.
    const TimelineClipBlock block = m_press->block;
    const bool wasInteracting = m_press->dragging;
    m_press.reset();
    if (!wasInteracting)
        return;
    // The reaction to the end of the interaction, whichever way it ended.
    m_states.setInteracting(block.item, false);
    // Follows the onFinish of ended() after a committed move or trim; for a Blade or cancelled
    // drag it is the first.
    call(block.onFinish);
}

void TimelineClipBlockGesture::cancel()
{
    reset();
}

void TimelineClipBlockGesture::leave(const TimelineClipBlock& block)
{
    if (m_press && m_press->block.item == block.item)
        reset();
    // Runs even when the gesture belongs to another block or none is active.
    call(block.onFinish);
}
