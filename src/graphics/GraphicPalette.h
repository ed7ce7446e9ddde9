#pragma once

#include <QString>
#include <QtGlobal>

// A named set of three 24-bit colours (0xRRGGBB) for a graphic.
struct GraphicPalette {
    QString id;
    QString name;
    quint32 background = 0;
    quint32 foreground = 0;
    quint32 accent = 0;

    bool operator==(const GraphicPalette&) const = default;
};
