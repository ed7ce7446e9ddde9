#pragma once

#include <QImage>
#include <QSize>

// Where finished pictures get their pixels (8-bit images, and the media layer's pixel buffers). A null
// image or a refused size means the memory could not be had; callers answer with their own sentence.
namespace ImageAllocation {

// A new image of `size` and `format`, its pixels not cleared; null when it cannot be allocated.
QImage image(QSize size, QImage::Format format);

// Whether pixels for a picture of `size` may be asked for; false only while a Shortage lasts.
bool available(QSize size);

// For tests: while alive, pictures of at least `pixels` pixels cannot be allocated, as when memory
// runs out. One at a time.
class Shortage {
public:
    explicit Shortage(qint64 pixels);
    ~Shortage();
    Shortage(const Shortage&) = delete;
    Shortage& operator=(const Shortage&) = delete;
};

} // namespace ImageAllocation
