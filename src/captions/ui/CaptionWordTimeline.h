#pragma once

#include "captions/CaptionTimingEditing.h"
#include "captions/CaptionWordTimelineLayout.h"

#include <QFont>
#include <QList>
#include <QScrollArea>
#include <QSizeF>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <optional>

class CaptionTimingWorkspaceState;

// The word chart: the ruler, and one lane per word of the captions around the viewport, painted
// from the layout and hit-tested through the same geometry. A word's box moves the word and its
// handles trim it once the pointer has travelled 2 points; the lane shows the edit from its own
// state and the project changes once, on release. The empty track scrubs the playhead.
class CaptionWordChart final : public QWidget {
    Q_OBJECT
public:
    static constexpr double dragThreshold = 2;

    explicit CaptionWordChart(CaptionTimingWorkspaceState& state, QWidget* parent = nullptr);

    // The size the chart is laid out for: its scroll area's.
    void setAvailable(QSizeF available);
    double laneWidth() const { return m_laneWidth; }
    const QList<CaptionWordLane>& lanes() const { return m_lanes; }
    const QList<CaptionWordTimelineLayout::RulerMark>& marks() const { return m_marks; }
    // The lane of a word, as laid out now; -1 when it has none.
    int laneOf(const QUuid& captionID, int index) const;
    QRectF trackRect(int lane) const;
    QRectF labelRect(int lane) const;
    // The running edit drag's difference in points, 0 when none runs.
    double dragPoints() const;
    bool dragging() const;
    // Ends a pointer interaction that lost its release: nothing is committed.
    void cancelInteraction();
    // The hover help at a point: the handles' texts, else none.
    QString helpAt(QPointF point) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Kind { none, label, edit, background };
    struct Interaction {
        Kind kind = Kind::none;
        QUuid captionID;
        int index = 0;
        CaptionTimingEdit edge = CaptionTimingEdit::move;
        QPointF pressed;
        bool dragging = false;
        double drag = 0; // points
        double lastTime = 0;
    };

    void rebuild();
    void movePlayhead();
    void updateLane(int lane);
    const CaptionWordLane* laneFor(const Interaction& interaction) const;
    double timeAt(const CaptionWordLane& lane, double chartX) const;
    CaptionWordLaneGeometry geometry(int lane) const;

    CaptionTimingWorkspaceState& m_state;
    QSizeF m_available;
    double m_laneWidth = 0;
    QList<CaptionWordLane> m_lanes;
    QStringList m_labels; // elided to the label column
    QList<CaptionWordTimelineLayout::RulerMark> m_marks;
    double m_playheadPosition = 0;
    Interaction m_interaction;
    QFont m_rulerFont;
    QFont m_headingFont;
    QFont m_boxFont;
};

// The chart in a scroll area that scrolls both ways.
class CaptionWordTimeline final : public QScrollArea {
    Q_OBJECT
public:
    explicit CaptionWordTimeline(CaptionTimingWorkspaceState& state, QWidget* parent = nullptr);

    CaptionWordChart* chart() const { return m_chart; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CaptionWordChart* m_chart = nullptr;
};
