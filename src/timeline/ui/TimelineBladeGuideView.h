#pragma once

#include "model/TimelineSnapSettings.h"

#include <QRect>
#include <QRectF>
#include <QString>
#include <QWidget>

// The Blade tool's guide over the timeline lanes: an orange vertical line where a cut would fall
// and a label with its time, at the top of the visible part. It takes no mouse events: clicks reach
// the lanes below, and its owner forwards the pointer's moves and its leaving.
class TimelineBladeGuideView final : public QWidget {
    Q_OBJECT
public:
    explicit TimelineBladeGuideView(QWidget* parent = nullptr);

    // Copied in by the owner; the guide moves with the next pointer position.
    double pixelsPerSecond = 42;
    double fps = 30;
    TimelineSnapSettings snap;

    // Places the line and the label for the pointer at `position` (in this widget).
    void showAt(const QPointF& position);
    // Hides both, as when the pointer leaves.
    void hideGuide();

    bool guideShown() const { return m_shown; }
    // The line's and the label's rectangles and the label's text, as last placed.
    QRectF lineRect() const { return m_line; }
    QRectF labelRect() const { return m_label; }
    QString labelText() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect paintedArea() const;

    bool m_shown = false;
    QRectF m_line;
    QRectF m_label;
    QString m_text;
};
