/*
 * Checks title tracks: their generated ids, their labels, which titles they hold and their JSON
 * form. The scope runs through all of it and has three distinct states: unset means shared, an
 * empty set is a scope without destinations, and a filled set names them. Membership compares both
 * id and scope exactly, so a title has to carry the same pair as its track.
 */
#include "model/VideoTitleTrack.h"

#include <gtest/gtest.h>

TEST(VideoTitleTrack, NewTrackIsASharedTitlesTrackWithAnUpperCaseUuid)
{
    SequentialUuidSource uuids;
    const VideoTitleTrack track(uuids);
    // The id is stored as text, not as a QUuid, which is why its exact spelling matters.
    EXPECT_EQ(track.id, QStringLiteral("00000000-0000-0000-0000-000000000001"));
    EXPECT_EQ(track.name, QStringLiteral("Titles"));
    EXPECT_EQ(track.scope, std::nullopt);
    EXPECT_EQ(track.effects, std::nullopt);

    const VideoTitleTrack random;
    // Holds only if the id has no lower-case letters. QUuid's default text is lower case and in
    // braces, so both have to be changed when the id is made.
    EXPECT_EQ(random.id, random.id.toUpper());
    EXPECT_TRUE(StoredJson::parseUuid(random.id).has_value());
    EXPECT_FALSE(random.id.startsWith(QLatin1Char('{')));

    // A given id need not be a UUID, and leaving out the name still gives "Titles".
    const VideoTitleTrack named(std::nullopt, QStringLiteral("compact-shared"));
    EXPECT_EQ(named.name, QStringLiteral("Titles"));
}

TEST(VideoTitleTrack, Labels)
{
    const QString dot = QStringLiteral(" \u00B7 ");
    EXPECT_EQ(VideoTitleTrack(std::nullopt, QStringLiteral("a")).label(), QStringLiteral("Titles \u00B7 shared"));
    // An empty set is not the same as no scope: the label ends right after the dot instead of
    // saying "shared".
    EXPECT_EQ(VideoTitleTrack(std::nullopt, QStringLiteral("a"), QStringLiteral("Lyrics"), QSet<VideoDestination>{}).label(),
              QStringLiteral("Lyrics") + dot);
    // Destination order, not insertion order, and display names rather than raw values.
    const VideoTitleTrack scoped(std::nullopt, QStringLiteral("a"), QStringLiteral("Titles"),
                                 QSet<VideoDestination>{VideoDestination::youtube, VideoDestination::facebookFeed,
                                                        VideoDestination::tikTok, VideoDestination::sharedVertical});
    EXPECT_EQ(scoped.label(), QStringLiteral("Titles") + dot
                                  + QStringLiteral("Social vertical · one shared video, TikTok, YouTube, "
                                                   "Facebook square crop (optional)"));
}

TEST(VideoTitleTrack, MembershipNeedsIdAndScope)
{
    const QSet<VideoDestination> tikTok{VideoDestination::tikTok};
    const VideoTitleTrack shared(std::nullopt, QStringLiteral("T1"));
    const VideoTitleTrack scoped(std::nullopt, QStringLiteral("T2"), QStringLiteral("Titles"), tikTok);

    EXPECT_TRUE(shared.holds(QStringLiteral("T1"), std::nullopt));
    // A shared track takes only titles without a scope, and the next line shows that even an empty
    // set counts as having one.
    EXPECT_FALSE(shared.holds(QStringLiteral("T1"), tikTok));
    EXPECT_FALSE(shared.holds(QStringLiteral("T1"), QSet<VideoDestination>{}));
    // A title with no track id belongs to no track; it does not fall to the shared one.
    EXPECT_FALSE(shared.holds(std::nullopt, std::nullopt));
    EXPECT_FALSE(shared.holds(QStringLiteral("t1"), std::nullopt));

    EXPECT_TRUE(scoped.holds(QStringLiteral("T2"), tikTok));
    EXPECT_FALSE(scoped.holds(QStringLiteral("T2"), std::nullopt));
    // Scopes must be equal as a whole. Sharing TikTok is not enough when the title also names
    // YouTube.
    EXPECT_FALSE(scoped.holds(QStringLiteral("T2"), QSet<VideoDestination>{VideoDestination::tikTok, VideoDestination::youtube}));
    EXPECT_FALSE(scoped.holds(QStringLiteral("T1"), tikTok));
}

TEST(VideoTitleTrack, StoredForm)
{
    const VideoTitleTrack plain = StoredJson::decode<VideoTitleTrack>(R"({"id": "compact-shared", "name": "Titles 2"})");
    EXPECT_EQ(plain, VideoTitleTrack(std::nullopt, QStringLiteral("compact-shared"), QStringLiteral("Titles 2")));
    // An ordinary text id is kept as written, and the unset scope and effects add no keys.
    EXPECT_EQ(StoredJson::toJson(plain), Json::parse(R"({"id": "compact-shared", "name": "Titles 2"})"));

    const VideoTitleTrack full(VideoVisualEffects(true, 0.1, 1, 1, 0, 0), QStringLiteral("T"), QStringLiteral("Lyrics"),
                               QSet<VideoDestination>{VideoDestination::snapchat, VideoDestination::tikTok});
    const Json written = StoredJson::toJson(full);
    // Destinations are written in a fixed order whatever order the set was built in, so equal
    // tracks give equal JSON.
    EXPECT_EQ(written["scope"], Json::parse(R"(["TikTok", "Snapchat Spotlight"])"));
    EXPECT_TRUE(written.contains("effects"));
    EXPECT_EQ(StoredJson::fromJson<VideoTitleTrack>(written), full);

    // An empty list must come back as an empty set, since reading it as unset would turn the track
    // into a shared one.
    EXPECT_EQ(StoredJson::decode<VideoTitleTrack>(R"({"id": "x", "name": "n", "scope": []})").scope, QSet<VideoDestination>{});
    // Id and name are both required, the id must be text, and a scope must be a list of exact raw
    // values, so "tiktok" and a bare string both fail.
    for (const char* bad : {R"({"name": "Titles"})", R"({"id": "x"})", R"({"id": 5, "name": "Titles"})",
                            R"({"id": "x", "name": "Titles", "scope": ["tiktok"]})",
                            R"({"id": "x", "name": "Titles", "scope": "TikTok"})"})
        EXPECT_THROW(StoredJson::decode<VideoTitleTrack>(bad), JsonError) << bad;
}
