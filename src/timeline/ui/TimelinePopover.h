#pragma once

#include <QFrame>

#include <functional>

// A popover of the timeline: a popup frame of fixed width around its content that closes on a press
// outside (the press is not passed on) and reports every way of closing once through `onClosed`.
class TimelinePopover final : public QFrame {
    Q_OBJECT
public:
    TimelinePopover(QWidget* content, int width, int margin, std::function<void()> onClosed,
                    QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }

    // Centred below the anchor.
    void showBelow(QWidget* anchor);
    // Centred across the anchor, its top `top` points below the anchor's top.
    void showOver(QWidget* anchor, int top);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void place(QPoint topCentre);

    QWidget* m_content;
    std::function<void()> m_onClosed;
};
