#pragma once

#include "platform/vision/PersonSegmenter.h"

#include <QString>

#include <opencv2/dnn.hpp>

// Person segmentation with a learned model run by OpenCV's dnn module on the CPU, sharing OpenCV's
// thread pool with the image layer. Two converted models are installed: a square one (256 × 256)
// for pictures at most as wide as tall and a landscape one (256 × 144) for wider pictures. Each is
// loaded on first use. The model suits people near the camera; it also marks some large objects
// that fill the frame, and each picture is segmented on its own.
class ModelPersonSegmenter : public PersonSegmenter {
public:
    // The folder holding the converted models; by default the installed "models" resources.
    explicit ModelPersonSegmenter(QString modelFolder = defaultModelFolder());

    static QString defaultModelFolder();
    static const char* squareModelName();
    static const char* landscapeModelName();

    // The probability of a person at each pixel of the model's input (CV_32FC1, 256 × 256 or
    // 256 × 144), for `rgba` as segment() takes it. Throws VisionError.
    cv::Mat probability(const cv::Mat& rgba);

    // Whether a probability map holds a person: enough of it at least even odds and one clear peak.
    static bool personPresent(const cv::Mat& probability);

    // The mask at the model's resolution: the probability as 0 to 255, or all background when
    // personPresent() says nobody is there.
    cv::Mat segment(const cv::Mat& rgba) override;

private:
    struct Model {
        const char* fileName;
        cv::Size inputSize;
        cv::dnn::Net net;
    };

    cv::dnn::Net& network(Model& model);

    QString m_modelFolder;
    Model m_square;
    Model m_landscape;
};
