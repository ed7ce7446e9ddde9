/*
 * Checks how CreatorHooks::scene builds a freeze or replace-background hook from a clip, a start
 * time, a length, a background and a headline. SceneCall holds a set of arguments that builds, and
 * each test changes a few of them before calling run(). Refusals arrive as a thrown
 * VideoEditorError whose message is compared; successes are checked on the returned result, whose
 * new background and artist clips are the last two in the design. Expected clips mostly start from
 * a known clip with the differing fields overwritten, so a field changed by accident also fails
 * the comparison.
 */
#include "hooks/CreatorHooks.h"

#include "model/VideoDesign.h"
#include "model/VideoEditorError.h"
#include "timeline/TimelineTestProject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace TimelineTestProject;

namespace {

// One sentence serves several refusals: the wrong kind, an unknown clip, a still as source,
// unusable numbers and a time outside the clip.
const QString chooseClip = QStringLiteral("Choose a video clip and a point inside it for this hook.");
const QString notVisible = QStringLiteral("This clip is not visible in the selected format.");
const QString shortBackground =
    QStringLiteral("Choose a background video at least as long as the hook, or shorten the hook.");

// Only the path is filled in and no file is written for it. The tests depend on the path's ending
// to tell a still from a video, and pass the length separately.
VideoMediaReference media(const QString& path)
{
    VideoMediaReference reference;
    reference.path = path;
    return reference;
}

// A speed-2 clip playing source 1...9 on the timeline from 2 to 6, linked to its sound and holding
// one switched-off effect chain.
VideoDesign sourceProject()
{
    // The source clip lasts (9 - 1) / 2 = 4 s on the timeline, hence 2 to 6. Its group, link and
    // switched-off effects are there so that the tests can see the artist clip drop or change
    // them.
    VideoDesign design;
    design.timelineFPS = 30;
    design.destinations = {VideoDestination::tikTok, VideoDestination::youtubeShorts};
    design.separateDestinations.clear();
    design.unlinkedDestinations.clear();
    VideoClip source = clip(1, 2, 1, 9);
    source.speed = 2;
    source.attributeGroupID = uid(40);
    source.videoEffects.enabled = false;
    source.videoEffects.effectSlots << VideoEffectSlot(VideoEffectKind::colorControls);
    VideoAudioClip voice = sound(2, 2, 1, 9);
    pair(source, voice);
    // Clip 3 goes in first, so the source is clips[1] in the rows below; swapping the two would
    // make those rows edit the wrong clip.
    design.clips << clip(3, 0, 2) << source;
    design.audio << voice;
    design.titles << title(4, 0, 1);
    return design;
}

struct SceneCall {
    CreatorHook kind = CreatorHook::replaceBackground;
    QUuid sourceID = uid(1);
    double at = 3;
    double duration = 1.5;
    VideoMediaReference background = media(QStringLiteral("/media/backdrop.mov"));
    double backgroundDuration = 5;
    // The blanks around the text are deliberate: the headline test expects them to be stored
    // untrimmed.
    QString headline = QStringLiteral("  Wait for it\n");
    std::optional<QString> profileID;
    VideoDesign design = sourceProject();

    CreatorHookResult run() const
    {
        return CreatorHooks::scene(kind, sourceID, at, duration, background, backgroundDuration, headline, profileID,
                                   design);
    }
};

// Returns a reference into the given design, which must outlive it. A missing id throws, so the
// test fails at once instead of going on with a wrong clip.
const VideoClip& clipOf(const VideoDesign& design, const QUuid& id)
{
    for (const VideoClip& clip : design.clips) {
        if (clip.id == id)
            return clip;
    }
    throw std::logic_error("no clip");
}

// The background and artist clips: the last two clips of the built project.
std::pair<VideoClip, VideoClip> hookClips(const CreatorHookResult& result)
{
    // The clips are returned as copies, so callers may pass a temporary result. The design must
    // hold at least two clips.
    const qsizetype count = result.after.clips.size();
    return {result.after.clips.at(count - 2), result.after.clips.at(count - 1)};
}

} // namespace

TEST(CreatorHookScene, ChecksInOrder)
{
    // For timing, a hook also has to last a frame: from 5.99 only 0.01 s of the clip is left, less
    // than 1/30 s, and it is refused with the background sentence. A background may fall slightly
    // short of a 1.5 s hook: 1.4995 passes and 1.498 does not.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* name;
        std::function<void(SceneCall&)> change;
        std::optional<QString> message; // none: builds
    };
    const Row rows[] = {
        {"defaults", [](SceneCall&) {}, std::nullopt},
        {"hook exists before anything else",
         [](SceneCall& call) {
             // Big Words alone would give the choose-a-clip sentence, so this row shows that an
             // existing hook is noticed before the kind is checked.
             call.kind = CreatorHook::bigWords;
             call.design.tracks << VideoTimelineTrack(uid(90), QStringLiteral("Hook \u00B7 Artist"), VideoTrackKind::video);
             // The named track counts as a hook here with a clip on it, so the first clip is moved
             // there.
             call.design.clips[0].trackID = uid(90);
         },
         CreatorHooks::existingMessage()},
        {"big words", [](SceneCall& call) { call.kind = CreatorHook::bigWords; }, chooseClip},
        {"no such clip", [](SceneCall& call) { call.sourceID = uid(99); }, chooseClip},
        {"still source", [](SceneCall& call) { call.design.clips[1].source.path = QStringLiteral("/media/a.JPG"); },
         chooseClip},
        {"at not finite", [](SceneCall& call) { call.at = nan; }, chooseClip},
        {"duration zero", [](SceneCall& call) { call.duration = 0; }, chooseClip},
        {"duration infinite", [](SceneCall& call) { call.duration = INFINITY; }, chooseClip},
        {"at before the clip", [](SceneCall& call) { call.at = 1.99; }, chooseClip},
        {"at the clip's start", [](SceneCall& call) { call.at = 2; }, std::nullopt},
        {"at the clip's end", [](SceneCall& call) { call.at = 6; }, chooseClip},
        {"scope misses the edited destinations",
         [](SceneCall& call) {
             // The clip is limited to YouTube while the project edits TikTok and YouTube Shorts,
             // so no destination is left. The zero background length would be refused as well, but
             // only after visibility.
             call.design.clips[1].destinationScope = QSet{VideoDestination::youtube};
             call.backgroundDuration = 0;
         },
         notVisible},
        {"shorter than a frame", [](SceneCall& call) { call.at = 5.99; }, shortBackground},
        {"background 0.0005 s short", [](SceneCall& call) { call.backgroundDuration = 1.4995; }, std::nullopt},
        {"background 0.002 s short", [](SceneCall& call) { call.backgroundDuration = 1.498; }, shortBackground},
        {"background length zero", [](SceneCall& call) { call.backgroundDuration = 0; }, shortBackground},
        {"background length not finite", [](SceneCall& call) { call.backgroundDuration = nan; }, shortBackground},
        {"short still background",
         [](SceneCall& call) {
             call.background = media(QStringLiteral("/media/backdrop.png"));
             // Shorter than the hook and even than one frame, yet accepted, because a still is
             // held for as long as needed.
             call.backgroundDuration = 0.01;
         },
         std::nullopt},
        {"stored frame rate 0 with a hook of a second", [](SceneCall& call) { call.design.timelineFPS = 0; },
         std::nullopt},
        {"stored frame rate 0 with a hook under a second",
         [](SceneCall& call) {
             // A stored rate of 0 is treated as 1, which makes a frame last a whole second. A hook
             // of 0.5 s is then shorter than a frame, while the default of 1.5 s passes.
             call.design.timelineFPS = 0;
             call.duration = 0.5;
         },
         shortBackground},
    };
    for (const Row& row : rows) {
        SceneCall call;
        row.change(call);
        try {
            const CreatorHookResult result = call.run();
            // A row that should have been refused fails here if the scene was built after all.
            EXPECT_FALSE(row.message) << row.name << " built";
            // The result carries the design as it was handed in, next to the changed one.
            EXPECT_EQ(result.before, call.design) << row.name;
        } catch (const VideoEditorError& error) {
            EXPECT_EQ(std::optional<QString>(error.message()), row.message) << row.name;
        }
    }
}

TEST(CreatorHookScene, ArtistClipOfEachKindFromASpeedTwoClip)
{
    // outPoint is in source seconds, freeze in timeline seconds, so speed 2 doubles the first: 1.5
    // s of hook uses 3 s of source and ends at 3 + 3 = 6. A request for 10 s is cut to the 3 s
    // that remain and ends at 3 + 3 × 2 = 9.
    struct Row {
        CreatorHook kind;
        double duration;
        double outPoint;
        std::optional<double> freeze;
    };
    // From at = 3 the source time is 1 + (3 - 2) × 2 = 3 and 3 s of the clip remain.
    const Row rows[] = {
        {CreatorHook::freeze, 1.5, 3 + 1.0 / 30, 1.5},
        {CreatorHook::replaceBackground, 1.5, 6, std::nullopt},
        {CreatorHook::replaceBackground, 10, 9, std::nullopt}, // L = 3, held within the source's out point
    };
    for (const Row& row : rows) {
        SceneCall call;
        call.kind = row.kind;
        call.duration = row.duration;
        const CreatorHookResult result = call.run();
        const VideoClip& source = clipOf(call.design, uid(1));
        const VideoClip artist = hookClips(result).second;

        // Starting from the source means that whatever is not overwritten below, such as the
        // speed, must have been carried over unchanged.
        VideoClip expected = source;
        // The id is made anew for each hook and cannot be predicted, so it is taken from the clip
        // itself; a later line makes sure it is not the source's.
        expected.id = artist.id;
        expected.position = 3;
        expected.trackID = result.after.tracks.last().id;
        expected.destinationScope = QSet{VideoDestination::tikTok, VideoDestination::youtubeShorts};
        expected.inPoint = 3;
        expected.outPoint = row.outPoint;
        expected.freezeDuration = row.freeze;
        // The copy is silent and cut off from the source's sound and attribute group, so that
        // editing one does not reach the other through those links.
        expected.sourceAudioEnabled = false;
        expected.companionAudioID = std::nullopt;
        expected.linkedAV = false;
        expected.attributeGroupID = std::nullopt;
        expected.attributesLinked = false;
        // The source's chain is switched off, and the cutout that is added to it needs the chain
        // switched on.
        expected.videoEffects.enabled = true;
        // Stops the test before last() is read from a list that might be empty.
        ASSERT_EQ(artist.videoEffects.effectSlots.size(), 2);
        VideoEffectSlot cutout(VideoEffectKind::personCutout);
        cutout.id = artist.videoEffects.effectSlots.last().id;
        expected.videoEffects.effectSlots << cutout;
        EXPECT_EQ(artist, expected) << rawValue(row.kind).toStdString() << " " << row.duration;
        EXPECT_NE(artist.id, source.id);
        EXPECT_EQ(result.after.hookSession->kind, row.kind);
    }
}

// A held source shows one frame throughout, so the in point stays at 1 instead of moving on with
// the playhead to 1 + (3 - 2) × 2 = 3. The artist takes one frame from there and is held for the 2
// s asked.
TEST(CreatorHookScene, HeldSourceKeepsItsCutoutHeldForTheHook)
{
    SceneCall call;
    call.design.clips[1].freezeDuration = 3;
    call.duration = 2;
    const VideoClip artist = hookClips(call.run()).second;
    EXPECT_EQ(artist.inPoint, 1);
    EXPECT_DOUBLE_EQ(artist.outPoint, 1 + 1.0 / 30);
    EXPECT_EQ(artist.freezeDuration, 2);
}

// With one frame a second, the still's single frame ends at 1 and the frozen artist's, taken from
// source time 3, ends at 4.
TEST(CreatorHookScene, StoredFrameRateOfZeroCountsAsOneFramePerSecond)
{
    SceneCall call;
    call.kind = CreatorHook::freeze;
    call.design.timelineFPS = 0;
    call.background = media(QStringLiteral("/media/backdrop.png"));
    call.backgroundDuration = 5;
    const auto [backdrop, artist] = hookClips(call.run());
    EXPECT_EQ(backdrop.outPoint, 1);
    EXPECT_EQ(artist.outPoint, 4);
}

TEST(CreatorHookScene, BackgroundClipOfAStillAndOfAVideo)
{
    // A still takes one frame of source, or its whole length if that is less: 5 s gives 1/30 and
    // 0.01 s gives 0.01. It is then held for the hook's 1.5 s, whereas a video plays its first 1.5
    // s without a hold.
    struct Row {
        const char* path;
        double backgroundDuration;
        double outPoint;
        std::optional<double> freeze;
    };
    const Row rows[] = {
        {"/media/backdrop.png", 5, 1.0 / 30, 1.5},
        {"/media/backdrop.heic", 0.01, 0.01, 1.5},
        {"/media/backdrop.mov", 5, 1.5, std::nullopt},
    };
    for (const Row& row : rows) {
        SceneCall call;
        call.background = media(QString::fromUtf8(row.path));
        call.backgroundDuration = row.backgroundDuration;
        const CreatorHookResult result = call.run();
        const VideoClip backdrop = hookClips(result).first;

        VideoClip expected(call.background, row.backgroundDuration);
        expected.id = backdrop.id;
        expected.position = 3;
        // The background's track is the second to last, just before the artist's.
        expected.trackID = result.after.tracks.at(result.after.tracks.size() - 2).id;
        expected.destinationScope = QSet{VideoDestination::tikTok, VideoDestination::youtubeShorts};
        expected.sourceAudioEnabled = false;
        expected.outPoint = row.outPoint;
        expected.freezeDuration = row.freeze;
        EXPECT_EQ(backdrop, expected) << row.path;
    }
}

TEST(CreatorHookScene, TracksHeadlineRecordAndItems)
{
    SceneCall call;
    call.duration = 10; // runs to the clip's end: L = 3
    const CreatorHookResult result = call.run();
    const VideoDesign& after = result.after;
    const auto [backdrop, artist] = hookClips(result);

    ASSERT_EQ(after.tracks.size(), call.design.tracks.size() + 2);
    // The hook's tracks are appended, so the project's own tracks keep their places.
    EXPECT_EQ(after.tracks.mid(0, call.design.tracks.size()), call.design.tracks);
    EXPECT_EQ(after.tracks.at(after.tracks.size() - 2).name, QStringLiteral("Hook \u00B7 Background"));
    EXPECT_EQ(after.tracks.last().name, QStringLiteral("Hook \u00B7 Artist"));
    EXPECT_EQ(after.tracks.last().kind, VideoTrackKind::video);
    // Existing layers change only as far as preparing the edited destinations changes them.
    VideoDesign prepared = call.design;
    prepared.prepareTitleDestinations({VideoDestination::tikTok, VideoDestination::youtubeShorts});
    EXPECT_EQ(after.clips.mid(0, 2), prepared.clips);
    EXPECT_EQ(backdrop.outPoint, 3);

    const VideoTitleTrack& headlineTrack = after.titleTracks.last();
    EXPECT_EQ(headlineTrack.name, QStringLiteral("Hook \u00B7 Headline"));
    const QSet<VideoDestination> destinations{VideoDestination::tikTok, VideoDestination::youtubeShorts};
    EXPECT_EQ(headlineTrack.scope, destinations);

    // One title was there before and one is the headline, so preparing the destinations must not
    // add titles of its own.
    ASSERT_EQ(after.titles.size(), 2);
    const VideoTitle& headline = after.titles.last();
    VideoTitle expected;
    expected.id = headline.id;
    expected.text = QStringLiteral("  Wait for it\n");
    expected.start = 3;
    // The hook runs from 3 for the 3 s that remain, to the source clip's end.
    expected.end = 6;
    expected.titleTrackID = headlineTrack.id;
    expected.destinationScope = destinations;
    expected.font = QStringLiteral("Anton-Regular");
    expected.size = 110;
    expected.backdrop = false;
    expected.layouts.insert(QStringLiteral("shared"), VideoTextLayout{0.5, 0.18, 0.84, 0});
    EXPECT_EQ(headline, expected);

    const QSet<VideoTimelineSelection> items{VideoTimelineSelection::video(backdrop.id),
                                             VideoTimelineSelection::video(artist.id),
                                             VideoTimelineSelection::title(headline.id)};
    EXPECT_EQ(result.items, items);
    EXPECT_EQ(after.hookSession, (CreatorHookSession{CreatorHook::replaceBackground, {backdrop.id, artist.id},
                                                     {headline.id}}));
    // The finished design alone is enough to find the same three items again.
    EXPECT_EQ(CreatorHooks::existingItems(after), items);
}

// A headline of nothing but blanks counts as none, although blanks around real text are kept. The
// destinations are prepared all the same.
TEST(CreatorHookScene, BlankHeadlineAddsNoTitleButPreparesTheDestinations)
{
    SceneCall call;
    call.headline = QStringLiteral(" \n\t ");
    const CreatorHookResult result = call.run();
    EXPECT_EQ(result.items.size(), 2);
    VideoDesign prepared = call.design;
    prepared.prepareTitleDestinations({VideoDestination::tikTok, VideoDestination::youtubeShorts});
    EXPECT_EQ(result.after.titles, prepared.titles);
    EXPECT_EQ(result.after.titleTracks, prepared.titleTracks);
    EXPECT_EQ(result.after.separateDestinations, prepared.separateDestinations);
    EXPECT_EQ(result.after.unlinkedDestinations, prepared.unlinkedDestinations);
    // The project starts with no separate destinations, so this entry can only come from the
    // build.
    EXPECT_TRUE(result.after.separateDestinations.contains(VideoDestination::youtubeShorts));
}

// The hook covers the destinations that the clip and the project share: {Shorts, YouTube} and
// {TikTok, Shorts} leave Shorts. Only that one is prepared, so TikTok stays as it was.
TEST(CreatorHookScene, ScopedClipLimitsTheHookToItsDestinations)
{
    SceneCall call;
    call.design.clips[1].destinationScope = QSet{VideoDestination::youtubeShorts, VideoDestination::youtube};
    const CreatorHookResult result = call.run();
    const QSet<VideoDestination> scope{VideoDestination::youtubeShorts};
    const auto [backdrop, artist] = hookClips(result);
    EXPECT_EQ(backdrop.destinationScope, scope);
    EXPECT_EQ(artist.destinationScope, scope);
    EXPECT_EQ(result.after.titles.last().destinationScope, scope);
    EXPECT_TRUE(result.after.separateDestinations.contains(VideoDestination::youtubeShorts));
    EXPECT_FALSE(result.after.separateDestinations.contains(VideoDestination::tikTok));
}

// The stored record names ids 77 and 78, which no clip or title here has. Such a record does not
// count as a hook and is replaced as a whole, leaving two clips and one headline.
TEST(CreatorHookScene, DeletedHookLayersMakeWayForANewRecord)
{
    SceneCall call;
    call.design.hookSession = CreatorHookSession{CreatorHook::freeze, {uid(77)}, {uid(78)}};
    ASSERT_FALSE(CreatorHooks::hasHook(call.design));
    const CreatorHookResult result = call.run();
    EXPECT_EQ(result.after.hookSession->kind, CreatorHook::replaceBackground);
    EXPECT_FALSE(result.after.hookSession->videoIDs.contains(uid(77)));
    EXPECT_EQ(result.after.hookSession->videoIDs.size() + result.after.hookSession->titleIDs.size(), 3);
}
