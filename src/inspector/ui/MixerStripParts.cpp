/*
 * Builds two small widgets for the mixer strips, each made as a child of the given parent and left
 * for the caller to lay out.
 */
#include "inspector/ui/MixerStripParts.h"

#include "inspector/ui/AudioEffectRack.h"
#include "ui/AppStyle.h"

#include <QFrame>
#include <QPalette>
#include <QScrollArea>

namespace MixerStripParts {

QScrollArea* rackScroll(AudioEffectRack* rack, int height, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFixedHeight(height);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->viewport()->setAutoFillBackground(false);
    rack->setAutoFillBackground(false);
    // The scroll area takes ownership of the rack here, so the rack is destroyed with it.
    scroll->setWidget(rack);
    return scroll;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    // A plain frame line is drawn in the WindowText colour, so recolouring that role recolours the
    // line.
    QPalette colours = line->palette();
    colours.setColor(QPalette::WindowText, AppStyle::colors().separator);
    line->setPalette(colours);
    line->setFixedHeight(1);
    return line;
}

} // namespace MixerStripParts
