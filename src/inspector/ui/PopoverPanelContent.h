#pragma once

#include "inspector/ui/EditorPanel.h"

class EffectPopover;

// A rack panel's root: an effect popover `height` high that fills it.
class PopoverPanelContent : public EditorPanelContent {
public:
    PopoverPanelContent(int height, QWidget* parent);

    EffectPopover* const popover;
};
