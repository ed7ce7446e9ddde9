#pragma once

#include <QImage>
#include <QSize>

// Where the 8-bit images of finished pictures get their pixels. A null image means the memory could
// not be had; callers answer with their own sentence.
namespace ImageAllocation {

// A new image of `size` and `format`, its pixels not cleared; null when it cannot be allocated.
QImage image(QSize size, QImage::Format format);

// For tests: while alive, images of at least `pixels` pixels made through image() come back null,
// as when memory runs out. One at a time.
class Shortage {
public:
    explicit Shortage(qint64 pixels);
    ~Shortage();
    Shortage(const Shortage&) = delete;
    Shortage& operator=(const Shortage&) = delete;
};

} // namespace ImageAllocation
