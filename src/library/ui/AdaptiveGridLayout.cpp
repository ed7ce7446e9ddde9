/*
 * Arranges items in equal columns, row by row. Measuring and placing share arrange(), so the
 * height promised by heightForWidth() is worked out by the same rules as the final positions. The
 * column maths is a static function that needs no layout instance.
 */
#include "library/ui/AdaptiveGridLayout.h"

#include <QWidget>

#include <algorithm>

AdaptiveGridLayout::AdaptiveGridLayout(int minimum, int maximum, int spacing, QWidget* parent)
    : QLayout(parent)
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

AdaptiveGridLayout::~AdaptiveGridLayout()
{
    // The layout owns its items, and QLayout does not delete them itself.
    qDeleteAll(m_items);
}

AdaptiveGridLayout::Columns AdaptiveGridLayout::columns(int width, int minimum, int maximum, int spacing)
{
    width = std::max(width, 0);
    if (width < minimum)
        return {1, width, 0};
    // Each column is counted with one gap, so one extra gap is added to the width. With width 500,
    // minimum 150, maximum 155 and spacing 10, 510 / 160 gives 3 columns; (500 - 20) / 3 = 160 is
    // capped to 155, 485 is used and the left offset is 7.
    const int count = std::max(1, (width + spacing) / (minimum + spacing));
    const int columnWidth = std::min(maximum, (width - spacing * (count - 1)) / count);
    const int used = columnWidth * count + spacing * (count - 1);
    return {count, columnWidth, (width - used) / 2};
}

void AdaptiveGridLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem* AdaptiveGridLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem* AdaptiveGridLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    // Ownership passes to the caller here; the destructor no longer sees the item.
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

int AdaptiveGridLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // The height of 0 is harmless because arrange() reads only the position and width.
    return arrange(QRect(0, 0, width - margins.left() - margins.right(), 0), false) + margins.top()
        + margins.bottom();
}

QSize AdaptiveGridLayout::sizeHint() const
{
    return {m_maximum, heightForWidth(m_maximum)};
}

QSize AdaptiveGridLayout::minimumSize() const
{
    return {m_minimum, 0};
}

void AdaptiveGridLayout::setGeometry(const QRect& rect)
{
    // The base class stores the rectangle that geometry() returns.
    QLayout::setGeometry(rect);
    arrange(rect.marginsRemoved(contentsMargins()), true);
}

int AdaptiveGridLayout::arrange(const QRect& rect, bool place) const
{
    const Columns grid = columns(rect.width());
    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            shown.append(item);
    }
    int y = rect.top();
    for (qsizetype first = 0; first < shown.size(); first += grid.count) {
        const qsizetype last = std::min(first + grid.count, shown.size());
        int rowHeight = 0;
        for (qsizetype i = first; i < last; ++i) {
            QLayoutItem* item = shown[i];
            rowHeight = std::max(rowHeight, item->hasHeightForWidth() ? item->heightForWidth(grid.width)
                                                                      : item->sizeHint().height());
        }
        if (place) {
            for (qsizetype i = first; i < last; ++i) {
                // A short last row keeps the same columns and fills from the left.
                const int x = rect.left() + grid.left + int(i - first) * (grid.width + m_spacing);
                shown[i]->setGeometry(QRect(x, y, grid.width, rowHeight));
            }
        }
        y += rowHeight + m_spacing;
    }
    // The loop adds a gap after the last row too, which is taken off again: rows of 40 and 60 with
    // spacing 10 return 110, not 120.
    return shown.isEmpty() ? 0 : y - m_spacing - rect.top();
}
