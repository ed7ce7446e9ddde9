#pragma once

#include "model/VideoTextLayout.h"
#include "model/VideoTitle.h"

#include "base/Geometry.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>

#include <memory>
#include <optional>

class QPainter;
class QTextLayout;

// A title's text laid out for one output frame: the font at size × s (s = the frame's shorter side
// / 1080, one point per pixel), lines wrapped to the box width and centred, and the box in the frame
// (top-left coordinates). Lines that do not fit in the box are not drawn.
class TitleTextLayout {
public:
    // The colour of a highlighted word.
    static constexpr QRgb highlightColor = 0xFFFFB347;

    // Nothing for an empty text, a frame side that is not positive, a layout number that is not
    // finite, or when there is no GUI application to lay text out with. A word index (among the
    // "\S+" matches) is drawn in the highlight colour; with `highlightOnly` every other character is
    // transparent.
    static std::optional<TitleTextLayout> make(const VideoTitle& title, Geometry::Size size,
                                               const VideoTextLayout& layout, std::optional<int> highlight = {},
                                               bool highlightOnly = false);

    double scale() const { return m_scale; }
    const QFont& font() const { return m_font; }
    // Pixels per em of the font (the point size for the frame).
    double pixelSize() const { return m_pixelSize; }
    const QRectF& box() const { return m_box; }
    // The start and length (in UTF-16 units of the text) of every drawn line.
    QList<std::pair<int, int>> lineRanges() const;

    // Draws the fitting lines in the box.
    void draw(QPainter& painter) const;

private:
    TitleTextLayout() = default;

    double m_scale = 1;
    double m_pixelSize = 0;
    QFont m_font;
    QRectF m_box;
    int m_drawnLines = 0;
    std::shared_ptr<QTextLayout> m_layout;
};
