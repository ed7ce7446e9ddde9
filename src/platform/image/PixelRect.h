#pragma once

#include <algorithm>

// A rectangle of whole pixels in image coordinates: origin at the bottom left, y up.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelRect&) const = default;

    int maxX() const { return x + width; }
    int maxY() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool contains(int px, int py) const { return px >= x && px < maxX() && py >= y && py < maxY(); }
    bool contains(const PixelRect& other) const
    {
        return other.isEmpty() || (other.x >= x && other.y >= y && other.maxX() <= maxX() && other.maxY() <= maxY());
    }
    // The rectangle grown by `amount` pixels on every side.
    PixelRect outset(int amount) const { return {x - amount, y - amount, width + 2 * amount, height + 2 * amount}; }
    // An empty rectangle when the two do not meet.
    PixelRect intersected(const PixelRect& other) const
    {
        const int x0 = std::max(x, other.x), y0 = std::max(y, other.y);
        const int x1 = std::min(maxX(), other.maxX()), y1 = std::min(maxY(), other.maxY());
        if (x1 <= x0 || y1 <= y0)
            return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // The smallest rectangle holding both; an empty one does not count.
    PixelRect united(const PixelRect& other) const
    {
        if (isEmpty())
            return other;
        if (other.isEmpty())
            return *this;
        const int x0 = std::min(x, other.x), y0 = std::min(y, other.y);
        return {x0, y0, std::max(maxX(), other.maxX()) - x0, std::max(maxY(), other.maxY()) - y0};
    }
};
