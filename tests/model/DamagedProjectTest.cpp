/*
 * Reads damaged and extreme project documents and checks that what is derived from them stays
 * within bounds. sampleProject builds a document with many kinds of record filled in, and
 * readAndDerive decodes bytes and runs the calculations that follow from them. The tests pass it
 * damaged copies, a title nested very deeply, and output settings at the limits of their integer
 * types.
 */
#include "model/VideoDesign.h"

#include "support/DamagedInput.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

QUuid uuid(quint32 n)
{
    // The number becomes the first field of the id, so ids are the same on each run. Zero would
    // give the null id, and the sample uses 1 to 5.
    return QUuid(n, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// A project that uses most of the document's records.
VideoDesign sampleProject()
{
    VideoDesign design;
    design.hookSession = CreatorHookSession{CreatorHook::bigWords, {uuid(1)}, {}};
    design.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("T1"), QStringLiteral("Lyrics"))};
    design.hiddenOverlayTracks = {QStringLiteral("graphics")};
    design.graphicsTrackEffects = VideoVisualEffects(false, 0.5, 1, 1, 0, 0);

    VideoClip clip;
    clip.id = uuid(2);
    clip.source.path = QStringLiteral("/media/clip.mov");
    clip.sourceDuration = 100;
    clip.inPoint = 1;
    clip.outPoint = 5;
    clip.frames.insert(QStringLiteral("9:16"), VideoFraming(false, 0.25, 0.75, 1.5, 0.1, -0.1, 10));
    design.clips = {clip};

    VideoTitle title;
    title.id = uuid(3);
    title.isCaption = true;
    // Refers to the clip by its id, so the clip has to be set up before the title. The track name
    // T1 below likewise matches the title track added above.
    title.captionSourceID = clip.id;
    title.highlightContext = QList<QString>{QStringLiteral("one"), QStringLiteral("two")};
    // Index 1 picks "two" from the context list above, the last valid position there.
    title.highlightContextIndex = 1;
    title.captionWords = QList<CaptionWord>{{QStringLiteral("one"), 0, 0.5}, {QStringLiteral("two"), 0.5, 1}};
    title.motionPath = QList<TitleMotionKeyframe>{{0, 0, 0, 1, 0}, {1, 0.1, 0.1, 1.2, 15}};
    title.titleTrackID = QStringLiteral("T1");
    title.destinationScope = QSet<VideoDestination>{VideoDestination::tikTok, VideoDestination::youtube};
    // Copied before variants is set, so the variant has none of its own and the sample nests only
    // one level deep.
    VideoTitle variant = title;
    variant.text = QStringLiteral("landscape");
    title.variants = QMap<QString, VideoTitle>{{QStringLiteral("YouTube"), variant}};
    design.titles = {title};

    VideoGraphic graphic;
    graphic.id = uuid(4);
    graphic.end = 4;
    design.graphics = {graphic};

    VideoAudioClip song;
    song.id = uuid(5);
    song.source.path = QStringLiteral("/media/song.wav");
    song.sourceDuration = 100;
    song.outPoint = 6;
    design.audio = {song};

    design.destinations = {VideoDestination::tikTok, VideoDestination::youtube, VideoDestination::instagramFeed};
    design.combinedPreviewPlatforms = {VideoDestination::tikTok};
    design.previewOrder = {VideoDestination::youtube};
    // Overrides are keyed by the destination's stored name. Instagram has none, so the sample
    // holds destinations both with and without their own settings.
    design.overrides.insert(QStringLiteral("YouTube"), VideoProfileSettings{VideoAspect::landscape, 2160, 60, VideoQuality::high});
    design.overrides.insert(QStringLiteral("TikTok"), VideoProfileSettings{VideoAspect::portrait, 720, 24, VideoQuality::standard});
    design.projectStyles.insert(QStringLiteral("TikTok"), VideoProjectStyle{});
    design.hiddenPreviewProfiles = {QStringLiteral("1920x1080-24-High-h264")};
    design.separateDestinations = {VideoDestination::tikTok};
    return design;
}

// Reads a document and works out what the editor and the renderer derive from it.
void readAndDerive(const QByteArray& bytes)
{
    // A refused document throws here and leaves the function. The discarded results below are not
    // compared with anything: those calls only have to cope with whatever values were read.
    const VideoDesign design = StoredJson::decode<VideoDesign>(bytes);
    (void)design.duration();
    (void)design.deliveryNotes();
    (void)design.previewGroups();
    (void)design.titleTimelineLanes(std::nullopt);
    for (const VideoOutputProfile& profile : design.profiles()) {
        const VideoProfileSettings& settings = profile.settings;
        EXPECT_GE(settings.width(), 0);
        EXPECT_GE(settings.height(), 0);
        EXPECT_GE(settings.bitrate(), 0);
        // The key begins with the width, so a leading minus sign would mean a negative size had
        // slipped through.
        EXPECT_FALSE(settings.key().startsWith(QLatin1Char('-')));
        (void)profile.label();
        (void)design.visibleTitles(profile.id());
        (void)design.visibleGraphics(profile.id());
        (void)design.timelineTitles(profile.id());
        for (const VideoClip& clip : design.clips)
            (void)clip.framing(profile);
        // Settings that were read may still be refused here, but only with this one message. An
        // exception of another type leaves the function.
        try {
            settings.validated();
        } catch (const UserFacingError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Choose a supported resolution and frame rate."));
        }
    }
}

} // namespace

TEST(DamagedProject, EveryDamagedCopyIsReadOrRefusedWithASentence)
{
    const Json good = StoredJson::toJson(sampleProject());
    // The undamaged project must get through first, otherwise refusals of its copies would say
    // nothing about the damage.
    ASSERT_NO_THROW(readAndDerive(StoredJson::serialize(good)));
    const auto outcome = DamagedInput::readEach(DamagedInput::damagedCopies(good), readAndDerive);
    EXPECT_GT(outcome.accepted, 0);
    EXPECT_GT(outcome.refused, 0);
}

TEST(DamagedProject, TitleVariantsNestedDeeplyAreRefused)
{
    Json title = StoredJson::toJson(sampleProject().titles.front());
    // Each round wraps the title in a copy of itself and adds two levels of objects, the variants
    // map and the title within it, so 200 rounds add 400. The copy has to be made before title is
    // moved from.
    for (int depth = 0; depth < 200; ++depth) {
        Json outer = title;
        outer["variants"] = Json::object({{"YouTube", std::move(title)}});
        title = std::move(outer);
    }
    Json project = StoredJson::toJson(sampleProject());
    project["titles"] = Json::array({std::move(title)});
    const auto outcome = DamagedInput::readEach({StoredJson::serialize(project, -1)}, readAndDerive);
    EXPECT_EQ(outcome.refused, 1);
}

// Stored output settings are not checked on read: whatever integers they hold, the derived sizes
// and bit rates saturate instead of wrapping, and a render still refuses them.
TEST(DamagedProject, ExtremeStoredOutputSettingsSaturate)
{
    constexpr int most = std::numeric_limits<int>::max();
    constexpr qint64 mostBits = std::numeric_limits<qint64>::max();
    struct Case {
        const char* aspect;
        int shortEdge;
        int fps;
        int width, height;
        qint64 bitrate;
    };
    // The short edge is kept and the other side is derived as an even number, so at the integer
    // limit it stops at most - 1. For 16:9 with short edge 1, 1.78 becomes 2, and the bit rate is
    // 2 * 1 * 30 * 0.14 = 8.4, cut to 8. A negative short edge gives size 0, while a negative
    // frame rate leaves the size alone and makes only the bit rate 0.
    const Case cases[] = {
        {"16:9", most, 30, most - 1, most, mostBits},
        {"9:16", most, 30, most, most - 1, mostBits},
        {"4:5", most, 60, most, most - 1, mostBits},
        {"4:3", 1080, most, 1440, 1080, qint64(1440.0 * 1080.0 * most * 0.14)},
        {"1:1", most, most, most - 1, most, mostBits},
        {"16:9", -1080, 30, 0, 0, 0},
        {"16:9", std::numeric_limits<int>::min(), 30, 0, 0, 0},
        {"9:16", 1080, -30, 1080, 1920, 0},
        {"9:16", 1080, std::numeric_limits<int>::min(), 1080, 1920, 0},
        {"16:9", 1, 30, 2, 1, 8},
        {"9:16", 0, 30, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Json document = Json::parse(R"({"destinations": ["YouTube"], "overrides": {"YouTube": {"quality": "High"}}})");
        // A reference into the document, so the three assignments below change what is read and
        // serialized later. The quality stays High in each row.
        Json& stored = document["overrides"]["YouTube"];
        stored["aspect"] = c.aspect;
        stored["shortEdge"] = c.shortEdge;
        stored["fps"] = c.fps;
        const VideoDesign design = StoredJson::fromJson<VideoDesign>(document);
        const VideoProfileSettings settings = design.settings(VideoDestination::youtube);
        SCOPED_TRACE(testing::Message() << c.aspect << " " << c.shortEdge << " " << c.fps);
        EXPECT_EQ(settings.width(), c.width);
        EXPECT_EQ(settings.height(), c.height);
        EXPECT_EQ(settings.bitrate(), c.bitrate);
        // The key holds the derived sizes but the frame rate as stored, so -30 gives
        // "1080x1920--30-High-h264".
        EXPECT_EQ(settings.key(), QStringLiteral("%1x%2-%3-High-h264").arg(c.width).arg(c.height).arg(c.fps));
        // Even rows with an ordinary size are refused, such as 1440 by 1080, because their frame
        // rate is extreme.
        EXPECT_THROW(settings.validated(), UserFacingError);
        readAndDerive(StoredJson::serialize(document));
    }
}
