/*
 * Turns typed, imported or recognised cues into caption titles, and picks the title track that a
 * caption style is read from and applied to. Cues go through CaptionTitles::addCaptionCues on a
 * copy of the design, which is stored only if at least one caption came out; the first new caption
 * is then selected and the inspector opened. Pending text edits are flushed before the design is
 * copied, so that the copy includes them. The style methods share captionStyleTarget, so the
 * label, the active style and the applied style refer to the same track.
 */
#include "editor/VideoTimelineEditorSession.h"

#include "captions/CaptionSRT.h"
#include "model/CaptionStyles.h"
#include "captions/CaptionTitles.h"

#include "viewer/ViewerFormatGroups.h"

#include "base/EditorTextBuffers.h"
#include "base/FileDialogs.h"
#include "base/UserFacingError.h"

#include "model/VideoEditorError.h"

#include <algorithm>

namespace {

// Adds the cues as clean captions on a new caption track of the edited output and writes the
// project once when any was made; selects the first and shows the inspector. Returns how many
// captions were made.
qsizetype addCaptions(VideoTimelineEditorSession& session, const QList<CaptionCue>& cues)
{
    const auto profile = ViewerFormatGroups::profile(session.design(), session.viewerState());
    VideoDesign next = session.design();
    // Counted before the cues go in, since the result is a difference: 3 titles before and 5 after
    // means 2 were added.
    const qsizetype before = next.titles.size();
    const std::optional<QUuid> first =
        CaptionTitles::addCaptionCues(next, cues, profile ? std::optional(profile->id()) : std::nullopt,
                                      CaptionStyle::clean, {}, std::nullopt, std::nullopt);
    // Returning here discards the changed copy, so a call that makes no caption leaves the design,
    // selection and inspector alone.
    if (!first)
        return 0;
    session.setDesign(next);
    session.setSelection(VideoTimelineSelection::title(*first));
    session.setInspectorVisible(true);
    return next.titles.size() - before;
}

} // namespace

void VideoTimelineEditorSession::addCaption()
{
    EditorTextBuffers::flushAll();
    const double playhead = controller().position();
    // The new caption lasts two seconds from the playhead: at 4.0 it runs from 4.0 to 6.0.
    addCaptions(*this, {{playhead, playhead + 2, QStringLiteral("Your caption")}});
}

void VideoTimelineEditorSession::importCaptions(FileDialogs& dialogs, QWidget* parent)
{
    EditorTextBuffers::flushAll();
    controller().pause(true);

    FileDialogRequest request;
    request.title = QStringLiteral("Import captions");
    request.nameFilters = {QStringLiteral("SubRip captions (*.srt)")};
    const QList<QUrl> chosen = dialogs.openFiles(parent, request);
    if (chosen.isEmpty())
        return;

    QList<CaptionCue> cues;
    try {
        // A cue shorter than one frame of the project lasts one frame.
        cues = CaptionSRT::readFile(chosen.first().toLocalFile(), 1.0 / std::max(design().timelineFPS, 1));
    } catch (const UserFacingError& error) {
        setMessage(error.message());
        return;
    }
    // Cues whose text is only white space once tags are gone make no caption.
    const qsizetype added = addCaptions(*this, cues);
    if (added == 0) {
        setMessage(QStringLiteral("This SRT file contains no captions."));
        return;
    }
    setNotice(QStringLiteral("Imported %1 editable captions. Timing starts at the beginning of the timeline.")
                  .arg(added));
}

// Adds recognised phrases to the timeline, provided the clip is as it was when recognition
// started. The checks throw before anything is flushed or written, so a refused call leaves the
// project unchanged and the caller gets the text to show.
void VideoTimelineEditorSession::applyClipCaptions(const QList<CaptionCue>& phrases, const ClipCaptionSource& source,
                                                   CaptionStyle style, const QList<CaptionCue>& words,
                                                   const std::optional<QString>& trackID)
{
    const QString clipChanged = QStringLiteral(
        "The clip changed while captions were being prepared. Close this panel and generate captions again for its "
        "current timing.");
    if (locked())
        throw VideoEditorError(clipChanged);
    std::optional<ClipCaptionSource> current;
    try {
        // The source is worked out afresh and compared with the one the phrases were made from. A
        // failed lookup leaves it empty and ends in the same message as a difference.
        current = ClipCaptionSource::selected(source.item, design());
    } catch (const UserFacingError&) {
    }
    if (!current || *current != source)
        throw VideoEditorError(clipChanged);
    // The baseline is the set of caption IDs that openCaptions recorded for this clip. Captions
    // added or removed since then make the sets differ, and the result is refused.
    if (design().sourceCaptionIDs(source.item) != captionBaseline())
        throw VideoEditorError(QStringLiteral(
            "This clip\u2019s captions changed while recognition was running. Open Auto captions again to start a new "
            "generation."));
    // Without a track ID there is nothing to verify; a given one must still exist in the design.
    if (trackID) {
        const QList<VideoTitleTrack>& tracks = design().titleTracks;
        if (std::none_of(tracks.begin(), tracks.end(), [&trackID](const VideoTitleTrack& track) { return track.id == *trackID; }))
            throw VideoEditorError(QStringLiteral(
                "That title track is no longer available. Choose another track or create a new caption track."));
    }

    EditorTextBuffers::flushAll();
    QList<CaptionCue> kept;
    // Phrases of white space alone are dropped here, while the word list is passed on unfiltered.
    // If no phrase is left and no caption results, the method returns without writing.
    for (const CaptionCue& phrase : phrases)
        if (!phrase.text.trimmed().isEmpty())
            kept.append(phrase);
    VideoDesign next = design();
    const std::optional<QUuid> first = CaptionTitles::addCaptionCues(
        next, kept, captionProfileID(), style, words, next.captionSourceID(source.item), trackID);
    if (!first)
        return;
    setDesign(next);
    setSelection(VideoTimelineSelection::title(*first));
    setTimelineSelection({});
    setInspectorVisible(true);
}

// ---- the captions and styles panel ----

namespace {

QSet<QUuid> titleIDs(const TitleTimelineLane& lane)
{
    QSet<QUuid> ids;
    for (const VideoTitle& title : lane.titles)
        ids.insert(title.id);
    return ids;
}

} // namespace

// A selected title decides alone: its lane is the target, and if no lane of the edited profile
// contains it there is no target, even when a track is selected too. Only without a selected title
// does the first lane matching either track ID count.
std::optional<TitleTimelineLane> VideoTimelineEditorSession::captionStyleTarget() const
{
    const QList<TitleTimelineLane> lanes = design().titleTimelineLanes(editedProfileID());
    if (const std::optional<QUuid> selected = titleID()) {
        for (const TitleTimelineLane& lane : lanes)
            for (const VideoTitle& title : lane.titles)
                if (title.id == *selected)
                    return lane;
        return std::nullopt;
    }
    for (const TitleTimelineLane& lane : lanes)
        if (lane.id == overlayTrackID() || lane.id == selectedTitleTrackID())
            return lane;
    return std::nullopt;
}

// Empty when there is no target track; otherwise the answer comes from looking at the target
// lane's titles together, for the edited profile.
std::optional<CaptionStyle> VideoTimelineEditorSession::activeCaptionStyle() const
{
    const std::optional<TitleTimelineLane> target = captionStyleTarget();
    if (!target)
        return std::nullopt;
    return CaptionStyles::appliedTrackCaptionStyle(design(), titleIDs(*target), editedProfileID());
}

QString VideoTimelineEditorSession::captionStyleTargetText() const
{
    if (const std::optional<TitleTimelineLane> target = captionStyleTarget())
        return QStringLiteral("Selected track: ") + target->label;
    return QStringLiteral("Select a title track to apply a style by clicking.");
}

void VideoTimelineEditorSession::applyCaptionStyle(CaptionStyle style)
{
    const std::optional<TitleTimelineLane> target = captionStyleTarget();
    if (!target)
        return;
    VideoDesign next = design();
    // Applies the style to the titles in the target lane as listed for the edited profile, so one
    // click restyles the track and not just the selected title.
    CaptionStyles::applyTitleStyle(next, style, titleIDs(*target), editedProfileID());
    setDesign(next);
}

std::optional<QString> VideoTimelineEditorSession::captionStylesEditLabel() const
{
    const std::optional<VideoTitle> title = selectedTitle();
    if (!title)
        return std::nullopt;
    // A title whose caption flag is unset counts as an ordinary title.
    return title->isCaption.value_or(false) ? QStringLiteral("Edit selected caption")
                                            : QStringLiteral("Edit selected title");
}

void VideoTimelineEditorSession::captionStylesEditSelected()
{
    const std::optional<QUuid> id = titleID();
    if (!id)
        return;
    setCaptionStylesVisible(false);
    // The ID was copied before the panel closed, so the title to inspect does not depend on what
    // closing it does to the selection.
    inspectRegion(VideoTimelineSelection::title(*id), true);
}

void VideoTimelineEditorSession::captionStylesGenerate()
{
    setCaptionStylesVisible(false);
    // Passing no item makes openCaptions fall back to the current selection.
    openCaptions(std::nullopt);
}

bool VideoTimelineEditorSession::captionTimingAvailable() const
{
    // A preset makes captions of the variants it styles, not of the shared title.
    const auto caption = [](const VideoTitle& title) { return title.isCaption.value_or(false); };
    return std::any_of(design().titles.begin(), design().titles.end(), [&caption](const VideoTitle& title) {
        // One match is enough, either the title itself or one of its variants, and an unset flag
        // counts as no caption.
        return caption(title)
               || (title.variants && std::any_of(title.variants->begin(), title.variants->end(), caption));
    });
}
