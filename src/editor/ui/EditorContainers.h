#pragma once

#include <QDialog>

class QVBoxLayout;

// The frames the editor gives to the panels it presents: each lays its content out in one
// leading-aligned vertical stack at its own padding and spacing.

// The destination sheet: a window-modal dialog of 640 × 620 whose content is disabled while
// the editor is locked. The window behind it is dimmed while it shows.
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
