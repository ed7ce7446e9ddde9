/*
 * Tests an audio clip from construction through reading and writing to its length on the timeline.
 * Reading comes in two strengths: speed is range-checked before anything else and fails with a
 * VideoEditorError, while points, position, gain and fades are taken as stored. Because of that,
 * duration has to cope with points in the wrong order. Most reading tests start from one minimal
 * object and change a single key.
 */
#include "model/VideoAudioClip.h"
#include "model/VideoEditorError.h"

#include "support/FailureMessage.h"

#include <gtest/gtest.h>

namespace {

// Holds just the four required keys. The outPoint of 120 differs from the sourceDuration of 180,
// so a reader that mixed them up would be noticed.
const char* minimalClip = R"({"id": "0a1b2c3d-4e5f-4061-8273-8495a6b7c8d9",
    "source": {"path": "/music/song.m4a", "bookmark": ""}, "sourceDuration": 180, "outPoint": 120})";

Json minimalJson()
{
    return Json::parse(minimalClip);
}

// Refers to the same path as minimalClip, but is built in code for the constructor tests.
VideoMediaReference song()
{
    VideoMediaReference reference;
    reference.path = QStringLiteral("/music/song.m4a");
    return reference;
}

} // namespace

TEST(VideoAudioRole, RawValuesInOrder)
{
    EXPECT_EQ(allCases<VideoAudioRole>(),
              (QList<VideoAudioRole>{VideoAudioRole::music, VideoAudioRole::voiceover, VideoAudioRole::source}));
    EXPECT_EQ(fromRaw<VideoAudioRole>(QStringLiteral("Clip audio")), VideoAudioRole::source);
    EXPECT_EQ(rawValue(VideoAudioRole::voiceover), QStringLiteral("Voiceover"));
}

TEST(VideoAudioClip, NewClipPlaysTheWholeSource)
{
    SequentialUuidSource uuids;
    const VideoAudioClip clip(song(), 42.5, VideoAudioRole::voiceover, 3, uuids);
    // The source counts up from 1, so the clip takes the first id it hands out.
    EXPECT_EQ(clip.id, QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-000000000001")));
    EXPECT_EQ(clip.source, song());
    EXPECT_EQ(clip.sourceDuration, 42.5);
    EXPECT_EQ(clip.inPoint, 0);
    EXPECT_EQ(clip.outPoint, 42.5);
    EXPECT_EQ(clip.role, VideoAudioRole::voiceover);
    EXPECT_EQ(clip.position, 3);
    EXPECT_EQ(clip.gain, 1);
    EXPECT_EQ(clip.fadeIn, 0.2);
    EXPECT_EQ(clip.fadeOut, 0.3);
    // The same id that a stored clip without a trackID is given as
    // VideoTimelineTrack::primaryAudioID.
    EXPECT_EQ(clip.trackID, QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-000000000002")));
    EXPECT_EQ(clip.raw, std::nullopt);
    EXPECT_EQ(clip.audioEffects, VideoAudioEffects{});
    EXPECT_EQ(clip.companionVideoID, std::nullopt);
    EXPECT_FALSE(clip.linkedAV);
    EXPECT_EQ(clip.sourceChannels, std::nullopt);
    EXPECT_EQ(clip.speed, 1);
    EXPECT_EQ(clip.attributeGroupID, std::nullopt);
    EXPECT_EQ(clip.attributesLinked, std::nullopt);
    EXPECT_EQ(clip.duration(), 42.5);
}

TEST(VideoAudioClip, MinimalObjectReadsWithDefaults)
{
    const VideoAudioClip clip = StoredJson::decode<VideoAudioClip>(minimalClip);
    EXPECT_EQ(clip.role, VideoAudioRole::music);
    EXPECT_EQ(clip.position, 0);
    EXPECT_EQ(clip.inPoint, 0);
    EXPECT_EQ(clip.outPoint, 120);
    EXPECT_EQ(clip.gain, 1);
    EXPECT_EQ(clip.fadeIn, 0.2);
    EXPECT_EQ(clip.fadeOut, 0.3);
    EXPECT_EQ(clip.speed, 1);
    // A clip stored without a track lands on the primary audio track, so it still belongs to a
    // known one.
    EXPECT_EQ(clip.trackID, VideoTimelineTrack::primaryAudioID);
    EXPECT_EQ(clip.audioEffects, VideoAudioEffects{});
    EXPECT_FALSE(clip.linkedAV);

    // Optional records are left out, the rest always written.
    const Json written = StoredJson::toJson(clip);
    // Absent keys and defaults are treated differently: unset optionals vanish from the output,
    // whereas a default such as speed 1 is written even though the input did not have it.
    for (const char* absent : {"attributeGroupID", "attributesLinked", "raw", "companionVideoID", "sourceChannels"})
        EXPECT_FALSE(written.contains(absent)) << absent;
    for (const char* present : {"speed", "id", "source", "sourceDuration", "role", "inPoint", "outPoint", "position",
                                "gain", "fadeIn", "fadeOut", "trackID", "audioEffects", "linkedAV"})
        EXPECT_TRUE(written.contains(present)) << present;
    EXPECT_EQ(written["role"], "Music");
    EXPECT_EQ(written["trackID"], "00000000-0000-0000-0000-000000000002");
    EXPECT_EQ(StoredJson::fromJson<VideoAudioClip>(written), clip);
}

TEST(VideoAudioClip, FullRecordRoundTrips)
{
    SequentialUuidSource uuids;
    // Gives the optional fields a value and moves those with a default away from it. A field
    // forgotten in writing or reading then comes back as its default and breaks the comparison.
    // For the same reason fadeIn is 0 and not 0.2, and attributesLinked is false and not unset.
    VideoAudioClip clip(song(), 60, VideoAudioRole::source, 1.25, uuids);
    clip.attributeGroupID = uuids.make();
    clip.attributesLinked = false;
    clip.inPoint = 4;
    clip.outPoint = 10;
    clip.gain = 0.5;
    clip.fadeIn = 0;
    clip.fadeOut = 1;
    clip.trackID = uuids.make();
    clip.raw = REDRawSettings{};
    clip.audioEffects.highPassHz = 80;
    clip.companionVideoID = uuids.make();
    clip.linkedAV = true;
    clip.sourceChannels = QList<EmbeddedAudioChannel>{{0, 1}, {1, 0}};
    clip.speed = 0.5;

    const Json written = StoredJson::toJson(clip);
    EXPECT_EQ(written["role"], "Clip audio");
    EXPECT_EQ(StoredJson::fromJson<VideoAudioClip>(written), clip);
}

TEST(VideoAudioClip, SpeedIsCheckedFirst)
{
    const QString outOfRange = QStringLiteral("Clip speed must be between 10% and 800%.");
    // Values on both sides of the range give the same message. 8.0001 shows that there is no
    // tolerance above the upper limit.
    for (double bad : {0.05, 9.0, 0.0, -1.0, 8.0001}) {
        Json json = minimalJson();
        json["speed"] = bad;
        EXPECT_EQ(failureMessage<VideoEditorError>([&] { StoredJson::fromJson<VideoAudioClip>(json); }), outOfRange) << bad;
    }
    // Both limits are allowed: 0.1 is the 10% and 8.0 the 800% of the message.
    for (double ok : {0.1, 8.0}) {
        Json json = minimalJson();
        json["speed"] = ok;
        EXPECT_EQ(StoredJson::fromJson<VideoAudioClip>(json).speed, ok);
    }
    // Before any other key: a clip without an id still fails on its speed.
    EXPECT_EQ(failureMessage<VideoEditorError>([] { StoredJson::decode<VideoAudioClip>(R"({"speed": 9})"); }), outOfRange);
    // A speed written as text is a type error, not a range error.
    Json typed = minimalJson();
    typed["speed"] = "1";
    EXPECT_THROW(StoredJson::fromJson<VideoAudioClip>(typed), JsonError);
}

TEST(VideoAudioClip, RequiredKeysAndRoleTexts)
{
    // outPoint is required although inPoint falls back to 0, so the end of a clip is never guessed
    // from the source length.
    for (const char* key : {"id", "source", "sourceDuration", "outPoint"}) {
        Json json = minimalJson();
        json.erase(key);
        EXPECT_THROW(StoredJson::fromJson<VideoAudioClip>(json), JsonError) << key;
    }
    // "source" is the name of the enumerator; its stored text is "Clip audio", with a small a. A
    // role that is present but unknown throws, and does not fall back to music as a missing one
    // does.
    for (const char* role : {"music", "Clip Audio", "source", ""}) {
        Json json = minimalJson();
        json["role"] = role;
        EXPECT_THROW(StoredJson::fromJson<VideoAudioClip>(json), JsonError) << role;
    }
    Json source = minimalJson();
    source["role"] = "Clip audio";
    EXPECT_EQ(StoredJson::fromJson<VideoAudioClip>(source).role, VideoAudioRole::source);

    // Points, position, gain and fades are taken as stored.
    Json loose = minimalJson();
    // This inPoint lies beyond both the outPoint of 120 and the source length of 180, and is still
    // accepted.
    loose["inPoint"] = 200;
    loose["position"] = -5;
    loose["gain"] = 40;
    loose["fadeIn"] = -1;
    const VideoAudioClip clip = StoredJson::fromJson<VideoAudioClip>(loose);
    EXPECT_EQ(clip.inPoint, 200);
    EXPECT_EQ(clip.position, -5);
    EXPECT_EQ(clip.gain, 40);
    EXPECT_EQ(clip.fadeIn, -1);
}

// The length is the span between the points divided by the speed, and never below zero. From 2 to
// 12 at speed 2 gives 10 / 2 = 5, and from 0 to 3 at half speed gives 3 / 0.5 = 6. With the points
// reversed, 10 to 4, the result is 0 and not -6.
TEST(VideoAudioClip, DurationOnTheTimeline)
{
    struct Case {
        double inPoint, outPoint, speed, duration;
    };
    for (const Case& c : {Case{10, 4, 1, 0}, Case{2, 12, 2, 5}, Case{0, 3, 0.5, 6}, Case{5, 5, 1, 0}}) {
        VideoAudioClip clip;
        clip.inPoint = c.inPoint;
        clip.outPoint = c.outPoint;
        clip.speed = c.speed;
        EXPECT_DOUBLE_EQ(clip.duration(), c.duration) << c.inPoint << " " << c.outPoint << " " << c.speed;
    }
}
