#pragma once

#include <QWidget>

// The rounded backdrop of a rack's slot rows: corner radius 6, the text colour at 5.5 % over a
// 1-pixel inside border of it at 12 %. Its children lie on it through its own layout.
class EffectSlotBackground final : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal cornerRadius = 6;
    static constexpr qreal fillOpacity = 0.055;
    static constexpr qreal borderOpacity = 0.12;

    explicit EffectSlotBackground(QWidget* parent = nullptr);

    // Paints the backdrop into `rect` with the given fill opacity; shared with the add placeholder.
    static void paint(QPainter& painter, const QRectF& rect, qreal fill);

protected:
    void paintEvent(QPaintEvent* event) override;
};
