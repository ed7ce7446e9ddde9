/*
 * Sets up a scroll area around a body widget whose column keeps its content at the top.
 */
#include "inspector/ui/EffectPopover.h"

#include <QVBoxLayout>

EffectPopover::EffectPopover(int height, QWidget* parent)
    : QScrollArea(parent), m_height(height), m_body(new QWidget), m_column(new QVBoxLayout(m_body))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setMinimumSize(minimumWidth, minimumHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_column->setContentsMargins(padding, padding, padding, padding);
    m_column->setSpacing(spacing);
    m_column->setAlignment(Qt::AlignTop);
    m_body->setAutoFillBackground(false);
    // The scroll area takes ownership of the body. The column is already on it, as a layout added
    // later would leave the body invisible.
    setWidget(m_body);
    viewport()->setAutoFillBackground(false);
}
