/*
 * Copies selections out of one shared sample project, pastes them into that project or a fresh
 * one, and compares the resulting designs. Copying first expands the selection to linked partners
 * and keeps the project's tracks; pasting then shifts times, assigns new ids, rewrites the
 * references between copies and adds the tracks they need. The later tests send the same contents
 * through an in-memory pasteboard as JSON, covering both what is written and what is refused.
 * Several checks index into lists by position, so they depend on the order in which the sample
 * project lists its items.
 */
#include "TimelineEditChecks.h"
#include "TimelineTestProject.h"

#include "timeline/TimelineClipboard.h"

#include "model/VideoDesign.h"
#include "model/VideoEditorError.h"

#include "support/FailureMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace TimelineTestProject;
using Selection = VideoTimelineSelection;

namespace {

const QUuid primaryVideo = VideoTimelineTrack::primaryVideoID;
const QUuid primaryAudio = VideoTimelineTrack::primaryAudioID;

// Ids from a counter far from the numbers the test projects use.
class TestUuids final : public UuidSource {
public:
    // The counter is raised before use, so the first id is 9001 and no two calls on one object
    // give the same id.
    QUuid make() override { return uid(9000 + ++m_count); }

private:
    int m_count = 0;
};

// Gives the first match, or null when the id is absent. The pointer leads into the list itself, so
// it must not be used after the list has been changed, for example by another paste.
template <typename T>
const T* find(const QList<T>& elements, const QUuid& id)
{
    for (const T& element : elements)
        if (element.id == id)
            return &element;
    return nullptr;
}

// Callers often dereference the first element of the result, which is valid only if the set is not
// empty. As a set has no fixed order, that also names a definite item only when one item of the
// kind was pasted.
QSet<QUuid> ids(const QSet<Selection>& items, Selection::Kind kind)
{
    QSet<QUuid> result;
    for (const Selection& item : items)
        if (item.kind == kind)
            result.insert(item.id);
    return result;
}

// Clip 1 at 10 s linked with sound 2; clip 3 at 12 s whose sound 4 is not linked; two title pieces
// 5 and 6 and a caption 7 of clip 3; graphic 8; and clip 9 on a second video track 500.
VideoDesign sourceProject()
{
    VideoDesign design;
    VideoClip linked = clip(1, 10, 4);
    VideoAudioClip linkedSound = sound(2, 10, 0, 4);
    pair(linked, linkedSound);
    linked.attributeGroupID = uid(800);
    linked.attributesLinked = true;
    linkedSound.attributeGroupID = uid(801);
    VideoClip loose = clip(3, 12, 2);
    VideoAudioClip looseSound = sound(4, 12, 0, 2);
    // The two still name each other as companions, but the link is off. Selecting clip 3 therefore
    // must not pull in sound 4, unlike clip 1 and sound 2.
    pair(loose, looseSound, false);
    VideoTitle first = title(5, 14, 16);
    VideoTitle second = title(6, 16, 18);
    // Sharing one piece link makes the two titles a unit: selecting title 5 also copies title 6,
    // which several item counts below rely on.
    first.pieceLinkID = uid(700);
    second.pieceLinkID = uid(700);
    const VideoTitle caption = TimelineEditChecks::caption(uid(7), uid(3), 12, 13);
    VideoTimelineTrack extra(uid(500), "Video 2", VideoTrackKind::video);
    extra.opacity = 0.5;
    extra.muted = true;
    extra.videoEffects.brightness = 0.3;
    // A new design already holds the primary video and audio tracks, so this one lands at index 2
    // and the unused one at index 3.
    design.tracks.append(extra);
    design.tracks.append(VideoTimelineTrack(uid(501), "Unused", VideoTrackKind::audio));
    VideoClip upper = clip(9, 20, 2);
    upper.trackID = uid(500);
    design.clips = {linked, loose, upper};
    design.audio = {linkedSound, looseSound};
    design.titles = {first, second, caption};
    design.graphics = {graphic(8, 11, 13)};
    return design;
}

TEST(TimelineClipboard, CopyKeepsTheExpandedSelectionAndTheRestOfTheProject)
{
    const VideoDesign design = sourceProject();
    const TimelineClipboard clipboard({Selection::video(uid(1)), Selection::video(uid(3)), Selection::title(uid(5))},
                                      design);
    // Sound 2 comes in through its link to clip 1, and title 6 through the piece link it shares
    // with title 5. Sound 4 stays out because it is unlinked, and caption 7 stays out even though
    // its source, clip 3, is selected.
    EXPECT_EQ(clipboard.items(), (QSet<Selection>{Selection::video(uid(1)), Selection::audio(uid(2)),
                                                  Selection::video(uid(3)), Selection::title(uid(5)),
                                                  Selection::title(uid(6))}));
    // Starting from the full design and cutting down only the item lists shows that the clipboard
    // keeps every track, even the unused one. Leaving out unneeded tracks is left to the paste.
    VideoDesign expected = design;
    expected.clips = {design.clips[0], design.clips[1]};
    expected.audio = {design.audio[0]};
    expected.titles = {design.titles[0], design.titles[1]};
    expected.graphics.clear();
    EXPECT_EQ(clipboard.contents, expected);
}

TEST(TimelineClipboard, NothingSelectedGivesNothingToWriteOrPaste)
{
    VideoDesign design = sourceProject();
    // Neither id exists in the project, so the selection shrinks to nothing. Such a clipboard must
    // not wipe what another program put on the pasteboard.
    const TimelineClipboard clipboard({Selection::video(uid(99)), Selection::title(uid(98))}, design);
    EXPECT_TRUE(clipboard.items().isEmpty());

    MemoryPasteboard pasteboard;
    pasteboard.addData("text/plain", "kept");
    clipboard.write(pasteboard);
    EXPECT_EQ(pasteboard.types(), QStringList{"text/plain"});

    const VideoDesign before = design;
    EXPECT_TRUE(clipboard.paste(5, design).isEmpty());
    EXPECT_EQ(design, before);
}

TEST(TimelineClipboard, PastedLinkedPairNamesItselfAndLeavesAttributeGroups)
{
    VideoDesign design = sourceProject();
    const VideoDesign before = design;
    // Only the sound is selected; the expansion adds its linked clip, which is why two items are
    // pasted.
    const TimelineClipboard clipboard({Selection::audio(uid(2))}, design);
    TestUuids uuids;
    const QSet<Selection> pasted = clipboard.paste(30, design, uuids);
    ASSERT_EQ(pasted.size(), 2);
    const QUuid clipID = *ids(pasted, Selection::Kind::video).cbegin();
    const QUuid soundID = *ids(pasted, Selection::Kind::audio).cbegin();
    const VideoClip* newClip = find(design.clips, clipID);
    const VideoAudioClip* newSound = find(design.audio, soundID);
    ASSERT_TRUE(newClip && newSound);
    // Companion ids must point at the new partners. Had they been copied as they were, the new
    // clip would still name sound 2 and editing one pair could reach into the other.
    EXPECT_EQ(newClip->companionAudioID, soundID);
    EXPECT_EQ(newSound->companionVideoID, clipID);
    EXPECT_TRUE(newClip->linkedAV && newSound->linkedAV);
    EXPECT_TRUE(VideoTimelineEditing::isLinked(Selection::video(clipID), design));
    EXPECT_FALSE(newClip->attributeGroupID.has_value());
    EXPECT_EQ(newClip->attributesLinked, false);
    EXPECT_FALSE(newSound->attributeGroupID.has_value());
    EXPECT_EQ(newSound->attributesLinked, false);
    // Everything else of the copies is the source's.
    VideoClip expected = before.clips[0];
    // Just these five fields may differ from the source. Comparing the whole clip afterwards
    // exposes a change to any other field that its equality covers.
    expected.id = clipID;
    expected.position = 30;
    expected.companionAudioID = soundID;
    expected.attributeGroupID = std::nullopt;
    expected.attributesLinked = false;
    EXPECT_EQ(*newClip, expected);
    // The existing items are untouched and new ones are appended.
    EXPECT_EQ(design.clips.mid(0, before.clips.size()), before.clips);
    EXPECT_EQ(design.audio.mid(0, before.audio.size()), before.audio);
    TimelineEditChecks::expectNoDanglingCompanions(design);
}

TEST(TimelineClipboard, UnlinkedCompanionStaysBehind)
{
    VideoDesign design = sourceProject();
    const VideoDesign before = design;
    const TimelineClipboard clipboard({Selection::video(uid(3))}, design);
    const QSet<Selection> pasted = clipboard.paste(40, design);
    ASSERT_EQ(pasted.size(), 1);
    const VideoClip* newClip = find(design.clips, pasted.cbegin()->id);
    ASSERT_TRUE(newClip);
    // Sound 4 was not copied, so the new clip must drop the reference. Keeping it would leave two
    // clips claiming the same sound.
    EXPECT_FALSE(newClip->companionAudioID.has_value());
    EXPECT_FALSE(newClip->linkedAV);
    EXPECT_EQ(design.clips[1], before.clips[1]);
    EXPECT_EQ(design.audio, before.audio);
}

TEST(TimelineClipboard, ItemsKeepTheirSpacingFromThePasteTime)
{
    const VideoDesign source = sourceProject();
    // Clip 1 at 10 s, clip 3 at 12 s, graphic 8 at 11-13 s and title 5 at 14-16 s (with its piece 6).
    const TimelineClipboard clipboard(
        {Selection::video(uid(1)), Selection::video(uid(3)), Selection::graphic(uid(8)), Selection::title(uid(5))},
        source);
    struct Case {
        double time;
        double first;
    };
    // The earliest copied item, clip 1 at 10 s, lands on the paste time and everything else moves
    // by the same amount. Pasting at 30 shifts by 20, so the graphic goes from 11 to 31 and title
    // 5 from 14 to 34. A time of -5 is raised to 0, which makes the shift -10.
    for (const Case& c : {Case{30, 30}, Case{-5, 0}, Case{0, 0}, Case{10, 10}}) {
        VideoDesign design = source;
        TestUuids uuids;
        clipboard.paste(c.time, design, uuids);
        // Copies are appended in source order, so the old list size is the index of the first
        // copy. Clip 1 is found there and clip 3 right after it.
        const qsizetype clips = source.clips.size();
        EXPECT_EQ(design.clips[clips].position, c.first) << c.time;
        EXPECT_EQ(design.clips[clips + 1].position, c.first + 2) << c.time;
        EXPECT_EQ(design.audio.last().position, c.first) << c.time;
        EXPECT_EQ(design.graphics.last().start, c.first + 1) << c.time;
        EXPECT_EQ(design.graphics.last().end, c.first + 3) << c.time;
        // Title 5 is the first pasted title; the last one would be its piece, title 6, which
        // starts two seconds later.
        const VideoTitle& piece = design.titles[source.titles.size()];
        EXPECT_EQ(piece.start, c.first + 4) << c.time;
        EXPECT_EQ(piece.end, c.first + 6) << c.time;
    }
}

TEST(TimelineClipboard, TimesThatAreNotFiniteChangeNothing)
{
    const VideoDesign source = sourceProject();
    const TimelineClipboard clipboard({Selection::video(uid(1))}, source);
    for (double time : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        // A fresh copy for each time keeps one failing case from affecting the next.
        VideoDesign design = source;
        EXPECT_TRUE(clipboard.paste(time, design).isEmpty());
        EXPECT_EQ(design, source);
    }
}

TEST(TimelineClipboard, EveryPasteGetsNewIdsAndNewPieceLinks)
{
    VideoDesign design = sourceProject();
    const TimelineClipboard clipboard({Selection::title(uid(5)), Selection::video(uid(1))}, design);
    const TimelineClipboard copy = clipboard;
    const QSet<Selection> first = clipboard.paste(30, design);
    const QSet<Selection> second = clipboard.paste(60, design);
    EXPECT_EQ(clipboard, copy) << "pasting never changes the clipboard";
    // Four items each time: titles 5 and 6 through their piece link, clip 1 and its linked sound
    // 2.
    ASSERT_EQ(first.size(), 4);
    ASSERT_EQ(second.size(), 4);
    EXPECT_FALSE(first.intersects(second));
    EXPECT_FALSE(first.intersects(clipboard.items()));

    // The one piece link of each paste's titles.
    const auto pieceLink = [&](const QSet<Selection>& items) {
        QSet<QUuid> links;
        for (const QUuid& id : ids(items, Selection::Kind::title)) {
            // The lookup result is used without a null check, so this relies on paste reporting
            // only titles that it really added to the design.
            const std::optional<QUuid> link = find(design.titles, id)->pieceLinkID;
            EXPECT_TRUE(link.has_value());
            links.insert(link.value_or(QUuid()));
        }
        EXPECT_EQ(links.size(), 1) << "pasted pieces stay linked among themselves";
        return links.isEmpty() ? QUuid() : *links.cbegin();
    };
    const QUuid firstLink = pieceLink(first);
    const QUuid secondLink = pieceLink(second);
    // The two pastes must not share a link with each other or with the source's 700. Otherwise
    // selecting a piece of one paste would also select the pieces of the other.
    EXPECT_NE(firstLink, secondLink);
    EXPECT_NE(firstLink, uid(700));
    EXPECT_NE(secondLink, uid(700));

    for (const QSet<Selection>* pasted : {&first, &second}) {
        for (const QUuid& id : ids(*pasted, Selection::Kind::video)) {
            EXPECT_FALSE(find(design.clips, id)->attributeGroupID.has_value());
            EXPECT_EQ(find(design.clips, id)->attributesLinked, false);
        }
    }
    TimelineEditChecks::expectNoDanglingCompanions(design);
}

TEST(TimelineClipboard, CaptionsKeepTheirSourceOnlyWhenItWasCopied)
{
    VideoDesign source = sourceProject();
    source.titles[2].captionSequenceID = uid(600);
    {
        VideoDesign design = source;
        // Clip 3 is not part of this copy, so the pasted caption has no source left to name and
        // the reference is cleared. Its text, caption flag and one second of length survive.
        const TimelineClipboard alone({Selection::title(uid(7))}, design);
        const QSet<Selection> pasted = alone.paste(50, design);
        const VideoTitle* caption = find(design.titles, pasted.cbegin()->id);
        ASSERT_TRUE(caption);
        EXPECT_FALSE(caption->captionSourceID.has_value());
        EXPECT_EQ(caption->text, source.titles[2].text);
        EXPECT_EQ(caption->isCaption, true);
        EXPECT_EQ(caption->end - caption->start, 1);
        ASSERT_TRUE(caption->captionSequenceID.has_value());
        // A new sequence id keeps the pasted caption out of the sequence that the original belongs
        // to.
        EXPECT_NE(*caption->captionSequenceID, uid(600));
    }
    {
        VideoDesign design = source;
        const TimelineClipboard withSource({Selection::title(uid(7)), Selection::video(uid(3))}, design);
        const QSet<Selection> pasted = withSource.paste(50, design);
        const QUuid clipID = *ids(pasted, Selection::Kind::video).cbegin();
        const VideoTitle* caption = find(design.titles, *ids(pasted, Selection::Kind::title).cbegin());
        ASSERT_TRUE(caption);
        // With the clip copied too, the reference follows it to its new id instead of being
        // cleared. Both start at 12 s in the source, so both land on 50.
        EXPECT_EQ(caption->captionSourceID, clipID);
        EXPECT_EQ(caption->start, 50);
    }
}

TEST(TimelineClipboard, PasteBringsOnlyTheMissingTracksItsClipsUse)
{
    const VideoDesign source = sourceProject();
    // Clip 9 needs track 500, which the target lacks, while clip 1 and its sound need the primary
    // tracks, which it has. Only track 500 is added; the unused 501 stays behind.
    const TimelineClipboard clipboard({Selection::video(uid(9)), Selection::video(uid(1))}, source);

    VideoDesign target;
    // The changed name and opacity make it visible if paste overwrites a track that has the same
    // id with the source's settings.
    target.tracks[0].name = "Main";
    target.tracks[0].opacity = 0.7;
    const VideoDesign before = target;
    const QSet<Selection> pasted = clipboard.paste(0, target);
    ASSERT_EQ(target.tracks.size(), 3);
    EXPECT_EQ(target.tracks.mid(0, 2), before.tracks) << "existing tracks are neither changed nor duplicated";
    EXPECT_EQ(target.tracks[2], source.tracks[2]) << "same id, name, kind, mix and effects";
    for (const QUuid& id : ids(pasted, Selection::Kind::video)) {
        const VideoClip* pastedClip = find(target.clips, id);
        EXPECT_TRUE(pastedClip->trackID == primaryVideo || pastedClip->trackID == uid(500));
    }
    EXPECT_EQ(find(target.audio, *ids(pasted, Selection::Kind::audio).cbegin())->trackID, primaryAudio);

    // Pasting into the source project adds no track at all.
    VideoDesign same = source;
    clipboard.paste(100, same);
    EXPECT_EQ(same.tracks, source.tracks);
}

TEST(TimelineClipboard, PasteBringsOnlyTheTitleTracksItsTitlesUse)
{
    VideoDesign source = sourceProject();
    source.titleTracks = {VideoTitleTrack(std::nullopt, "track-a", "Titles 1"),
                          VideoTitleTrack(std::nullopt, "track-b", "Titles 2"),
                          VideoTitleTrack(std::nullopt, "track-c", "Titles 3")};
    source.titles[0].titleTrackID = "track-b";
    source.titles[1].titleTrackID = "track-c";
    // The piece link brings title 6 along, so tracks b and c are in use. The target already has c
    // and keeps its own name for it, b is added, and a is skipped because no copied title sits on
    // it.
    const TimelineClipboard clipboard({Selection::title(uid(5))}, source);

    VideoDesign target;
    target.titleTracks = {VideoTitleTrack(std::nullopt, "track-c", "Mine")};
    clipboard.paste(0, target);
    ASSERT_EQ(target.titleTracks.size(), 2);
    EXPECT_EQ(target.titleTracks[0].name, "Mine");
    EXPECT_EQ(target.titleTracks[1], source.titleTracks[1]);
}

TEST(TimelineClipboard, ScopedTitleTracksGetOutputsOfTheirOwn)
{
    VideoDesign source = sourceProject();
    source.titleTracks = {VideoTitleTrack(std::nullopt, "tiktok", "TikTok titles", QSet{VideoDestination::tikTok})};
    source.titles[0].titleTrackID = "tiktok";
    source.titles[0].destinationScope = QSet{VideoDestination::tikTok};
    // Without the link title 6 is not copied, so the only pasted title is the one on the scoped
    // track.
    source.titles[0].pieceLinkID = std::nullopt;
    const TimelineClipboard clipboard({Selection::title(uid(5))}, source);

    VideoDesign target;
    ASSERT_FALSE(target.separateDestinations.contains(VideoDestination::tikTok));
    clipboard.paste(0, target);
    EXPECT_TRUE(target.separateDestinations.contains(VideoDestination::tikTok));
    EXPECT_FALSE(target.unlinkedDestinations.contains(VideoDestination::tikTok));
}

// A payload may name tracks that neither project has, or tracks of the other kind.
TEST(TimelineClipboard, ClipsOnMissingOrWrongKindTracksLandOnTheFirstTrackOfTheirKind)
{
    VideoDesign contents;
    contents.tracks.append(VideoTimelineTrack(uid(510), "Music", VideoTrackKind::audio));
    VideoClip onAudioTrack = clip(1, 0, 2);
    onAudioTrack.trackID = uid(510);
    VideoClip nowhere = clip(2, 0, 2);
    nowhere.trackID = uid(511);
    VideoAudioClip onVideoTrack = sound(3, 0, 0, 2);
    onVideoTrack.trackID = primaryVideo;
    contents.clips = {onAudioTrack, nowhere};
    contents.audio = {onVideoTrack};
    const TimelineClipboard clipboard(contents);

    VideoDesign target;
    // Putting another audio track in front separates the first audio track from the primary one.
    // The sound is expected on 520, so the fallback goes by order in the list and not by the
    // primary id.
    target.tracks.prepend(VideoTimelineTrack(uid(520), "Voice", VideoTrackKind::audio));
    const VideoDesign before = target;
    const QSet<Selection> pasted = clipboard.paste(0, target);
    ASSERT_EQ(pasted.size(), 3);
    EXPECT_EQ(target.tracks, before.tracks) << "a track of the wrong kind is not brought along";
    for (const QUuid& id : ids(pasted, Selection::Kind::video))
        EXPECT_EQ(find(target.clips, id)->trackID, primaryVideo);
    EXPECT_EQ(find(target.audio, *ids(pasted, Selection::Kind::audio).cbegin())->trackID, uid(520));

    // A project without an audio track gets one for the audio clip.
    VideoDesign videoOnly;
    // With no audio track to fall back on, one has to be created, and the sound must carry the id
    // of that new track.
    videoOnly.tracks = {VideoTimelineTrack::primaryVideo()};
    TestUuids uuids;
    const QSet<Selection> added = clipboard.paste(0, videoOnly, uuids);
    ASSERT_EQ(videoOnly.tracks.size(), 2);
    EXPECT_EQ(videoOnly.tracks[1].kind, VideoTrackKind::audio);
    EXPECT_EQ(videoOnly.tracks[1].name, "Audio 1");
    EXPECT_EQ(find(videoOnly.audio, *ids(added, Selection::Kind::audio).cbegin())->trackID, videoOnly.tracks[1].id);
}

TEST(TimelineClipboard, RepeatedIdsInAPayloadStillPasteDistinctItems)
{
    VideoDesign contents;
    VideoClip first = clip(1, 0, 2);
    // Both clips carry id 1. Handing out one new id per old id would give the copies the same id,
    // so each item needs its own.
    VideoClip twin = clip(1, 5, 2);
    contents.clips = {first, twin};
    const TimelineClipboard clipboard(contents);
    VideoDesign target;
    const QSet<Selection> pasted = clipboard.paste(0, target);
    EXPECT_EQ(pasted.size(), 2);
    ASSERT_EQ(target.clips.size(), 2);
    EXPECT_NE(target.clips[0].id, target.clips[1].id);
}

TEST(TimelineClipboard, TimesThatWouldOverflowRefuseThePaste)
{
    VideoDesign contents;
    // The earliest item is at -1e308, so pasting at 1e308 needs a shift of 2e308. That is beyond
    // the largest double, about 1.8e308, and becomes infinite. The whole paste is refused before
    // the target is touched, not just the item that fails.
    contents.clips = {clip(1, -1e308, 2), clip(2, 1.5e308, 2)};
    const TimelineClipboard clipboard(contents);
    VideoDesign target;
    const VideoDesign before = target;
    EXPECT_TRUE(clipboard.paste(1e308, target).isEmpty());
    EXPECT_EQ(target, before);
}

// ---- the pasteboard payload ----

TEST(TimelineClipboard, WritesAndReadsThePayloadUnderItsOwnType)
{
    const VideoDesign design = sourceProject();
    const TimelineClipboard clipboard({Selection::video(uid(1)), Selection::title(uid(7))}, design);
    MemoryPasteboard pasteboard;
    pasteboard.addData("text/plain", "older text");
    clipboard.write(pasteboard);
    // A successful write replaces the earlier contents, so the older text is gone and this is the
    // single type left.
    EXPECT_EQ(pasteboard.types(), QStringList{"com.vellumtide.manager.timeline-regions"});

    const Json payload = StoredJson::parse(*pasteboard.data(TimelineClipboard::pasteType()));
    ASSERT_TRUE(payload.is_object());
    // The payload stores no separate list of selected items. The reader derives them from the
    // contents, which is why the items are compared again after the round trip.
    EXPECT_EQ(payload.size(), 1u);
    EXPECT_TRUE(payload.contains("contents"));
    EXPECT_FALSE(pasteboard.data(TimelineClipboard::pasteType())->contains('\n')) << "compact";

    const std::optional<TimelineClipboard> read = TimelineClipboard::read(pasteboard);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->items(), clipboard.items());
    EXPECT_EQ(read->contents, clipboard.contents);
}

TEST(TimelineClipboard, WriteLeavesThePasteboardAloneWhenEncodingFails)
{
    VideoDesign design = sourceProject();
    // JSON has no number for NaN, so encoding this clip fails. The pasteboard may be cleared only
    // after encoding has succeeded, or the user would lose the old contents and get nothing in
    // return.
    design.clips[0].opacity = std::nan("");
    const TimelineClipboard clipboard({Selection::video(uid(1))}, design);
    MemoryPasteboard pasteboard;
    pasteboard.addData("text/plain", "kept");
    clipboard.write(pasteboard);
    EXPECT_EQ(pasteboard.types(), QStringList{"text/plain"});
}

// A payload whose contents hold one clip as the model writes it, changed by the edit.
template <typename Edit>
QByteArray clipPayload(Edit edit)
{
    Json stored = clip(1, 3, 4).toJson();
    edit(stored);
    Json payload = Json::object();
    payload["contents"]["clips"] = Json::array({stored});
    return StoredJson::serialize(payload, -1);
}

TEST(TimelineClipboard, RefusesPayloadsItCannotRead)
{
    // The payload is well formed apart from this speed, so its refusal comes from the model's own
    // checks and not from the parser.
    const QByteArray tooFast = clipPayload([](Json& stored) { stored["speed"] = 20; });
    struct Case {
        const char* name;
        QByteArray payload;
        QString message;
    };
    const QString unreadable = "The timeline items on the clipboard could not be read.";
    const QList<Case> cases{
        {"malformed", "{\"contents\": ", unreadable},
        {"empty", "", unreadable},
        {"no contents", "{\"project\": {}}", unreadable},
        {"contents not an object", "{\"contents\": []}", unreadable},
        {"a field of the wrong type", "{\"contents\": {\"timelineFPS\": \"fast\"}}", unreadable},
        {"a clip outside the model's checks", tooFast, unreadable},
        {"too large", QByteArray(TimelineClipboard::maximumPayloadBytes + 1, ' '),
         "The timeline items on the clipboard are too large to paste."},
    };
    for (const Case& c : cases) {
        MemoryPasteboard pasteboard;
        pasteboard.replaceContents(TimelineClipboard::pasteType(), c.payload);
        QString refusal;
        EXPECT_FALSE(TimelineClipboard::read(pasteboard, &refusal).has_value()) << c.name;
        EXPECT_EQ(refusal, c.message) << c.name;
        // The same failure is reported in two ways: read returns nothing and fills in the message,
        // while decode throws an error with the same text.
        EXPECT_EQ(failureMessage<VideoEditorError>([&] { TimelineClipboard::decode(c.payload); }), c.message) << c.name;
    }
}

TEST(TimelineClipboard, ReadsNothingFromOtherTypes)
{
    MemoryPasteboard pasteboard;
    EXPECT_FALSE(TimelineClipboard::read(pasteboard).has_value());
    // The payload itself is valid, so the type it is stored under is the only reason it is not
    // read.
    const QByteArray payload = TimelineClipboard(sourceProject()).encode();
    pasteboard.addData("application/json", payload);
    QString refusal;
    EXPECT_FALSE(TimelineClipboard::read(pasteboard, &refusal).has_value());
    EXPECT_TRUE(refusal.isEmpty()) << "no data is no refusal";
}

TEST(TimelineClipboard, ReadsPayloadsTolerantly)
{
    // Only "contents" is required; the project's own defaults fill the rest, unknown keys are ignored.
    Json json = StoredJson::parse(clipPayload([](Json&) {}));
    json["other"] = 1;
    const QByteArray payload = StoredJson::serialize(json, -1);
    const TimelineClipboard clipboard = TimelineClipboard::decode(payload);
    EXPECT_EQ(clipboard.items(), QSet<Selection>{Selection::video(uid(1))});
    // The payload names no tracks, so these two are the defaults of a new design.
    EXPECT_EQ(clipboard.contents.tracks.size(), 2);
    // Decoding keeps the stored time of 3 s; times are shifted only when pasting.
    EXPECT_EQ(clipboard.contents.clips[0].position, 3);
}

} // namespace
