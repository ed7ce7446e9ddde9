/*
 * Installs a vertical layout on the host, which then owns it, and returns it for filling.
 */
#include "inspector/ui/InspectorStack.h"

#include <QVBoxLayout>

QVBoxLayout* inspectorStack(QWidget* host, int padding, int spacing, Qt::Alignment alignment)
{
    auto* stack = new QVBoxLayout(host);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(spacing);
    stack->setAlignment(alignment);
    return stack;
}
