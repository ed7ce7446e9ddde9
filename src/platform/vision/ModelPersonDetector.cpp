/*
 * Turns the segmenter's probability map into a list of people: detect() obtains the map, and
 * people() thresholds it, labels the connected parts, measures each and sorts them by area.
 * people() is static and needs no loaded model. Boxes and centres are divided by the map's own
 * size, so they fit the picture although the two differ in resolution and aspect.
 */
#include "platform/vision/ModelPersonDetector.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

ModelPersonDetector::ModelPersonDetector(QString modelFolder) : m_segmenter(std::move(modelFolder)) {}

std::vector<DetectedPerson> ModelPersonDetector::detect(const cv::Mat& rgba)
{
    return people(m_segmenter.probability(rgba));
}

std::vector<DetectedPerson> ModelPersonDetector::people(const cv::Mat& probability)
{
    std::vector<DetectedPerson> found;
    if (probability.empty())
        return found;
    const cv::Mat likely = probability >= threshold;
    cv::Mat labels, stats, centroids;
    const int count = cv::connectedComponentsWithStats(likely, labels, stats, centroids, 8, CV_32S);
    const double width = probability.cols;
    const double height = probability.rows;
    // On a 256 × 256 map this is 655.36, so a part of 655 pixels is dropped and one of 656 is
    // kept.
    const double minimumArea = minimumShare * double(probability.total());
    std::vector<int> areas;
    // Label 0 is the background.
    for (int label = 1; label < count; ++label) {
        const int area = stats.at<int>(label, cv::CC_STAT_AREA);
        if (area < minimumArea)
            continue;
        const cv::Rect bounds(stats.at<int>(label, cv::CC_STAT_LEFT), stats.at<int>(label, cv::CC_STAT_TOP),
                              stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT));
        double peak = 0, weight = 0, sumX = 0, sumY = 0;
        for (int row = bounds.y; row < bounds.y + bounds.height; ++row) {
            const int* labelRow = labels.ptr<int>(row);
            const float* valueRow = probability.ptr<float>(row);
            for (int column = bounds.x; column < bounds.x + bounds.width; ++column) {
                // The bounding box of one part can enclose pixels of another, which must not count
                // towards this one.
                if (labelRow[column] != label)
                    continue;
                const double value = valueRow[column];
                peak = std::max(peak, value);
                weight += value;
                // Pixel centres.
                sumX += value * (column + 0.5);
                sumY += value * (row + 0.5);
            }
        }
        DetectedPerson person;
        person.confidence = peak;
        person.box = {{bounds.x / width, bounds.y / height}, {bounds.width / width, bounds.height / height}};
        // The weight cannot be zero, since each pixel of a part is at least the threshold.
        person.center = {sumX / weight / width, sumY / weight / height};
        found.push_back(person);
        areas.push_back(area);
    }
    std::vector<size_t> order(found.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorts indices because DetectedPerson does not carry its area; equal areas keep their label
    // order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return areas[a] > areas[b]; });
    std::vector<DetectedPerson> sorted;
    for (size_t i : order)
        sorted.push_back(found[i]);
    return sorted;
}
