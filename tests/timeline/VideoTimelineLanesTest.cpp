#include "TimelineTestProject.h"
#include "TimelineViewHarness.h"

#include "timeline/TimelineCaptionStyleDrop.h"

using namespace TimelineTestProject;
using Selection = VideoTimelineSelection;

namespace {

VideoTitle onTrack(VideoTitle title, const QString& track)
{
    title.titleTrackID = track;
    return title;
}

// Two title lanes (A holds titles 1 and 2, B title 3) and one graphic.
VideoDesign overlays()
{
    VideoDesign design;
    design.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("A")),
                          VideoTitleTrack(std::nullopt, QStringLiteral("B"))};
    design.titles = {onTrack(title(1, 0, 2), "A"), onTrack(title(2, 3, 5), "A"), onTrack(title(3, 0, 4), "B")};
    design.graphics = {graphic(11, 1, 3)};
    return design;
}

class VideoTimelineLanesTest : public TimelineViewHarness {};

// ---- caption-style drop ----

struct Applied {
    CaptionStyle style;
    QSet<QUuid> ids;
    std::optional<QString> profileID;
};

TEST_F(VideoTimelineLanesTest, CaptionStyleDropRestylesOnlyATitleRowsLane)
{
    profileID = QStringLiteral("square");
    VideoTimelineViewState& view = make(overlays());
    const QList<TimelineOverlayLayout::Row> rows = view.layout().overlayLayout.rows;
    ASSERT_EQ(rows.size(), 3);

    // The default seam refuses every payload.
    EXPECT_FALSE(view.dropCaptionStyle(rows[0], {QStringLiteral("style:Word Pop")}));

    std::optional<Applied> applied;
    view.captionStyleDrop.parse = [](const QString& text) -> std::optional<CaptionStyle> {
        return text == QStringLiteral("style:Word Pop") ? std::optional(CaptionStyle::wordPop) : std::nullopt;
    };
    view.captionStyleDrop.apply = [&](VideoDesign& changed, CaptionStyle style, const QSet<QUuid>& ids,
                                      const std::optional<QString>& profile) {
        applied = Applied{style, ids, profile};
        changed.titles[0].text = QStringLiteral("styled");
    };
    const struct {
        const char* name;
        int row;
        QStringList texts;
    } refused[] = {{"graphics row", 2, {QStringLiteral("style:Word Pop")}},
                   {"empty drop", 0, {}},
                   {"other text", 0, {QStringLiteral("hello"), QStringLiteral("style:Word Pop")}}};
    for (const auto& drop : refused) {
        EXPECT_FALSE(view.dropCaptionStyle(rows[drop.row], drop.texts)) << drop.name;
        EXPECT_FALSE(applied) << drop.name;
    }
    EXPECT_EQ(writes, 0);

    EXPECT_TRUE(view.dropCaptionStyle(rows[0], {QStringLiteral("style:Word Pop")}));
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->style, CaptionStyle::wordPop);
    EXPECT_EQ(applied->ids, (QSet<QUuid>{uid(1), uid(2)}));
    EXPECT_EQ(applied->profileID, profileID);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(design.titles[0].text, QStringLiteral("styled"));
}

} // namespace
