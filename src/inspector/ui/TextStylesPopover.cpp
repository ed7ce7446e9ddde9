/*
 * Opens as a Qt popup, so a click outside closes it.
 */
#include "inspector/ui/TextStylesPopover.h"

#include "inspector/ui/InspectorStack.h"

TextStylesPopover::TextStylesPopover(QWidget* parent) : QFrame(parent, Qt::Popup)
{
    setFixedWidth(480);
    m_stack = inspectorStack(this, 16, 12);
}
