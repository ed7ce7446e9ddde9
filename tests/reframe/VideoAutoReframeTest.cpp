/*
 * Tests the analysis that turns a followed subject into framing keys, without video files or
 * models. AnalysisRun supplies fake parts: pictures of one plain size, a detector with a fixed
 * answer and a tracker that replays a script. A run reads pictures at the sample times, takes its
 * seed from the detector or from a drawn box, starts the matching tracker, and makes one key per
 * sample until the end, a loss, a cut or a cancellation. The fakes write what they were asked into
 * the AnalysisRun, which the tests inspect afterwards. Pure helpers for anchors and sample times
 * are tested on their own.
 */
#include "reframe/VideoAutoReframe.h"

#include "reframe/ReframeFrameSource.h"

#include "model/VideoEditorError.h"

#include "platform/vision/ObjectTracker.h"
#include "platform/vision/PersonDetector.h"

#include "base/Cancellation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stop_token>

namespace {

using Geometry::Point;
using Geometry::Rect;
using Geometry::Size;

// Pictures of one size; records the times asked for.
class FakeFrames final : public ReframeFrameSource {
public:
    // The list behind asked belongs to the caller and has to outlive this object; a null pointer
    // turns the recording off.
    FakeFrames(QSize size, QList<double>* asked, std::function<void(double)> onNext = {})
        : m_size(size), m_asked(asked), m_onNext(std::move(onNext))
    {
    }
    QImage next(double time) override
    {
        // Recorded before the hook runs, so a picture during whose reading a stop is requested
        // still appears in the list.
        if (m_asked)
            m_asked->append(time);
        if (m_onNext)
            m_onNext(time);
        // The detector and tracker fakes ignore the pixels, so only the size of the picture
        // influences a run.
        QImage picture(m_size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::gray);
        return picture;
    }

private:
    QSize m_size;
    QList<double>* m_asked;
    std::function<void(double)> m_onNext;
};

// Gives the same people whatever the picture shows, and counts how often it is asked.
class FakeDetector final : public PersonDetector {
public:
    std::vector<DetectedPerson> people;
    int calls = 0;
    std::vector<DetectedPerson> detect(const cv::Mat&) override
    {
        ++calls;
        return people;
    }
};

// Answers a scripted list, one entry per update; past its end, the last entry again.
class ScriptedTracker final : public ObjectTracker {
public:
    // The script is taken over by this tracker, but started points into the caller's storage,
    // because the analysis owns the tracker and a test could not ask it afterwards.
    explicit ScriptedTracker(QList<std::optional<TrackedObject>> script, std::optional<Rect>* started = nullptr)
        : m_script(std::move(script)), m_started(started)
    {
    }
    void start(const cv::Mat& rgba, const Rect& box) override
    {
        // The tracker has to be handed four channels of 8 bits each.
        EXPECT_EQ(rgba.type(), CV_8UC4);
        if (m_started)
            *m_started = box;
    }
    std::optional<TrackedObject> update(const cv::Mat&) override
    {
        // An empty script means the subject is never found. Without this test the index below
        // would become −1.
        if (m_script.isEmpty())
            return std::nullopt;
        const std::optional<TrackedObject> answer = m_script.at(std::min(m_next, m_script.size() - 1));
        ++m_next;
        return answer;
    }

private:
    QList<std::optional<TrackedObject>> m_script;
    std::optional<Rect>* m_started;
    qsizetype m_next = 0;
};

// A tracked object of 0.1 × 0.2 centred on the given point. The default confidence lies well above
// the 0.6 at which tracking counts as lost.
TrackedObject at(double x, double y, double confidence = 0.9)
{
    return {{{x - 0.05, y - 0.1}, {0.1, 0.2}}, {x, y}, confidence};
}

// A run over 576 × 512 pictures for 9:16: the source overflows across only, twice the output's
// width, so a key's x is 2 × centre − 0.5 and its y 0.5.
struct AnalysisRun {
    FakeDetector detector;
    QList<std::optional<TrackedObject>> script;
    QList<double> asked;
    std::optional<Rect> started;
    QString startedBy;
    // At the full height of 512 a 9:16 output is 288 wide, so 288 of the 576 pixels overflow. A
    // centre c gives (576c − 144) / 288 = 2c − 0.5.
    QSize size{576, 512};
    std::function<void(double)> onNext;
    SequentialUuidSource uuids;

    // Builds the replaceable parts of one run. The lambdas capture this and read the script, size
    // and hook only when the analysis calls them, so a test may fill those in at any point before
    // analyze. The tracker factories also note which kind was chosen.
    VideoAutoReframe::Parts parts()
    {
        VideoAutoReframe::Parts p;
        p.frames = [this](const QList<double>&) { return std::make_unique<FakeFrames>(size, &asked, onNext); };
        // Handed out by reference, so the call count can still be read here after the run.
        p.detector = [this]() -> PersonDetector& { return detector; };
        p.personTracker = [this] {
            startedBy = QStringLiteral("person");
            return std::make_unique<ScriptedTracker>(script, &started);
        };
        p.boxTracker = [this] {
            startedBy = QStringLiteral("box");
            return std::make_unique<ScriptedTracker>(script, &started);
        };
        p.uuids = &uuids;
        return p;
    }

    AutoReframeResult analyze(double duration, const std::optional<Rect>& subject = {},
                              VideoAspect aspect = VideoAspect::portrait, QList<double>* progress = nullptr,
                              std::stop_token stop = {})
    {
        // The parts are built anew for each call, but the detector's count and the recorded times
        // stay in this object, so a test uses one AnalysisRun per analysis.
        return VideoAutoReframe::analyze(
            parts(), duration, aspect, subject, [progress](double value) {
                if (progress)
                    progress->append(value);
            },
            stop);
    }
};

const QString ready = QStringLiteral(
    "Auto Reframe is ready. Review the conversion; every framing keyframe can be corrected in the inspector.");

// A box of 0.2 × 0.4 around the centre. A confidence of 0.5 or more makes the person count as a
// candidate for the seed.
DetectedPerson person(double confidence, Point center = {0.5, 0.5})
{
    return {confidence, {{center.x - 0.1, center.y - 0.2}, {0.2, 0.4}}, center};
}

} // namespace

TEST(VideoAutoReframeAnchor, CentresTheSubjectAsFarAsTheSourceReaches)
{
    struct Case {
        Point center;
        Size source;
        VideoAspect aspect;
        Point expected;
    };
    // The key is the crop's position within the overflow: subject centre in output units, less
    // half the output's side, divided by the overflow, held to 0 ... 1. In portrait a centre of 1
    // gives (177.78 − 28.125) / 121.53 ≈ 1.23, which becomes 1. An axis without overflow has
    // nothing to divide by and yields 0.5.
    const Case cases[] = {
        // The output's own shape: nothing overflows, both 0.5.
        {{0.5, 0.5}, {1920, 1080}, VideoAspect::landscape, {0.5, 0.5}},
        {{0.1, 0.9}, {1920, 1080}, VideoAspect::landscape, {0.5, 0.5}},
        // A wide source in a tall output: the far left and right reach the edges.
        {{0.0, 0.5}, {1920, 1080}, VideoAspect::portrait, {0, 0.5}},
        {{1.0, 0.5}, {1920, 1080}, VideoAspect::portrait, {1, 0.5}},
        {{0.5, 0.5}, {1920, 1080}, VideoAspect::portrait, {0.5, 0.5}},
        // 1920 × 1080 in 9:16: s = 100/1080, R = 56.25, ox = 177.78 − 56.25.
        {{0.25, 0.5}, {1920, 1080}, VideoAspect::portrait, {(0.25 * 1920 * 100 / 1080.0 - 28.125) / (1920 * 100 / 1080.0 - 56.25), 0.5}},
        // A tall source in a square output overflows downward.
        {{0.5, 0.0}, {1080, 1920}, VideoAspect::square, {0.5, 0}},
        {{0.5, 0.6}, {1080, 1920}, VideoAspect::square, {0.5, (0.6 * 1920 * 100 / 1080.0 - 50) / (1920 * 100 / 1080.0 - 100)}},
        {{0.5, 0.75}, {1080, 1920}, VideoAspect::square, {0.5, 1}},
        // An overflow of at most 0.01 units counts as none: 1920 × 1081 in 16:9 overflows ≈ 0.0925
        // down, 1920 × 1080.01 about 0.0009.
        {{0.5, 0.0}, {1920, 1080.01}, VideoAspect::landscape, {0.5, 0.5}},
        {{0.5, 0.0}, {1920, 1081}, VideoAspect::landscape, {0.5, 0}},
    };
    for (const Case& c : cases) {
        const Point result = VideoAutoReframe::anchor(c.center, c.source, c.aspect);
        EXPECT_NEAR(result.x, c.expected.x, 1e-9) << c.center.x << "," << c.center.y << " in " << c.source.width;
        EXPECT_NEAR(result.y, c.expected.y, 1e-9) << c.center.x << "," << c.center.y << " in " << c.source.height;
    }
}

TEST(VideoAutoReframeSamples, EveryEighthOfASecondNeverPastTheEnd)
{
    struct Case {
        double duration;
        qsizetype count;
        double last;
    };
    // The count is the duration times 8, rounded up, and at least 1: 1.01 s gives 8.08 and so 9
    // samples. The ninth would fall at 1.0 s but is held to 1/60 s before the end, about 0.993.
    // For 0.01 s that limit would be negative, so the sample stays at 0.
    const Case cases[] = {
        {1.0, 8, 0.875}, {1.01, 9, 1.01 - 1.0 / 60}, {0.0, 1, 0.0}, {-1.0, 1, 0.0},
        {0.01, 1, 0.0},  {0.125, 1, 0.0},           {2.5, 20, 2.375},
    };
    for (const Case& c : cases) {
        const QList<double> times = VideoAutoReframe::sampleTimes(c.duration);
        ASSERT_EQ(times.size(), c.count) << c.duration;
        EXPECT_DOUBLE_EQ(times.front(), 0) << c.duration;
        EXPECT_DOUBLE_EQ(times.back(), c.last) << c.duration;
        // The last sample is left out because it may have been pulled back from the 0.125 s grid.
        for (qsizetype i = 0; i + 1 < times.size(); ++i)
            EXPECT_DOUBLE_EQ(times.at(i), double(i) * 0.125) << c.duration;
    }
}

TEST(VideoAutoReframe, FollowsTheTrackedSubjectWithOneKeyPerSample)
{
    AnalysisRun run;
    // The second person, at 0.4, is too uncertain to count, so the first one is the only
    // candidate.
    run.detector.people = {person(0.7, {0.3, 0.4}), person(0.4, {0.8, 0.5})};
    // The tracker's answer on the first frame is not used: the seed makes the first key.
    for (int i = 1; i < 8; ++i)
        run.script.append(at(0.3 + 0.02 * i, 0.4));
    QList<double> progress;
    const AutoReframeResult result = run.analyze(1.0, {}, VideoAspect::portrait, &progress);

    EXPECT_EQ(result.notice, ready);
    EXPECT_EQ(run.startedBy, "person");
    ASSERT_TRUE(run.started);
    EXPECT_EQ(*run.started, run.detector.people.front().box);
    // One picture is read per sample, in order, with none skipped or read twice.
    EXPECT_EQ(run.asked, VideoAutoReframe::sampleTimes(1.0));
    ASSERT_EQ(result.keys.size(), 8);
    QSet<QUuid> ids;
    for (qsizetype i = 0; i < result.keys.size(); ++i) {
        const ReframeKeyframe& key = result.keys.at(i);
        EXPECT_DOUBLE_EQ(key.time, double(i) * 0.125);
        // The centre moves from 0.3 to 0.44, so x runs from 0.1 to 0.38. The height of 0.4 has no
        // effect, since the picture does not overflow downward.
        EXPECT_NEAR(key.x, 2 * (0.3 + 0.02 * double(i)) - 0.5, 1e-9);
        EXPECT_EQ(key.y, 0.5);
        EXPECT_EQ(key.zoom, 1);
        EXPECT_FALSE(key.hold);
        EXPECT_FALSE(key.panX || key.panY || key.rotation);
        EXPECT_FALSE(key.id.isNull());
        ids.insert(key.id);
    }
    EXPECT_EQ(ids.size(), 8);
    ASSERT_EQ(progress.size(), 8);
    // Progress is reported once per sample, as the share of samples done.
    EXPECT_DOUBLE_EQ(progress.front(), 1.0 / 8);
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
    // The model is asked once, at the start.
    EXPECT_EQ(run.detector.calls, 1);
}

TEST(VideoAutoReframe, SeedNeedsExactlyOneClearPerson)
{
    struct Case {
        std::vector<DetectedPerson> people;
        QString error; // empty: seeds
        Point seed{0.5, 0.5};
    };
    const QString several = QStringLiteral("Several people are visible. Draw a box around the person to follow.");
    const QString nobody =
        QStringLiteral("No person was detected at the start. Draw a box around the subject and try again.");
    // Only people at 0.5 or above are counted, and exactly one must remain. The pair 0.4 and 0.5
    // therefore seeds from the second, 0.9 and 0.6 are already several, and a lone 0.49 counts as
    // nobody.
    const Case cases[] = {
        {{person(0.7), person(0.4)}, {}},
        {{person(0.4), person(0.5, {0.3, 0.2})}, {}, {0.3, 0.2}},
        {{person(0.5), person(0.5)}, several},
        {{person(0.9), person(0.6), person(0.2)}, several},
        {{person(0.49)}, nobody},
        {{}, nobody},
    };
    for (const Case& c : cases) {
        AnalysisRun run;
        run.detector.people = c.people;
        // One entry is enough for all samples, because the tracker repeats its last answer.
        run.script = {at(c.seed.x, c.seed.y)};
        try {
            const AutoReframeResult result = run.analyze(0.5);
            // A case that expects an error fails here if the run returns. A case that expects a
            // seed fails in the catch below if it throws, since its error text is empty.
            EXPECT_TRUE(c.error.isEmpty()) << c.error.toStdString();
            ASSERT_EQ(result.keys.size(), 4);
            EXPECT_NEAR(result.keys.front().x, 2 * c.seed.x - 0.5, 1e-9);
        } catch (const VideoEditorError& error) {
            EXPECT_EQ(error.message(), c.error);
        }
    }
}

TEST(VideoAutoReframe, DrawnBoxSeedsTheBoxTrackerAndTheFirstKey)
{
    AnalysisRun run;
    // If the detector were consulted, two clear people would end the run with an error.
    run.detector.people = {person(0.9), person(0.9)}; // never asked
    run.script = {at(0.47, 0.5)};
    // Lower-left origin: from y 0.2 to 0.6, i.e. 0.4 to 0.8 from the top; centre (0.45, 0.6).
    const AutoReframeResult result = run.analyze(0.25, Rect{{0.4, 0.2}, {0.1, 0.4}});
    EXPECT_EQ(run.startedBy, "box");
    EXPECT_EQ(run.detector.calls, 0);
    ASSERT_TRUE(run.started);
    // The box is flipped to a top-left origin for the tracker: 1 − (0.2 + 0.4) = 0.4.
    EXPECT_NEAR(run.started->origin.y, 0.4, 1e-12);
    ASSERT_EQ(result.keys.size(), 2);
    EXPECT_NEAR(run.started->origin.x, 0.4, 1e-12);
    EXPECT_NEAR(run.started->size.height, 0.4, 1e-12);
    // The first key comes from the drawn box, 2 × 0.45 − 0.5 = 0.4. The next comes from the
    // tracker, 2 × 0.47 − 0.5 = 0.44.
    EXPECT_NEAR(result.keys.at(0).x, 0.4, 1e-9);
    EXPECT_NEAR(result.keys.at(1).x, 0.44, 1e-9);

    // Top to bottom the key follows the box's centre as well: a tall picture for 16:9.
    AnalysisRun tall;
    tall.size = QSize(512, 576);
    // A duration of 0 has a single sample, so the seed alone makes the key and no script is
    // needed.
    const AutoReframeResult down = tall.analyze(0, Rect{{0.4, 0.2}, {0.1, 0.4}}, VideoAspect::landscape);
    ASSERT_EQ(down.keys.size(), 1);
    EXPECT_EQ(down.keys.front().x, 0.5);
    EXPECT_NEAR(down.keys.front().y, 2 * 0.6 - 0.5, 1e-9);
}

TEST(VideoAutoReframe, RefusesABoxThatIsNoSubject)
{
    const double nan = std::nan("");
    // In order: no width, negative height, a coordinate that is not a number, infinite width, past
    // the left edge, past the right edge (0.8 + 0.3 = 1.1), past the top, and wholly outside.
    const Rect boxes[] = {
        {{0.2, 0.2}, {0, 0.3}},   {{0.2, 0.2}, {0.3, -0.1}}, {{nan, 0.2}, {0.3, 0.3}},
        {{0.2, 0.2}, {INFINITY, 0.3}}, {{-0.1, 0.2}, {0.3, 0.3}}, {{0.8, 0.2}, {0.3, 0.3}},
        {{0.2, 0.9}, {0.3, 0.3}}, {{1.2, 0.2}, {0.1, 0.1}},
    };
    for (const Rect& box : boxes) {
        AnalysisRun run;
        try {
            run.analyze(1.0, box);
            ADD_FAILURE() << box.origin.x << "," << box.origin.y << " " << box.size.width << "×" << box.size.height;
        } catch (const VideoEditorError& error) {
            EXPECT_EQ(error.message(), "Choose a subject to follow.");
        }
        // The box is checked before the first picture is read.
        EXPECT_TRUE(run.asked.isEmpty());
    }
}

TEST(VideoAutoReframe, LostOrCutEndsTheRunWithTheKeysSoFar)
{
    const QString lost25 = QStringLiteral(
        "Tracking lost the subject at 2.50s. The crop holds its last position afterward. Review and correct the "
        "remaining keyframes in the inspector.");
    struct Case {
        const char* name;
        std::optional<TrackedObject> atTwoAndAHalf;
        qsizetype keys;
        QString notice;
    };
    // Both limits are tried from either side. A confidence of exactly 0.6 is still good enough,
    // while a jump of 0.3 is already too far. The landmark is sample 20, at 20 × 0.125 = 2.5 s; a
    // full run of 4 s has 32 keys.
    const Case cases[] = {
        {"confidence 0.6 is kept", at(0.5, 0.5, 0.6), 32, ready},
        {"below 0.6 is lost", at(0.5, 0.5, 0.5999), 20, lost25},
        {"nothing found is lost", std::nullopt, 20, lost25},
        {"a jump just under 0.3 is kept", at(0.5 + 0.2999, 0.5), 32, ready},
        {"a jump of 0.3 is a cut", at(0.5, 0.8), 20,
         QStringLiteral("A possible cut or sudden subject change was found at 2.50s. Tracking stopped there; review "
                        "the remaining footage.")},
    };
    for (const Case& c : cases) {
        AnalysisRun run;
        run.detector.people = {person(0.8)};
        // Samples 1 ... 19 stay at the centre, sample 20 (2.5 s) answers the case, then it stays.
        for (int i = 1; i < 20; ++i)
            run.script.append(at(0.5, 0.5));
        run.script.append(c.atTwoAndAHalf);
        // Staying at the new place keeps every later jump at zero, so sample 20 alone decides the
        // case.
        if (c.atTwoAndAHalf)
            for (int i = 21; i < 32; ++i)
                run.script.append(c.atTwoAndAHalf);
        QList<double> progress;
        const AutoReframeResult result = run.analyze(4.0, {}, VideoAspect::landscape, &progress);
        EXPECT_EQ(result.notice, c.notice) << c.name;
        ASSERT_EQ(result.keys.size(), c.keys) << c.name;
        // The failing sample makes no key: with 20 keys the last is at 19 × 0.125 = 2.375 s,
        // although the notice names 2.50s.
        EXPECT_DOUBLE_EQ(result.keys.back().time, double(c.keys - 1) * 0.125) << c.name;
        ASSERT_FALSE(progress.isEmpty());
        // A run that stops early must not report completion.
        if (c.keys < 32)
            EXPECT_LT(progress.back(), 1) << c.name;
        else
            EXPECT_DOUBLE_EQ(progress.back(), 1) << c.name;
    }
}

TEST(VideoAutoReframe, LostOnTheSecondSampleKeepsTheSeedKey)
{
    AnalysisRun run;
    run.detector.people = {person(0.8, {0.4, 0.5})};
    // The tracker loses the subject at its first counted answer, so the key from the detected
    // person is the only one.
    run.script = {std::nullopt};
    const AutoReframeResult result = run.analyze(3.0);
    ASSERT_EQ(result.keys.size(), 1);
    EXPECT_NEAR(result.keys.front().x, 0.3, 1e-9);
    // The second sample is at 0.125 s, which is shown as 0.12 with two decimals.
    EXPECT_TRUE(result.notice.startsWith("Tracking lost the subject at 0.12s.")) << result.notice.toStdString();
}

TEST(VideoAutoReframe, SmallMovesRepeatThePreviousPosition)
{
    // Moves of the key position (twice the centre's move here), across on a wide picture for 9:16
    // and down on a tall one for 16:9.
    struct Case {
        double move;
        bool down;
        bool moves;
    };
    // The limit lies between 0.0059 and 0.0061 of key position, and is the same in either
    // direction and on either axis.
    const Case cases[] = {
        {0.005, false, false}, {0.0059, false, false}, {-0.0059, true, false},
        {0.0061, false, true}, {-0.0061, false, true}, {0.0061, true, true}, {0.02, true, true},
    };
    for (const Case& c : cases) {
        AnalysisRun run;
        VideoAspect aspect = VideoAspect::portrait;
        if (c.down) {
            run.size = QSize(512, 576);
            aspect = VideoAspect::landscape;
        }
        run.detector.people = {person(0.8, {0.5, 0.5})};
        // The key moves twice as far as the centre, so half the wanted move is scripted.
        const double d = c.move / 2;
        const auto moved = [&](double times) {
            return c.down ? at(0.5, 0.5 + times * d) : at(0.5 + times * d, 0.5);
        };
        // Both later samples stand at the same shifted place. The third key thus shows whether a
        // small offset stays suppressed when it is seen again.
        run.script = {moved(1), moved(1)};
        const AutoReframeResult result = run.analyze(0.375, {}, aspect);
        ASSERT_EQ(result.keys.size(), 3);
        const double first = c.down ? result.keys.at(0).y : result.keys.at(0).x;
        const double second = c.down ? result.keys.at(1).y : result.keys.at(1).x;
        const double third = c.down ? result.keys.at(2).y : result.keys.at(2).x;
        const double other = c.down ? result.keys.at(1).x : result.keys.at(1).y;
        EXPECT_EQ(first, 0.5);
        // The other axis has no overflow and stays centred.
        EXPECT_EQ(other, 0.5);
        if (c.moves) {
            EXPECT_NEAR(second, 0.5 + c.move, 1e-9) << c.move << (c.down ? " down" : " across");
        } else {
            // Each key is compared with the one before it, which repeats the first.
            EXPECT_EQ(second, 0.5) << c.move << (c.down ? " down" : " across");
            EXPECT_EQ(third, 0.5) << c.move << (c.down ? " down" : " across");
        }
    }
}

TEST(VideoAutoReframe, ZeroDurationGivesOneKeyAndIsReady)
{
    AnalysisRun run;
    run.detector.people = {person(0.8, {0.5, 0.5})};
    QList<double> progress;
    const AutoReframeResult result = run.analyze(0, {}, VideoAspect::portrait, &progress);
    ASSERT_EQ(result.keys.size(), 1);
    EXPECT_EQ(result.keys.front().time, 0);
    EXPECT_EQ(result.notice, ready);
    // Even a single sample reports completion.
    EXPECT_EQ(progress, QList<double>{1.0});
}

TEST(VideoAutoReframe, UsesThePicturesProportionsForTheAnchor)
{
    // A 360 × 640 picture (an upright phone clip) in 16:9 overflows downward only.
    AnalysisRun run;
    run.size = QSize(360, 640);
    // In 16:9 this picture is cropped to 202.5 of its 640 rows. A centre at the very top would
    // need a crop starting above the picture, so y is held at 0; the 0.1 across is ignored.
    run.detector.people = {person(0.8, {0.1, 0.0})};
    const AutoReframeResult result = run.analyze(0, {}, VideoAspect::landscape);
    ASSERT_EQ(result.keys.size(), 1);
    EXPECT_EQ(result.keys.front().x, 0.5);
    EXPECT_EQ(result.keys.front().y, 0);
}

TEST(VideoAutoReframe, CancellingStopsBeforeTheNextSampleAndReturnsNothing)
{
    std::stop_source stop;
    AnalysisRun run;
    run.detector.people = {person(0.8)};
    run.script = {at(0.5, 0.5)};
    // The stop arrives while the third picture is being read, at 0.25 s, from inside the run
    // itself.
    run.onNext = [&](double time) {
        if (time >= 0.25)
            stop.request_stop();
    };
    QList<double> progress;
    // Unlike a lost subject, which returns the keys made so far, a cancelled run throws and gives
    // no partial result.
    EXPECT_THROW(run.analyze(2.0, {}, VideoAspect::landscape, &progress, stop.get_token()), CancellationError);
    // The sample at 0.25 s was read before the stop; the next one was not.
    EXPECT_EQ(run.asked.back(), 0.25);
    EXPECT_LT(progress.back(), 1);

    std::stop_source early;
    early.request_stop();
    AnalysisRun untouched;
    // This run has no people to detect, so getting as far as the seed would raise a different
    // error. The stop is noticed before any picture is read.
    EXPECT_THROW(untouched.analyze(2.0, {}, VideoAspect::landscape, nullptr, early.get_token()), CancellationError);
    EXPECT_TRUE(untouched.asked.isEmpty());
}
