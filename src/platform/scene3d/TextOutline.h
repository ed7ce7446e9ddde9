#pragma once

#include <QFont>
#include <QPainterPath>
#include <QString>

// The glyph outlines of a text, one line per line break, each line centred on x = 0; y points up
// and the first baseline lies at y = 0.
namespace TextOutline {

QPainterPath path(const QString& text, const QFont& font);

} // namespace TextOutline
