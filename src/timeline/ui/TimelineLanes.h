#pragma once

#include <QHash>
#include <QWidget>

class TimelineResizeGrip;
class VideoTimelineViewState;

// The lanes column: one custom-painted widget holding the ruler strip, the overlay rows and the
// media lanes, in its own coordinates ("editorTimeline": x = seconds × pixelsPerSecond). Each media
// lane carries a resize grip along its lower edge.
class TimelineLanes final : public QWidget {
    Q_OBJECT
public:
    explicit TimelineLanes(VideoTimelineViewState& state, QWidget* parent = nullptr);

    // Sizes the widget and places the grips from the state's layout.
    void sync();
    TimelineResizeGrip* grip(const QString& trackKey) const { return m_grips.value(trackKey); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VideoTimelineViewState& m_state;
    QHash<QString, TimelineResizeGrip*> m_grips;
};
