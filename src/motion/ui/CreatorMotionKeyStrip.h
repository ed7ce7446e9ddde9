#pragma once

#include "model/TitleMotionKeyframe.h"
#include "motion/CreatorMotionKeyStripGeometry.h"

#include <QList>
#include <QPainterPath>
#include <QStaticText>
#include <QWidget>

#include <functional>

// The element's movement keys as diamonds on its span, with ticks at tenths, the playhead and the
// span's bounds and key count. A press over the strip and every move while it is held scrub: `seek`
// gets the time on the frame grid under the pointer. Painted from shapes built when the keys, the
// span or the width change.
class CreatorMotionKeyStrip final : public QWidget {
    Q_OBJECT
public:
    using Range = CreatorMotionKeyStripGeometry::Range;

    CreatorMotionKeyStrip(QList<TitleMotionKeyframe> keys, Range range, double position, int fps,
                          std::function<void(double)> seek, QWidget* parent = nullptr);

    void setKeys(const QList<TitleMotionKeyframe>& keys);
    void setRange(Range range);
    void setPosition(double position);
    void setFps(int fps);

    const QList<TitleMotionKeyframe>& keys() const { return m_keys; }
    Range range() const { return m_range; }
    double position() const { return m_position; }
    int fps() const { return m_fps; }
    // The playhead's rectangle at the current width.
    QRectF playheadRect() const;
    // The key marks as drawn.
    const QPainterPath& marks() const { return m_marks; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuildShapes();
    void rebuildLabels();
    void scrub(double x);

    QList<TitleMotionKeyframe> m_keys;
    Range m_range;
    double m_position = 0;
    int m_fps = 30;
    std::function<void(double)> m_seek;

    QPainterPath m_background;
    QPainterPath m_ticks;
    QPainterPath m_marks;
    QStaticText m_lower;
    QStaticText m_count;
    QStaticText m_upper;
    QFont m_labelFont;
};
