#include "inspector/ui/InspectorFrame.h"

#include "inspector/ui/InspectorStack.h"

#include <QScrollBar>
#include <QVBoxLayout>

InspectorFrame::InspectorFrame(QWidget* parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // The page's controls are the stops of the Tab chain, not the frame around them.
    setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget;
    // The page stretches to the full width; its rows align leading themselves.
    m_stack = inspectorStack(content, 14, 17, Qt::AlignTop);
    setWidget(content);
}

void InspectorFrame::setLocked(bool locked)
{
    widget()->setEnabled(!locked);
}

void InspectorFrame::scrollToTop()
{
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}
