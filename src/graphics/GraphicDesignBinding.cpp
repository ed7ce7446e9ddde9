/*
 * Stores one design and emits changed only after a write of a value that compares unequal.
 */
#include "GraphicDesignBinding.h"

GraphicDesignBinding::GraphicDesignBinding(GraphicDesign initial, QObject* parent)
    : QObject(parent), m_value(std::move(initial))
{
}

void GraphicDesignBinding::write(const GraphicDesign& design)
{
    if (m_value == design)
        return;
    m_value = design;
    emit changed();
}
