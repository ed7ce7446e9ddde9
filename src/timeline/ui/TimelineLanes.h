#pragma once

#include <QCursor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QWidget>

class TimelinePlayheadView;
class TimelineResizeGrip;
class VideoTimelineViewState;

// The lanes column: one custom-painted widget holding the ruler strip, the overlay rows and the
// media lanes, in its own coordinates ("editorTimeline": x = seconds × pixelsPerSecond), with the
// beat grid in the lane backgrounds and the playhead view above its other children. Pressing or
// dragging on the ruler strip or the playhead column scrubs. Each media lane carries a resize grip along its lower edge.
class TimelineLanes final : public QWidget {
    Q_OBJECT
public:
    explicit TimelineLanes(VideoTimelineViewState& state, QWidget* parent = nullptr);

    // Sizes the widget and places the grips from the state's layout.
    void sync();
    // Repaints the playhead where it was and where it is now.
    void positionChanged();
    TimelineResizeGrip* grip(const QString& trackKey) const { return m_grips.value(trackKey); }
    // The playhead column in lanes coordinates, and the view painting it.
    QRectF playheadColumn() const;
    TimelinePlayheadView* playhead() const { return m_playhead; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class Gesture { none, ruler, playhead };

    void paintRuler(QPainter& painter, const QRect& exposed) const;
    void paintBeatLines(QPainter& painter, const QRect& exposed) const;
    bool playheadTakesPointer() const;
    void setHovered(bool hovered, double y);
    void showPlayheadCursor();
    void updatePlayhead();

    VideoTimelineViewState& m_state;
    QHash<QString, TimelineResizeGrip*> m_grips;
    TimelinePlayheadView* m_playhead = nullptr;
    QList<double> m_beatTimes; // drawn beat-grid times, empty unless the grid shows
    QFont m_labelFont;
    Gesture m_gesture = Gesture::none;
    bool m_cursorSet = false;
    QCursor m_cursorBefore;
};
