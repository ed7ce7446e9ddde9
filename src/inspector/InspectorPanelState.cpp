/*
 * Maps the editor session's selection to one inspector page and keeps the header word and enabled
 * flags beside it. Session and design signals both lead to update(), which recomputes everything
 * and then tells listeners whether the page was replaced or only its contents moved. The actions
 * write to the session rather than to the fields here, so their effect comes back through those
 * same signals. Track pages are chosen before element pages, which is why several actions clear or
 * set the overlay track as well as the selection.
 */
#include "inspector/InspectorPanelState.h"

#include "controller/VideoTimelineEditorQueries.h"
#include "editor/VideoTimelineEditorSession.h"

#include "timeline/VideoTimelineEditing.h"

#include <QStringList>

#include <algorithm>

namespace {

// Shared by the "Graphics" menu entry and showGraphicsTrack(), so both name the same track.
const QString graphicsKey = QStringLiteral("graphics");

} // namespace

InspectorPanelState::InspectorPanelState(VideoTimelineEditorSession& session, QObject* parent)
    : QObject(parent), m_session(session), m_revealID(session.inspectorRevealID())
{
    // The first state is read before the connections are made and without a signal; a view reads
    // the getters once when it is built.
    m_page = pageFor(session);
    readRows(m_page);
    connect(&session, &VideoTimelineEditorSession::stateChanged, this, &InspectorPanelState::update);
    connect(&session.designBinding(), &VideoDesignBinding::changed, this, &InspectorPanelState::update);
}

InspectorPage InspectorPanelState::pageFor(const VideoTimelineEditorSession& session)
{
    const QSet<QString>& keys = session.selectedTrackKeys();
    // A QSet has no fixed order, so the keys are sorted: "a" and "b" give "a,b" however they were
    // picked. Without that, an unchanged selection could look like a new page. A single key is not
    // a bulk selection and falls through to the tests below.
    if (keys.size() >= 2) {
        QStringList sorted(keys.begin(), keys.end());
        sorted.sort();
        return {InspectorPageKind::tracks, sorted.join(QLatin1Char(','))};
    }
    if (const std::optional<QString>& overlay = session.overlayTrackID())
        return {InspectorPageKind::overlayTrack, *overlay};
    if (const std::optional<VideoTimelineTrack> track = session.selectedTrack())
        return {InspectorPageKind::track, track->id.toString(QUuid::WithoutBraces)};
    if (const std::optional<VideoGraphic> graphic = session.selectedGraphic())
        return {InspectorPageKind::graphic, graphic->id.toString(QUuid::WithoutBraces)};
    if (const std::optional<VideoClip> clip = session.selectedVideo())
        return {InspectorPageKind::video, clip->id.toString(QUuid::WithoutBraces)};
    if (const std::optional<VideoAudioClip> sound = session.selectedAudio())
        return {InspectorPageKind::audio, sound->id.toString(QUuid::WithoutBraces)};
    if (const std::optional<VideoTitle> title = session.selectedTitle())
        return {InspectorPageKind::title, title->id.toString(QUuid::WithoutBraces)};
    // Nothing selected: the default page, prompt with an empty key.
    return {};
}

QString InspectorPanelState::titleFor(const VideoTimelineEditorSession& session)
{
    return titleFor(pageFor(session), session.selectedTrackKeys().size());
}

QString InspectorPanelState::titleFor(const InspectorPage& page, qsizetype trackKeys)
{
    switch (page.kind) {
    case InspectorPageKind::tracks: return QString::number(trackKeys) + QStringLiteral(" tracks");
    case InspectorPageKind::overlayTrack:
    case InspectorPageKind::track: return QStringLiteral("Track");
    case InspectorPageKind::graphic: return QStringLiteral("Graphic");
    case InspectorPageKind::video: return QStringLiteral("Clip");
    case InspectorPageKind::audio: return QStringLiteral("Audio clip");
    case InspectorPageKind::title: return QStringLiteral("Text");
    // The prompt leaves the switch for the shared return. With no default label, the compiler can
    // warn when a new page kind is not handled.
    case InspectorPageKind::prompt: break;
    }
    return QStringLiteral("Inspector");
}

void InspectorPanelState::readRows(const InspectorPage& page)
{
    m_title = titleFor(page, m_session.selectedTrackKeys().size());
    // Any one of the three recording states is enough to disable the row.
    m_navigationEnabled =
        !(m_session.motionRecording() || m_session.preparingMotion() || m_session.pendingMotionStart());
    const std::optional<VideoTimelineSelection>& clip = m_session.inspectorClip();
    m_clipEnabled = clip && VideoTimelineEditing::range(*clip, m_session.design());
    m_contentEnabled = !m_session.locked();
}

// Runs on every session or design change. Rows and page are stored before a signal goes out, so a
// listener reading the getters sees the new state. Moving from one clip to another changes the key
// and emits pageChanged(); trimming the same clip emits changed().
void InspectorPanelState::update()
{
    const InspectorPage page = pageFor(m_session);
    readRows(page);
    // Compared before the stored ID is overwritten, so each new reveal ID is reported once.
    const bool reveal = m_session.inspectorRevealID() != m_revealID;
    m_revealID = m_session.inspectorRevealID();
    if (page != m_page) {
        m_page = page;
        emit pageChanged();
    } else {
        emit changed();
    }
    // Sent last, so a page rebuilt by pageChanged() is already in place when the column scrolls.
    if (reveal)
        emit revealRequested();
}

QList<InspectorPanelState::TrackEntry> InspectorPanelState::trackEntries() const
{
    const VideoDesign& design = m_session.design();
    QList<TrackEntry> entries;
    // The lanes depend on the output being edited, so the list is built anew on each call.
    for (const TitleTimelineLane& lane : design.titleTimelineLanes(m_session.editedProfileID()))
        entries.append({TrackEntry::Kind::titleLane, lane.label, lane.id});
    entries.append({TrackEntry::Kind::graphics, QStringLiteral("Graphics"), graphicsKey});
    // Keyed as the track headers key them.
    for (const VideoTimelineTrack& track : design.tracks)
        entries.append({TrackEntry::Kind::track, track.name, VideoTimelineEditorQueries::trackKey(track.id)});
    return entries;
}

void InspectorPanelState::chooseTrack(const TrackEntry& entry)
{
    // A title lane also becomes the chosen lane; "Graphics" and the tracks only select the header.
    if (entry.kind == TrackEntry::Kind::titleLane)
        m_session.chooseLane(entry.key);
    else
        m_session.selectTrackHeader(entry.key);
}

void InspectorPanelState::close()
{
    m_session.setInspectorVisible(false);
}

void InspectorPanelState::showClip()
{
    // Taken by value, so the region stays valid while the session changes its own state during the
    // call.
    if (const std::optional<VideoTimelineSelection> clip = m_session.inspectorClip())
        m_session.setRegionSelection(clip);
}

void InspectorPanelState::showFormat()
{
    // Both track choices outrank the element selection in pageFor(), so they are cleared; the
    // element selection itself is left alone.
    m_session.setOverlayTrackID(std::nullopt);
    m_session.setSelectedTrackID(std::nullopt);
    m_session.setDestinationsVisible(true);
}

void InspectorPanelState::openAudioMixer()
{
    m_session.openCreativeWorkspace(CreatorEditingWorkspace::edit);
    m_session.setMixerVisible(true);
}

void InspectorPanelState::openMixer()
{
    m_session.setMixerVisible(true);
}

void InspectorPanelState::showGraphicsTrack()
{
    m_session.setSelection(std::nullopt);
    m_session.setOverlayTrackID(graphicsKey);
}

void InspectorPanelState::showTitleTrack()
{
    // Copied first, since the selection is needed after the design has been replaced and is
    // cleared at the end.
    const std::optional<VideoTimelineSelection> selected = m_session.selection();
    VideoDesign next = m_session.design();
    next.materializeTitleTracks();
    m_session.setDesign(next);
    std::optional<QString> track;
    if (selected && selected->kind == VideoTimelineSelection::Kind::title) {
        // Searched in the session's design after the write, so titleTrackID is read from the
        // materialised titles. If the selection is no title, track stays empty and no overlay
        // track is shown.
        const QList<VideoTitle>& titles = m_session.design().titles;
        const auto title = std::find_if(titles.begin(), titles.end(),
                                        [&selected](const VideoTitle& each) { return each.id == selected->id; });
        if (title != titles.end())
            track = title->titleTrackID;
    }
    m_session.setOverlayTrackID(track);
    m_session.setSelection(std::nullopt);
}
