/*
 * Checks the geometry of the safe-area outline and that the guide is painted only when its
 * preference is on. The outline is compared as plain numbers; the painting is checked by grabbing
 * the parent widget, which includes its child guide, and reading pixels.
 */
#include "settings/ui/CreatorSafeAreaGuide.h"

#include "settings/CreatorSettingsState.h"
#include "base/UserDefaults.h"

#include "support/ScreenGrab.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

struct OutlineCase {
    const char* name;
    QSizeF frame;
    QRectF outline;
};

// Tall frames are inset 10% at the left and top, but end at 82% of the width and 73% of the
// height: 360 × 640 gives right 295.2 and bottom 467.2. Wide and square frames keep 10% on every
// side, so 640 × 360 ends at 576 and 324.
TEST(CreatorSafeAreaGuideTest, OutlinesTallFramesWithTheirOwnMargins)
{
    const OutlineCase cases[] = {
        {"9:16", {360, 640}, QRectF(QPointF(36, 64), QPointF(295.2, 467.2))},
        {"4:5", {400, 500}, QRectF(QPointF(40, 50), QPointF(328, 365))},
        {"16:9", {640, 360}, QRectF(QPointF(64, 36), QPointF(576, 324))},
        {"1:1", {500, 500}, QRectF(QPointF(50, 50), QPointF(450, 450))},
    };
    for (const OutlineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF outline = CreatorSafeAreaGuide::outline(c.frame, CreatorSafeAreaGuide::isVertical(c.frame));
        EXPECT_NEAR(outline.left(), c.outline.left(), 1e-9);
        EXPECT_NEAR(outline.top(), c.outline.top(), 1e-9);
        EXPECT_NEAR(outline.right(), c.outline.right(), 1e-9);
        EXPECT_NEAR(outline.bottom(), c.outline.bottom(), 1e-9);
    }
}

TEST(CreatorSafeAreaGuideTest, DrawsOverThePreviewOnlyWhileTheSwitchIsOn)
{
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
    QWidget preview;
    preview.setAutoFillBackground(true);
    QPalette gray = preview.palette();
    // A known flat gray, so a brighter pixel must come from the guide.
    gray.setColor(QPalette::Window, QColor(80, 80, 80));
    preview.setPalette(gray);
    preview.resize(360, 640);
    preview.show();
    auto* guide = new CreatorSafeAreaGuide(true, &preview);
    guide->show();
    EXPECT_EQ(guide->geometry(), preview.rect());
    EXPECT_TRUE(guide->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(guide->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(guide->accessibleName().isEmpty());

    // The left edge of the outline at x 36, below the label.
    const auto edge = [&preview] { return preview.grab().toImage().pixelColor(36, 200); };
    EXPECT_EQ(edge(), QColor(80, 80, 80));
    CreatorSettingsState::setFlag(CreatorSettingsState::safeAreasKey, true);
    bool dashed = false;
    const QImage on = preview.grab().toImage();
    // The line is dashed, so one row could fall in a gap; ten rows are scanned for a pixel clearly
    // brighter than the background's lightness of 80.
    for (int y = 150; y < 160; ++y)
        dashed = dashed || on.pixelColor(36, y).lightness() > 150;
    EXPECT_TRUE(dashed);
    saveScreen(preview);

    preview.resize(640, 360); // follows the preview's size
    EXPECT_EQ(guide->geometry(), preview.rect());
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
}

} // namespace
