#include "TimelineTestProject.h"

#include "timeline/TitlePieceLinks.h"

#include "model/VideoDesign.h"

#include <gtest/gtest.h>

using namespace TimelineTestProject;
using D = VideoDestination;

// The model groups title pieces on its own (it cannot call the timeline); a font change spread
// over a group must reach exactly the pieces the timeline links.
TEST(TitleGroupAgreement, TheModelsGroupsAreTheTimelinesPieceLinks)
{
    VideoDesign design;
    design.destinations = {D::tikTok, D::instagramReels};
    for (int n = 1; n <= 9; ++n) {
        VideoTitle piece = title(n, n, n + 1);
        if (n <= 7)
            piece.pieceLinkID = uid(100);
        if (n == 8)
            piece.pieceLinkID = uid(101); // alone under its link id
        if (n == 4 || n == 5)
            piece.destinationScope = QSet<D>{D::tikTok};
        if (n == 6)
            piece.destinationScope = QSet<D>{D::instagramReels, D::tikTok};
        if (n == 7)
            piece.destinationScope = QSet<D>{}; // empty is not absent
        design.titles.append(piece);
    }

    for (int n = 1; n <= 10; ++n) {
        const VideoTimelineSelection item = VideoTimelineSelection::title(uid(n));
        VideoDesign edited = design;
        edited.setTitleGroupAppearance(uid(n), &VideoTitle::font, QStringLiteral("Anton-Regular"), std::nullopt, false);
        QSet<VideoTimelineSelection> reached;
        for (const VideoTitle& title : edited.titles) {
            if (title.font == QStringLiteral("Anton-Regular"))
                reached.insert(VideoTimelineSelection::title(title.id));
        }
        const QSet<VideoTimelineSelection> expected = n <= 9 ? TitlePieceLinks::members(item, design)
                                                             : QSet<VideoTimelineSelection>{};
        EXPECT_EQ(reached, expected) << "title " << n;
    }
}
