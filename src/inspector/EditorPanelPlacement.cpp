/*
 * Computes a panel's opening rectangle in integer screen coordinates, falling back to the screen
 * as anchor when there is no owner.
 */
#include "inspector/EditorPanelPlacement.h"

#include <algorithm>

namespace EditorPanelPlacement {

std::optional<QRect> frame(QSize size, const std::optional<QRect>& available, const std::optional<QRect>& owner)
{
    if (!available)
        return std::nullopt;
    const QRect& screen = *available;
    const QRect& anchor = owner ? *owner : screen;
    const int width = std::min(screen.width(), size.width());
    const int height = std::min(screen.height(), size.height());
    // Right edges as the first column past the rectangle.
    const int anchorRight = anchor.x() + anchor.width();
    const int screenRight = screen.x() + screen.width();
    int x = anchorRight - width - inset;
    // An owner at x 100, 800 wide, and a 300 wide panel give 900 − 300 − 12 = 588. Since width
    // never exceeds the screen's, the right limit below cannot undo this left one.
    x = std::max(screen.x(), x);
    x = std::min(x, screenRight - width);
    return QRect(x, screen.y() + inset, width, height);
}

} // namespace EditorPanelPlacement
