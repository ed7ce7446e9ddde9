#include "HogPersonSegmenter.h"

#include "platform/vision/VisionError.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

// The detector looks at pictures of at most this longest side; people down to about a fifth of
// the picture's height are still found.
constexpr int detectionSide = 640;
// GrabCut runs at this longest side and the mask is scaled back up.
constexpr int cutSide = 320;
constexpr int cutIterations = 3;
// The detector's window holds a person with a margin above and below; padding by a fifth of the
// height lets it find someone who fills the frame from head to foot.
constexpr double detectionPadding = 0.2;
// GrabCut's colour models need a few samples on each side.
constexpr int minimumSamples = 16;

cv::Size scaledSize(cv::Size size, double scale)
{
    return {std::max(1, static_cast<int>(std::lround(size.width * scale))),
            std::max(1, static_cast<int>(std::lround(size.height * scale)))};
}

cv::Mat resized(const cv::Mat& image, cv::Size size)
{
    if (image.size() == size)
        return image;
    cv::Mat result;
    const bool shrinking = size.width <= image.cols && size.height <= image.rows;
    cv::resize(image, result, size, 0, 0, shrinking ? cv::INTER_AREA : cv::INTER_LINEAR);
    return result;
}

// `rect` of a picture of size `from` in pixels of a picture of size `to`.
cv::Rect rescaled(const cv::Rect& rect, cv::Size from, cv::Size to)
{
    const double fx = static_cast<double>(to.width) / from.width, fy = static_cast<double>(to.height) / from.height;
    const int x0 = static_cast<int>(std::floor(rect.x * fx)), y0 = static_cast<int>(std::floor(rect.y * fy));
    const int x1 = static_cast<int>(std::ceil(rect.br().x * fx)), y1 = static_cast<int>(std::ceil(rect.br().y * fy));
    return cv::Rect(x0, y0, x1 - x0, y1 - y0) & cv::Rect({}, to);
}

cv::Rect grown(const cv::Rect& rect, double horizontal, double vertical, cv::Size bounds)
{
    const int dx = static_cast<int>(std::ceil(rect.width * horizontal));
    const int dy = static_cast<int>(std::ceil(rect.height * vertical));
    return cv::Rect(rect.x - dx, rect.y - dy, rect.width + 2 * dx, rect.height + 2 * dy) & cv::Rect({}, bounds);
}

void checkPicture(const cv::Mat& rgba)
{
    if (rgba.type() != CV_8UC4 || rgba.empty() || rgba.cols > PersonSegmenter::maximumSide
        || rgba.rows > PersonSegmenter::maximumSide)
        throw VisionError(QStringLiteral("the picture is not an 8-bit RGBA image of at most 1024 pixels"));
}

} // namespace

HogPersonSegmenter::HogPersonSegmenter()
{
    m_detector.setSVMDetector(cv::HOGDescriptor::getDefaultPeopleDetector());
}

std::vector<cv::Rect> HogPersonSegmenter::detectPeople(const cv::Mat& rgba) const
{
    checkPicture(rgba);
    try {
        cv::Mat bgr;
        cv::cvtColor(rgba, bgr, cv::COLOR_RGBA2BGR);
        return detect(bgr);
    } catch (const cv::Exception& error) {
        throw VisionError(QString::fromStdString(error.err));
    }
}

cv::Mat HogPersonSegmenter::segment(const cv::Mat& rgba)
{
    checkPicture(rgba);
    try {
        cv::Mat bgr;
        cv::cvtColor(rgba, bgr, cv::COLOR_RGBA2BGR);
        const std::vector<cv::Rect> people = detect(bgr);
        if (people.empty())
            return cv::Mat::zeros(rgba.size(), CV_8UC1);
        return cutOut(bgr, people);
    } catch (const cv::Exception& error) {
        throw VisionError(QString::fromStdString(error.err));
    }
}

std::vector<cv::Rect> HogPersonSegmenter::detect(const cv::Mat& bgr) const
{
    // Shrink large pictures, and enlarge tiny ones so the padded picture holds one detector window.
    const cv::Size window = m_detector.winSize;
    const int padding = static_cast<int>(std::ceil(bgr.rows * detectionPadding));
    double scale = std::min(1.0, static_cast<double>(detectionSide) / std::max(bgr.cols, bgr.rows));
    scale = std::max({scale, static_cast<double>(window.height) / (bgr.rows + 2 * padding),
                      static_cast<double>(window.width) / (bgr.cols + 2 * padding)});
    const cv::Mat picture = resized(bgr, scaledSize(bgr.size(), scale));
    const int border = static_cast<int>(std::ceil(picture.rows * detectionPadding));
    cv::Mat padded;
    cv::copyMakeBorder(picture, padded, border, border, border, border, cv::BORDER_REPLICATE);
    if (padded.cols < window.width || padded.rows < window.height)
        return {};

    std::vector<cv::Rect> found;
    std::vector<double> weights;
    m_detector.detectMultiScale(padded, found, weights, 0, cv::Size(8, 8), cv::Size(0, 0), 1.05, 2);

    std::vector<cv::Rect> people;
    for (const cv::Rect& rect : found) {
        const cv::Rect inPicture = cv::Rect(rect.x - border, rect.y - border, rect.width, rect.height)
            & cv::Rect({}, picture.size());
        const cv::Rect person = rescaled(inPicture, picture.size(), bgr.size());
        if (!person.empty())
            people.push_back(person);
    }
    return people;
}

cv::Mat HogPersonSegmenter::cutOut(const cv::Mat& bgr, const std::vector<cv::Rect>& people) const
{
    const double scale = std::min(1.0, static_cast<double>(cutSide) / std::max(bgr.cols, bgr.rows));
    const cv::Mat picture = resized(bgr, scaledSize(bgr.size(), scale));

    // Certain background far from everyone, probable background around each detection, probable
    // person inside it.
    cv::Mat labels(picture.size(), CV_8UC1, cv::Scalar(cv::GC_BGD));
    std::vector<cv::Rect> boxes;
    for (const cv::Rect& person : people)
        boxes.push_back(rescaled(person, bgr.size(), picture.size()));
    for (const cv::Rect& box : boxes)
        labels(grown(box, 0.15, 0.05, picture.size())).setTo(cv::GC_PR_BGD);
    for (const cv::Rect& box : boxes)
        labels(box).setTo(cv::GC_PR_FGD);

    int background = cv::countNonZero(labels != cv::GC_PR_FGD);
    if (background < minimumSamples) {
        // The detections cover the whole picture: its outer pixels are the best background guess.
        labels.row(0).setTo(cv::GC_PR_BGD);
        labels.row(labels.rows - 1).setTo(cv::GC_PR_BGD);
        labels.col(0).setTo(cv::GC_PR_BGD);
        labels.col(labels.cols - 1).setTo(cv::GC_PR_BGD);
        background = cv::countNonZero(labels != cv::GC_PR_FGD);
    }
    const int foreground = cv::countNonZero(labels == cv::GC_PR_FGD);
    if (background >= minimumSamples && foreground >= minimumSamples) {
        cv::Mat backgroundModel, foregroundModel;
        cv::grabCut(picture, labels, cv::Rect(), backgroundModel, foregroundModel, cutIterations,
                    cv::GC_INIT_WITH_MASK);
    }

    cv::Mat mask = (labels == cv::GC_FGD) | (labels == cv::GC_PR_FGD);
    // Close pinholes and drop specks before scaling the mask up with soft edges.
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(3, 3));
    cv::morphologyEx(mask, mask, cv::MORPH_CLOSE, kernel);
    cv::morphologyEx(mask, mask, cv::MORPH_OPEN, kernel);
    if (mask.size() == bgr.size())
        return mask;
    cv::Mat full;
    cv::resize(mask, full, bgr.size(), 0, 0, cv::INTER_LINEAR);
    return full;
}
