/*
 * Tests how an edit to one output's framing is stored in a clip and, when linked, carried to the
 * other outputs. A test fills the clip's frames map, passes the edited output's complete new
 * framing to apply, then reads the map back. A linked output receives the change from the edited
 * output's previous framing, not the new values themselves, so the entries stored before the call
 * decide the expected numbers. The outputs are constants shared between tests, while each test
 * builds its own clip.
 */
#include "model/VideoFramingEdit.h"

#include <limits>

#include <gtest/gtest.h>

namespace {

const VideoOutputProfile vertical({VideoAspect::portrait, 1080, 30, VideoQuality::high}, {VideoDestination::tikTok},
                                  std::nullopt, false);
const VideoOutputProfile landscape({VideoAspect::landscape, 1080, 30, VideoQuality::high}, {VideoDestination::youtube},
                                   std::nullopt, false);
const VideoOutputProfile square({VideoAspect::square, 1080, 30, VideoQuality::high}, {VideoDestination::facebookFeed},
                                std::nullopt, false);
const QList<VideoOutputProfile> outputs = {vertical, landscape, square};

VideoFraming zoomed(double zoom, double x = 0.5, double y = 0.5)
{
    return VideoFraming(true, x, y, zoom, 0, 0, 0);
}

} // namespace

TEST(VideoFramingEdit, NormalizedRotation)
{
    // Results run from -180 up to but not including 180, so a half turn has a single form: 540
    // less one full turn is 180, which is then written as -180.
    const struct {
        double angle, expected;
    } cases[] = {{180, -180}, {190, -170}, {-190, 170}, {540, -180}, {-180, -180}, {0, 0}, {179.5, 179.5}, {-540, -180}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(VideoFramingEdit::normalizedRotation(c.angle), c.expected) << c.angle;
}

TEST(VideoFramingEdit, LinkedZoomIsRelativeAndLimited)
{
    VideoClip clip;
    clip.frames.insert(landscape.id(), zoomed(3, 0.1, 0.9));
    clip.frames.insert(square.id(), zoomed(0.5, 0.8, 0.2));

    // Doubling the vertical output's zoom (default 1 to 2), also moving its picture.
    VideoFramingEdit::apply(clip, outputs, vertical.id(), zoomed(2, 0, 1), true);
    EXPECT_EQ(clip.frames.value(vertical.id()), zoomed(2, 0, 1));
    // 3 doubled is 6, which is cut to the upper zoom limit of 5. The linked outputs keep their own
    // x and y, because a changed position is not carried.
    EXPECT_EQ(clip.frames.value(landscape.id()), zoomed(5, 0.1, 0.9));
    EXPECT_EQ(clip.frames.value(square.id()), zoomed(1, 0.8, 0.2));
    EXPECT_EQ(clip.frames.size(), 3);
}

TEST(VideoFramingEdit, UnlinkedEditStoresUnderTheEditedIDOnly)
{
    VideoClip clip;
    const VideoFraming byKey = zoomed(1.5);
    const VideoFraming byAspect = zoomed(0.8);
    clip.frames.insert(vertical.settings.key() + QStringLiteral("-old"), zoomed(4));
    clip.frames.insert(QStringLiteral("1920x1080-30-High-h264"), byKey);
    // The square output finds its framing through this aspect key; an unlinked edit must neither
    // change it nor add an entry under the square id.
    clip.frames.insert(QStringLiteral("1:1"), byAspect);
    ASSERT_EQ(clip.framing(landscape), byKey);

    const VideoFraming next = zoomed(3);
    QMap<QString, VideoFraming> expected = clip.frames;
    // The landscape output has no variant, so its id equals the settings key and this insert
    // replaces byKey.
    expected.insert(landscape.id(), next);
    VideoFramingEdit::apply(clip, outputs, landscape.id(), next, false);
    EXPECT_EQ(clip.frames, expected);

    // A variant output stores under its own id even though the settings key holds a framing.
    const VideoOutputProfile separate(landscape.settings, {VideoDestination::youtube}, QStringLiteral("3"), false);
    VideoFramingEdit::apply(clip, {separate}, separate.id(), zoomed(2), false);
    EXPECT_EQ(clip.frames.value(QStringLiteral("1920x1080-30-High-h264-3")), zoomed(2));
    EXPECT_EQ(clip.frames.value(QStringLiteral("1920x1080-30-High-h264")), next);
}

TEST(VideoFramingEdit, RefusedEditsLeaveTheClipUnchanged)
{
    VideoClip clip;
    clip.frames.insert(vertical.id(), zoomed(2));
    clip.frames.insert(landscape.id(), zoomed(1.5));
    const VideoClip before = clip;

    VideoFraming badKeys = zoomed(2);
    ReframeKeyframe key;
    key.x = key.y = 0.5;
    badKeys.reframeKeys = QList<ReframeKeyframe>{key, key};
    VideoFraming badMask = zoomed(2);
    badMask.mask = CreatorMaskConfiguration();
    badMask.mask->feather = 1;

    // Each framing is refused for its own reason: zoom over 5, two keys at one time, a feather
    // above 8%, rotation beyond 180. The edits are linked, so the comparison also shows that
    // nothing reached the landscape entry.
    for (const VideoFraming& next : {zoomed(6), badKeys, badMask, VideoFraming(true, 0.5, 0.5, 1, 0, 0, 200)}) {
        VideoFramingEdit::apply(clip, outputs, vertical.id(), next, true);
        EXPECT_EQ(clip, before);
    }
    VideoFramingEdit::apply(clip, outputs, QStringLiteral("720x1280-30-High-h264"), zoomed(3), true);
    EXPECT_EQ(clip, before);
    // An entry stored for the id is not enough; the output has to be in the list as well.
    VideoFramingEdit::apply(clip, {}, vertical.id(), zoomed(3), true);
    EXPECT_EQ(clip, before);
}

TEST(VideoFramingEdit, PanRotationCropAndDistortionAreCarriedRelatively)
{
    VideoClip clip;
    // Previous and next differ by panX +0.3, panY +0.25, rotation -340 and crop +0.1 on left,
    // right and bottom; these differences are what the linked framing receives.
    VideoFraming previous(true, 0.5, 0.5, 1, 0.1, 0, 170);
    previous.crop = {0.1, 0, 0, 0};
    VideoFraming linked(true, 0.3, 0.5, 1, 0.8, -0.5, -170);
    linked.crop = {0, 0.5, 0.2, 0};
    linked.distortion.points[0] = {0.1, 0.1};
    clip.frames.insert(vertical.id(), previous);
    clip.frames.insert(landscape.id(), linked);

    VideoFraming next(true, 0.5, 0.5, 1, 0.4, 0.25, -170);
    next.crop = {0.2, 0.1, 0, 0.1};
    // Moves the top-right corner by (-0.1, 0.05) from its default (1, 0). The linked framing has
    // moved another corner, so both offsets must survive.
    next.distortion.points[1] = {0.9, 0.05};
    VideoFramingEdit::apply(clip, {vertical, landscape}, vertical.id(), next, true);

    const VideoFraming carried = clip.frames.value(landscape.id());
    EXPECT_DOUBLE_EQ(carried.panX, 1);      // 0.8 + 0.3, limited
    EXPECT_DOUBLE_EQ(carried.panY, -0.25);  // -0.5 + 0.25
    EXPECT_DOUBLE_EQ(carried.rotation, -150); // -170 - 170 - 170, wrapped
    EXPECT_DOUBLE_EQ(carried.x, 0.3);
    EXPECT_NEAR(carried.crop.left, 0.1, 1e-12);
    EXPECT_NEAR(carried.crop.right, 0.6, 1e-12);
    EXPECT_NEAR(carried.crop.top, 0.2, 1e-12);
    EXPECT_NEAR(carried.crop.bottom, 0.1, 1e-12);
    EXPECT_EQ(carried.distortion.points[0], (FramingPoint{0.1, 0.1}));
    EXPECT_NEAR(carried.distortion.points[1].x, 0.9, 1e-12);
    EXPECT_NEAR(carried.distortion.points[1].y, 0.05, 1e-12);
}

TEST(VideoFramingEdit, InvalidRelativeCropOrDistortionKeepsTheLinkedOnes)
{
    VideoClip clip;
    VideoFraming linked = zoomed(1);
    // The edit adds 0.1 to the left crop, giving 0.6 + 0.4 = 1, which would leave no picture.
    linked.crop = {0.5, 0.4, 0, 0};
    linked.distortion.points[1] = {0.2, 0.8}; // turned the other way after the change below
    clip.frames.insert(landscape.id(), linked);
    VideoFraming threeCorners = zoomed(1);
    // With three corners the offsets of the four edited corners cannot be matched up, so this
    // distortion has to stay as it is.
    threeCorners.distortion.points.removeLast();
    clip.frames.insert(square.id(), threeCorners);

    VideoFraming next = zoomed(2);
    next.crop = {0.1, 0, 0, 0};
    next.distortion.points[1] = {0.6, 0.5};
    VideoFramingEdit::apply(clip, outputs, vertical.id(), next, true);

    const VideoFraming carried = clip.frames.value(landscape.id());
    EXPECT_EQ(carried.crop, linked.crop);             // left 0.6 with right 0.4 is not valid
    EXPECT_EQ(carried.distortion, linked.distortion); // (-0.2, 1.3) makes a crossing shape
    EXPECT_EQ(carried.zoom, 2);
    EXPECT_EQ(clip.frames.value(square.id()).distortion, threeCorners.distortion);
    EXPECT_EQ(clip.frames.value(square.id()).zoom, 2);
}

TEST(VideoFramingEdit, SwitchesMaskAndKeysAreCarriedOnlyWhenChanged)
{
    VideoClip clip;
    VideoFraming linked = zoomed(1);
    // Differs from the vertical output's default fill of true, so copying the edited framing as a
    // whole would be noticed.
    linked.fill = false;
    linked.mask = CreatorMaskConfiguration(CreatorMaskConfiguration::Mode::person);
    linked.reframeEnabled = true;
    clip.frames.insert(landscape.id(), linked);

    // Only the zoom changes: the linked output keeps its own fill, mask and key switch.
    VideoFramingEdit::apply(clip, {vertical, landscape}, vertical.id(), zoomed(1.2), true);
    VideoFraming carried = clip.frames.value(landscape.id());
    EXPECT_FALSE(carried.fill);
    EXPECT_EQ(carried.mask, linked.mask);
    EXPECT_EQ(carried.reframeEnabled, true);

    // Now the vertical output turns fill off, gains a mask and keys, and switches keys off.
    VideoFraming next = zoomed(1.2);
    next.fill = false;
    next.mask = CreatorMaskConfiguration();
    ReframeKeyframe key;
    key.x = key.y = 0.5;
    next.reframeKeys = QList<ReframeKeyframe>{key};
    next.reframeEnabled = false;
    // The previous framing is now the one stored by the first edit, so a zoom of 1.2 is no change
    // and the linked zoom stays at 1.2 instead of growing to 1.44.
    VideoFramingEdit::apply(clip, {vertical, landscape}, vertical.id(), next, true);
    carried = clip.frames.value(landscape.id());
    EXPECT_FALSE(carried.fill);
    EXPECT_EQ(carried.mask, next.mask);
    EXPECT_EQ(carried.reframeKeys, next.reframeKeys);
    EXPECT_EQ(carried.reframeEnabled, false);
    EXPECT_DOUBLE_EQ(carried.zoom, 1.2);
}
