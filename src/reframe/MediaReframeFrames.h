#pragma once

#include "reframe/ReframeFrameSource.h"

#include <QList>
#include <QString>

#include <memory>

// Reads the sample pictures of one file forward with one video reader (no seek per sample), on its
// own thread one sample ahead through a bounded queue, so decoding overlaps the analysis. Each
// picture is converted straight to at most 640 × 640 and turned upright by the track's preferred
// transform; a sample at or past the video track's end takes the last frame.
class MediaReframeFrames final : public ReframeFrameSource {
public:
    // Starts reading `times` (ascending). Throws MediaError when the file cannot be opened.
    MediaReframeFrames(const QString& path, QList<double> times);
    ~MediaReframeFrames() override;

    // The picture of the next time of the list; `time` must be that time.
    QImage next(double time) override;

    // A picture of `width` × `height` shrunk in proportion to at most 640 × 640 (never enlarged).
    static QSize scaledNaturalSize(double width, double height);

private:
    struct State;
    std::unique_ptr<State> d;
};
