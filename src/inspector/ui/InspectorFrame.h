#pragma once

#include <QScrollArea>

class QVBoxLayout;

// The inspector's scrolling content, as wide as the inspector: a leading-aligned stack at padding
// 14 and spacing 17, disabled while the editor is locked.
class InspectorFrame : public QScrollArea {
    Q_OBJECT
public:
    explicit InspectorFrame(QWidget* parent = nullptr);
    QVBoxLayout* stack() const { return m_stack; }
    void setLocked(bool locked);
    // Back to the top.
    void scrollToTop();

private:
    QVBoxLayout* m_stack;
};
