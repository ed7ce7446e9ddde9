#pragma once

#include "model/CaptionPresentation.h"
#include "model/CaptionStyle.h"

#include <QTextLayout>
#include <QTimer>
#include <QWidget>

#include <optional>

class Clock;

// A caption style playing on a sample phrase, looping every 2.4 s: redrawn about 30 times a second
// while shown, except Clean, which is drawn once. The text is laid out once per text, highlighted
// word and width, so a frame only transforms and draws it.
class CaptionStylePreview final : public QWidget {
    Q_OBJECT
public:
    static constexpr double loop = 2.4;
    static constexpr int interval = 33; // ms

    explicit CaptionStylePreview(CaptionStyle style, QWidget* parent = nullptr);
    CaptionStylePreview(CaptionStyle style, const Clock& clock, QWidget* parent = nullptr);

    CaptionStyle style() const { return m_style; }
    void setStyle(CaptionStyle style);
    bool animating() const { return m_timer.isActive(); }

    // The sample caption of a style: "Create once. Share everywhere." from 0 to 2.4 s.
    static VideoTitle sample(CaptionStyle style);
    // Seconds into the loop now: seconds of the clock since 2001-01-01 modulo the loop.
    double loopTime() const;
    CaptionPresentation presentation() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void syncTimer();
    const QTextLayout& layout(const QString& text, std::optional<qsizetype> highlight, int width);

    CaptionStyle m_style;
    const Clock& m_clock;
    QTimer m_timer;
    QTextLayout m_layout;
    QString m_laidText;
    std::optional<qsizetype> m_laidHighlight;
    int m_laidWidth = -1;
};
