#pragma once

#include <QFrame>

class QVBoxLayout;

// The text styles popover, 480 wide, its content in a leading-aligned stack.
class TextStylesPopover : public QFrame {
    Q_OBJECT
public:
    explicit TextStylesPopover(QWidget* parent = nullptr);
    QVBoxLayout* stack() const { return m_stack; }

private:
    QVBoxLayout* m_stack;
};
