/*
 * Turns a list view the caller owns into a wrapping icon grid, setting nothing but view
 * properties.
 */
#include "inspector/ui/GalleryGrid.h"

#include <QListView>

void setUpGalleryGrid(QListView& view)
{
    view.setViewMode(QListView::IconMode);
    view.setFlow(QListView::LeftToRight);
    view.setWrapping(true);
    // Adjust lays the cells out again on resize, so the columns follow the width.
    view.setResizeMode(QListView::Adjust);
    view.setMovement(QListView::Static);
    view.setUniformItemSizes(true);
    view.setSelectionMode(QAbstractItemView::NoSelection);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setMouseTracking(true);
    view.viewport()->setAutoFillBackground(false);
}
