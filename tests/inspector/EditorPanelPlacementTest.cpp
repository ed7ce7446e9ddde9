/*
 * Checks where an editor panel opens, given its size, the usable screen area and the owner window.
 * A table of cases goes through a single placement function, and an empty result means the panel
 * is left unplaced.
 */
#include "inspector/EditorPanelPlacement.h"

#include <gtest/gtest.h>

namespace {

struct PlacementCase {
    const char* what;
    QSize size;
    std::optional<QRect> available;
    std::optional<QRect> owner;
    std::optional<QRect> expected;
};

// A screen below a 25-pixel bar.
const QRect screen(0, 25, 1440, 875);

} // namespace

TEST(EditorPanelPlacementTest, PanelsOpenInsideTheOwnersRightEdgeAndNeverLeaveTheScreenSideways)
{
    // The panel's x is the owner's right edge less 12 and the panel's width, then held within the
    // screen: 1200 - 12 - 380 = 808, while 500 - 12 - 660 = -172 becomes 0. The y is always the
    // screen's top plus 12, whatever the owner's top, even when the height was cut to the full
    // screen.
    const QList<PlacementCase> cases{
        {"right edge 12 inside the owner's, top 12 below the screen's", {380, 560}, screen, QRect(200, 100, 1000, 700),
         QRect(808, 37, 380, 560)},
        {"owner at the left edge, panel wider than the room left of its right edge", {660, 560}, screen,
         QRect(0, 25, 500, 800), QRect(0, 37, 660, 560)},
        {"owner reaching past the screen's right edge", {380, 560}, screen, QRect(1200, 100, 800, 600),
         QRect(1060, 37, 380, 560)},
        {"larger than the screen: cut in each dimension", {2000, 1000}, screen, QRect(100, 100, 900, 700),
         QRect(0, 37, 1440, 875)},
        {"only wider than the screen", {1600, 300}, screen, QRect(100, 100, 900, 700), QRect(0, 37, 1440, 300)},
        {"only taller than the screen", {300, 900}, screen, QRect(100, 100, 900, 700), QRect(688, 37, 300, 875)},
        {"no owner window: the screen stands in", {380, 560}, screen, std::nullopt, QRect(1048, 37, 380, 560)},
        {"a second screen to the right", {620, 720}, QRect(1440, 0, 2560, 1400), QRect(1600, 100, 1200, 800),
         QRect(2168, 12, 620, 720)},
        {"a screen left of the origin", {380, 560}, QRect(-1280, 0, 1280, 1024), std::nullopt,
         QRect(-392, 12, 380, 560)},
        {"no screen: unplaced", {380, 560}, std::nullopt, QRect(0, 0, 800, 600), std::nullopt},
    };
    for (const PlacementCase& c : cases)
        EXPECT_EQ(EditorPanelPlacement::frame(c.size, c.available, c.owner), c.expected) << c.what;
}
