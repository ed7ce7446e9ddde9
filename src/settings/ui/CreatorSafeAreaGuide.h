#pragma once

#include <QRectF>
#include <QWidget>

// A dashed outline over an output preview marking where titles and captions should stay, with the
// label "TEXT SAFE AREA · APPROX.". Drawn only while "creator.safeAreas" is on, following the switch
// live. It takes no input, no focus and has no accessible text. Made over a preview, it covers the
// whole preview and follows its size.
class CreatorSafeAreaGuide final : public QWidget {
    Q_OBJECT
public:
    explicit CreatorSafeAreaGuide(bool vertical, QWidget* preview = nullptr);

    bool vertical() const { return m_vertical; }
    void setVertical(bool vertical);

    // Tall frames (width ÷ height below 1) use the vertical margins.
    static bool isVertical(const QSizeF& frame);
    // The outline within a frame of `size`: 0.72 × 0.63 of it when vertical, else 0.8 × 0.8, both
    // a tenth of the frame from its left and top.
    static QRectF outline(const QSizeF& size, bool vertical);

    static inline const QString label = QStringLiteral("TEXT SAFE AREA · APPROX.");

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_vertical;
};
