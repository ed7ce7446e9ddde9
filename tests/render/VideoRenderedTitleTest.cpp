/*
 * Checks how a title becomes pictures for a frame of a given size: one still drawn up front or,
 * for word pop captions and moving titles, rasters looked up per frame in a cache. A title, frame
 * size, layout and optional effects go in; key() names that content, and frame() returns a raster
 * with the transform that places it. The cache is one static object that outlives a test, so the
 * tests that count its entries clear it first. The last test starts a level higher, from a whole
 * design to the list of its rendered titles.
 */
#include "render/compositor/VideoFrameInstruction.h"
#include "render/overlays/VideoRenderedTitle.h"
#include "render/overlays/VideoTextRaster.h"

#include "OverlayTestSupport.h"

#include "model/Creator3DTextError.h"
#include "model/VideoEditorError.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace OverlayTestSupport;

namespace {

const Geometry::Size portrait{1080, 1920};
// Centre x, centre y and text width as fractions of the frame, then the rotation in degrees.
const VideoTextLayout middle{0.5, 0.5, 0.8, 0};

// A caption of two words, spoken in the first and last quarter of 0 ..< 4 s.
VideoTitle wordPopCaption()
{
    VideoTitle t = title(QStringLiteral("Hello world"), 60);
    t.start = 0;
    t.end = 4;
    t.isCaption = true;
    t.captionStyle = CaptionStyle::wordPop;
    // Word times are fractions of the title's span, not seconds: 0.25 × 4 s ends the first word at
    // 1 s and 0.75 × 4 s starts the second at 3 s, which leaves 1 ..< 3 s without a word.
    t.captionWords = QList<CaptionWord>{{QStringLiteral("Hello"), 0, 0.25}, {QStringLiteral("world"), 0.75, 1}};
    return t;
}

QList<TitleMotionKeyframe> slideRight()
{
    // The first number is the time and the second the shift in x as a fraction of the frame width,
    // so half way the title is 0.1 of the width to the right: 64 px in a frame of 640.
    return {{0, 0, 0, 1, 0}, {1, 0.2, 0, 1, 0}};
}

} // namespace

TEST(VideoRenderedTitleTest, KeyNamesContentAndFrameSize)
{
    const VideoTitle t = title(QStringLiteral("Key"));
    const VideoRenderedTitle base(t, portrait, middle, std::nullopt, true);
    // 64 lowercase hex digits for the content, then width and height with one decimal. The size
    // stands in plain text, so equal content in two sizes still gives two keys.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}-1080\\.0x1920\\.0$")).match(base.key()).hasMatch())
        << base.key().toStdString();

    const VideoVisualEffects warm(true, 0.1, 1, 1, 0, 0);
    struct Case {
        const char* name;
        std::function<VideoRenderedTitle()> make;
        bool sameKey;
    };
    // When the title is drawn leaves the key alone, while the frame, text, id, layout and effects
    // each change it. Cache entries are stored under this key, so a property that alters the
    // picture but not the key would let one title show another's raster.
    const Case cases[] = {
        {"equal values", [&] { return VideoRenderedTitle(t, portrait, middle, std::nullopt, true); }, true},
        {"drawn eagerly", [&] { return VideoRenderedTitle(t, portrait, middle, std::nullopt, false); }, true},
        {"landscape", [&] { return VideoRenderedTitle(t, {1920, 1080}, middle, std::nullopt, true); }, false},
        {"other text",
         [&] {
             VideoTitle other = t;
             other.text = QStringLiteral("Other");
             return VideoRenderedTitle(other, portrait, middle, std::nullopt, true);
         },
         false},
        {"other id", [&] {
             // The id counts even where two titles look the same, so such a pair does not share
             // rasters.
             VideoTitle other = t;
             other.id = QUuid::createUuid();
             return VideoRenderedTitle(other, portrait, middle, std::nullopt, true);
         },
         false},
        {"other layout", [&] { return VideoRenderedTitle(t, portrait, {0.5, 0.6, 0.8, 0}, std::nullopt, true); },
         false},
        {"effects", [&] { return VideoRenderedTitle(t, portrait, middle, warm, true); }, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.make().key() == base.key(), c.sameKey) << c.name;
}

// Two things make a title animated: a motion path with keys that is not switched off, or the word
// pop style on a title that is a caption. An absent switch counts as on, and the style alone or
// the caption flag alone is not enough.
TEST(VideoRenderedTitleTest, StillOrDrawnPerFrame)
{
    struct Case {
        const char* name;
        std::function<void(VideoTitle&)> change;
        bool animated;
    };
    const Case cases[] = {
        {"plain", [](VideoTitle&) {}, false},
        {"keys, switch absent", [](VideoTitle& t) { t.motionPath = slideRight(); }, true},
        {"keys, switch on",
         [](VideoTitle& t) {
             t.motionPath = slideRight();
             t.motionEnabled = true;
         },
         true},
        {"keys, switch off",
         [](VideoTitle& t) {
             t.motionPath = slideRight();
             t.motionEnabled = false;
         },
         false},
        {"empty path", [](VideoTitle& t) { t.motionPath = QList<TitleMotionKeyframe>{}; }, false},
        {"clean caption",
         [](VideoTitle& t) {
             t.isCaption = true;
             t.captionStyle = CaptionStyle::clean;
         },
         false},
        {"caption without style", [](VideoTitle& t) { t.isCaption = true; }, false},
        {"word pop caption",
         [](VideoTitle& t) {
             // This case sets no word times of its own, yet a picture is still expected at the
             // first moment of the title and just before its end.
             t.isCaption = true;
             t.captionStyle = CaptionStyle::wordPop;
         },
         true},
        {"word pop on a plain title", [](VideoTitle& t) { t.captionStyle = CaptionStyle::wordPop; }, false},
    };
    for (const Case& c : cases) {
        VideoTitle t = title(QStringLiteral("Words here"));
        // The span 1 ..< 2 puts 0.5 before the title and 2 exactly on its excluded end, while 1 is
        // its included start.
        t.start = 1;
        t.end = 2;
        c.change(t);
        EXPECT_EQ(VideoRenderedTitle::isAnimated(t), c.animated) << c.name;
        // Without the last argument the title is drawn eagerly, so a still that is absent here
        // means animated and not merely postponed.
        const VideoRenderedTitle rendered(t, {640, 360}, middle, std::nullopt);
        EXPECT_EQ(rendered.still().has_value(), !c.animated) << c.name;
        // A still answers at any time; a title drawn per frame only within start ..< end.
        EXPECT_EQ(rendered.frame(0.5).has_value(), !c.animated) << c.name;
        EXPECT_EQ(rendered.frame(2).has_value(), !c.animated) << c.name;
        // NaN lies in no span, so an animated title has no picture for it, while a still does not
        // look at the time.
        EXPECT_EQ(rendered.frame(NAN).has_value(), !c.animated) << c.name;
        EXPECT_TRUE(rendered.frame(1).has_value()) << c.name;
        EXPECT_TRUE(rendered.frame(1.99).has_value()) << c.name;
        // Lazily built titles draw nothing up front.
        EXPECT_FALSE(VideoRenderedTitle(t, {640, 360}, middle, std::nullopt, true).still()) << c.name;
    }
}

TEST(VideoRenderedTitleTest, StillKeepsItsDrawingAndEffects)
{
    const VideoTitle t = title(QStringLiteral("Still"));
    const VideoRenderedTitle plain(t, {640, 360}, middle, std::nullopt);
    ASSERT_TRUE(plain.still());
    EXPECT_EQ(frame(plain.still()), frame(VideoTextRaster::renderedImage(t, {640, 360}, middle)));
    // Far beyond the title's end: a still leaves it to the caller to decide when the title is
    // visible.
    const std::optional<VideoRenderedTitle::Image> image = plain.frame(100);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->transform.isIdentity());
    // Equal cache keys mean that both QImages share the same pixel data, so the frame neither
    // redraws nor deep-copies the still.
    EXPECT_EQ(image->raster.image.cacheKey(), plain.still()->image.cacheKey());
    // Its picture in linear light is the raster's, converted once, kept to the box the
    // lettering draws in and shared by every frame.
    const FrameImage picture = image->frame();
    const FrameImage converted = image->raster.toFrame();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.extent(), converted.drawnExtent());
    EXPECT_TRUE(converted.extent().contains(picture.extent()));
    EXPECT_LT(picture.width(), converted.width());
    // The infinity norm is the largest difference in any channel, so 0 demands an exact crop and
    // not just a similar picture.
    EXPECT_EQ(cv::norm(picture.mat(), converted.cropped(picture.extent()).mat(), cv::NORM_INF), 0);
    EXPECT_TRUE(picture.sharesBuffer(plain.frame(0)->frame()));
    // Moved by a consumer, the picture follows the transform rather than the kept conversion.
    VideoRenderedTitle::Image moved = *image;
    moved.transform = Geometry::AffineTransform::translation(10, 0);
    // The expected x counts from the extent of the whole converted raster, not from the cropped
    // picture: with a transform of its own the image is converted afresh.
    EXPECT_EQ(moved.frame().extent().x, converted.extent().x + 10);

    // The track's effects are part of the still: a darkened title has no white left.
    const VideoRenderedTitle dark(t, {640, 360}, middle, VideoVisualEffects(true, -0.8, 1, 1, 0, 0));
    ASSERT_TRUE(dark.still());
    // White in the plain still gives the next check its meaning; without it a title that had no
    // white to begin with would pass as darkened.
    EXPECT_GT(countNear(frame(plain.still()), Qt::white), 0);
    EXPECT_EQ(countNear(frame(dark.still()), Qt::white), 0);

    // Nothing to draw: no still and no picture at any time, nothing cached.
    VideoRenderedTitle::cache().clear();
    VideoTitle empty = t;
    empty.text.clear();
    const VideoRenderedTitle blank(empty, {640, 360}, middle, std::nullopt);
    EXPECT_FALSE(blank.still());
    EXPECT_FALSE(blank.frame(1));
    EXPECT_FALSE(VideoRenderedTitle(t, {0, 0}, middle, std::nullopt).frame(1));
    // The eager stills above were drawn before the clear. The blank title and the one in an empty
    // frame must not leave even an empty entry behind.
    EXPECT_EQ(VideoRenderedTitle::cache().count(), 0);
}

TEST(VideoRenderedTitleTest, WordsAreDrawnOnceAndLookedUpByIndex)
{
    LruCache<QString, OverlayRaster>& cache = VideoRenderedTitle::cache();
    cache.clear();
    const VideoTitle caption = wordPopCaption();
    const VideoRenderedTitle rendered(caption, {640, 360}, middle, std::nullopt);
    // Eager construction gives no still for a word pop caption, so its rasters are drawn on the
    // first request for a frame.
    ASSERT_FALSE(rendered.still());

    const std::optional<VideoRenderedTitle::Image> first = rendered.frame(0.01);
    ASSERT_TRUE(first);
    EXPECT_EQ(cache.count(), 1);
    // An entry's name is the title's key, a dash and the index of the word, here word 0.
    ASSERT_TRUE(cache.object(rendered.key() + "-0"));
    // Later in the same word: the same raster, only the pop scale differs.
    const std::optional<VideoRenderedTitle::Image> settled = rendered.frame(0.99);
    ASSERT_TRUE(settled);
    EXPECT_EQ(settled->raster.image.cacheKey(), first->raster.image.cacheKey());
    EXPECT_EQ(cache.count(), 1);
    EXPECT_NE(first->transform, settled->transform);

    // Between the words nothing is drawn or stored.
    EXPECT_FALSE(rendered.frame(2));
    EXPECT_EQ(cache.count(), 1);
    // The double dash is the separator followed by index -1, which stands for no word. A gap in a
    // caption must not be stored under it, although a moving title uses that very name for its
    // single raster.
    EXPECT_FALSE(cache.object(rendered.key() + "--1"));

    ASSERT_TRUE(rendered.frame(3.5));
    EXPECT_EQ(cache.count(), 2);
    const std::optional<OverlayRaster> second = cache.object(rendered.key() + "-1");
    ASSERT_TRUE(second);
    const std::optional<OverlayRaster> whole = VideoTextRaster::renderedImage(caption, {640, 360}, middle);
    ASSERT_TRUE(whole);
    // The entry holds the spoken word alone: a raster of the whole caption with one word
    // highlighted would be as wide as the full text.
    EXPECT_LT(inkRect(second->frameImage()).width(), inkRect(whole->frameImage()).width() * 0.7);
    // An entry is charged four bytes per pixel of the whole frame, however small its lettering: 4
    // × 640 × 360 = 921600, twice for two words.
    EXPECT_EQ(cache.totalCost(), 2 * 4 * 640 * 360);

    // Whatever the cache holds under the key is what the frame shows.
    const OverlayRaster marker{QImage(4, 4, QImage::Format_ARGB32_Premultiplied), QPoint(7, 9), QSize(640, 360)};
    // Inserting under an existing key replaces the entry. The marker's pixels are not set and do
    // not matter, as only its origin is read back.
    cache.insert(rendered.key() + "-0", marker, 1);
    const std::optional<VideoRenderedTitle::Image> replaced = rendered.frame(0.99);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->raster.origin, QPoint(7, 9));
}

TEST(VideoRenderedTitleTest, MovingTitleIsOneRasterTransformed)
{
    LruCache<QString, OverlayRaster>& cache = VideoRenderedTitle::cache();
    cache.clear();
    VideoTitle t = title(QStringLiteral("Glide"), 40);
    t.start = 0;
    t.end = 1;
    t.motionPath = slideRight();
    const Geometry::Size size{640, 360};
    // The path has keys and no switch, so the title is animated and nothing has been drawn when
    // the constructor returns.
    const VideoRenderedTitle rendered(t, size, middle, std::nullopt);

    const std::optional<VideoRenderedTitle::Image> early = rendered.frame(0);
    const std::optional<VideoRenderedTitle::Image> late = rendered.frame(0.5);
    ASSERT_TRUE(early && late);
    // Both times use the same pixels and the motion lies in the transform alone, so a longer path
    // costs no further drawing.
    EXPECT_EQ(early->raster.image.cacheKey(), late->raster.image.cacheKey());
    EXPECT_TRUE(cache.object(rendered.key() + "--1"));
    EXPECT_EQ(cache.count(), 1);

    // Half way the title has moved a tenth of the frame (64 px) to the right.
    const FrameImage from = early->frame();
    const FrameImage to = late->frame();
    ASSERT_FALSE(from.isNull());
    ASSERT_FALSE(to.isNull());
    EXPECT_NEAR(to.extent().x - from.extent().x, 64, 2);
    EXPECT_NEAR(to.extent().y, from.extent().y, 1);
    EXPECT_LE(to.extent().maxX(), 640); // placed within the frame

    // A rendered title of the same title elsewhere (another plan) shares the entry; another size
    // gets its own.
    const VideoRenderedTitle again(t, size, middle, std::nullopt);
    // The time 0.25 was not asked for before, so the hit shows that the entry depends on the
    // title's key and not on the moment.
    const std::optional<VideoRenderedTitle::Image> shared = again.frame(0.25);
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->raster.image.cacheKey(), early->raster.image.cacheKey());
    EXPECT_EQ(cache.count(), 1);
    // The size is part of the key, so the turned frame cannot reuse a raster laid out for 640 ×
    // 360.
    ASSERT_TRUE(VideoRenderedTitle(t, {360, 640}, middle, std::nullopt).frame(0.25));
    EXPECT_EQ(cache.count(), 2);
}

TEST(VideoRenderedTitleTest, CacheLimitsAndCost)
{
    EXPECT_EQ(VideoRenderedTitle::cache().countLimit(), 64);
    // 0x3000000 is 50331648 bytes, or 48 MiB. Six rasters of 1920 × 1080 at 8294400 bytes fit and
    // a seventh does not, so for large frames this limit is reached long before 64 entries.
    EXPECT_EQ(VideoRenderedTitle::cache().costLimit(), 0x3000000);
    struct Case {
        Geometry::Size size;
        qint64 cost;
    };
    // The area is cut to whole pixels before it is multiplied: 10.5 × 3 = 31.5 becomes 31, and 31
    // × 4 = 124. Empty, negative and non-finite sizes cost 0, so no such size can upset the
    // cache's total.
    const Case cases[] = {
        {{1920, 1080}, 8294400}, {{10.5, 3}, 124}, {{0, 100}, 0}, {{-5, 5}, 0}, {{NAN, 5}, 0}, {{INFINITY, 5}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VideoRenderedTitle::cost(c.size), c.cost) << c.size.width << " x " << c.size.height;
}

TEST(VideoRenderedTitleTest, RenderTitlesOfAnOutput)
{
    VideoDesign design;
    VideoTitleTrack track(VideoVisualEffects(true, 0.2, 1, 1, 0, 0), QStringLiteral("lower-thirds"));
    design.titleTracks = {track};

    VideoTitle fallback = title(QStringLiteral("Fallback"));
    VideoTitle shared = title(QStringLiteral("Shared"));
    shared.layouts.insert(QStringLiteral("shared"), {0.3, 0.7, 0.5, 10});
    VideoTitle own = shared;
    // The copy needs an id of its own, as the lookup below tells the titles apart by id.
    own.id = QUuid::createUuid();
    // This title now has a layout for "shared" and one for "out"; the output's own must win when
    // "out" is rendered.
    own.layouts.insert(QStringLiteral("out"), {0.6, 0.4, 0.5, 0});
    own.titleTrackID = track.id;
    design.titles = {fallback, shared, own};

    const QList<VideoRenderedTitle> rendered = VideoFrameInstruction::renderTitles(design, portrait, "out");
    ASSERT_EQ(rendered.size(), 3);
    // Looks titles up by id, so the test does not depend on the order of the list. The lambda
    // returns a value and so cannot use ASSERT; on a miss it records the failure and hands back
    // the first title, which exists because the size was checked above.
    const auto find = [&](const VideoTitle& t) {
        const auto found = std::find_if(rendered.begin(), rendered.end(),
                                        [&](const VideoRenderedTitle& r) { return r.title().id == t.id; });
        EXPECT_NE(found, rendered.end());
        return found == rendered.end() ? rendered.front() : *found;
    };
    // With no layout for the output and no shared one, the title falls back to a wide box near the
    // top of the frame.
    EXPECT_EQ(find(fallback).layout(), (VideoTextLayout{0.5, 0.2, 0.86, 0}));
    EXPECT_EQ(find(shared).layout(), (VideoTextLayout{0.3, 0.7, 0.5, 10}));
    EXPECT_EQ(find(own).layout(), (VideoTextLayout{0.6, 0.4, 0.5, 0}));
    EXPECT_FALSE(find(fallback).effects());
    EXPECT_EQ(find(own).effects(), track.effects);
    for (const VideoRenderedTitle& r : rendered) {
        EXPECT_EQ(r.size(), portrait);
        EXPECT_TRUE(r.still());
    }
    EXPECT_TRUE(VideoFrameInstruction::renderTitles(VideoDesign(), portrait, "out").isEmpty());

    // One title that cannot be drawn fails the whole output.
    struct Case {
        const char* name;
        std::function<void(VideoTitle&)> breakTitle;
    };
    // Both titles are refused only on drawing: 3D lettering is not available for captions, and 200
    // letters are too many for 3D text.
    const Case cases[] = {
        {"3D caption",
         [](VideoTitle& t) {
             t.threeD = Creator3DTextConfiguration();
             t.isCaption = true;
         }},
        {"3D text too long",
         [](VideoTitle& t) {
             t.threeD = Creator3DTextConfiguration();
             t.text = QString(200, QLatin1Char('x'));
         }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one breakage from leaking into the next; index 1 is the
        // title named shared, whose id stays the same.
        VideoDesign broken = design;
        c.breakTitle(broken.titles[1]);
        EXPECT_THROW(VideoFrameInstruction::renderTitles(broken, portrait, "out"), UserFacingError) << c.name;
        // Drawn lazily, the same title only fails once its picture is asked for.
        const QList<VideoRenderedTitle> lazy = VideoRenderedTitle::titles(broken, portrait, "out", true);
        ASSERT_EQ(lazy.size(), 3) << c.name;
        for (const VideoRenderedTitle& r : lazy) {
            // The start lies within the title's span, so the request really reaches the drawing.
            // The two intact titles must still give a picture beside the broken one.
            if (r.title().id == shared.id)
                EXPECT_THROW(r.frame(r.title().start), UserFacingError) << c.name;
            else
                EXPECT_TRUE(r.frame(r.title().start)) << c.name;
        }
    }
}
