#pragma once

#include <QWidget>

class VideoTimelineViewState;

// The playhead's shape over the lanes: the down triangle in the ruler strip, the line below it and,
// while hovered or dragged, the grip. It covers exactly the playhead column, stays above the lanes'
// other children and takes no mouse events: the lanes hit-test the column and drive the state.
class TimelinePlayheadView final : public QWidget {
    Q_OBJECT
public:
    explicit TimelinePlayheadView(const VideoTimelineViewState& state, QWidget* parent = nullptr);

    // Covers the column (in the parent's coordinates), centring the shape on its fractional centre.
    void setColumn(const QRectF& column);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const VideoTimelineViewState& m_state;
    double m_centre = 0;
};
