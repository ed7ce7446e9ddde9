#pragma once

#include <opencv2/imgproc.hpp>

#include <vector>

// A standing figure (head, shirt, arms, trousers) on a plain light backdrop, drawn into an 8-bit
// RGBA picture, top row first. The figure is `height` pixels tall, centred, feet towards the bottom.
inline cv::Mat personFigurePicture(int width, int height, double figureHeight)
{
    cv::Mat picture(height, width, CV_8UC4, cv::Scalar(220, 210, 200, 255));
    const double cx = width / 2.0, top = (height - figureHeight) / 2, u = figureHeight / 8;
    const auto at = [&](double x, double y) { return cv::Point(static_cast<int>(cx + x * u), static_cast<int>(top + y * u)); };
    const cv::Scalar skin(70, 50, 40, 255), shirt(30, 30, 60, 255), trousers(40, 30, 30, 255);
    cv::circle(picture, at(0, 0.5), static_cast<int>(u * 0.5), skin, cv::FILLED, cv::LINE_AA);
    cv::rectangle(picture, at(-0.2, 0.9), at(0.2, 1.2), skin, cv::FILLED);
    const std::vector<cv::Point> torso{at(-1, 1.2), at(1, 1.2), at(0.8, 4), at(-0.8, 4)};
    cv::fillConvexPoly(picture, torso, shirt, cv::LINE_AA);
    const int arm = static_cast<int>(u * 0.35), leg = static_cast<int>(u * 0.55);
    cv::line(picture, at(-0.95, 1.4), at(-1.3, 4), shirt, arm, cv::LINE_AA);
    cv::line(picture, at(0.95, 1.4), at(1.3, 4), shirt, arm, cv::LINE_AA);
    cv::line(picture, at(-0.45, 4), at(-0.6, 7.9), trousers, leg, cv::LINE_AA);
    cv::line(picture, at(0.45, 4), at(0.6, 7.9), trousers, leg, cv::LINE_AA);
    return picture;
}
