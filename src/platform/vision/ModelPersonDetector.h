#pragma once

#include "platform/vision/ModelPersonSegmenter.h"
#include "platform/vision/PersonDetector.h"

// People as the learned segmentation model sees them: its probability map at even odds or more,
// split into connected parts; a part covering at least 1 % of the map is a person, with its peak
// probability as the confidence, its bounding box and its probability-weighted centroid as the
// centre. Far or small people are missed, as the model misses them.
class ModelPersonDetector final : public PersonDetector {
public:
    static constexpr double threshold = 0.5;
    static constexpr double minimumShare = 0.01;

    explicit ModelPersonDetector(QString modelFolder = ModelPersonSegmenter::defaultModelFolder());

    std::vector<DetectedPerson> detect(const cv::Mat& rgba) override;

    // The people of one probability map (CV_32FC1), largest first.
    static std::vector<DetectedPerson> people(const cv::Mat& probability);

private:
    ModelPersonSegmenter m_segmenter;
};
