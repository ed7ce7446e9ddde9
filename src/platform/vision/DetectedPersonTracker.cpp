/*
 * Picks in each picture the detection sharing the largest area with the last matched box, which
 * start() seeds and update() moves along.
 */
#include "platform/vision/DetectedPersonTracker.h"

void DetectedPersonTracker::start(const cv::Mat&, const Geometry::Rect& box)
{
    m_previous = box;
}

std::optional<TrackedObject> DetectedPersonTracker::update(const cv::Mat& rgba)
{
    std::optional<TrackedObject> best;
    double bestOverlap = 0;
    for (const DetectedPerson& person : m_detector.detect(rgba)) {
        const Geometry::Rect common = person.box.intersected(m_previous);
        const double overlap = common.isEmpty() ? 0 : common.size.width * common.size.height;
        // Strictly greater, so boxes that merely touch never match and a tie keeps the earlier
        // detection.
        if (overlap > bestOverlap) {
            bestOverlap = overlap;
            best = TrackedObject{person.box, person.center, person.confidence};
        }
    }
    // A miss keeps the old box, so a subject who reappears there is matched again.
    if (best)
        m_previous = best->box;
    return best;
}
