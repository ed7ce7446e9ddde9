#include "platform/vision/CsrtObjectTracker.h"

#include "platform/vision/VisionError.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/tracking.hpp>

#include <algorithm>
#include <cmath>

namespace {

cv::Mat greyOf(const cv::Mat& rgba)
{
    if (rgba.empty() || rgba.type() != CV_8UC4)
        throw VisionError(QStringLiteral("The picture to track in is not 8-bit RGBA"));
    cv::Mat grey;
    cv::cvtColor(rgba, grey, cv::COLOR_RGBA2GRAY);
    return grey;
}

cv::Rect pixelBox(const Geometry::Rect& box, const cv::Size& size)
{
    const int left = int(std::lround(box.minX() * size.width));
    const int top = int(std::lround(box.minY() * size.height));
    const int right = int(std::lround(box.maxX() * size.width));
    const int bottom = int(std::lround(box.maxY() * size.height));
    return cv::Rect(left, top, std::max(right - left, 1), std::max(bottom - top, 1));
}

} // namespace

CsrtObjectTracker::CsrtObjectTracker() = default;
CsrtObjectTracker::~CsrtObjectTracker() = default;

cv::Mat CsrtObjectTracker::patch(const cv::Mat& grey, const cv::Rect& box) const
{
    const cv::Rect inside = box & cv::Rect(0, 0, grey.cols, grey.rows);
    if (inside.area() <= 0)
        return {};
    // Parts of the box beyond the picture count as black, so a subject leaving the frame loses
    // its likeness.
    cv::Mat full = cv::Mat::zeros(box.size(), CV_8UC1);
    grey(inside).copyTo(full(cv::Rect(inside.x - box.x, inside.y - box.y, inside.width, inside.height)));
    cv::Mat scaled;
    cv::resize(full, scaled, cv::Size(patchSide, patchSide), 0, 0, cv::INTER_AREA);
    return scaled;
}

double CsrtObjectTracker::correlation(const cv::Mat& a, const cv::Mat& b)
{
    if (a.empty() || b.empty() || a.size() != b.size())
        return 0;
    cv::Mat fa, fb;
    a.convertTo(fa, CV_64F);
    b.convertTo(fb, CV_64F);
    fa -= cv::mean(fa)[0];
    fb -= cv::mean(fb)[0];
    const double na = cv::norm(fa);
    const double nb = cv::norm(fb);
    // A flat patch (a plain covering surface: under one grey level of spread) carries no likeness.
    const double samples = std::sqrt(double(a.total()));
    if (na / samples < 1 || nb / samples < 1)
        return 0;
    const double value = fa.dot(fb) / (na * nb);
    return std::clamp(value, 0.0, 1.0);
}

void CsrtObjectTracker::start(const cv::Mat& rgba, const Geometry::Rect& box)
{
    const cv::Mat grey = greyOf(rgba);
    const cv::Rect seed = pixelBox(box, grey.size()) & cv::Rect(0, 0, grey.cols, grey.rows);
    if (seed.area() <= 0)
        throw VisionError(QStringLiteral("The subject's box lies outside the picture"));
    try {
        cv::TrackerCSRT::Params params;
        params.psr_threshold = 0.035f;
        // The colour segmentation of the subject costs two thirds of each update and adds nothing
        // to the hold on a subject in view: off.
        params.use_segmentation = false;
        m_tracker = cv::TrackerCSRT::create(params);
        cv::Mat bgr;
        cv::cvtColor(rgba, bgr, cv::COLOR_RGBA2BGR);
        m_tracker->init(bgr, seed);
    } catch (const cv::Exception& error) {
        throw VisionError(QStringLiteral("The tracker could not start: %1").arg(QString::fromStdString(error.msg)));
    }
    m_seed = patch(grey, seed);
    m_seedSize = seed.size();
}

std::optional<TrackedObject> CsrtObjectTracker::update(const cv::Mat& rgba)
{
    if (!m_tracker)
        throw VisionError(QStringLiteral("The tracker was not started"));
    const cv::Mat grey = greyOf(rgba);
    cv::Mat bgr;
    cv::cvtColor(rgba, bgr, cv::COLOR_RGBA2BGR);
    cv::Rect found;
    bool ok = false;
    try {
        ok = m_tracker->update(bgr, found);
    } catch (const cv::Exception& error) {
        throw VisionError(QStringLiteral("The tracker failed: %1").arg(QString::fromStdString(error.msg)));
    }
    if (found.width <= 0 || found.height <= 0)
        return std::nullopt;
    const double width = grey.cols;
    const double height = grey.rows;
    TrackedObject object;
    object.box = {{found.x / width, found.y / height}, {found.width / width, found.height / height}};
    object.center = {object.box.midX(), object.box.midY()};
    if (ok) {
        // The tracker's size estimate wanders on its own; the likeness is also taken at the seed's
        // size around the tracked centre, and the better of the two counts.
        const cv::Point2d middle(found.x + found.width / 2.0, found.y + found.height / 2.0);
        const cv::Rect seedSized(int(std::lround(middle.x - m_seedSize.width / 2.0)),
                                 int(std::lround(middle.y - m_seedSize.height / 2.0)), m_seedSize.width,
                                 m_seedSize.height);
        object.confidence = std::max(correlation(m_seed, patch(grey, found)), correlation(m_seed, patch(grey, seedSized)));
    }
    return object;
}
