#pragma once

#include "render/meters/VideoStereoPeak.h"

#include <QLinearGradient>
#include <QWidget>

// A stereo sample-peak meter in dBFS, -60 at the bottom to 0 at the top: a bar per channel with a
// held-peak marker. The owner sets the values; it repaints only when they change.
class MixerLevelMeter final : public QWidget {
    Q_OBJECT
public:
    static constexpr int barGap = 2;
    static constexpr QSize masterSize{18, 112};

    explicit MixerLevelMeter(QWidget* parent = nullptr);

    VideoStereoPeak levels() const { return m_levels; }
    VideoStereoPeak held() const { return m_held; }
    void setValues(VideoStereoPeak levels, VideoStereoPeak held);

    // The bars' rectangles, left then right.
    QRectF barRect(int channel) const;

    static QString helpText();

    QSize sizeHint() const override { return masterSize; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void paintBar(QPainter& painter, const QRectF& bar, double level, double held) const;

    VideoStereoPeak m_levels;
    VideoStereoPeak m_held;
    QLinearGradient m_gradient;
};
