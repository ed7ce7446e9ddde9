#pragma once

#include "inspector/ColorControlSection.h"

#include "base/EditorBinding.h"
#include "model/VideoColorWheels.h"

#include <QBrush>
#include <QList>
#include <QPainterPath>
#include <QWidget>

#include <functional>

class NumberField;
class QLabel;
class QPushButton;

// One range's vertical bar of the tonal board: painted, dragged like a fader from the press on,
// reset by a double-click. It reports levels; the board writes them.
class TonalLevelBar final : public QWidget {
    Q_OBJECT
public:
    TonalLevelBar(ColorControlSection section, VideoTonalRange range, QWidget* parent = nullptr);

    // Sets the level the thumb shows.
    void setLevel(double level);
    double level() const { return m_level; }

    std::function<void(double level)> onLevel;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void rebuild();
    void report(double level);

    ColorControlSection m_section;
    VideoTonalRange m_range;
    double m_level = 0;
    bool m_dragging = false;
    // Cached per size.
    QPainterPath m_back;
    QBrush m_fill;
    QColor m_thumbFill;
};

// The exposure or saturation of all four tonal ranges of a grade side by side: a bar and a number
// field per range, a help line and a reset. Every change writes the whole grade back.
class TonalAdjustmentBoard final : public QWidget {
    Q_OBJECT
public:
    TonalAdjustmentBoard(EditorBinding<VideoColorWheels> value, ColorControlSection section, QWidget* parent = nullptr);

    ColorControlSection section() const { return m_section; }
    double level(VideoTonalRange range) const;
    void setLevel(VideoTonalRange range, double level);

    TonalLevelBar* bar(VideoTonalRange range) const;
    NumberField* field(VideoTonalRange range) const;
    QPushButton* resetButton() const { return m_reset; }
    QLabel* helpLabel() const { return m_help; }

    // Reads the grade again.
    void refresh();

private:
    struct Column {
        VideoTonalRange range;
        TonalLevelBar* bar;
        NumberField* field;
    };

    void write(const VideoColorWheels& grade);

    EditorBinding<VideoColorWheels> m_value;
    ColorControlSection m_section;
    QList<Column> m_columns;
    QLabel* m_help;
    QPushButton* m_reset;
};
