/*
 * Pins the stored form and the timing arithmetic of timeline tracks and clips. A short JSON object
 * is read, missing keys take defaults, and the written result is compared by key names or read
 * back and compared as a whole. Clips also check speed and freeze duration while being read, so
 * the order of those checks decides which error a caller sees. A missing position marks a clip as
 * legacy, and that mark is held in memory and is not written. The closing test works through the
 * mapping from timeline time to source time.
 */
#include "model/VideoClip.h"
#include "model/VideoEditorError.h"
#include "model/VideoTimelineTrack.h"

#include "support/FailureMessage.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

// Holds the four keys a clip cannot be read without: id, source, sourceDuration and outPoint. The
// other tests add to it or erase from it, so another required key would have to be added here too.
const char* minimalClip = R"({"id": "6F1C2A3B-0000-4000-8000-00000000AAAA",
    "source": {"path": "/media/a.mov", "bookmark": ""}, "sourceDuration": 12, "outPoint": 8})";

// The update merges at the top level: a key in extra replaces the whole value of the same name,
// nested objects included, and the other minimal keys stay.
Json clipWith(const char* extra)
{
    Json object = Json::parse(minimalClip);
    object.update(Json::parse(extra));
    return object;
}

// Comparing sets of names ignores key order and values, so a key that is added or dropped on
// writing shows up by itself.
std::set<std::string> keysOf(const Json& object)
{
    std::set<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.insert(it.key());
    return keys;
}

} // namespace

TEST(VideoTimelineTrack, PrimaryTracksAreFixed)
{
    const VideoTimelineTrack& video = VideoTimelineTrack::primaryVideo();
    const VideoTimelineTrack& audio = VideoTimelineTrack::primaryAudio();
    EXPECT_EQ(StoredJson::uuidText(VideoTimelineTrack::primaryVideoID), QStringLiteral("00000000-0000-0000-0000-000000000001"));
    EXPECT_EQ(StoredJson::uuidText(VideoTimelineTrack::primaryAudioID), QStringLiteral("00000000-0000-0000-0000-000000000002"));
    EXPECT_EQ(video.id, VideoTimelineTrack::primaryVideoID);
    EXPECT_EQ(video.name, QStringLiteral("Video 1"));
    EXPECT_EQ(video.kind, VideoTrackKind::video);
    EXPECT_EQ(audio.id, VideoTimelineTrack::primaryAudioID);
    EXPECT_EQ(audio.name, QStringLiteral("Audio 1"));
    EXPECT_EQ(audio.kind, VideoTrackKind::audio);
    // Both primary tracks must carry the same neutral mix and picture settings, which keeps a
    // project that stores just id, name and kind unchanged in sound and look.
    for (const VideoTimelineTrack* track : {&video, &audio}) {
        EXPECT_EQ(track->gain, 1);
        EXPECT_EQ(track->pan, 0);
        EXPECT_FALSE(track->muted || track->solo || track->hidden);
        EXPECT_EQ(track->opacity, 1);
        EXPECT_EQ(track->blendMode, VideoBlendMode::normal);
        EXPECT_EQ(track->videoEffects, VideoVisualEffects(true, 0, 1, 1, 0, 0));
        EXPECT_EQ(track->audioEffects, VideoAudioEffects());
    }
}

TEST(VideoTimelineTrack, ReadsWithDefaultsAndRoundTrips)
{
    // Three keys are enough. The result must equal the built-in primary track, which ties the
    // reader's defaults to the values in primaryVideo().
    const auto track = StoredJson::decode<VideoTimelineTrack>(
        R"({"id": "00000000-0000-0000-0000-000000000001", "name": "Video 1", "kind": "video"})");
    EXPECT_EQ(track, VideoTimelineTrack::primaryVideo());
    const Json written = StoredJson::toJson(track);
    // Defaults are written out in full, so three keys read become twelve keys written.
    EXPECT_EQ(keysOf(written), (std::set<std::string>{"id", "name", "kind", "gain", "pan", "muted", "solo", "hidden",
                                                      "videoEffects", "audioEffects", "blendMode", "opacity"}));

    // Opacity and blend mode are kept on an audio track as well; reading and writing do not drop
    // fields according to kind.
    VideoTimelineTrack changed(QUuid::createUuid(), QStringLiteral("Voice"), VideoTrackKind::audio);
    changed.gain = 2.5;
    changed.pan = -0.5;
    changed.solo = true;
    changed.opacity = 0.4;
    changed.blendMode = VideoBlendMode::screen;
    changed.audioEffects.highPassHz = 80;
    EXPECT_EQ(StoredJson::fromJson<VideoTimelineTrack>(StoredJson::toJson(changed)), changed);

    // In order: no id, no name, a wrongly capitalised kind, an unknown kind, a gain given as text,
    // and a wrongly capitalised blend mode. Enum names are matched with case, and an unknown one
    // fails the read instead of falling back to a default.
    for (const char* text : {R"({"name": "A", "kind": "audio"})",
                             R"({"id": "00000000-0000-0000-0000-000000000003", "kind": "audio"})",
                             R"({"id": "00000000-0000-0000-0000-000000000003", "name": "A", "kind": "Audio"})",
                             R"({"id": "00000000-0000-0000-0000-000000000003", "name": "A", "kind": "title"})",
                             R"({"id": "00000000-0000-0000-0000-000000000003", "name": "A", "kind": "audio", "gain": "1"})",
                             R"({"id": "00000000-0000-0000-0000-000000000003", "name": "A", "kind": "audio", "blendMode": "Screen"})"})
        EXPECT_THROW(StoredJson::decode<VideoTimelineTrack>(text), JsonError) << text;
}

TEST(VideoClip, MinimalObjectReadsWithDefaults)
{
    const auto clip = StoredJson::decode<VideoClip>(minimalClip);
    EXPECT_EQ(StoredJson::uuidText(clip.id), QStringLiteral("6F1C2A3B-0000-4000-8000-00000000AAAA"));
    EXPECT_EQ(clip.source.path, QStringLiteral("/media/a.mov"));
    EXPECT_EQ(clip.sourceDuration, 12);
    EXPECT_EQ(clip.inPoint, 0);
    EXPECT_EQ(clip.outPoint, 8);
    EXPECT_EQ(clip.speed, 1);
    EXPECT_EQ(clip.position, 0);
    // Position is 0 both when it is missing and when it is stored as 0, so this flag is what tells
    // the two apart.
    EXPECT_TRUE(clip.legacyPosition);
    EXPECT_EQ(clip.trackID, VideoTimelineTrack::primaryVideoID);
    EXPECT_TRUE(clip.sourceAudioEnabled);
    EXPECT_EQ(clip.opacity, 1);
    EXPECT_EQ(clip.scale, 1);
    EXPECT_TRUE(clip.frames.isEmpty());
    EXPECT_EQ(clip.raw, REDRawSettings());
    EXPECT_EQ(clip.videoEffects, VideoVisualEffects(true, 0, 1, 1, 0, 0));
    EXPECT_EQ(clip.audioEffects, VideoAudioEffects());
    // These fields start out unset or false. The expression joins them with ||, so a failure here
    // does not say which field was set.
    EXPECT_FALSE(clip.freezeDuration || clip.destinationScope || clip.attributeGroupID || clip.attributesLinked
                 || clip.hasSourceAudio || clip.companionAudioID || clip.linkedAV);

    const Json written = StoredJson::toJson(clip);
    // Unset freezeDuration, destinationScope, attributeGroupID, attributesLinked, hasSourceAudio
    // and companionAudioID leave no key behind, whereas linkedAV is written even when false.
    EXPECT_EQ(keysOf(written),
              (std::set<std::string>{"speed", "id", "source", "sourceDuration", "inPoint", "outPoint", "frames", "raw",
                                     "position", "trackID", "sourceAudioEnabled", "opacity", "scale", "offsetX",
                                     "offsetY", "rotation", "linkedAV", "videoEffects", "audioEffects"}));
    // The legacy clip is written with a real position of 0. Reading that output therefore gives a
    // clip that is no longer legacy, so the distinction lasts for one load and must be acted on
    // before saving.
    EXPECT_EQ(written["position"], 0);
    EXPECT_EQ(written["frames"], Json::object());

    // A stored position, 0 included, is not a legacy one.
    const auto placed = StoredJson::fromJson<VideoClip>(clipWith(R"({"position": 0})"));
    // A stored 0 is a placement chosen at the start of the timeline and must not be taken for a
    // missing one.
    EXPECT_FALSE(placed.legacyPosition);
    EXPECT_EQ(StoredJson::fromJson<VideoClip>(written).position, 0);
}

TEST(VideoClip, FullClipRoundTrips)
{
    // The sequential source gives predictable ids, so the test data is the same on each run.
    SequentialUuidSource uuids;
    VideoMediaReference source;
    source.path = QStringLiteral("/media/b.R3D");
    VideoClip clip(source, 20, uuids);
    // A QSet has no dependable order, so the writer has to impose one. The set is filled with
    // YouTube first, and the array expected below has TikTok first; JSON arrays compare by
    // position.
    clip.destinationScope = QSet<VideoDestination>{VideoDestination::youtube, VideoDestination::tikTok};
    clip.attributeGroupID = uuids.make();
    clip.attributesLinked = false;
    clip.inPoint = 1.5;
    clip.outPoint = 9;
    clip.frames.insert(QStringLiteral("9:16"), VideoFraming(false, 0, 1, 2, 0.1, -0.1, 30));
    clip.raw.iso = 1600;
    clip.position = 4.25;
    clip.trackID = uuids.make();
    clip.sourceAudioEnabled = false;
    clip.hasSourceAudio = true;
    clip.companionAudioID = uuids.make();
    clip.linkedAV = true;
    clip.opacity = 0.5;
    clip.scale = 1.2;
    clip.offsetX = 0.1;
    clip.offsetY = -0.2;
    clip.rotation = 12;
    clip.videoEffects.brightness = 0.3;
    clip.audioEffects.lowPassHz = 9000;
    clip.speed = 2;
    clip.freezeDuration = 0.75;
    const Json written = StoredJson::toJson(clip);
    EXPECT_EQ(written["destinationScope"], Json::parse(R"(["TikTok", "YouTube"])"));
    // The flag can stay out of the JSON without spoiling the equality check below: a newly built
    // clip has it false, and reading a stored position sets it to false as well.
    EXPECT_FALSE(written.contains("legacyPosition"));
    EXPECT_EQ(StoredJson::fromJson<VideoClip>(written), clip);
}

TEST(VideoClip, NewClipCoversTheWholeFile)
{
    SequentialUuidSource uuids;
    VideoMediaReference source;
    source.path = QStringLiteral("/media/c.mp4");
    const VideoClip clip(source, 7.5, uuids);
    // A fresh source starts at 1, so this clip id has the same text as the primary video track id.
    // They name different kinds of object.
    EXPECT_EQ(StoredJson::uuidText(clip.id), QStringLiteral("00000000-0000-0000-0000-000000000001"));
    EXPECT_EQ(clip.source, source);
    EXPECT_EQ(clip.sourceDuration, 7.5);
    EXPECT_EQ(clip.outPoint, 7.5);
    EXPECT_EQ(clip.inPoint, 0);
    EXPECT_EQ(clip.position, 0);
    EXPECT_EQ(clip.trackID, VideoTimelineTrack::primaryVideoID);
    EXPECT_EQ(clip.speed, 1);
    EXPECT_FALSE(clip.legacyPosition);
    // Without a source argument, two clips made from the same media must still get different ids.
    EXPECT_NE(VideoClip(source, 1).id, VideoClip(source, 1).id);
}

TEST(VideoClip, SpeedAndFreezeChecksOnRead)
{
    const QString speedMessage = QStringLiteral("Clip speed must be between 10% and 800%.");
    const QString freezeMessage = QStringLiteral("Invalid freeze duration");
    // The speed limits 0.1 and 8 are themselves allowed, matching 10% and 800% in the message. A
    // freeze duration must be above 0, so the way to have no freeze is to leave the key out.
    const struct {
        const char* extra;
        QString message;
    } cases[] = {
        {R"({"speed": 0.1})", "<no failure>"},
        {R"({"speed": 8})", "<no failure>"},
        {R"({"speed": 0.09})", speedMessage},
        {R"({"speed": 8.01})", speedMessage},
        {R"({"speed": -1})", speedMessage},
        {R"({"freezeDuration": 0.5})", "<no failure>"},
        {R"({"freezeDuration": 0})", freezeMessage},
        {R"({"freezeDuration": -1})", freezeMessage},
        // The freeze duration is read before the speed.
        {R"({"freezeDuration": 0, "speed": 9})", freezeMessage},
    };
    // failureMessage returns the text "<no failure>" when nothing is thrown, which lets accepted
    // and refused cases share one comparison.
    for (const auto& c : cases)
        EXPECT_EQ(failureMessage<VideoEditorError>([&] { StoredJson::fromJson<VideoClip>(clipWith(c.extra)); }), c.message)
            << c.extra;

    // Both checks run before the required keys are read, and after the destination scope.
    EXPECT_EQ(failureMessage<VideoEditorError>([] { StoredJson::decode<VideoClip>(R"({"speed": 9})"); }), speedMessage);
    // The stored spelling is "TikTok", so "tiktok" is unknown. JsonError instead of the speed
    // message shows that the scope is read first.
    EXPECT_THROW(StoredJson::decode<VideoClip>(R"({"destinationScope": ["tiktok"], "speed": 9})"), JsonError);
    // With an acceptable speed the read goes on and fails on the missing required keys.
    EXPECT_THROW(StoredJson::decode<VideoClip>(R"({"speed": 2})"), JsonError);
}

TEST(VideoClip, MissingOrMistypedKeysFailTheRead)
{
    for (const char* key : {"id", "source", "sourceDuration", "outPoint"}) {
        Json object = Json::parse(minimalClip);
        object.erase(key);
        EXPECT_THROW(StoredJson::fromJson<VideoClip>(object), JsonError) << key;
    }
    // The type checks reach into nested values: a zoom of true is refused inside frames. The
    // trackID must be a UUID, and raw may be left out but cannot be an empty object.
    for (const char* extra : {R"({"position": "0"})", R"({"frames": []})", R"({"frames": {"9:16": {"zoom": true}}})",
                              R"({"linkedAV": 1})", R"({"trackID": "video"})", R"({"raw": {}})"})
        EXPECT_THROW(StoredJson::fromJson<VideoClip>(clipWith(extra)), JsonError) << extra;
    // null counts as missing.
    EXPECT_TRUE(StoredJson::fromJson<VideoClip>(clipWith(R"({"position": null})")).legacyPosition);
}

TEST(VideoClip, DurationAndSourceTime)
{
    // Source time is inPoint + (time - position) * speed. The clip plays source seconds 2 to 6 at
    // double speed, so it lasts (6 - 2) / 2 = 2 seconds from timeline time 10.
    VideoClip clip;
    clip.inPoint = 2;
    clip.outPoint = 6;
    clip.speed = 2;
    clip.position = 10;
    EXPECT_DOUBLE_EQ(clip.duration(), 2);
    // 2 + (12 - 10) * 2 = 6, the out point.
    EXPECT_DOUBLE_EQ(clip.sourceTime(12), 6);
    // Time 8 lies before the clip and would give 2 + (8 - 10) * 2 = -2, so the result is held at
    // the in point.
    EXPECT_DOUBLE_EQ(clip.sourceTime(8), 2);
    EXPECT_DOUBLE_EQ(clip.sourceTime(20), 22); // not limited to the out point

    // A freeze replaces the computed length and ignores the speed. The source time stays on the
    // frame at the in point, before, during and after the clip.
    clip.freezeDuration = 1.5;
    EXPECT_DOUBLE_EQ(clip.duration(), 1.5);
    for (double t : {0.0, 10.0, 12.0, 30.0})
        EXPECT_DOUBLE_EQ(clip.sourceTime(t), 2);

    // With the out point before the in point the length would be (1 - 2) / 2 = -0.5, and it is
    // held at 0.
    clip.freezeDuration.reset();
    clip.outPoint = 1;
    EXPECT_DOUBLE_EQ(clip.duration(), 0);
}
