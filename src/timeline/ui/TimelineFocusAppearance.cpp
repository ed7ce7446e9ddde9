/*
 * Switches off the macOS focus rectangle for the given widget, which must not be null.
 */
#include "timeline/ui/TimelineFocusAppearance.h"

#include <QWidget>

void TimelineFocusAppearance::apply(QWidget* widget)
{
    widget->setAttribute(Qt::WA_MacShowFocusRect, false);
}
