/*
 * Turns timed cues into caption titles appended to a design and returns the id of the first.
 * Unusable cues are dropped, then a track is found or created, and its scope is copied to each
 * title along with lettering chosen by style. Spoken words are matched to each cue by time and
 * stored as fractions of its span. Both failure cases return before the design is touched.
 */
#include "captions/CaptionTitles.h"

#include "model/CaptionAnimation.h"
#include "model/VideoDesign.h"

#include <algorithm>
#include <cmath>

namespace CaptionTitles {

namespace {

bool usable(const CaptionCue& cue)
{
    // The finite and start-before-end checks guarantee a positive span, which wordsWithin divides
    // by.
    return std::isfinite(cue.start) && std::isfinite(cue.end) && 0 <= cue.start && cue.start < cue.end
        && !cue.text.trimmed().isEmpty();
}

struct Lettering {
    QString font;
    double size = 0;
};

Lettering lettering(CaptionStyle style)
{
    switch (style) {
    case CaptionStyle::clean: return {QStringLiteral("DMSans-9ptRegular_Regular"), 54};
    case CaptionStyle::highlight: return {QStringLiteral("Anton-Regular"), 54};
    case CaptionStyle::wordPop:
    case CaptionStyle::wordShake:
    case CaptionStyle::wordRise: break;
    }
    return {QStringLiteral("Anton-Regular"), 88};
}

// The words spoken within the cue, timed as fractions of its span.
QList<CaptionWord> wordsWithin(const CaptionCue& cue, const QList<CaptionCue>& words)
{
    const double span = cue.end - cue.start;
    QList<CaptionWord> result;
    for (const CaptionCue& word : words) {
        // A word goes with the cue it starts in, with a millisecond of tolerance for rounding. For
        // a cue from 2 to 4, a word from 1.5 to 2.5 is left out, while one from 3.5 to 4.5 is kept
        // as 0.75 to 1, its end cut to the cue.
        if (cue.start - 0.001 <= word.start && word.start < cue.end && word.end > cue.start)
            result.append({word.text, std::max(0.0, (word.start - cue.start) / span),
                           std::min(1.0, (word.end - cue.start) / span)});
    }
    return result;
}

} // namespace

std::optional<QUuid> addCaptionCues(VideoDesign& design, const QList<CaptionCue>& cues,
                                    const std::optional<QString>& profileID, CaptionStyle style,
                                    const QList<CaptionCue>& words, const std::optional<QUuid>& source,
                                    const std::optional<QString>& targetTrack, UuidSource& uuids)
{
    QList<CaptionCue> taken;
    std::copy_if(cues.cbegin(), cues.cend(), std::back_inserter(taken), usable);
    if (taken.isEmpty())
        return std::nullopt;

    QString trackID;
    std::optional<QSet<VideoDestination>> scope;
    if (targetTrack) {
        const auto track = std::find_if(design.titleTracks.cbegin(), design.titleTracks.cend(),
                                        [&](const VideoTitleTrack& candidate) { return candidate.id == *targetTrack; });
        if (track == design.titleTracks.cend())
            return std::nullopt;
        trackID = track->id;
        scope = track->scope;
        if (scope)
            design.prepareTitleDestinations(*scope);
    } else {
        scope = design.editingDestinations(profileID);
        const QSet<VideoDestination> enabled(design.destinations.cbegin(), design.destinations.cend());
        // When the edit covers exactly the enabled destinations and none of them is unlinked, the
        // track is stored without a scope instead of listing them all.
        if (*scope == enabled && !scope->intersects(design.unlinkedDestinations))
            scope.reset();
        trackID = design.addTitleTrack(scope, std::nullopt, uuids);
        for (VideoTitleTrack& track : design.titleTracks) {
            if (track.id == trackID)
                track.name = QStringLiteral("Captions");
        }
    }

    // One sequence id is shared by all titles of this call, marking them as a group.
    const QUuid sequenceID = uuids.make();
    const Lettering letters = lettering(style);
    std::optional<QUuid> first;
    for (const CaptionCue& cue : taken) {
        VideoTitle title;
        title.id = uuids.make();
        title.isCaption = true;
        title.text = cue.text;
        title.start = cue.start;
        title.end = cue.end;
        title.titleTrackID = trackID;
        title.destinationScope = scope;
        title.font = letters.font;
        title.size = letters.size;
        title.backdrop = false;
        title.captionSequenceID = sequenceID;
        title.captionStyle = style;
        title.captionSourceID = source;
        title.captionWords = wordsWithin(cue, words);
        // CaptionAnimation::words takes the whole title, so the text, span and matched words must
        // be set before this call; its result replaces the matched list.
        title.captionWords = CaptionAnimation::words(title);
        title.layouts = {{QString(VideoTextLayout::sharedKey), VideoTextLayout{0.46, 0.7, 0.74, 0}}};
        design.titles.append(title);
        if (!first)
            first = title.id;
    }
    // At least one usable cue was found above, so an id is always present here.
    return first;
}

} // namespace CaptionTitles
