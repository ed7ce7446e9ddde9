/*
 * Tests VideoRenderWork::begin, the step that validates a project, leaves offline media out of a
 * preview and settles the output and canvas sizes, together with VideoRenderer's helpers for
 * offline sources, durations and source URLs. The fixture builds small projects and writes real
 * files into a temporary folder. Tests change a project, run it through begin() or failure(), and
 * compare the resulting fields or the error text. Because failure() gives a text for success as
 * well, accepted and rejected projects can stand in the same table. The source URL test also needs
 * the RED SDK running, which a derived fixture starts beforehand.
 */
#include "support/FailureMessage.h"
#include "support/MediaFixtures.h"
#include "support/REDTestSupport.h"

#include "render/planner/VideoRenderWork.h"
#include "render/planner/VideoRenderer.h"

#include "red/VTREDSource.h"

#include "model/VideoDestination.h"
#include "model/VideoEditorError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

const VideoProfileSettings vertical{VideoAspect::portrait, 1080, 30, VideoQuality::high};

// The flag changes the sizes in these tests only when the project is guided too; see the size
// cases further down.
VideoOutputProfile profileFor(VideoDestination destination, VideoProfileSettings settings = vertical,
                              bool guidedCanvasPreview = false)
{
    return VideoOutputProfile(settings, {destination}, std::nullopt, guidedCanvasPreview);
}

class VideoRenderWorkTest : public ::testing::Test {
protected:
    // Deleted with its contents when the fixture is destroyed. The fixture is built anew for each
    // test, so file names can repeat between tests.
    QTemporaryDir folder;

    // A non-empty file in the test folder.
    // A small readable picture, for graphics that are drawn.
    QString picture(const QString& name)
    {
        const QString path = folder.filePath(name);
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // Four bytes make the file exist with a size, but they are no image or media. This suits tests
    // that merely look a path up; where the contents are decoded, use picture() or MediaFixtures.
    QString file(const QString& name)
    {
        const QString path = folder.filePath(name);
        // Closed and flushed by its destructor on return, so the data is on disk by the time the
        // caller uses the path.
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("data");
        return path;
    }

    static VideoMediaReference reference(const QString& path)
    {
        VideoMediaReference result;
        result.path = path;
        return result;
    }

    // A project of one 3 s title and no media.
    static VideoDesign project()
    {
        VideoDesign design;
        // The media lists are emptied explicitly, so files and lengths seen by a test come from
        // what it adds itself.
        design.clips.clear();
        design.audio.clear();
        design.graphics.clear();
        design.titles = {VideoTitle{}};
        design.titles[0].id = QUuid::createUuid();
        return design;
    }

    // A clip or audio clip of `length` seconds of the file, placed at `position`.
    template <typename Clip>
    static Clip placed(const QString& path, double position, double length)
    {
        Clip result;
        result.id = QUuid::createUuid();
        result.source = reference(path);
        // Source length and out point are the same, so the clip runs to the end of its file. With
        // position 4 and length 6 it covers 4 s to 10 s of the timeline.
        result.sourceDuration = length;
        result.outPoint = length;
        result.position = position;
        return result;
    }

    static VideoClip clip(const QString& path, double position, double length)
    {
        return placed<VideoClip>(path, position, length);
    }

    static VideoAudioClip audioClip(const QString& path, double position, double length)
    {
        return placed<VideoAudioClip>(path, position, length);
    }

    VideoGraphic imageGraphic(const std::optional<QString>& path)
    {
        VideoGraphic graphic;
        graphic.id = QUuid::createUuid();
        graphic.kind = VideoGraphicKind::image;
        // Without a path the source stays unset; the caller then has to pick a kind that needs no
        // file.
        if (path)
            graphic.source = reference(*path);
        return graphic;
    }

    VideoRenderWork begin(const VideoDesign& design, bool fullQuality, const VideoOutputProfile& profile = profileFor(VideoDestination::tikTok))
    {
        return VideoRenderWork::begin(design, profile, folder.path(), fullQuality, true);
    }

    // Drops the result of begin() and keeps the error text. When nothing is thrown, the text
    // equals noFailure, which lets success be an expected value like the others.
    QString failure(const VideoDesign& design, bool fullQuality = false,
                    const VideoOutputProfile& profile = profileFor(VideoDestination::tikTok))
    {
        return failureMessage([&] { begin(design, fullQuality, profile); });
    }
};

// Comparisons with NaN are false in both directions (nan < 0 and nan > 2), so a range check
// written as two rejections would let it through. The NaN cases guard against that.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

const QString timelineMessage = QStringLiteral("Check the timeline and color settings.");
const QString mixerMessage = QStringLiteral("Check the mixer gain and balance settings.");
const QString textMessage = QStringLiteral("Check the text timing and font size.");
const QString masterMessage = QStringLiteral("Check the master audio level.");
// Has to match what failureMessage returns when its callable does not throw; the accepted cases
// compare against it.
const QString noFailure = QStringLiteral("<no failure>");

struct CheckCase {
    const char* name;
    std::function<void(VideoDesign&)> change;
    QString expected;
};

TEST_F(VideoRenderWorkTest, ChecksRunInOrderWithTheirMessages)
{
    // The texts of the nested checks are obtained by feeding the validators a bad value, so
    // rewording one of those messages needs no change here.
    const QString profileMessage = failureMessage([] { VideoProfileSettings{VideoAspect::portrait, 500, 30}.validated(); });
    const QString videoEffectsMessage = failureMessage([] {
        VideoVisualEffects effects;
        effects.contrast = 4;
        effects.validated(true);
    });
    const QString audioEffectsMessage = failureMessage([] {
        VideoAudioEffects effects;
        effects.highPassHz = nan;
        effects.validated();
    });
    // Guards the table: if a validator began to accept its bad value, the expected text would turn
    // into the no-failure text and the cases built on it would prove nothing.
    ASSERT_NE(videoEffectsMessage, noFailure);
    ASSERT_NE(audioEffectsMessage, noFailure);

    // Limits are inclusive: source gain 2 passes and 2.0001 fails, title size 12 passes and 11.9
    // fails. Negative zero is accepted as a gain. Cases that break two rules show which check
    // comes first: pan 2 with contrast -0.1 gives the timeline message, so project values precede
    // tracks. Tracks in turn precede titles, and titles precede the master gain, as do the master
    // effects.
    const QList<CheckCase> cases{
        {"valid", [](VideoDesign&) {}, noFailure},
        {"empty project", [](VideoDesign& d) { d.titles.clear(); }, timelineMessage},
        {"source gain 2", [](VideoDesign& d) { d.sourceGain = 2; }, noFailure},
        {"source gain 2.0001", [](VideoDesign& d) { d.sourceGain = 2.0001; }, timelineMessage},
        {"source gain NaN", [](VideoDesign& d) { d.sourceGain = nan; }, timelineMessage},
        {"brightness -1", [](VideoDesign& d) { d.brightness = -1; }, noFailure},
        {"brightness infinite", [](VideoDesign& d) { d.brightness = infinity; }, timelineMessage},
        {"contrast -0.1", [](VideoDesign& d) { d.contrast = -0.1; }, timelineMessage},
        {"saturation 3", [](VideoDesign& d) { d.saturation = 3; }, noFailure},
        {"saturation 3.01", [](VideoDesign& d) { d.saturation = 3.01; }, timelineMessage},
        {"track gain 3, pan -1", [](VideoDesign& d) { d.tracks[0].gain = 3; d.tracks[0].pan = -1; }, noFailure},
        {"track gain -0", [](VideoDesign& d) { d.tracks[1].gain = -0.0; }, noFailure},
        {"track gain 3.1", [](VideoDesign& d) { d.tracks[1].gain = 3.1; }, mixerMessage},
        {"track pan 1.01", [](VideoDesign& d) { d.tracks[1].pan = 1.01; }, mixerMessage},
        {"track pan NaN", [](VideoDesign& d) { d.tracks[0].pan = nan; }, mixerMessage},
        {"track video effects", [](VideoDesign& d) { d.tracks[0].videoEffects.contrast = 4; }, videoEffectsMessage},
        {"track audio effects", [](VideoDesign& d) { d.tracks[0].audioEffects.highPassHz = nan; }, audioEffectsMessage},
        {"title start = end", [](VideoDesign& d) { d.titles[0].start = 2; d.titles[0].end = 2; }, textMessage},
        {"title before 0", [](VideoDesign& d) { d.titles[0].start = -1; }, textMessage},
        {"title size 12", [](VideoDesign& d) { d.titles[0].size = 12; }, noFailure},
        {"title size 11.9", [](VideoDesign& d) { d.titles[0].size = 11.9; }, textMessage},
        {"title size 240.5", [](VideoDesign& d) { d.titles[0].size = 240.5; }, textMessage},
        {"title layout x NaN", [](VideoDesign& d) { d.titles[0].layouts["shared"].x = nan; }, textMessage},
        {"title layout rotation NaN", [](VideoDesign& d) { d.titles[0].layouts["shared"].rotation = nan; }, noFailure},
        {"master gain 1", [](VideoDesign& d) { d.masterGain = 1; }, noFailure},
        {"master gain 1.0001", [](VideoDesign& d) { d.masterGain = 1.0001; }, masterMessage},
        {"master gain -0", [](VideoDesign& d) { d.masterGain = -0.0; }, noFailure},
        {"master audio stage before master gain",
         [](VideoDesign& d) { d.masterGain = 2; d.masterAudioEffects.highPassHz = nan; }, audioEffectsMessage},
        {"master video stage before master gain",
         [](VideoDesign& d) { d.masterGain = 2; d.masterVideoEffects.contrast = 4; }, videoEffectsMessage},
        {"project before tracks", [](VideoDesign& d) { d.tracks[0].pan = 2; d.contrast = -0.1; }, timelineMessage},
        {"tracks before titles", [](VideoDesign& d) { d.titles[0].size = 1; d.tracks[0].pan = 2; }, mixerMessage},
        {"titles before master", [](VideoDesign& d) { d.titles[0].size = 1; d.masterGain = 2; }, textMessage},
    };
    for (const CheckCase& c : cases) {
        VideoDesign design = project();
        c.change(design);
        EXPECT_EQ(failure(design), c.expected) << c.name;
    }

    VideoDesign broken = project();
    // A gain of 5 is over the limit of 2 and would give the timeline message by itself; the
    // profile's message has to appear instead.
    broken.sourceGain = 5;
    EXPECT_EQ(failure(broken, false, profileFor(VideoDestination::tikTok, {VideoAspect::portrait, 500, 30})),
              profileMessage)
        << "the profile is checked first";
}

TEST_F(VideoRenderWorkTest, GraphicsAreCheckedWithTheirLayoutForTheOutput)
{
    const VideoOutputProfile profile = profileFor(VideoDestination::tikTok);
    const QString graphicMessage = QStringLiteral("Check the graphic timing, size and opacity.");
    VideoGraphicLayout wide;
    wide.width = 5;
    // The entry under the profile's ID wins over "shared", and with neither the default applies.
    // Width 5 in "shared" therefore does no harm once the profile has its own layout (third case),
    // but is rejected when it sits in the profile's entry (fourth case).
    const QList<std::pair<QMap<QString, VideoGraphicLayout>, QString>> cases{
        {{}, noFailure}, // the centred half-size default
        {{{"shared", wide}}, graphicMessage},
        {{{"shared", wide}, {profile.id(), VideoGraphicLayout{}}}, noFailure},
        {{{"shared", VideoGraphicLayout{}}, {profile.id(), wide}}, graphicMessage},
    };
    for (const auto& [layouts, expected] : cases) {
        VideoDesign design = project();
        VideoGraphic shape;
        // A rectangle needs no file, so a failure here comes from the layout and not from missing
        // media.
        shape.kind = VideoGraphicKind::rectangle;
        shape.layouts = layouts;
        design.graphics = {shape};
        EXPECT_EQ(failure(design, false, profile), expected) << layouts.keys().join(',').toStdString();
    }
}

TEST_F(VideoRenderWorkTest, PreviewLeavesOutOfflineMediaAndExportKeepsIt)
{
    const QString present = folder.filePath("present.mov");
    // 4 * 48000 sound frames and 4 * 30 pictures make four seconds, the length the clip below
    // claims for this file.
    MediaFixtures::writeMovie(present, {MediaFixtures::pcmTrack(2, MediaFixtures::tone(4 * 48000, 2))}, 4 * 30);
    // The new local hides the member function already inside its own initializer, so the call
    // needs this->.
    const QString picture = this->picture("picture.png");
    const QString missing = folder.filePath("missing.mov");
    VideoDesign design = project();
    // Clips cover 0 to 4 (present) and 4 to 10 (missing); sound covers 0 to 12 (missing) and 0 to
    // 2 (present). The missing sound ends last and so sets the duration of 12.
    design.clips = {clip(present, 0, 4), clip(missing, 4, 6)};
    design.audio = {audioClip(missing, 0, 12), audioClip(present, 0, 2)};
    design.graphics = {imageGraphic(picture), imageGraphic(missing), imageGraphic(std::nullopt)};
    // With no source there is nothing to be offline, so preview keeps this graphic, which moves
    // from index 2 to 1 once the missing image is gone.
    design.graphics[2].kind = VideoGraphicKind::rectangle;

    // One entry, although a clip, an audio clip and a graphic all use the path.
    EXPECT_EQ(VideoRenderer::offlineSources(design), QSet<QString>{missing});

    const VideoRenderWork preview = begin(design, false);
    EXPECT_EQ(preview.offline, QSet<QString>{missing});
    // Still 12, although the sound that ended there has been left out and the remaining media ends
    // at 4. Preview keeps the timing of the whole project.
    EXPECT_EQ(preview.duration, 12);
    ASSERT_EQ(preview.design.clips.size(), 1);
    EXPECT_EQ(preview.design.clips[0].source.path, present);
    ASSERT_EQ(preview.design.audio.size(), 1);
    EXPECT_EQ(preview.design.audio[0].source.path, present);
    ASSERT_EQ(preview.design.graphics.size(), 2);
    EXPECT_EQ(preview.design.graphics[0].id, design.graphics[0].id);
    EXPECT_EQ(preview.design.graphics[1].id, design.graphics[2].id);
    // Holds just the two ends of the timeline at this stage; the clip boundary at 4 s is not in
    // it.
    EXPECT_EQ(preview.cutTimes, (std::set<double>{0, 12}));
    EXPECT_EQ(VideoRenderer::prepare(design, profileFor(VideoDestination::tikTok), folder.path(), false, true).duration,
              12);

    const QString exportFailure = failure(design, true);
    EXPECT_TRUE(exportFailure.startsWith("Missing media")) << exportFailure.toStdString();
    // Once the missing image is gone, begin() succeeds although the missing clip and audio clip
    // are still in the project. At full quality it hands the design on unchanged and reports
    // nothing offline, so those two files are not what stopped the earlier call.
    design.graphics.removeAt(1);
    const VideoRenderWork exported = begin(design, true);
    EXPECT_TRUE(exported.offline.isEmpty());
    EXPECT_EQ(exported.design, design);
}

TEST_F(VideoRenderWorkTest, MissingVariantImageDropsTheGraphicOnlyWhereItIsShown)
{
    VideoDesign design = project();
    VideoGraphic graphic = imageGraphic(file("picture.png"));
    // Copied before variants is filled, so the variant has no variants of its own. The map is
    // keyed by the destination's display name.
    VideoGraphic variant = graphic;
    variant.source = reference(folder.filePath("variant.png"));
    graphic.variants = QMap<QString, VideoGraphic>{{displayName(VideoDestination::tikTok), variant}};
    design.graphics = {graphic};

    EXPECT_EQ(VideoRenderer::offlineSources(design), QSet<QString>{variant.source->path});
    // For this destination the variant stands in for the graphic. When the variant's file is
    // missing the whole graphic goes; there is no fallback to the base picture, although that file
    // exists.
    EXPECT_TRUE(begin(design, false, profileFor(VideoDestination::tikTok)).design.graphics.isEmpty());
    design.destinations = {VideoDestination::instagramReels};
    const VideoRenderWork reels = begin(design, false, profileFor(VideoDestination::instagramReels));
    // No variant is stored for this destination, so the graphic stays with its own source,
    // untouched by the offline variant.
    ASSERT_EQ(reels.design.graphics.size(), 1);
    EXPECT_EQ(reels.design.graphics[0].source, graphic.source);
}

TEST_F(VideoRenderWorkTest, OutputAndCanvasSizes)
{
    struct SizeCase {
        const char* name;
        int previewShortEdge;
        bool guided;
        bool guidedCanvasPreview;
        bool fullQuality;
        VideoProfileSettings settings;
        Geometry::Size output;
        Geometry::Size canvas;
    };
    const VideoProfileSettings landscape{VideoAspect::landscape, 1080, 30, VideoQuality::high};
    // A preview edge of 1080 is planned at 540, while 360 and 720 are used as they are; export
    // ignores the edge and keeps the profile's 1080. A guided project gets a 16:9 canvas slightly
    // taller than its portrait output: 3424 x 1926 for a height of 1920, and 1728 x 972 for 960.
    // When the guided preview is shown landscape, output and canvas are both 960 x 540.
    const QList<SizeCase> cases{
        {"preview 1080 plans at 540", 1080, false, false, false, vertical, {540, 960}, {540, 960}},
        {"preview 360", 360, false, false, false, vertical, {360, 640}, {360, 640}},
        {"preview 720", 720, false, false, false, vertical, {720, 1280}, {720, 1280}},
        {"export keeps the profile", 360, false, false, true, vertical, {1080, 1920}, {1080, 1920}},
        {"guided export", 540, true, false, true, vertical, {1080, 1920}, {3424, 1926}},
        {"guided preview shown landscape", 540, true, true, false, vertical, {960, 540}, {960, 540}},
        {"guided preview without the flag", 540, true, false, false, vertical, {540, 960}, {1728, 972}},
        {"landscape preview flag without a guided project", 540, false, true, false, vertical, {540, 960}, {540, 960}},
        {"landscape export", 540, false, false, true, landscape, {1920, 1080}, {1920, 1080}},
    };
    for (const SizeCase& c : cases) {
        VideoDesign design = project();
        design.previewShortEdge = c.previewShortEdge;
        design.guidedCanvas = c.guided;
        const VideoRenderWork work =
            begin(design, c.fullQuality, profileFor(VideoDestination::tikTok, c.settings, c.guidedCanvasPreview));
        EXPECT_EQ(work.outputSize, c.output) << c.name;
        EXPECT_EQ(work.canvasSize, c.canvas) << c.name;
        // The frame rate comes from the profile in preview and export alike; the reduced preview
        // size does not affect it.
        EXPECT_EQ(work.settings.fps, c.settings.fps) << c.name;
    }
}

TEST_F(VideoRenderWorkTest, MasterActiveAndRenderOffline)
{
    VideoDesign design = project();
    EXPECT_FALSE(begin(design, false).renderOffline);
    EXPECT_TRUE(begin(design, true).renderOffline);
    // Full quality turns renderOffline on by itself. In preview it was off above, and one active
    // master effect is enough to turn it on.
    design.masterAudioEffects.highPassHz = 80;
    const VideoRenderWork work = begin(design, false);
    EXPECT_TRUE(work.masterActive);
    EXPECT_TRUE(work.renderOffline);
    // With a title and no media, begin() returns a composition that exists but has no tracks, and
    // no clock track is chosen.
    EXPECT_EQ(work.composition->tracks().size(), 0);
    EXPECT_TRUE(work.parameters.isEmpty() && work.segments.isEmpty() && work.lanes.isEmpty());
    EXPECT_FALSE(work.clockTrackID);
}

TEST_F(VideoRenderWorkTest, DurationOfAFile)
{
    const QString tone = folder.filePath("tone.wav");
    MediaFixtures::writeAudioFile(tone, AudioFileType::wav, 48000, 2, MediaFixtures::tone(48000, 2));
    // 48000 frames at 48000 per second last 1 s; the result may differ by a millisecond.
    EXPECT_NEAR(VideoRenderer::duration(QUrl::fromLocalFile(tone)), 1, 1e-3);

    const QString empty = folder.filePath("empty.wav");
    // A WAV file without any samples. Its length must lead to an error with a message of its own,
    // not to a returned 0.
    MediaFixtures::writeAudioFile(empty, AudioFileType::wav, 48000, 2, {});
    EXPECT_EQ(failureMessage([&] { VideoRenderer::duration(QUrl::fromLocalFile(empty)); }),
              "The media has no readable duration.");
    // The contents are not media at all, so some failure is required but its wording is left open.
    EXPECT_NE(failureMessage([&] { VideoRenderer::duration(QUrl::fromLocalFile(file("text.mov"))); }), noFailure);
}

TEST_F(VideoRenderWorkTest, GIFReferences)
{
    // The suffix of the last path component decides, in upper or lower case. A file called "gif"
    // without a dot does not count, nor does a folder whose name ends in ".gif".
    for (const auto& [path, gif] : QList<std::pair<QString, bool>>{
             {"/a/b.gif", true}, {"/a/b.GiF", true}, {"/a/b.png", false}, {"/a/gif", false}, {"/a.gif/b", false}})
        EXPECT_EQ(reference(path).isGIF(), gif) << path.toStdString();
}

class VideoRendererSourceTest : public VideoRenderWorkTest {
protected:
    // GoogleTest calls this once before the first test of the suite, not before each test. Keeping
    // it in a derived fixture lets the tests above run without starting the SDK.
    static void SetUpTestSuite() { VTREDSource::startSDK(REDTest::standinFolder()); }
};

TEST_F(VideoRendererSourceTest, SourceURL)
{
    const QString song = file("song.wav");
    REDRawSettings raw;
    // An ordinary file is returned at its own location, not as a copy in the folder passed along.
    EXPECT_EQ(VideoRenderer::sourceURL(reference(song), raw, folder.path(), false), QUrl::fromLocalFile(song));
    EXPECT_TRUE(failureMessage([&] { VideoRenderer::sourceURL(reference(folder.filePath("gone.wav")), raw, folder.path(), false); })
                    .startsWith("Missing media"));

    // A temporary folder may be reached through a symbolic link. With the link resolved up front,
    // the prefix comparison below does not depend on which form of the path comes back.
    const QString canonical = QFileInfo(folder.path()).canonicalFilePath();
    const QString clipPath = REDTest::writeClip(canonical, "A001_C001_0101AB_001.R3D", REDTest::ClipSpec());
    // For a RED clip the URL leads to a sound file below RED-native-audio in the given folder, not
    // to the clip. The file must already exist when the call returns.
    const QUrl audio = VideoRenderer::sourceURL(reference(clipPath), raw, canonical, true);
    EXPECT_TRUE(audio.toLocalFile().startsWith(canonical + "/RED-native-audio/")) << audio.toString().toStdString();
    EXPECT_TRUE(QFileInfo(audio.toLocalFile()).isFile());

    const QString lower = REDTest::writeClip(canonical, "B001_C001_0101AB_001.r3d", REDTest::ClipSpec());
    // The untouched raw settings were accepted above, so the output space alone causes these
    // failures. Two spaces, two spellings of the suffix and both qualities give eight combinations
    // with the same message; a lower-case .r3d must not slip past the check.
    for (const REDOutputSpace output : {REDOutputSpace::srgb, REDOutputSpace::wideGamutLog}) {
        raw.output = output;
        for (const QString& path : {clipPath, lower}) {
            for (const bool fullQuality : {false, true})
                EXPECT_EQ(failureMessage([&] { VideoRenderer::sourceURL(reference(path), raw, canonical, fullQuality); }),
                          "Choose Rec.709 for this RED clip before preview or export. Log and sRGB delivery are not "
                          "supported by this editor yet.");
        }
    }
}

} // namespace
