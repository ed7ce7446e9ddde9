#pragma once

#include <QImage>
#include <QString>

#include <opencv2/core.hpp>

// Public-domain photographs from Debian's python3-skimage, read where the package installs them
// (VT_TEST_PHOTO_DIR, set by the build). An empty matrix when the file cannot be read.
inline cv::Mat testPhotograph(const char* fileName)
{
    const QImage image = QImage(QStringLiteral(VT_TEST_PHOTO_DIR "/") + QString::fromLatin1(fileName))
                             .convertToFormat(QImage::Format_RGBA8888);
    if (image.isNull())
        return {};
    return cv::Mat(image.height(), image.width(), CV_8UC4, const_cast<uchar*>(image.constBits()),
                   static_cast<size_t>(image.bytesPerLine()))
        .clone();
}

// The share of `mask` (CV_8UC1) inside `box` that is more person than not.
inline double personShare(const cv::Mat& mask, const cv::Rect& box)
{
    return static_cast<double>(cv::countNonZero(mask(box) > 127)) / box.area();
}
