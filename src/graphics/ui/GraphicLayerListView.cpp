/*
 * Adds keyboard use to the layer list: keys act on the current row through the same delegate
 * callbacks as clicks.
 */
#include "GraphicLayerListView.h"

#include "graphics/ui/GraphicLayerDelegate.h"
#include "graphics/ui/GraphicLayerListModel.h"

#include <QKeyEvent>

GraphicLayerListView::GraphicLayerListView(GraphicLayerDelegate* delegate, QWidget* parent)
    : QListView(parent), m_delegate(delegate)
{
    // setItemDelegate does not take ownership, so the view becomes the parent and deletes the
    // delegate.
    m_delegate->setParent(this);
    setItemDelegate(m_delegate);
    setFocusPolicy(Qt::StrongFocus);
}

void GraphicLayerListView::keyPressEvent(QKeyEvent* event)
{
    // Enter on the number pad carries the keypad modifier and would otherwise fail the check
    // below.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const QModelIndex current = currentIndex();
    if (modifiers == Qt::NoModifier && current.isValid()) {
        const QUuid id = current.data(GraphicLayerListModel::idRole).toUuid();
        switch (event->key()) {
        case Qt::Key_Space:
            if (m_delegate->onToggleVisible)
                m_delegate->onToggleVisible(id);
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_delegate->onSelect)
                m_delegate->onSelect(id);
            event->accept();
            return;
        default: break;
        }
    }
    // Other keys, such as the arrows that move the current row, keep their usual effect.
    QListView::keyPressEvent(event);
}
