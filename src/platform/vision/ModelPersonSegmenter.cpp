/*
 * Runs one of two ONNX networks on a picture and turns the answer into a person mask.
 * probability() checks the picture, chooses the model by its shape, has network() load that model
 * on first use and returns the raw map. segment() then scales the map to bytes, or returns zeros
 * when personPresent() rejects it. The loaded networks stay in the object and each pass changes
 * their state, so calls on one object must not overlap.
 */
#include "ModelPersonSegmenter.h"

#include "platform/vision/VisionError.h"

#include "base/AppPaths.h"

#include <QDir>
#include <QFileInfo>

#include <opencv2/imgproc.hpp>

namespace {

// A person is present when at least this share of the picture is more likely a person than not
// and some pixel is this sure; weak, scattered answers on empty scenes are dropped.
constexpr double presentShare = 0.01;
constexpr double presentPeak = 0.9;

void checkPicture(const cv::Mat& rgba)
{
    if (rgba.type() != CV_8UC4 || rgba.empty() || rgba.cols > PersonSegmenter::maximumSide
        || rgba.rows > PersonSegmenter::maximumSide)
        throw VisionError(QStringLiteral("the picture is not an 8-bit RGBA image of at most 1024 pixels"));
}

} // namespace

ModelPersonSegmenter::ModelPersonSegmenter(QString modelFolder)
    : m_modelFolder(std::move(modelFolder))
    , m_square{squareModelName(), cv::Size(256, 256), {}}
    , m_landscape{landscapeModelName(), cv::Size(256, 144), {}}
{
}

QString ModelPersonSegmenter::defaultModelFolder()
{
    return QDir(AppPaths::resources()).filePath(QStringLiteral("models"));
}

const char* ModelPersonSegmenter::squareModelName()
{
    return "selfie_segmentation.onnx";
}

const char* ModelPersonSegmenter::landscapeModelName()
{
    return "selfie_segmentation_landscape.onnx";
}

cv::dnn::Net& ModelPersonSegmenter::network(Model& model)
{
    if (!model.net.empty())
        return model.net;
    const QString path = QDir(m_modelFolder).filePath(QString::fromLatin1(model.fileName));
    const QString failure = QStringLiteral("the person-segmentation model could not be loaded");
    if (!QFileInfo(path).isFile())
        throw VisionError(failure);
    try {
        cv::dnn::Net net = cv::dnn::readNetFromONNX(QFile::encodeName(path).toStdString());
        if (net.empty())
            throw VisionError(failure);
        // OpenCV's own CPU layers run on cv::parallel_for_, whose thread count the image layer's
        // passes follow too.
        net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
        net.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);
        // Stored only once it is configured, so a failed load leaves the member empty and the next
        // call tries again.
        model.net = std::move(net);
    } catch (const cv::Exception&) {
        throw VisionError(failure);
    }
    return model.net;
}

cv::Mat ModelPersonSegmenter::probability(const cv::Mat& rgba)
{
    checkPicture(rgba);
    // A 1024 × 576 picture goes to the landscape model, while a square one goes to the square
    // model.
    Model& model = rgba.cols > rgba.rows ? m_landscape : m_square;
    cv::dnn::Net& net = network(model);
    try {
        // RGB in 0..1 at the model's size, scaled per axis. The picture is RGBA already, so the
        // channels need no swap.
        cv::Mat scaled, rgb;
        // Area averaging applies only when neither side grows: a 200 × 600 picture must widen to
        // 256, so it is interpolated linearly.
        const bool shrinking = model.inputSize.width <= rgba.cols && model.inputSize.height <= rgba.rows;
        cv::resize(rgba, scaled, model.inputSize, 0, 0, shrinking ? cv::INTER_AREA : cv::INTER_LINEAR);
        cv::cvtColor(scaled, rgb, cv::COLOR_RGBA2RGB);
        // Bytes become floats, 255 giving 1.0, arranged as one image of three colour planes.
        net.setInput(cv::dnn::blobFromImage(rgb, 1.0 / 255));
        const cv::Mat output = net.forward();
        // Only the number of values is compared, so extra dimensions of length 1 in the answer do
        // no harm.
        if (output.total() != static_cast<size_t>(model.inputSize.area()))
            throw VisionError(QStringLiteral("the person-segmentation model gave an answer of the wrong size"));
        // The inner matrix merely borrows the output's buffer; clone() gives the caller a map that
        // outlives it.
        return cv::Mat(model.inputSize, CV_32FC1, const_cast<float*>(output.ptr<float>())).clone();
    } catch (const cv::Exception& error) {
        throw VisionError(QString::fromStdString(error.err));
    }
}

bool ModelPersonSegmenter::personPresent(const cv::Mat& probability)
{
    if (probability.empty())
        return false;
    double peak = 0;
    cv::minMaxLoc(probability, nullptr, &peak);
    // On the 256 × 144 map, 1 % is 368.64, so at least 369 pixels must reach even odds.
    const double share = static_cast<double>(cv::countNonZero(probability >= 0.5)) / probability.total();
    return peak >= presentPeak && share >= presentShare;
}

cv::Mat ModelPersonSegmenter::segment(const cv::Mat& rgba)
{
    const cv::Mat found = probability(rgba);
    if (!personPresent(found))
        return cv::Mat::zeros(found.size(), CV_8UC1);
    cv::Mat mask;
    // Rounds and saturates, so 0.5 becomes 128 and the mask keeps soft values between 0 and 255.
    found.convertTo(mask, CV_8UC1, 255);
    return mask;
}
