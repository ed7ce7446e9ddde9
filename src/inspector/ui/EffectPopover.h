#pragma once

#include <QScrollArea>

class QVBoxLayout;

// The scrolling container of every rack panel: a column spaced 12, padded 16, that scrolls
// vertically, at least 330 × 260 and ideally 370 wide and `height` high.
class EffectPopover final : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int minimumWidth = 330;
    static constexpr int idealWidth = 370;
    static constexpr int minimumHeight = 260;
    static constexpr int spacing = 12;
    static constexpr int padding = 16;

    explicit EffectPopover(int height, QWidget* parent = nullptr);

    QWidget* body() const { return m_body; }
    QVBoxLayout* column() const { return m_column; }
    int idealHeight() const { return m_height; }

    QSize sizeHint() const override { return {idealWidth, m_height}; }
    QSize minimumSizeHint() const override { return {minimumWidth, minimumHeight}; }

private:
    int m_height;
    QWidget* m_body;
    QVBoxLayout* m_column;
};
