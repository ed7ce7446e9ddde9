/*
 * Checks three small helpers of the preview mosaic: the text a dragged preview carries, whether an
 * edit made in one output reaches another, and the size of the surface within a tile.
 */
#include "viewer/MosaicLayout.h"
#include "viewer/PreviewDragPayload.h"
#include "viewer/PreviewHitTesting.h"

#include "model/VideoDesign.h"

#include <gtest/gtest.h>

TEST(PreviewDragPayload, EncodesAndDecodesDestinations)
{
    const QList<VideoDestination> group{VideoDestination::tikTok, VideoDestination::snapchat};
    const QString text = PreviewDragPayload::encode(group);
    EXPECT_EQ(text, QStringLiteral("vellumtide-preview:TikTok|Snapchat Spotlight"));
    EXPECT_EQ(PreviewDragPayload::decode(text), group);
    EXPECT_EQ(PreviewDragPayload::decode(QStringLiteral("vellumtide-preview:||Nope|YouTube|")),
              (QList<VideoDestination>{VideoDestination::youtube}));
    // The prefix alone means an empty group; text without the prefix isn't a preview at all and
    // gives no value.
    EXPECT_EQ(PreviewDragPayload::decode(QStringLiteral("vellumtide-preview:")), QList<VideoDestination>{});
    EXPECT_EQ(PreviewDragPayload::decode(QStringLiteral("TikTok")), std::nullopt);
}

TEST(PreviewHitTesting, EditsReachOutputsWithoutEditsOfTheirOwn)
{
    VideoDesign design;
    design.destinations = {VideoDestination::tikTok, VideoDestination::youtube};
    const auto ids = [&design] {
        const QList<VideoOutputProfile> profiles = design.profiles();
        return std::pair(profiles.at(0).id(), profiles.at(1).id());
    };
    auto [vertical, wide] = ids();
    // The second argument is the output asked about, the third the one where the edit is made.
    EXPECT_TRUE(PreviewHitTesting::formatIsAffected(design, vertical, vertical));
    ASSERT_FALSE(design.localEditDestination(vertical));
    ASSERT_FALSE(design.localEditDestination(wide));
    EXPECT_TRUE(PreviewHitTesting::formatIsAffected(design, wide, vertical));

    design.setFormatLinked(false, VideoDestination::youtube);
    // The IDs are read again because the outputs are derived from the design just changed.
    std::tie(vertical, wide) = ids();
    ASSERT_TRUE(design.localEditDestination(wide));
    EXPECT_FALSE(PreviewHitTesting::formatIsAffected(design, vertical, wide)) << "edits kept to the unlinked output";
    EXPECT_FALSE(PreviewHitTesting::formatIsAffected(design, wide, vertical)) << "the asked output keeps its own";
    EXPECT_TRUE(PreviewHitTesting::formatIsAffected(design, wide, wide));
}

TEST(MosaicLayout, SurfaceFitsTheTile)
{
    // 24 comes off each axis: a width of 424 leaves 400. In the next case the height limits
    // instead: 224 leaves 200, and 2 × 200 = 400. A tile of 10 would go negative and is held at 1.
    EXPECT_EQ(MosaicLayout::surfaceSize({424, 1000}, 1.0), QSizeF(400, 400));
    EXPECT_EQ(MosaicLayout::surfaceSize({1000, 224}, 2.0), QSizeF(400, 200));
    EXPECT_EQ(MosaicLayout::surfaceSize({10, 10}, 1.0), QSizeF(1, 1));
}
