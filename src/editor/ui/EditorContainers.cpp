/*
 * Lays out a fixed-size sheet as one padded content widget holding a top-left aligned stack, which
 * callers fill through stack().
 */
#include "editor/ui/EditorContainers.h"

#include "ui/SheetDimming.h"

#include <QVBoxLayout>

namespace {

QVBoxLayout* leadingStack(QWidget* host, int padding, int spacing)
{
    auto* stack = new QVBoxLayout(host);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(spacing);
    stack->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return stack;
}

} // namespace

DestinationSheet::DestinationSheet(QWidget* parent) : QDialog(parent)
{
    setWindowModality(Qt::WindowModal);
    SheetDimming::attach(this);
    setFixedSize(640, 620);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_content = new QWidget(this);
    outer->addWidget(m_content);
    m_stack = leadingStack(m_content, 24, 20);
}

// Disabling the one content widget disables everything inside it, while the dialog itself stays
// enabled.
void DestinationSheet::setLocked(bool locked)
{
    m_content->setEnabled(!locked);
}
