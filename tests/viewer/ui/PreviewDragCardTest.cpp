/*
 * Checks the drag's text payload and the size of its card, both at double density and at the
 * default.
 */
#include "viewer/ui/PreviewDragCard.h"

#include "model/VideoDesign.h"

#include "support/ScreenGrab.h"

#include <QDrag>
#include <QLabel>
#include <QMimeData>

#include <gtest/gtest.h>

TEST(PreviewDragCard, CarriesThePayloadAndTheCard)
{
    const VideoDesign design;
    const VideoPreviewGroup group = design.workspaceGroups().first();
    QObject source;
    // A ratio of 2 doubles the pixmap's pixels, while the card painted without a ratio measures
    // one card width.
    QDrag* drag = PreviewDragCard::makeDrag(&source, group, 2);
    EXPECT_TRUE(drag->mimeData()->text().startsWith(QStringLiteral("vellumtide-preview:")));
    EXPECT_EQ(drag->pixmap().width(), 2 * PreviewDragCard::width);

    QLabel shown;
    shown.setPixmap(PreviewDragCard::paint(group));
    shown.adjustSize();
    EXPECT_EQ(shown.width(), PreviewDragCard::width);
    saveScreen(shown);
}
