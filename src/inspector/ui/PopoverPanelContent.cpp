/*
 * Gives the whole area of a panel, without margins, to one effect popover of the requested height.
 */
#include "inspector/ui/PopoverPanelContent.h"

#include "inspector/ui/EffectPopover.h"

#include <QVBoxLayout>

PopoverPanelContent::PopoverPanelContent(int height, QWidget* parent)
    : EditorPanelContent(parent), popover(new EffectPopover(height, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(popover);
}
