/*
 * Samples a video eight times a second, follows one subject from sample to sample and writes a
 * framing key for each. The first picture supplies the seed, either the drawn box or the one
 * person detected, and starts the tracker; each later picture updates it and yields a key or ends
 * the run early with a notice. Positions have their origin at the top left throughout, except the
 * incoming box, which seedBox() flips once. The work is done over Parts, whose functions make the
 * reader, detector and trackers only when the run asks for them.
 */
#include "reframe/VideoAutoReframe.h"

#include "reframe/MediaReframeFrames.h"

#include "model/VideoEditorError.h"

#include "platform/vision/CsrtObjectTracker.h"
#include "platform/vision/DetectedPersonTracker.h"
#include "platform/vision/ModelPersonDetector.h"

#include "base/Cancellation.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace VideoAutoReframe {

namespace {

// Two decimals as C's "%.2f" writes them, whatever the locale.
QString twoDecimals(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return QString::fromLatin1(text);
}

const QString chooseSubject = QStringLiteral("Choose a subject to follow.");
const QString noPerson =
    QStringLiteral("No person was detected at the start. Draw a box around the subject and try again.");
const QString severalPeople = QStringLiteral("Several people are visible. Draw a box around the person to follow.");

QString lostNotice(double time)
{
    return QStringLiteral("Tracking lost the subject at %1s. The crop holds its last position afterward. "
                          "Review and correct the remaining keyframes in the inspector.")
        .arg(twoDecimals(time));
}

QString cutNotice(double time)
{
    return QStringLiteral("A possible cut or sudden subject change was found at %1s. Tracking stopped there; "
                          "review the remaining footage.")
        .arg(twoDecimals(time));
}

const QString readyNotice = QStringLiteral(
    "Auto Reframe is ready. Review the conversion; every framing keyframe can be corrected in the inspector.");

bool inUnitRange(double value)
{
    return std::isfinite(value) && value >= 0 && value <= 1;
}

// The drawn box (origin lower left) as the vision layer takes it (origin top left).
Geometry::Rect seedBox(const Geometry::Rect& subject)
{
    const Geometry::Rect& r = subject;
    // The 1e-9 admits a box that touches the edge but sums to slightly over 1 through rounding.
    // One at x 0.7 with width 0.4 is refused.
    if (!inUnitRange(r.origin.x) || !inUnitRange(r.origin.y) || !inUnitRange(r.size.width)
        || !inUnitRange(r.size.height) || r.isEmpty() || !(r.maxX() <= 1 + 1e-9) || !(r.maxY() <= 1 + 1e-9))
        throw VideoEditorError(chooseSubject);
    // Only y changes: a box at y 0.5 with height 0.3 has its top at 1 - 0.8 = 0.2.
    return {{r.origin.x, 1 - r.maxY()}, r.size};
}

// The picture as the vision layer reads it: RGBA bytes, top row first (a view of a converted copy).
cv::Mat visionPicture(QImage& converted, const QImage& picture)
{
    // The matrix below owns no pixels, so the caller must keep `converted` alive and unchanged
    // while using it. The row length is passed along because an image's rows may be padded.
    converted = picture.convertToFormat(QImage::Format_RGBA8888);
    return cv::Mat(converted.height(), converted.width(), CV_8UC4, converted.bits(),
                   size_t(converted.bytesPerLine()));
}

} // namespace

Geometry::Point anchor(Geometry::Point center, Geometry::Size source, VideoAspect aspect)
{
    // The output is taken as 100 high and r wide, and s is the least scale at which the source
    // covers it. What sticks out is ox across and oy down, and the position is the share of that
    // excess cut off at the left or top. For 1920 × 1080 and a ratio of 0.5625, r is 56.25, the
    // scaled width 177.78 and ox 121.53; a centre at x 0.6 gives (106.67 - 28.13) / 121.53 =
    // 0.646.
    const double r = ratio(aspect) * 100;
    const double s = std::max(r / source.width, 100 / source.height);
    const double ox = source.width * s - r;
    const double oy = source.height * s - 100;
    Geometry::Point position{0.5, 0.5};
    // An axis that fits exactly has nothing to shift, so it stays at 0.5 instead of being divided
    // by almost zero. The clamp stops the crop at the source's edge when the subject is close to
    // it.
    if (ox > 0.01)
        position.x = std::clamp((center.x * source.width * s - r / 2) / ox, 0.0, 1.0);
    if (oy > 0.01)
        position.y = std::clamp((center.y * source.height * s - 50) / oy, 0.0, 1.0);
    return position;
}

QList<double> sampleTimes(double duration)
{
    // A duration of 0.26 gives ceil(2.08) = 3 samples at 0, 0.125 and 0.243, the last pulled back
    // from 0.25. A duration of zero or less gives one sample at 0.
    const qsizetype count = duration > 0 ? std::max<qsizetype>(qsizetype(std::ceil(duration * 8)), 1) : 1;
    const double last = std::max(duration - 1.0 / 60, 0.0);
    QList<double> times;
    times.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        times.append(std::min(double(i) * sampleInterval, last));
    return times;
}

AutoReframeResult analyze(const Parts& parts, double duration, VideoAspect aspect,
                          const std::optional<Geometry::Rect>& subject,
                          const std::function<void(double)>& progress, std::stop_token stop)
{
    // A drawn box is checked before any frame is read.
    std::optional<Geometry::Rect> drawn;
    if (subject)
        drawn = seedBox(*subject);

    const QList<double> times = sampleTimes(duration);
    const double count = double(times.size());
    // Checked before the frame source is made, so a run already cancelled does not start reading.
    Cancellation::check(stop);
    std::unique_ptr<ReframeFrameSource> frames = parts.frames(times);
    std::unique_ptr<ObjectTracker> tracker;
    AutoReframeResult result;
    // The tracked centre of the sample before, not the position in its key, so that edge clamping
    // and the dead band do not distort the cut check.
    Geometry::Point previousCenter;

    for (qsizetype i = 0; i < times.size(); ++i) {
        Cancellation::check(stop);
        const double time = times.at(i);
        // Called once per time and in list order, as the source hands out pictures only in
        // sequence.
        const QImage picture = frames->next(time);
        QImage converted;
        const cv::Mat image = visionPicture(converted, picture);

        Geometry::Point center;
        if (i == 0) {
            Geometry::Rect seed;
            if (drawn) {
                seed = *drawn;
                center = {seed.midX(), seed.midY()};
                tracker = parts.boxTracker();
            } else {
                const std::vector<DetectedPerson> people = parts.detector().detect(image);
                std::optional<DetectedPerson> chosen;
                int kept = 0;
                for (const DetectedPerson& person : people) {
                    // The negated test also drops a NaN confidence. People at 0.9 and 0.4 leave
                    // one to follow; 0.9 and 0.5 count as several and are refused.
                    if (!(person.confidence >= seedConfidence))
                        continue;
                    ++kept;
                    if (!chosen)
                        chosen = person;
                }
                if (kept == 0)
                    throw VideoEditorError(noPerson);
                if (kept > 1)
                    throw VideoEditorError(severalPeople);
                seed = chosen->box;
                center = chosen->center;
                tracker = parts.personTracker();
            }
            // The tracker learns the subject here; the first key is the seed itself.
            tracker->start(image, seed);
        } else {
            const std::optional<TrackedObject> found = tracker->update(image);
            // The failing sample gets no key, so the last key is that of the sample before, while
            // the notice names this sample's time.
            if (!found || !(found->confidence >= minimumConfidence)) {
                result.notice = lostNotice(time);
                return result;
            }
            // Measured in fractions of the picture's sides: a move from (0.3, 0.5) to (0.5, 0.74)
            // is 0.312 and counts as a cut.
            const double jump = std::hypot(found->center.x - previousCenter.x, found->center.y - previousCenter.y);
            if (jump >= cutDistance) {
                result.notice = cutNotice(time);
                return result;
            }
            center = found->center;
        }

        // The picture may be smaller than the video, which does not matter here: anchor() depends
        // only on the source's proportions.
        const Geometry::Point position =
            anchor(center, {double(picture.width()), double(picture.height())}, aspect);
        ReframeKeyframe key;
        key.id = parts.uuids->make();
        key.time = time;
        key.x = position.x;
        key.y = position.y;
        if (!result.keys.isEmpty()) {
            const ReframeKeyframe& previous = result.keys.constLast();
            // Small jitter on both axes repeats the previous key's position. The comparison is
            // with the stored key, so slow drift still gets through: after 0.500, a 0.504 is held
            // at 0.500, but a following 0.507 differs by 0.007 and is written.
            if (std::abs(previous.x - key.x) < deadBand && std::abs(previous.y - key.y) < deadBand) {
                key.x = previous.x;
                key.y = previous.y;
            }
        }
        result.keys.append(key);
        // A run that ends early never reports 1, so completion has to be taken from the return.
        if (progress)
            progress(double(i + 1) / count);
        previousCenter = center;
    }
    result.notice = readyNotice;
    return result;
}

Parts fileParts(const QString& path)
{
    // One holder shared by the functions below and by copies of the Parts. The model is built on
    // first request and then reused, and a run with a drawn box does not build it at all.
    auto detector = std::make_shared<std::unique_ptr<ModelPersonDetector>>();
    Parts parts;
    parts.frames = [path](const QList<double>& times) {
        return std::make_unique<MediaReframeFrames>(path, times);
    };
    parts.detector = [detector]() -> PersonDetector& {
        if (!*detector)
            *detector = std::make_unique<ModelPersonDetector>();
        return **detector;
    };
    // Goes through the same detector function, so the tracker works with the model that found the
    // person. It gets a reference, so the Parts must outlive the tracker.
    parts.personTracker = [detect = parts.detector]() -> std::unique_ptr<ObjectTracker> {
        return std::make_unique<DetectedPersonTracker>(detect());
    };
    parts.boxTracker = [] { return std::make_unique<CsrtObjectTracker>(); };
    return parts;
}

AutoReframeResult analyze(const QString& path, double duration, VideoAspect aspect,
                          const std::optional<Geometry::Rect>& subject,
                          const std::function<void(double)>& progress, std::stop_token stop)
{
    // The temporary Parts lasts until the inner call returns, which keeps the detector alive for
    // the whole run.
    return analyze(fileParts(path), duration, aspect, subject, progress, stop);
}

} // namespace VideoAutoReframe
