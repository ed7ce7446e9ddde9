#pragma once

#include <QDialog>
#include <QFrame>
#include <QScrollArea>

class QVBoxLayout;

// The frames the editor gives to the panels it presents: each lays its content out in one
// leading-aligned vertical stack at its own padding and spacing.

// The destination sheet: a window-modal dialog of 640 × 620 whose content is disabled while
// the editor is locked.
class DestinationSheet : public QDialog {
    Q_OBJECT
public:
    explicit DestinationSheet(QWidget* parent = nullptr);
    QVBoxLayout* stack() const { return m_stack; }
    void setLocked(bool locked);

private:
    QWidget* m_content;
    QVBoxLayout* m_stack;
};

// The text styles popover, 480 wide.
class TextStylesPopover : public QFrame {
    Q_OBJECT
public:
    explicit TextStylesPopover(QWidget* parent = nullptr);
    QVBoxLayout* stack() const { return m_stack; }

private:
    QVBoxLayout* m_stack;
};

// The inspector's scrolling content, as wide as the inspector and disabled while the editor is locked.
class InspectorFrame : public QScrollArea {
    Q_OBJECT
public:
    explicit InspectorFrame(QWidget* parent = nullptr);
    QVBoxLayout* stack() const { return m_stack; }
    void setLocked(bool locked);

private:
    QVBoxLayout* m_stack;
};
