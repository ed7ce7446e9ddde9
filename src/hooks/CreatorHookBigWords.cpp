/*
 * Turns the detected words of an opening into large pop-up titles on a track of their own. The
 * checks run first and throw a message for the user; the titles are then added to a copy of the
 * design, restyled and registered as a hook. The result carries the untouched design, the changed
 * copy and the selection of new titles.
 */
#include "hooks/CreatorHooks.h"

#include "captions/CaptionTitles.h"
#include "captions/ClipCaptionSource.h"

#include "model/VideoDesign.h"
#include "model/VideoEditorError.h"

#include <algorithm>

namespace CreatorHooks {

namespace {

const QString noWordsInside = QStringLiteral("No words fall within this hook. Choose another section.");

} // namespace

CreatorHookResult bigWords(const QList<CaptionCue>& words, const ClipCaptionSource& source,
                           const std::optional<QString>& profileID, const VideoDesign& design, UuidSource& uuids)
{
    if (!existingItems(design).isEmpty())
        throw VideoEditorError(existingMessage());
    if (words.isEmpty())
        throw VideoEditorError(
            QStringLiteral("No words were detected in this opening. Choose another section or add a headline manually."));

    // Remembers the titles already there, so that the restyling loop can pick out the ones added
    // below.
    QSet<QUuid> earlier;
    for (const VideoTitle& title : design.titles)
        earlier.insert(title.id);

    // The same words are cued twice: the phrases become the titles and the finer cues go along as
    // their timings.
    const QList<CaptionCue> phrases = source.timelineCues(words, 4);
    const QList<CaptionCue> timings = source.timelineCues(words, 1);
    if (phrases.isEmpty())
        throw VideoEditorError(noWordsInside);

    QSet<VideoDestination> destinations = design.editingDestinations(profileID);
    if (source.item.kind == VideoTimelineSelection::Kind::video) {
        const auto clip = std::find_if(design.clips.cbegin(), design.clips.cend(),
                                       [&](const VideoClip& candidate) { return candidate.id == source.item.id; });
        // A clip limited to certain destinations narrows the set: editing A and B with a clip
        // scoped to B and C leaves B. A clip without a scope leaves the set as it is.
        if (clip != design.clips.cend() && clip->destinationScope)
            destinations.intersect(*clip->destinationScope);
    }
    if (destinations.isEmpty())
        throw VideoEditorError(QStringLiteral("This clip is not visible in the selected format."));

    // Because edits go to this copy, a throw further down leaves the caller's design unchanged.
    VideoDesign work = design;
    const QString trackID = work.addTitleTrack(destinations, std::nullopt, uuids);
    const std::optional<QUuid> added =
        CaptionTitles::addCaptionCues(work, phrases, profileID, CaptionStyle::wordPop, timings,
                                      work.captionSourceID(source.item), trackID, uuids);
    // No usable phrase: nothing of the hook would be shown.
    if (!added)
        throw VideoEditorError(noWordsInside);

    QSet<VideoTimelineSelection> items;
    for (VideoTitle& title : work.titles) {
        if (earlier.contains(title.id))
            continue;
        title.size = 110;
        title.font = QStringLiteral("Anton-Regular");
        title.backdrop = false;
        // Stored under the shared key, replacing a layout already held there.
        title.layouts.insert(QString(VideoTextLayout::sharedKey), VideoTextLayout{0.5, 0.45, 0.86, 0});
        items.insert(VideoTimelineSelection::title(title.id));
    }
    for (VideoTitleTrack& track : work.titleTracks) {
        if (track.id == trackID)
            track.name = QString::fromUtf16(trackPrefix) + QStringLiteral("Big Words");
    }

    registerHook(CreatorHook::bigWords, items, work);
    return CreatorHookResult{design, work, items};
}

} // namespace CreatorHooks
