/*
 * Checks how output settings, destinations and output profiles turn into sizes, ids and stored
 * text. An aspect, a short edge, a frame rate and a quality give a size, a key and a bit rate; a
 * profile then builds its id from that key and its label from the destinations it serves. Reading
 * settings from JSON and checking that they are supported are separate steps, so 721 at 25 fps can
 * be read and is refused later by validated(). The tests share no state and can run in any order.
 */
#include "model/VideoDestination.h"
#include "model/VideoEditorError.h"
#include "model/VideoOutputProfile.h"
#include "model/VideoProfileSettings.h"

#include <gtest/gtest.h>

TEST(VideoProfileSettings, DerivesSizeKeyAndBitRate)
{
    // The short edge is the width for portrait and feed and the height for landscape and classic,
    // so 1080 gives 1080x1350 for feed but 1440x1080 for classic.
    struct Case {
        VideoAspect aspect;
        int shortEdge;
        int fps;
        VideoQuality quality;
        int width, height;
        const char* key;
        qint64 bitrate;
    };
    // The bit rates follow 0.14 bits per pixel and frame for high quality and half of that for
    // standard: 1080 x 1920 x 30 x 0.14 = 8,709,120. The 721 row covers sizes that do not divide
    // evenly: 721 x 16 / 9 = 1281.8 gives a width of 1282, and 1282 x 721 x 30 x 0.14 =
    // 3,882,152.4 loses its fraction.
    const Case cases[] = {
        {VideoAspect::portrait, 1080, 30, VideoQuality::high, 1080, 1920, "1080x1920-30-High-h264", 8'709'120},
        {VideoAspect::portrait, 1080, 30, VideoQuality::standard, 1080, 1920, "1080x1920-30-Standard-h264", 4'354'560},
        {VideoAspect::landscape, 1080, 30, VideoQuality::high, 1920, 1080, "1920x1080-30-High-h264", 8'709'120},
        {VideoAspect::landscape, 721, 30, VideoQuality::high, 1282, 721, "1282x721-30-High-h264", 3'882'152},
        {VideoAspect::portrait, 720, 24, VideoQuality::high, 720, 1280, "720x1280-24-High-h264", 3'096'576},
        {VideoAspect::landscape, 2160, 60, VideoQuality::standard, 3840, 2160, "3840x2160-60-Standard-h264", 34'836'480},
        {VideoAspect::square, 720, 30, VideoQuality::high, 720, 720, "720x720-30-High-h264", 2'177'280},
        {VideoAspect::feed, 1080, 30, VideoQuality::high, 1080, 1350, "1080x1350-30-High-h264", 6'123'600},
        {VideoAspect::feed, 2160, 30, VideoQuality::high, 2160, 2700, "2160x2700-30-High-h264", 24'494'400},
        {VideoAspect::classic, 720, 30, VideoQuality::high, 960, 720, "960x720-30-High-h264", 2'903'040},
        {VideoAspect::classic, 1080, 30, VideoQuality::high, 1440, 1080, "1440x1080-30-High-h264", 6'531'840},
        {VideoAspect::classic, 2160, 30, VideoQuality::high, 2880, 2160, "2880x2160-30-High-h264", 26'127'360},
    };
    for (const Case& c : cases) {
        const VideoProfileSettings s{c.aspect, c.shortEdge, c.fps, c.quality};
        SCOPED_TRACE(c.key);
        EXPECT_EQ(s.width(), c.width);
        EXPECT_EQ(s.height(), c.height);
        EXPECT_EQ(s.key(), QString::fromLatin1(c.key));
        EXPECT_EQ(s.bitrate(), c.bitrate);
    }
    // The profile test below relies on these defaults when it builds its settings without
    // arguments.
    EXPECT_EQ(VideoProfileSettings(), (VideoProfileSettings{VideoAspect::portrait, 1080, 30, VideoQuality::high}));
}

TEST(VideoProfileSettings, ValidatesSupportedSizesAndRates)
{
    // Each pair has one unsupported value beside a supported one, so a missing check on either
    // value shows up by itself.
    const std::pair<int, int> rejected[] = {{721, 30}, {1080, 25}, {0, 30}, {1080, 0}};
    for (const auto& [edge, fps] : rejected) {
        const VideoProfileSettings s{VideoAspect::landscape, edge, fps, VideoQuality::high};
        try {
            s.validated();
            ADD_FAILURE() << edge << " " << fps << " passed";
        } catch (const VideoEditorError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Choose a supported resolution and frame rate."));
        }
    }
    // Edges and rates can be combined freely for each aspect, so even 2160 at 60 fps must pass.
    for (int edge : {720, 1080, 2160})
        for (int fps : {24, 30, 60})
            for (VideoAspect aspect : allCases<VideoAspect>())
                EXPECT_NO_THROW((VideoProfileSettings{aspect, edge, fps, VideoQuality::standard}.validated()));
}

TEST(VideoProfileSettings, JsonNeedsAllFourKeysAndExactRawTexts)
{
    const VideoProfileSettings s{VideoAspect::feed, 720, 60, VideoQuality::standard};
    EXPECT_EQ(StoredJson::toJson(s), Json::parse(R"({"aspect": "4:5", "shortEdge": 720, "fps": 60, "quality": "Standard"})"));
    EXPECT_EQ(StoredJson::decode<VideoProfileSettings>(StoredJson::encode(s)), s);
    // Unsupported values read as stored.
    EXPECT_EQ(StoredJson::decode<VideoProfileSettings>(R"({"aspect": "16:9", "shortEdge": 721, "fps": 25, "quality": "High"})").fps, 25);
    // One defect per text: quality missing, wrong letter case, an unknown aspect, a number given
    // as a string, and a fractional frame rate, which is refused and not rounded to 30.
    for (const char* bad : {R"({"aspect": "16:9", "shortEdge": 720, "fps": 30})",
                            R"({"aspect": "16:9", "shortEdge": 720, "fps": 30, "quality": "high"})",
                            R"({"aspect": "16:10", "shortEdge": 720, "fps": 30, "quality": "High"})",
                            R"({"aspect": "16:9", "shortEdge": "720", "fps": 30, "quality": "High"})",
                            R"({"aspect": "16:9", "shortEdge": 720, "fps": 29.97, "quality": "High"})"})
        EXPECT_THROW(StoredJson::decode<VideoProfileSettings>(bad), JsonError) << bad;
}

TEST(VideoDestination, RawValuesDisplayNamesAndAspects)
{
    const QList<VideoDestination> order = allCases<VideoDestination>();
    ASSERT_EQ(order.size(), 9);
    EXPECT_EQ(order.first(), VideoDestination::sharedVertical);
    EXPECT_EQ(order.last(), VideoDestination::snapchat);

    // Lookup goes by exact raw text: letter case counts, and a display name is not accepted in its
    // place.
    EXPECT_EQ(fromRaw<VideoDestination>(QStringLiteral("TikTok")), VideoDestination::tikTok);
    EXPECT_EQ(fromRaw<VideoDestination>(QStringLiteral("tiktok")), std::nullopt);
    EXPECT_EQ(fromRaw<VideoDestination>(QStringLiteral("Social vertical · one shared video")), std::nullopt);

    // Raw texts serve as keys for the overrides, project styles and variants of a design, so
    // rewording one would cut existing entries off from their destination.
    EXPECT_EQ(rawValue(VideoDestination::sharedVertical), QStringLiteral("Shared vertical video"));
    EXPECT_EQ(displayName(VideoDestination::sharedVertical), QStringLiteral("Social vertical · one shared video"));
    EXPECT_EQ(rawValue(VideoDestination::instagramFeed), QStringLiteral("Instagram Feed"));
    EXPECT_EQ(displayName(VideoDestination::instagramFeed), QStringLiteral("Instagram 4:5 crop (optional)"));
    EXPECT_EQ(displayName(VideoDestination::facebookFeed), QStringLiteral("Facebook square crop (optional)"));
    EXPECT_EQ(rawValue(VideoDestination::snapchat), QStringLiteral("Snapchat Spotlight"));
    EXPECT_EQ(displayName(VideoDestination::youtubeShorts), rawValue(VideoDestination::youtubeShorts));

    EXPECT_EQ(defaultAspect(VideoDestination::youtube), VideoAspect::landscape);
    EXPECT_EQ(defaultAspect(VideoDestination::instagramFeed), VideoAspect::feed);
    EXPECT_EQ(defaultAspect(VideoDestination::facebookFeed), VideoAspect::square);
    EXPECT_EQ(defaultAspect(VideoDestination::snapchat), VideoAspect::portrait);

    EXPECT_DOUBLE_EQ(ratio(VideoAspect::landscape), 16.0 / 9.0);
    EXPECT_EQ(rawValue(VideoAspect::classic), QStringLiteral("4:3"));
    EXPECT_EQ(rawValue(VideoQuality::standard), QStringLiteral("Standard"));
}

TEST(VideoOutputProfile, IdAndLabel)
{
    const VideoProfileSettings portrait;
    // A suffix is added to the settings key after a hyphen; without one the id is the bare key.
    // Profiles with equal settings therefore need different suffixes to be told apart by id.
    const VideoOutputProfile shared(portrait, {VideoDestination::sharedVertical}, QStringLiteral("shared"), false);
    EXPECT_EQ(shared.id(), QStringLiteral("1080x1920-30-High-h264-shared"));
    const VideoOutputProfile plain(portrait, {VideoDestination::tikTok, VideoDestination::instagramReels}, std::nullopt, false);
    EXPECT_EQ(plain.id(), QStringLiteral("1080x1920-30-High-h264"));
    EXPECT_EQ(plain.label(), QStringLiteral("9:16 · TikTok, Instagram Reels"));
    const VideoOutputProfile feed({VideoAspect::feed, 1080, 30, VideoQuality::high}, {VideoDestination::instagramFeed},
                                  QStringLiteral("7"), false);
    EXPECT_EQ(feed.id(), QStringLiteral("1080x1350-30-High-h264-7"));
    EXPECT_EQ(feed.label(), QStringLiteral("4:5 · Instagram 4:5 crop (optional)"));
    // The other arguments match, so the last one alone must make the profiles unequal.
    EXPECT_NE(plain, VideoOutputProfile(portrait, plain.destinations, std::nullopt, true));
}
