/*
 * Builds a design with two titles on track A and one on track B, drops payloads on the first row
 * through the view, and reads the outcome from the written design and its write count. Refusals
 * run first, so the count is still zero when the accepted drop is measured. The second drop relies
 * on the state the first one left.
 */
#include "TimelineTestProject.h"
#include "TimelineViewHarness.h"

using namespace TimelineTestProject;

namespace {

VideoTitle onTrack(VideoTitle title, const QString& track)
{
    title.titleTrackID = track;
    return title;
}

class TimelineCaptionStyleDropTest : public TimelineViewHarness {};

// A caption style payload dropped on a title row styles that lane's titles in every linked
// destination, and the same drop again takes the style off.
TEST_F(TimelineCaptionStyleDropTest, APayloadOnATitleRowStylesItsLane)
{
    VideoDesign initial;
    initial.destinations = {VideoDestination::tikTok, VideoDestination::youtube};
    initial.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("A")),
                           VideoTitleTrack(std::nullopt, QStringLiteral("B"))};
    initial.titles = {onTrack(title(1, 0, 2), "A"), onTrack(title(2, 3, 5), "A"), onTrack(title(3, 0, 4), "B")};
    profileID = initial.profiles().first().id();
    VideoTimelineViewState& view = make(initial);
    const QList<TimelineOverlayLayout::Row> rows = view.layout().overlayLayout.rows;
    ASSERT_EQ(rows.size(), 2);

    // Wrong letter case, a missing prefix and an empty string are each refused, so the match is
    // exact.
    for (const char* refused : {"vellumtide-caption-style:word pop", "Word Pop", ""}) {
        EXPECT_FALSE(view.dropCaptionStyle(rows[0], {QString::fromUtf8(refused)})) << refused;
    }
    EXPECT_EQ(writes, 0);

    EXPECT_TRUE(view.dropCaptionStyle(rows[0], {QStringLiteral("vellumtide-caption-style:Word Pop")}));
    EXPECT_EQ(writes, 1);
    for (int index : {0, 1}) {
        const VideoTitle& styled = design.titles[index];
        // The title's own font stays; the style shows only in the values resolved per destination.
        EXPECT_EQ(styled.font, initial.titles[index].font);
        for (VideoDestination destination : initial.destinations) {
            EXPECT_EQ(styled.resolved(destination).appliedCaptionStyle, CaptionStyle::wordPop);
            EXPECT_EQ(styled.resolved(destination).size, 88);
        }
    }
    EXPECT_EQ(design.titles[2], initial.titles[2]);

    // Rows are fetched again because the earlier copy predates the first drop.
    EXPECT_TRUE(state->dropCaptionStyle(state->layout().overlayLayout.rows[0],
                                        {QStringLiteral("vellumtide-caption-style:Word Pop")}));
    const VideoTitle off = design.titles[0].resolved(VideoDestination::youtube);
    EXPECT_EQ(off.appliedCaptionStyle, std::nullopt);
    EXPECT_EQ(off.size, initial.titles[0].size);
    // Taking the style off still remembers which one the track had.
    EXPECT_EQ(off.rememberedTrackCaptionStyle, CaptionStyle::wordPop);
}

} // namespace
