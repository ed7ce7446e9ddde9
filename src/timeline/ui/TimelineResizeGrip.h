#pragma once

#include <QWidget>

#include <functional>
#include <optional>

// The strip along a row's lower edge that resizes the row: a drag of at least 2 points changes its
// height, a double-click returns it to the overall track height. Drags measure in global
// coordinates, which do not move while the rows above grow or shrink.
class TimelineResizeGrip final : public QWidget {
    Q_OBJECT
public:
    static constexpr int stripHeight = 6;
    static constexpr int minimumDrag = 2;

    struct Actions {
        std::function<void(double translation)> drag; // on every move of a running drag
        std::function<void()> end;                    // when the drag ends
        std::function<void()> reset;                  // on a double-click
    };

    explicit TimelineResizeGrip(Actions actions, QWidget* parent = nullptr);

    void setActions(Actions actions) { m_actions = std::move(actions); }
    bool dragging() const { return m_dragging; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Actions m_actions;
    std::optional<double> m_pressY;
    bool m_dragging = false;
};
