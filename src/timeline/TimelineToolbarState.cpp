/*
 * Answers what the toolbar shows by reading the timeline's view state on each call, and carries
 * out its commands on that same state. Commands that edit the design copy it, change the copy and
 * write it back, then update the selection where needed and emit changed(). The zoom commands emit
 * nothing themselves, and the two popover flags have signals of their own. Layout changes in the
 * view are passed on as changed().
 */
#include "timeline/TimelineToolbarState.h"

#include "timeline/TimelineBlockActions.h"
#include "timeline/TimelineTimecode.h"
#include "timeline/VideoTimelineDelete.h"
#include "timeline/VideoTimelineEditing.h"
#include "timeline/VideoTimelinePrimaryLane.h"
#include "timeline/VideoTimelineSplit.h"

#include "base/EnumRaw.h"

#include <QUuid>

#include <algorithm>
#include <cmath>

// The view is kept by reference, so it must outlive this object.
TimelineToolbarState::TimelineToolbarState(VideoTimelineViewState& view, QObject* parent) : QObject(parent), m_view(view)
{
    connect(&view, &VideoTimelineViewState::layoutChanged, this, &TimelineToolbarState::changed);
}

bool TimelineToolbarState::showsProjectStyle() const
{
    // The control appears only when a handler has been supplied for it.
    return bool(m_view.inputs().onProjectStyle);
}

bool TimelineToolbarState::showsCaptionTiming() const
{
    return bool(m_view.inputs().onCaptionTiming);
}

bool TimelineToolbarState::captionTimingEnabled() const
{
    // Held in a local so that both iterators below belong to the same list.
    const QList<VideoTitle> titles = m_view.design().titles;
    return std::any_of(titles.cbegin(), titles.cend(),
                       [](const VideoTitle& title) { return title.isCaption.value_or(false); });
}

QString TimelineToolbarState::playheadTime() const
{
    return TimelineTimecode::timecode(m_view.inputs().position);
}

std::optional<QString> TimelineToolbarState::selectionCount() const
{
    const qsizetype count = m_view.selectedItems().size();
    if (count < 2)
        return std::nullopt;
    return tr("%1 selected").arg(count);
}

QString TimelineToolbarState::toolSymbol() const
{
    return symbol(m_view.inputs().tool.get());
}

QString TimelineToolbarState::toolHelp() const
{
    return help(m_view.inputs().tool.get());
}

QString TimelineToolbarState::toolLabel() const
{
    return QStringLiteral("Timeline tool: ") + rawValue(m_view.inputs().tool.get());
}

bool TimelineToolbarState::healEnabled() const
{
    const std::optional<VideoTimelineSelection> selection = m_view.selection();
    // Tries the heal and only looks at whether there is a result. heal() makes the same call, so
    // the button and the command agree.
    return selection && VideoTimelineEditing::healed(*selection, m_view.design());
}

bool TimelineToolbarState::deleteEnabled() const
{
    return m_view.selection().has_value();
}

std::optional<TimelineToolbarState::LinkButton> TimelineToolbarState::linkButton() const
{
    const std::optional<VideoTimelineSelection> selection = m_view.selection();
    const VideoDesign design = m_view.design();
    // Without a companion there is nothing to link or unlink, so no button is offered in either
    // state.
    if (!selection || !VideoTimelineEditing::companion(*selection, design))
        return std::nullopt;
    if (VideoTimelineEditing::isLinked(*selection, design))
        return LinkButton{true, QStringLiteral("link"), tr("Unlink audio and video for independent edits"),
                          tr("Unlink audio and video")};
    return LinkButton{false, QStringLiteral("link.badge.plus"),
                      tr("Relink audio and video, keeping their current timing"), tr("Relink audio and video")};
}

bool TimelineToolbarState::magneticEnabled() const
{
    return m_view.design().magneticEnabled;
}

QString TimelineToolbarState::snapLabel() const
{
    const TimelineSnapSettings snap = m_view.design().snap;
    if (snap.mode == TimelineSnapMode::beat)
        return QString::number(displayedTempo(snap)) + QStringLiteral(" BPM");
    return rawValue(snap.mode);
}

QString TimelineToolbarState::snapSymbol() const
{
    return m_view.design().snap.mode == TimelineSnapMode::beat
               ? QStringLiteral("metronome")
               : QStringLiteral("arrow.left.and.right.righttriangle.left.righttriangle.right");
}

QList<EditorTool> TimelineToolbarState::menuTools()
{
    return {EditorTool::select, EditorTool::blade, EditorTool::speed};
}

QString TimelineToolbarState::menuText(EditorTool tool)
{
    return rawValue(tool) + QStringLiteral(" · ") + shortcut(tool);
}

int TimelineToolbarState::displayedTempo(const TimelineSnapSettings& settings)
{
    // Drops the fraction instead of rounding: a valid tempo of 128.7 reads 128.
    return int(std::trunc(settings.validTempo()));
}

void TimelineToolbarState::deleteSelection()
{
    VideoDesign next = m_view.design();
    // Works on the effective selection, while the two stored selections are cleared below so that
    // neither goes on naming a deleted item.
    VideoTimelineEditing::deleteSelection(m_view.effectiveSelection(), m_view.inputs().activeProfileID, next);
    m_view.writeDesign(next);
    m_view.inputs().selectedItems.set({});
    m_view.inputs().selection.set(std::nullopt);
    emit changed();
}

void TimelineToolbarState::newTitleTrack(const std::optional<QSet<VideoDestination>>& scope)
{
    VideoDesign next = m_view.design();
    const QString id = next.addTitleTrack(scope, std::nullopt);
    m_view.writeDesign(next);
    // Set after the design is written, so the ID already names a track there when it becomes
    // selected. Clearing both item selections leaves the new track as the only one of the three
    // set.
    m_view.inputs().selectedTitleTrackID.set(id);
    m_view.inputs().selection.set(std::nullopt);
    m_view.inputs().selectedItems.set({});
    emit changed();
}

void TimelineToolbarState::addTrack(VideoTrackKind kind)
{
    VideoDesign next = m_view.design();
    // Only tracks of the same kind count towards the number: with two video tracks and one audio
    // track, the next video track is named "Video 3".
    const auto count = std::count_if(next.tracks.cbegin(), next.tracks.cend(),
                                     [kind](const VideoTimelineTrack& track) { return track.kind == kind; });
    const QString name = (kind == VideoTrackKind::video ? QStringLiteral("Video ") : QStringLiteral("Audio "))
                         + QString::number(count + 1);
    const VideoTimelineTrack track(QUuid::createUuid(), name, kind);
    next.tracks.append(track);
    m_view.writeDesign(next);
    // Comes after the write, so the handler is given the ID of a track the design already holds.
    m_view.inputs().onSelectTrack(track.id);
    emit changed();
}

void TimelineToolbarState::setTool(EditorTool tool)
{
    m_view.inputs().tool.set(tool);
    emit changed();
}

void TimelineToolbarState::heal()
{
    const std::optional<VideoTimelineSelection> selection = m_view.selection();
    if (!selection)
        return;
    const auto healed = VideoTimelineEditing::healed(*selection, m_view.design());
    if (!healed)
        return;
    // The result pairs the healed design with the selection that belongs to it. Both must be
    // stored, the design first, so the new selection is not set against the old design.
    m_view.writeDesign(healed->first);
    m_view.inputs().selection.set(healed->second);
    m_view.selectionChanged();
    emit changed();
}

void TimelineToolbarState::toggleLink()
{
    const std::optional<VideoTimelineSelection> selection = m_view.selection();
    // Asked again at the time of the click, so the toggle follows the current link state and does
    // nothing once the companion is gone.
    const std::optional<LinkButton> button = linkButton();
    if (!selection || !button)
        return;
    // The opposite of what the button shows.
    TimelineBlockActions(m_view).setAVLinked(*selection, !button->linked);
    emit changed();
}

void TimelineToolbarState::setMagnetic(bool enabled)
{
    VideoDesign next = m_view.design();
    VideoTimelineEditing::setMagneticEnabled(enabled, next);
    m_view.writeDesign(next);
    emit changed();
}

void TimelineToolbarState::setSnapMode(TimelineSnapMode mode)
{
    VideoDesign next = m_view.design();
    // Changes the mode alone, so tempo and offset are still there when the beat grid is switched
    // back on.
    next.snap.mode = mode;
    m_view.writeDesign(next);
    emit changed();
}

TimelineBinding<TimelineSnapSettings> TimelineToolbarState::snapBinding()
{
    // The getter reads the design anew on each call, so a write made through the binding shows in
    // the next read; setFirstBeatAtPlayhead depends on this for its two writes. Each set writes a
    // whole design and emits changed(). Both lambdas capture this, so the binding must not be used
    // after the toolbar state is gone.
    return {[this] { return m_view.design().snap; },
            [this](const TimelineSnapSettings& settings) {
                VideoDesign next = m_view.design();
                next.snap = settings;
                m_view.writeDesign(next);
                emit changed();
            }};
}

void TimelineToolbarState::zoomOut()
{
    m_view.zoom(-1);
}

void TimelineToolbarState::zoomIn()
{
    m_view.zoom(1);
}

void TimelineToolbarState::setZoom(double pixelsPerSecond)
{
    // Values outside the zoom limits are pulled to the nearest limit before they reach the view.
    m_view.setPixelsPerSecond(
        std::clamp(pixelsPerSecond, VideoTimelineViewLayout::minimumZoom, VideoTimelineViewLayout::maximumZoom));
}

void TimelineToolbarState::resetTrackSizes()
{
    // The keys are a list of their own, so resetting entries cannot disturb the loop. The table is
    // stored once, after the last reset.
    const QList<QString> keys = m_view.trackHeightRatios().keys();
    for (const QString& key : keys)
        m_view.resetTrackHeight(key);
    m_view.persistTrackHeights();
    emit changed();
}

void TimelineToolbarState::setGridSettingsVisible(bool visible)
{
    // Stops a loop when a popover reports its own closing back through this setter. The flag is
    // stored before the signal, so a slot that reads it sees the new value.
    if (visible == m_view.gridSettingsVisible)
        return;
    m_view.gridSettingsVisible = visible;
    emit gridSettingsVisibleChanged(visible);
}

void TimelineToolbarState::setTrackSizeVisible(bool visible)
{
    // Same guard as for the grid settings: only a real change is stored and announced.
    if (visible == m_view.trackSizeVisible)
        return;
    m_view.trackSizeVisible = visible;
    emit trackSizeVisibleChanged(visible);
}
