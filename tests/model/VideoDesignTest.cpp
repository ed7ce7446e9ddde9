/*
 * Checks the video project value from two sides: how it is built, read from and written to stored
 * JSON, and what it answers about duration, tracks, audibility and gain. The document tests decode
 * small JSON texts or encode a project, drop some keys and decode it again, then compare whole
 * values or single fields. The query tests build a project in memory from short clip and sound
 * helpers and change it step by step, so later expectations in a test depend on the earlier edits.
 * Tests that touch preferences write to the shared user defaults and rely on scoped cleanup to
 * leave the fallback values in force for the others.
 */
#include "model/CreatorPreferences.h"
#include "model/TimelineSettings.h"
#include "model/VideoDesign.h"

#include "base/UserDefaults.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Sets a user default for the life of the value and removes it afterwards.
class ScopedDefault {
public:
    // The destructor removes the key instead of putting an earlier value back, so use it only for
    // keys that are unset beforehand. Copying is disabled because a copy's destructor would remove
    // the key while the first object still needs it.
    ScopedDefault(const QString& key, const QVariant& value) : m_key(key) { UserDefaults::standard().setValue(key, value); }
    ~ScopedDefault() { UserDefaults::standard().remove(m_key); }
    ScopedDefault(const ScopedDefault&) = delete;
    ScopedDefault& operator=(const ScopedDefault&) = delete;

private:
    QString m_key;
};

// Decodes through the same entry point as stored projects, so a value of the wrong type surfaces
// as a JsonError thrown from here.
VideoDesign read(const QByteArray& json)
{
    return StoredJson::decode<VideoDesign>(json);
}

VideoMediaReference media(const QString& path)
{
    VideoMediaReference reference;
    reference.path = path;
    return reference;
}

// Builds a clip that plays for the given length at normal speed. The source range starts at 1, so
// clip(1, 2) runs from 1 to 3 and code that took the out point for the length would get 3 instead
// of 2.
VideoClip clip(int n, double length, double position = 0)
{
    VideoClip result;
    // Only the first field carries the number, which makes ids repeatable between runs and lets
    // two clips be told apart by n.
    result.id = QUuid(quint32(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    result.source = media(QStringLiteral("/media/clip%1.mov").arg(n));
    result.sourceDuration = 100;
    result.inPoint = 1;
    result.outPoint = 1 + length;
    result.position = position;
    return result;
}

// Counterpart of clip for sounds. The in point keeps its default, so the out point alone sets the
// length.
VideoAudioClip sound(int n, double length, double position = 0)
{
    VideoAudioClip result;
    // The 1 in the second field keeps sound(1) from sharing an id with clip(1), which matters once
    // the two refer to each other as companions.
    result.id = QUuid(quint32(n), 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    result.source = media(QStringLiteral("/media/song%1.wav").arg(n));
    result.sourceDuration = 100;
    result.outPoint = length;
    result.position = position;
    return result;
}

// The stored document with the positions of the listed clips removed, as older documents were.
VideoDesign withoutPositions(const VideoDesign& design, const QList<int>& indices)
{
    // The project is encoded, edited as JSON and decoded again, because only the reader assigns
    // missing positions; a project built in memory never passes through that step. The indices
    // refer to the clip list and must exist in it.
    Json json = StoredJson::toJson(design);
    for (int index : indices)
        json["clips"][size_t(index)].erase("position");
    return StoredJson::fromJson<VideoDesign>(json);
}

} // namespace

TEST(VideoDesignDocument, EmptyObjectReadsAsTheDefaultProject)
{
    // An object without keys makes the reader supply a value for each field, so the expectations
    // below pin the fallbacks that older stored projects depend on. Changing one of them changes
    // how those projects open.
    const VideoDesign design = read("{}");
    EXPECT_EQ(design.tracks, (QList<VideoTimelineTrack>{VideoTimelineTrack::primaryVideo(), VideoTimelineTrack::primaryAudio()}));
    EXPECT_EQ(design.tracks[0].name, QStringLiteral("Video 1"));
    EXPECT_EQ(design.tracks[1].id, VideoTimelineTrack::primaryAudioID);
    EXPECT_EQ(design.destinations, (QList<VideoDestination>{VideoDestination::tikTok, VideoDestination::instagramReels,
                                                             VideoDestination::youtubeShorts}));
    EXPECT_EQ(design.timelineShortEdge, 1080);
    EXPECT_EQ(design.timelineFPS, 30);
    EXPECT_EQ(design.previewShortEdge, 540);
    EXPECT_EQ(design.masterGain, 1);
    EXPECT_EQ(design.sourceGain, 1);
    EXPECT_TRUE(design.duckMusic);
    EXPECT_EQ(design.brightness, 0);
    EXPECT_EQ(design.contrast, 1);
    EXPECT_EQ(design.saturation, 1);
    EXPECT_EQ(design.look, VideoLookSettings{});
    EXPECT_EQ(design.snap, TimelineSnapSettings{});
    EXPECT_EQ(design.masterVideoEffects, VideoTimelineTrack::defaultVideoEffects());
    // The default effects are compared as a whole just above; this flag is checked separately so
    // that a change to both sides of that comparison would still be noticed.
    EXPECT_TRUE(design.masterVideoEffects.legacyEnabled);
    EXPECT_EQ(design.masterAudioEffects, VideoAudioEffects{});
    EXPECT_EQ(design.previewPresentation, CreatorPreviewPresentation::multiformat);
    EXPECT_FALSE(design.hookSession.has_value());
    EXPECT_FALSE(design.graphicsTrackEffects.has_value());
    EXPECT_TRUE(design.clips.isEmpty() && design.titles.isEmpty() && design.graphics.isEmpty() && design.audio.isEmpty());
    EXPECT_TRUE(design.overrides.isEmpty() && design.projectStyles.isEmpty() && design.titleTracks.isEmpty());
    EXPECT_FALSE(design.masterMuted || design.guidedCanvas || design.magneticEnabled);

    // With no preferences stored a new project is the same value; null counts as a missing key.
    EXPECT_EQ(design, VideoDesign());
    // An explicit null for a number, a list or a preview size must give the same fallback as
    // leaving the key out, not an error or an empty list.
    EXPECT_EQ(read(R"({"timelineFPS": null, "tracks": null, "titles": null, "previewShortEdge": null})"), design);
}

TEST(VideoDesignDocument, NewProjectsFollowThePreferencesButReadingDoesNot)
{
    const ScopedDefault edge(QStringLiteral("creator.timelineShortEdge"), 2160);
    const ScopedDefault fps(QStringLiteral("creator.timelineFPS"), 60);
    const ScopedDefault preview(CreatorPreferences::previewQualityKey, 720);

    // The default constructor consults the preferences, so the three scoped values have to be in
    // place before this line.
    const VideoDesign fresh;
    EXPECT_EQ(fresh.timelineShortEdge, 2160);
    EXPECT_EQ(fresh.timelineFPS, 60);
    EXPECT_EQ(fresh.previewShortEdge, 720);

    // Reading fills missing keys from fixed values instead. Otherwise the same stored project
    // would open with a different size or rate depending on the preferences of the machine.
    const VideoDesign stored = read("{}");
    EXPECT_EQ(stored.timelineShortEdge, 1080);
    EXPECT_EQ(stored.timelineFPS, 30);
    EXPECT_EQ(stored.previewShortEdge, 540);
}

TEST(VideoDesignDocument, PreferenceValuesOutsideTheirListsFallBack)
{
    // One stored value is written under all three keys, and each setting judges it against its own
    // list. For example 720 is accepted as a short edge and as a preview size, but the rate falls
    // back to 30.
    struct Case {
        QVariant stored;
        int shortEdge;
        int fps;
        int preview;
    };
    const QList<Case> cases{
        {720, 720, 30, 720},   // a short edge and a preview size, not a rate
        {24, 1080, 24, 540},   // a rate only
        {360, 1080, 30, 360},  // a preview size only
        {540, 1080, 30, 540},
        {QStringLiteral("x"), 1080, 30, 540},
        {-1, 1080, 30, 540},
    };
    // The scoped defaults live for one pass of the loop, so each case starts with the keys unset
    // and nothing is left behind for the checks after it.
    for (const Case& c : cases) {
        const ScopedDefault edge(QStringLiteral("creator.timelineShortEdge"), c.stored);
        const ScopedDefault fps(QStringLiteral("creator.timelineFPS"), c.stored);
        const ScopedDefault preview(CreatorPreferences::previewQualityKey, c.stored);
        EXPECT_EQ(TimelineSettings::defaultShortEdge(), c.shortEdge) << c.stored.toString().toStdString();
        EXPECT_EQ(TimelineSettings::defaultFPS(), c.fps) << c.stored.toString().toStdString();
        EXPECT_EQ(CreatorPreferences::defaultPreviewShortEdge(), c.preview) << c.stored.toString().toStdString();
    }
    // With the keys removed again, the getters must return the plain fallbacks, which also shows
    // that they do not hold on to a value read earlier.
    EXPECT_EQ(TimelineSettings::defaultShortEdge(), 1080);
    EXPECT_EQ(TimelineSettings::defaultFPS(), 30);
    EXPECT_EQ(CreatorPreferences::defaultPreviewShortEdge(), 540);
}

TEST(VideoDesignDocument, MissingFrameRateComesFromTheFirstDestinationsOverride)
{
    // Overrides are keyed by the destination's stored name. Its rate of 60 differs from the
    // fallback of 30, so the result tells which source was used.
    const QByteArray override = R"("overrides": {"Instagram Reels": {"aspect": "9:16", "shortEdge": 1080, "fps": 60, "quality": "High"}})";
    EXPECT_EQ(read("{\"destinations\": [\"Instagram Reels\", \"TikTok\"], " + override + "}").timelineFPS, 60);
    // Not the first destination: no effect.
    EXPECT_EQ(read("{\"destinations\": [\"TikTok\", \"Instagram Reels\"], " + override + "}").timelineFPS, 30);
    // An empty list that is present has no first destination, so the override is not consulted.
    // This differs from a missing list, which is filled with the defaults before the rate is
    // chosen.
    EXPECT_EQ(read("{\"destinations\": [], " + override + "}").timelineFPS, 30);
    // A stored rate wins, even one outside the supported list.
    EXPECT_EQ(read("{\"timelineFPS\": 25, \"destinations\": [\"Instagram Reels\"], " + override + "}").timelineFPS, 25);
    // Missing destinations default to TikTok first.
    EXPECT_EQ(read(R"({"overrides": {"TikTok": {"aspect": "1:1", "shortEdge": 720, "fps": 24, "quality": "Standard"}}})")
                  .timelineFPS,
              24);
}

TEST(VideoDesignDocument, ClipsWithoutPositionAreLaidEndToEnd)
{
    VideoDesign design;
    design.clips = {clip(1, 2), clip(2, 3), clip(3, 4)};
    // With every position gone, each clip starts where the one before it ends: lengths 2, 3 and 4
    // give starts 0, 0 + 2 = 2 and 2 + 3 = 5.
    VideoDesign legacy = withoutPositions(design, {0, 1, 2});
    QList<double> positions;
    for (const VideoClip& c : legacy.clips) {
        positions.append(c.position);
        // The reader marks a clip whose position was missing; the mark must be cleared once the
        // clip is placed, or it would be treated as unplaced again.
        EXPECT_FALSE(c.legacyPosition);
    }
    EXPECT_EQ(positions, (QList<double>{0, 2, 5}));

    // A placed clip earlier in the list pushes the following ones; a placed clip after them stays.
    design.clips = {clip(4, 1, 10), clip(1, 2), clip(2, 3), clip(5, 1, 3), clip(3, 4)};
    // Missing positions continue from the latest end so far. The first clip ends at 11, so the
    // next two start at 11 and 13 and end at 16. The clip placed at 3 ends at 4, which does not
    // pull the point back, so the last one starts at 16.
    legacy = withoutPositions(design, {1, 2, 4});
    positions.clear();
    for (const VideoClip& c : legacy.clips)
        positions.append(c.position);
    EXPECT_EQ(positions, (QList<double>{10, 11, 13, 3, 16}));
    // Each clip keeps the track it names.
    design.clips = {clip(1, 2), clip(2, 3)};
    // The second clip names another track, yet it still starts at 2: the running end is shared by
    // all tracks, not kept per track.
    design.clips[1].trackID = QUuid(7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    legacy = withoutPositions(design, {0, 1});
    EXPECT_EQ(legacy.clips[1].position, 2);
    EXPECT_EQ(legacy.clips[1].trackID, design.clips[1].trackID);
}

// Laying clips end to end must use the time a clip takes on the timeline, not the length of its
// source range. The frozen clip covers 10 seconds of source but holds for 1.5, and 2 seconds at
// half speed last 4, so the starts are 0, 1.5 and 5.5 and the total is 6.5.
TEST(VideoDesignDocument, FreezeFramesCountTheirFreezeLength)
{
    VideoDesign design;
    VideoClip frozen = clip(1, 10);
    frozen.freezeDuration = 1.5;
    VideoClip slow = clip(2, 2);
    slow.speed = 0.5;
    design.clips = {frozen, slow, clip(3, 1)};
    const VideoDesign legacy = withoutPositions(design, {0, 1, 2});
    EXPECT_EQ(legacy.clips[1].position, 1.5);
    EXPECT_EQ(legacy.clips[2].position, 5.5);
    EXPECT_EQ(legacy.duration(), 6.5);

    // The same rule applies to a project that was never stored, where the duration comes straight
    // from the clip in memory.
    VideoDesign single;
    single.clips = {frozen};
    EXPECT_EQ(single.duration(), 1.5);
}

TEST(VideoDesignDocument, WritingKeepsEveryFieldAndLeavesOutAbsentOptionals)
{
    const VideoDesign design = read("{}");
    const Json json = StoredJson::toJson(design);
    EXPECT_FALSE(json.contains("hookSession"));
    EXPECT_FALSE(json.contains("graphicsTrackEffects"));
    // The count covers the fields that are written unconditionally, without the two optionals
    // above. A new stored field has to raise it here and in the round trip below.
    EXPECT_EQ(json.size(), 33u);
    // Empty lists, sets and maps are still written, with sets as arrays, so a reader can tell an
    // emptied collection from a key that an older project lacked.
    EXPECT_EQ(json["titles"], Json::array());
    EXPECT_EQ(json["hiddenPreviewProfiles"], Json::array());
    EXPECT_EQ(json["overrides"], Json::object());
    // Order matters here, since the first destination can decide the frame rate when that is
    // missing.
    EXPECT_EQ(json["destinations"], Json::parse(R"(["TikTok", "Instagram Reels", "YouTube Shorts"])"));
    EXPECT_EQ(json["previewPresentation"], "multiformat");
    EXPECT_EQ(json["tracks"][0]["id"], "00000000-0000-0000-0000-000000000001");
}

TEST(VideoDesignDocument, RoundTripsEveryField)
{
    // Fields are given values that differ from their defaults. A field left at its default would
    // compare equal even if it were dropped on writing, because the reader would fill it in again,
    // so a new field needs an unusual value here.
    VideoDesign design;
    design.hookSession = CreatorHookSession{CreatorHook::bigWords, {QUuid(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)}, {}};
    design.timelineShortEdge = 2160;
    design.timelineFPS = 24;
    design.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("T1"), QStringLiteral("Lyrics"))};
    design.hiddenOverlayTracks = {QStringLiteral("graphics")};
    design.graphicsTrackEffects = VideoVisualEffects(false, 0.5, 1, 1, 0, 0);
    design.tracks.append(VideoTimelineTrack(QUuid(9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), QStringLiteral("Video 2"), VideoTrackKind::video));
    design.clips = {clip(1, 2, 4)};
    VideoTitle title;
    title.isCaption = true;
    design.titles = {title};
    VideoGraphic graphic;
    graphic.id = QUuid(3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    design.graphics = {graphic};
    design.audio = {sound(1, 5, 1)};
    design.destinations = {VideoDestination::youtube, VideoDestination::tikTok};
    design.combinedPreviewPlatforms = {VideoDestination::tikTok};
    design.previewOrder = {VideoDestination::youtube};
    design.overrides.insert(QStringLiteral("YouTube"), VideoProfileSettings{VideoAspect::classic, 720, 60, VideoQuality::standard});
    design.projectStyles.insert(QStringLiteral("TikTok"), VideoProjectStyle{});
    design.bypassedProjectStyles = {VideoDestination::youtube};
    design.masterVideoEffects.brightness = 0.25;
    design.masterAudioEffects.lowPassHz = 8000;
    design.masterGain = 0.5;
    design.masterMuted = true;
    design.look.amount = 0.5;
    design.sourceGain = 2;
    design.duckMusic = false;
    design.brightness = -0.5;
    design.contrast = 1.5;
    design.saturation = 0.5;
    design.previewShortEdge = 360;
    design.previewPresentation = CreatorPreviewPresentation::guided;
    design.guidedCanvas = true;
    design.hiddenPreviewProfiles = {QStringLiteral("1920x1080-24-High-h264")};
    design.separateDestinations = {VideoDestination::tikTok};
    design.unlinkedDestinations = {VideoDestination::youtube};
    design.magneticEnabled = true;
    design.snap.bpm = 90;

    const Json json = StoredJson::toJson(design);
    // Both optionals are set this time, so their keys join the 33 that are written for an empty
    // project.
    EXPECT_EQ(json.size(), 35u);
    EXPECT_EQ(StoredJson::fromJson<VideoDesign>(json), design);
    // The first comparison passes through the JSON value alone; this one also goes through the
    // encoded text, where numbers and strings could lose something.
    EXPECT_EQ(StoredJson::decode<VideoDesign>(StoredJson::encode(design)), design);
}

TEST(VideoDesignDocument, WrongTypesFailTheRead)
{
    // The reader does not convert: 29.97 is not cut to 29, the number 1 is not taken for true, an
    // object is not an empty list, and an unknown destination name is an error instead of being
    // skipped. The root must be an object as well.
    for (const QByteArray& json : {QByteArray(R"({"timelineFPS": 29.97})"), QByteArray(R"({"titles": {}})"),
                                  QByteArray(R"({"destinations": ["Vine"]})"), QByteArray(R"({"duckMusic": 1})"),
                                  QByteArray(R"({"clips": [{"id": "x"}]})"), QByteArray("[]")}) {
        EXPECT_THROW(read(json), JsonError) << json.toStdString();
    }
    // Unknown keys and unsupported but well-typed values are kept as read.
    EXPECT_EQ(read(R"({"timelineShortEdge": 999, "somethingNew": [1, 2]})").timelineShortEdge, 999);
}

TEST(VideoDesignQueries, DurationTakesTheLatestEndOfEveryKind)
{
    VideoDesign design;
    EXPECT_EQ(design.duration(), 0);

    // Each step adds a kind of item that ends later than the previous ones, so the new result can
    // only come from that item. The clip starts at 1 and lasts 4, giving 5.
    design.clips = {clip(1, 4, 1)};
    EXPECT_EQ(design.duration(), 5);
    // At half speed 6 seconds of source last 12, and starting at 2 the sound ends at 14.
    VideoAudioClip slow = sound(1, 6, 2);
    slow.speed = 0.5;
    design.audio = {slow};
    EXPECT_EQ(design.duration(), 14);
    VideoGraphic graphic;
    graphic.end = 20;
    design.graphics = {graphic};
    EXPECT_EQ(design.duration(), 20);
    VideoTitle title;
    title.start = 21;
    title.end = 25;
    design.titles = {title};
    EXPECT_EQ(design.duration(), 25);

    // A caption tied to a clip ends with the clip; one wholly outside it adds nothing.
    title.isCaption = true;
    // The link to the clip limits the caption: it asks for 3 to 30, but the clip spans 1 to 5, so
    // it counts only up to 5 and the sound's end at 14 is the latest again.
    title.captionSourceID = design.clips[0].id;
    title.start = 3;
    title.end = 30;
    design.titles = {title};
    // The graphic ends at 20 and would hide the effect of the caption, so it is taken out first.
    design.graphics.clear();
    EXPECT_EQ(design.duration(), 14);
    // The range 40 to 50 does not meet the clip at all. Its end must be ignored, not merely cut,
    // and the duration stays 14.
    title.start = 40;
    title.end = 50;
    design.titles = {title};
    EXPECT_EQ(design.duration(), 14);
}

TEST(VideoDesignQueries, TrackLookupFallsBackToThePrimaryTrackOfTheKind)
{
    VideoDesign design;
    const VideoTimelineTrack extra(QUuid(5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), QStringLiteral("Audio 2"), VideoTrackKind::audio);
    design.tracks.append(extra);
    // A known id wins over the requested kind: asking for a video track with the id of an audio
    // track returns the audio track. The kind only picks the fallback.
    EXPECT_EQ(design.track(extra.id, VideoTrackKind::video), extra); // found whatever its kind
    const QUuid unknown(6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(design.track(unknown, VideoTrackKind::audio), VideoTimelineTrack::primaryAudio());
    EXPECT_EQ(design.track(unknown, VideoTrackKind::video), VideoTimelineTrack::primaryVideo());

    // The primary track is given even when the project no longer holds it.
    design.tracks.clear();
    // The result is a usable track even with an empty list, so callers need no check for a missing
    // one, but it need not be an entry of the project.
    EXPECT_EQ(design.track(VideoTimelineTrack::primaryAudioID, VideoTrackKind::audio).name, QStringLiteral("Audio 1"));
}

TEST(VideoDesignQueries, SoloCountsOnlyTracksThatPlaySoundOfTheirOwn)
{
    VideoDesign design;
    const QUuid video = VideoTimelineTrack::primaryVideoID;
    const QUuid audioTrack = VideoTimelineTrack::primaryAudioID;
    const QUuid second(8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    design.tracks.append(VideoTimelineTrack(second, QStringLiteral("Audio 2"), VideoTrackKind::audio));

    // A soloed video track whose only clip's sound is carried by a linked companion: no solo.
    VideoClip picture = clip(1, 4);
    // The pair refers to each other by id and both carry the linked flag, so the picture's sound
    // counts as belonging to the companion on the audio track.
    VideoAudioClip companion = sound(1, 4);
    picture.companionAudioID = companion.id;
    picture.linkedAV = true;
    companion.companionVideoID = picture.id;
    companion.linkedAV = true;
    design.clips = {picture};
    design.audio = {companion};
    // Since the video track has no sound of its own, soloing it must not silence the audio tracks;
    // the linked sound would disappear otherwise.
    design.tracks[0].solo = true;
    EXPECT_TRUE(design.isAudible(video, VideoTrackKind::video));
    EXPECT_TRUE(design.isAudible(audioTrack, VideoTrackKind::audio));
    EXPECT_TRUE(design.isAudible(second, VideoTrackKind::audio));

    // The same track with a clip playing its own sound is an active solo.
    design.clips[0].companionAudioID.reset();
    EXPECT_TRUE(design.isAudible(video, VideoTrackKind::video));
    EXPECT_FALSE(design.isAudible(audioTrack, VideoTrackKind::audio));
    // A clip known to have no sound, or with its sound switched off, does not make it one.
    design.clips[0].hasSourceAudio = false;
    EXPECT_TRUE(design.isAudible(audioTrack, VideoTrackKind::audio));
    // Back to unknown, which counts as having sound, so the next check depends on the switch
    // alone.
    design.clips[0].hasSourceAudio.reset();
    design.clips[0].sourceAudioEnabled = false;
    EXPECT_TRUE(design.isAudible(audioTrack, VideoTrackKind::audio));

    // A soloed audio track silences the unmuted, unsoloed video track; a muted soloed track is silent.
    design.tracks[0].solo = false;
    // No sound is assigned to this second audio track in the test, yet its solo already counts.
    // The test for own sound applies to video tracks.
    design.tracks[2].solo = true;
    EXPECT_FALSE(design.isAudible(video, VideoTrackKind::video));
    EXPECT_FALSE(design.isAudible(audioTrack, VideoTrackKind::audio));
    EXPECT_TRUE(design.isAudible(second, VideoTrackKind::audio));
    design.tracks[2].muted = true;
    EXPECT_FALSE(design.isAudible(second, VideoTrackKind::audio));

    // Without solos, only muting counts. An unknown id stands for the constant primary track, not
    // the project's muted copy of it.
    design.tracks[2].solo = false;
    design.tracks[1].muted = true;
    EXPECT_FALSE(design.isAudible(audioTrack, VideoTrackKind::audio));
    // The lookup for an unknown id returns the built-in primary audio track, which is not muted,
    // so the answer is audible even though the project's own primary track was just muted.
    EXPECT_TRUE(design.isAudible(QUuid(99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), VideoTrackKind::audio));
    EXPECT_TRUE(design.isAudible(video, VideoTrackKind::video));
}

TEST(VideoDesignQueries, EffectiveMasterGainClampsAndMutes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Finite gains are held between 0 and 1, so 1.4 becomes 1 and -0.2 becomes 0. Values that are
    // not finite give 1 whatever their sign, which is why negative infinity does not end at 0.
    // Muting is stronger than all of this and gives 0 even for an undefined gain.
    const struct {
        double gain;
        bool muted;
        double expected;
    } cases[] = {
        {1.4, false, 1},  {-0.2, false, 0}, {0.35, false, 0.35}, {nan, false, 1}, {inf, false, 1},
        {-inf, false, 1}, {1, false, 1},    {0, false, 0},       {1.4, true, 0},  {0.35, true, 0},
        {nan, true, 0},
    };
    for (const auto& c : cases) {
        VideoDesign design;
        design.masterGain = c.gain;
        design.masterMuted = c.muted;
        EXPECT_EQ(design.effectiveMasterGain(), c.expected) << c.gain << (c.muted ? " muted" : "");
    }
}

TEST(VideoDesignQueries, HookTemplateHoldsOneTitle)
{
    const VideoDesign design = VideoDesign::hookTemplate(QStringLiteral("Wait for it"));
    ASSERT_EQ(design.titles.size(), 1);
    const VideoTitle& title = design.titles[0];
    EXPECT_EQ(title.text, QStringLiteral("Wait for it"));
    EXPECT_EQ(title.font, QStringLiteral("Anton-Regular"));
    EXPECT_EQ(title.start, 0);
    EXPECT_EQ(title.end, 3);
    // The template sets the text, font and time range but leaves the size at the title's own
    // default.
    EXPECT_EQ(title.size, VideoTitle{}.size);
    VideoDesign rest = design;
    // With the title removed, the rest must equal a new project, so the template cannot quietly
    // change any other setting.
    rest.titles.clear();
    EXPECT_EQ(rest, VideoDesign());
}
