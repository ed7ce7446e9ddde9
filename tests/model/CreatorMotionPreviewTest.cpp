/*
 * Checks that a new preview holds the default pose and that setPose emits poseChanged even when
 * the pose stays the same, so two equal sets count 2.
 */
#include "model/CreatorMotionPreview.h"

#include <gtest/gtest.h>

TEST(CreatorMotionPreview, StartsAtRestAndNotifiesEverySet)
{
    CreatorMotionPreview preview;
    EXPECT_EQ(preview.pose(), CreatorMotionPose());
    int changes = 0;
    QObject::connect(&preview, &CreatorMotionPreview::poseChanged, [&changes] { ++changes; });
    preview.setPose({0.2, -0.1, 1.5, 30});
    preview.setPose({0.2, -0.1, 1.5, 30});
    EXPECT_EQ(preview.pose(), (CreatorMotionPose{0.2, -0.1, 1.5, 30}));
    EXPECT_EQ(changes, 2);
}
