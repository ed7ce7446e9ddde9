/*
 * Damages a valid clipboard payload in many ways, then decodes each copy and pastes whatever was
 * accepted into a small project. The check afterwards is about the links in that project, not
 * about the exact items that were pasted.
 */
#include "TimelineEditChecks.h"
#include "TimelineTestProject.h"

#include "timeline/TimelineClipboard.h"

#include "support/DamagedInput.h"

#include <gtest/gtest.h>

using namespace TimelineTestProject;

// Clipboard data comes from any program: a damaged payload pastes or is refused with a sentence,
// and what it pastes leaves no companion pointing outside the project.
TEST(DamagedClipboard, EveryDamagedPayloadPastesOrIsRefusedWithASentence)
{
    // The source holds many kinds of reference that damage can break: a clip and its sound, an
    // attribute group, linked title pieces, a clip on an added track, and a caption made with a
    // clip's id.
    VideoDesign source;
    VideoClip linked = clip(1, 10, 4);
    VideoAudioClip linkedSound = sound(2, 10, 0, 4);
    pair(linked, linkedSound);
    linked.attributeGroupID = uid(800);
    linked.attributesLinked = true;
    VideoTitle first = title(5, 14, 16);
    VideoTitle second = title(6, 16, 18);
    first.pieceLinkID = uid(700);
    second.pieceLinkID = uid(700);
    source.tracks.append(VideoTimelineTrack(uid(500), "Video 2", VideoTrackKind::video));
    VideoClip upper = clip(9, 20, 2);
    upper.trackID = uid(500);
    source.clips = {linked, upper};
    source.audio = {linkedSound};
    source.titles = {first, second, TimelineEditChecks::caption(uid(7), uid(1), 12, 13)};
    source.graphics = {graphic(8, 11, 13)};
    const Json good = StoredJson::toJson(TimelineClipboard(source));

    VideoDesign target;
    target.clips = {clip(100, 0, 3)};
    const auto outcome = DamagedInput::readEach(DamagedInput::damagedCopies(good), [&](const QByteArray& bytes) {
        const TimelineClipboard pasted = TimelineClipboard::decode(bytes);
        // Each payload pastes into its own copy of the target, so items from one damaged paste
        // cannot hide or cause a dangling link in the next.
        VideoDesign design = target;
        pasted.paste(1, design);
        (void)design.duration();
        TimelineEditChecks::expectNoDanglingCompanions(design);
    });
    // Both outcomes must occur. If every payload were refused, the paste and the link check would
    // never have run; if none were, refusal would be untested.
    EXPECT_GT(outcome.accepted, 0);
    EXPECT_GT(outcome.refused, 0);
}
