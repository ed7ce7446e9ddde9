#pragma once

#include "platform/vision/ObjectTracker.h"
#include "platform/vision/PersonDetector.h"

// Follows a person through a detector: in each picture the person overlapping the previous box most
// is the subject, with the detector's confidence; nobody overlapping it means the subject is gone.
class DetectedPersonTracker final : public ObjectTracker {
public:
    explicit DetectedPersonTracker(PersonDetector& detector) : m_detector(detector) {}

    void start(const cv::Mat& rgba, const Geometry::Rect& box) override;
    std::optional<TrackedObject> update(const cv::Mat& rgba) override;

private:
    PersonDetector& m_detector;
    Geometry::Rect m_previous;
};
