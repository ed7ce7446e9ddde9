/*
 * Follows a voiceover take from the microphone permission to the delivered WAV file. The Recorder
 * fixture supplies access, capture backend and countdown sleep as fakes steered by its fields. A
 * start continues after the call returns, so tests wait for a state with waitUntil and then check
 * the recorder's flags, the callback counts and the files in the temporary folder. Level scaling
 * and file naming are tested as plain functions. The last test records a real tone from a private
 * PulseAudio server and skips itself when there is none.
 */
#include "inspector/VoiceoverRecorder.h"
#include "inspector/VoiceoverFiles.h"

#include "support/EventLoopWait.h"
#include "support/FakeEditorSleep.h"
#include "support/FakeVoiceoverCaptureBackend.h"
#include "support/PulseAudioServer.h"

#include "platform/media/MediaAsset.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <cmath>
#include <limits>

namespace {

// These sentences are compared whole, so new wording in the recorder has to be repeated here.
const QString accessOff = QStringLiteral(
    "Microphone access is off. Enable this app in System Settings → Privacy & Security → Microphone, then try again.");
const QString noMicrophone = QStringLiteral("No microphone is available. Connect one and refresh the input list.");
const QString noUsableAudio = QStringLiteral("No usable audio was recorded. Check the microphone and try again.");

// A pause that lasts until it is stopped.
class HoldingSleep final : public VideoEditorSleep {
public:
    // Ignores the requested length, so a countdown stays on its first number until the take is
    // stopped. The token is looked at between waits of one millisecond, which leaves the event
    // loop free to run the test meanwhile.
    QCoro::Task<> sleep(double, std::stop_token stop) override
    {
        ++count;
        while (!stop.stop_requested())
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        // The loop ends only after a stop request, so the token is already stopped when it is
        // checked here.
        Cancellation::check(stop);
    }

    int count = 0;
};

// Tests set the fields to describe the system and read the counters to see what the recorder did.
// The recorder itself is created in the test body, so it is destroyed before the fixture its
// callbacks point to.
class Recorder : public ::testing::Test {
protected:
    // The closures read the fixture's fields at each call, not when they are made. A test can
    // change status or inputs later, and the recorder sees it the next time it asks.
    VoiceoverMicrophoneAccess access()
    {
        VoiceoverMicrophoneAccess access;
        access.authorizationStatus = [this] { return status; };
        // The answer changes the status as well as the result, so a later status query agrees with
        // what the prompt returned.
        access.requestAccess = [this]() -> QCoro::Task<bool> {
            ++requests;
            if (grant)
                status = VoiceoverAuthorization::authorized;
            else
                status = VoiceoverAuthorization::denied;
            co_return grant;
        };
        access.inputs = [this] { return inputs; };
        access.defaultInputID = [this] { return defaultID; };
        return access;
    }

    // Without an argument the fixture's own sleep is used, whose count the tests read. Passing one
    // replaces it for this recorder only.
    std::unique_ptr<VoiceoverRecorder> make(std::shared_ptr<VideoEditorSleep> pause = {})
    {
        auto recorder = std::make_unique<VoiceoverRecorder>(access(), backend, pause ? pause : sleep);
        // The state signal may fire several times during one countdown number, so a number is
        // added only when it differs from the last. Zero is left out, which makes a countdown of 3
        // read 3, 2, 1.
        QObject::connect(recorder.get(), &VoiceoverRecorder::stateChanged, [this, r = recorder.get()] {
            if (r->countdown() > 0 && (countdowns.isEmpty() || countdowns.last() != r->countdown()))
                countdowns.append(r->countdown());
        });
        return recorder;
    }

    // An empty URL selects the temporary folder. Any other directory is passed on unchanged, which
    // is how the failure test hands in a remote one.
    void start(VoiceoverRecorder& recorder, int countdown = 0, QUrl directory = {})
    {
        if (directory.isEmpty())
            directory = QUrl::fromLocalFile(folder.path());
        recorder.start(
            directory, countdown, [this](const QUrl& file) { delivered.append(file); }, [this] { ++starts; },
            [this] { ++stops; });
    }

    // Looks at every stage of a take separately, the countdown included, so no stage can be left
    // behind unnoticed.
    static bool idle(const VoiceoverRecorder& r)
    {
        return !r.preparing() && !r.recording() && !r.finishing() && r.countdown() == 0;
    }

    // A missing Voiceovers folder lists as empty, so this also works for takes that never reached
    // the disk.
    QStringList takes() const
    {
        return QDir(folder.filePath(QStringLiteral("Voiceovers"))).entryList(QDir::Files);
    }

    // Starts a take and waits until its file records.
    void startRecording(VoiceoverRecorder& recorder)
    {
        start(recorder);
        // A failed ASSERT returns from this helper only; the calling test continues after it.
        ASSERT_TRUE(waitUntil([&] { return recorder.recording(); }));
    }

    QTemporaryDir folder;
    std::shared_ptr<FakeVoiceoverCaptureBackend> backend = std::make_shared<FakeVoiceoverCaptureBackend>();
    std::shared_ptr<FakeEditorSleep> sleep = std::make_shared<FakeEditorSleep>(std::make_shared<FakeHostClock>());
    VoiceoverAuthorization status = VoiceoverAuthorization::authorized;
    bool grant = true;
    int requests = 0;
    QList<VoiceoverInput> inputs{{QStringLiteral("mic-a"), QStringLiteral("Desk microphone")},
                                 {QStringLiteral("mic-b"), QStringLiteral("Headset")}};
    // The default is the second input on purpose: picking it can then be told apart from falling
    // back to the first.
    std::optional<QString> defaultID = QStringLiteral("mic-b");
    QList<int> countdowns;
    QList<QUrl> delivered;
    int starts = 0;
    int stops = 0;
};

// Walks through a complete take: countdown, recording, finishing, delivery. The start and stop
// callbacks are each counted to be sure they run once.
TEST_F(Recorder, ATakeCountsDownRecordsAndDeliversItsCheckedFile)
{
    auto recorder = make();
    EXPECT_EQ(recorder->selectedInput(), "mic-b");
    start(*recorder, 3);
    // The recorder is already busy when start() returns, long before the file records.
    EXPECT_TRUE(recorder->busy());
    ASSERT_TRUE(waitUntil([&] { return recorder->recording(); }));
    EXPECT_EQ(countdowns, (QList<int>{3, 2, 1}));
    EXPECT_EQ(sleep->count, 3);
    EXPECT_EQ(backend->configured, QStringList{"mic-b"});
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 0);
    EXPECT_FALSE(recorder->preparing());

    // The meter reads the capture's level and, while recording, its length.
    ASSERT_TRUE(waitUntil([&] { return recorder->elapsed() > 0; }));
    // On the scale where -60 dB is 0 and 0 dB is 1, this is the value for -12 dB: (-12 + 60) / 60
    // = 0.8.
    EXPECT_NEAR(recorder->level(), 48.0 / 60.0, 1e-6);
    EXPECT_DOUBLE_EQ(recorder->elapsed(), 0.25);

    recorder->stop();
    // Finishing is set and the stop callback has run before stop() returns. The file is delivered
    // later, so the callback does not mean that the take is ready.
    EXPECT_TRUE(recorder->finishing());
    EXPECT_EQ(stops, 1);
    ASSERT_TRUE(waitUntil([&] { return idle(*recorder); }));
    ASSERT_EQ(delivered.size(), 1);
    EXPECT_EQ(recorder->lastRecording(), delivered.first());
    EXPECT_FALSE(recorder->error());
    EXPECT_EQ(recorder->level(), 0);
    // Still one: completing the file must not report the stop a second time.
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(backend->last()->sessionStops, 1);
    const QStringList files = takes();
    ASSERT_EQ(files.size(), 1);
    // The name is a UUID in capitals without braces: 8 digits, three groups of 4, then 12.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Voiceover-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.wav$"))
                    .match(files.first())
                    .hasMatch())
        << files.first().toStdString();
    EXPECT_EQ(delivered.first().toLocalFile(), QDir(folder.filePath("Voiceovers")).filePath(files.first()));
}

// Requests are limited to 0 through 10, with one sleep per second counted. So 25 sleeps ten times,
// and -1 starts at once like 0.
TEST_F(Recorder, TheCountdownIsHeldToTenSeconds)
{
    const struct {
        int asked;
        int sleeps;
    } cases[] = {{25, 10}, {10, 10}, {1, 1}, {0, 0}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        // The sleep and the list belong to the fixture and are shared by the recorders of all
        // rows, so both start again here.
        sleep->count = 0;
        countdowns.clear();
        auto recorder = make();
        start(*recorder, c.asked);
        ASSERT_TRUE(waitUntil([&] { return recorder->recording(); }));
        EXPECT_EQ(sleep->count, c.sleeps);
        EXPECT_EQ(countdowns.size(), c.sleeps);
        // The first number shown has to be the limited one, 10 for a request of 25. Without a
        // countdown the list is empty and has no first entry.
        if (c.sleeps > 0) {
            EXPECT_EQ(countdowns.first(), c.sleeps);
        }
        // Ends the take completely before the recorder goes out of scope and the next row uses the
        // same backend.
        recorder->stop();
        ASSERT_TRUE(waitUntil([&] { return idle(*recorder); }));
    }
}

TEST_F(Recorder, StartWhileBusyChangesNothing)
{
    auto recorder = make();
    // Holds the first start inside its preparation, so that the second call is certain to arrive
    // while the recorder is busy.
    backend->holdConfigure = true;
    start(*recorder);
    ASSERT_TRUE(waitUntil([&] { return backend->configured.size() == 1; }));
    start(*recorder, 5);
    EXPECT_EQ(backend->configured.size(), 1);
    backend->holdConfigure = false;
    ASSERT_TRUE(waitUntil([&] { return recorder->recording(); }));
    start(*recorder);
    EXPECT_TRUE(recorder->recording());
    EXPECT_EQ(backend->captures.size(), 1u);
    // The second start asked for a countdown of 5. No sleep at all shows that its request was
    // ignored and not queued.
    EXPECT_EQ(sleep->count, 0);
}

// Up to the moment the file is asked to start, a stop leaves no file, no callback and no error.
// Only the capture session still has to be closed.
TEST_F(Recorder, AStopBeforeTheFileBeginsDropsTheTakeSilently)
{
    // During preparation and during the countdown.
    for (const bool inCountdown : {false, true}) {
        SCOPED_TRACE(inCountdown);
        // Keeps the countdown at 5, so the stop below surely lands inside it.
        const auto holding = std::make_shared<HoldingSleep>();
        auto recorder = make(holding);
        backend->holdConfigure = !inCountdown;
        start(*recorder, inCountdown ? 5 : 0);
        // Each pass waits for its own stage: the countdown showing 5, or the backend having been
        // asked to configure.
        ASSERT_TRUE(waitUntil([&] { return inCountdown ? recorder->countdown() == 5 : !backend->configured.isEmpty(); }));
        recorder->stop();
        // Released only after the stop, so in the first pass the configuration completes for a
        // take that has already been given up.
        backend->holdConfigure = false;
        EXPECT_TRUE(idle(*recorder));
        // The recorder reads as idle at once, but the capture is closed a little later, so that
        // needs its own wait.
        ASSERT_TRUE(waitUntil([&] { return backend->captures.size() == 1u && backend->last()->sessionStops == 1; }));
        // The condition is never true, so each wait runs its full short time. This gives late work
        // a chance to appear before the checks that nothing happened.
        for (int turn = 0; turn < 20; ++turn)
            waitUntil([] { return false; }, 0.002);
        EXPECT_TRUE(idle(*recorder));
        EXPECT_EQ(backend->last()->startRequests, 0);
        EXPECT_TRUE(takes().isEmpty());
        EXPECT_EQ(starts, 0);
        EXPECT_EQ(stops, 0);
        EXPECT_FALSE(recorder->error());
        EXPECT_EQ(recorder->level(), 0);
        // The waits above expect exactly one capture and one configuration, so the second pass has
        // to begin from empty lists.
        backend->captures.clear();
        backend->configured.clear();
    }
}

// Here the backend has already been asked for the file, so a file can exist although the take
// never counted as recording. It is kept on disk but is neither delivered nor remembered.
TEST_F(Recorder, AStopWhileTheFileStartsNeitherDeliversNorReportsTheTake)
{
    // With hold set, the started and finished events come only when the test sends them, which
    // keeps the take between request and start.
    backend->options.hold = true;
    auto recorder = make();
    start(*recorder);
    ASSERT_TRUE(waitUntil([&] { return backend->last() && backend->last()->startRequests == 1; }));
    EXPECT_TRUE(recorder->preparing());
    recorder->stop();
    EXPECT_TRUE(idle(*recorder));
    // The file's events arrive after the stop, in either order.
    backend->last()->sendStarted();
    backend->last()->sendFinished();
    for (int turn = 0; turn < 20; ++turn)
        waitUntil([] { return false; }, 0.002);
    EXPECT_TRUE(idle(*recorder));
    EXPECT_TRUE(delivered.isEmpty());
    EXPECT_FALSE(recorder->lastRecording());
    EXPECT_FALSE(recorder->error());
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(takes().size(), 1); // the file stays, like every take
}

// Each row breaks one condition and expects its sentence, an idle recorder, no callbacks and no
// file.
TEST_F(Recorder, EveryStartFailureIsItsSentenceAndEndsIdle)
{
    const QString gone = QStringLiteral("That microphone is no longer connected. Choose another input.");
    const QString noWav = QStringLiteral("This microphone cannot record a WAV voiceover.");
    const QString noStart = QStringLiteral("The microphone could not start. Check the selected input and try again.");
    // The grant field matters only for the row whose status is undetermined, as the others never
    // reach the prompt. Errors from the backend are passed on word for word.
    const struct {
        const char* name;
        VoiceoverAuthorization status;
        bool grant;
        bool noInputs;
        bool remote;
        std::optional<QString> configureError;
        QString sentence;
    } cases[] = {
        {"denied", VoiceoverAuthorization::denied, true, false, false, {}, accessOff},
        {"restricted", VoiceoverAuthorization::restricted, true, false, false, {}, accessOff},
        {"prompt refused", VoiceoverAuthorization::notDetermined, false, false, false, {}, accessOff},
        {"no inputs", VoiceoverAuthorization::authorized, true, true, false, {}, noMicrophone},
        {"not a local folder", VoiceoverAuthorization::authorized, true, false, true, {}, QStringLiteral("Choose a local recording folder.")},
        {"device gone", VoiceoverAuthorization::authorized, true, false, false, gone, gone},
        {"no WAV", VoiceoverAuthorization::authorized, true, false, false, noWav, noWav},
        {"not running", VoiceoverAuthorization::authorized, true, false, false, noStart, noStart},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        status = c.status;
        grant = c.grant;
        // Set before the recorder is made, because the check of canStartRecording() below reads
        // the inputs without a refresh in between.
        inputs = c.noInputs ? QList<VoiceoverInput>{} : QList<VoiceoverInput>{{QStringLiteral("mic-a"), QStringLiteral("Desk")}};
        backend->configureError = c.configureError;
        auto recorder = make();
        // Not authorized (a start reports it), or authorized with an input to record from.
        EXPECT_EQ(recorder->canStartRecording(), c.status != VoiceoverAuthorization::authorized || !c.noInputs);
        start(*recorder, 0, c.remote ? QUrl(QStringLiteral("https://example.com/takes")) : QUrl());
        ASSERT_TRUE(waitUntil([&] { return idle(*recorder); }));
        EXPECT_EQ(recorder->error(), c.sentence);
        // Both counters only ever rise, so a sum of 0 proves that neither callback ran in this row
        // or an earlier one.
        EXPECT_EQ(starts + stops, 0);
        EXPECT_TRUE(takes().isEmpty());
    }
    // Of all the rows only "prompt refused" asks. Denied and restricted are final answers and must
    // not prompt again.
    EXPECT_EQ(requests, 1);
}

TEST_F(Recorder, APromptThatGrantsAccessRecords)
{
    status = VoiceoverAuthorization::notDetermined;
    auto recorder = make();
    // The fixture has two inputs, but they are not listed before access is granted. Starting is
    // allowed anyway, since the start is what brings up the prompt.
    EXPECT_TRUE(recorder->inputs().isEmpty());
    EXPECT_TRUE(recorder->canStartRecording());
    start(*recorder);
    ASSERT_TRUE(waitUntil([&] { return recorder->recording(); }));
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(recorder->microphoneAuthorization(), VoiceoverAuthorization::authorized);
    // The list is read again after the grant, without a call to refreshInputs() from the test.
    EXPECT_EQ(recorder->inputs().size(), 2);
}

// Decides whether a finished file counts as a take. An error is forgiven when the recording is
// marked as finished successfully, and a file without samples is refused even though no error came
// with it.
TEST_F(Recorder, FinishedTakesAreCheckedAndReported)
{
    // The success flag counts only next to an error: the first row has it false, no error, and is
    // kept. In this table, kept means delivered and remembered.
    const struct {
        const char* name;
        bool writeNothing;
        QString finishError;
        bool finishedSuccessfully;
        std::optional<QString> sentence;
        bool kept;
    } cases[] = {
        {"whole", false, {}, false, {}, true},
        {"an error that still finished", false, QStringLiteral("Disk busy."), true, {}, true},
        {"an error", false, QStringLiteral("Disk busy."), false, QStringLiteral("Voiceover recording failed: Disk busy."), false},
        {"no samples", true, {}, false, noUsableAudio, false},
    };
    auto recorder = make();
    // One good take comes first, so there is an earlier recording that the failing rows must leave
    // in place.
    startRecording(*recorder);
    recorder->stop();
    ASSERT_TRUE(waitUntil([&] { return idle(*recorder); }));
    ASSERT_TRUE(recorder->lastRecording());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read for each row, as a kept take becomes the earlier one for the row after it.
        const std::optional<QUrl> earlier = recorder->lastRecording();
        delivered.clear();
        backend->options.writeNothing = c.writeNothing;
        backend->options.finishError = c.finishError;
        backend->options.finishedSuccessfully = c.finishedSuccessfully;
        startRecording(*recorder);
        recorder->stop();
        ASSERT_TRUE(waitUntil([&] { return idle(*recorder); }));
        EXPECT_EQ(recorder->error(), c.sentence);
        const QUrl take = backend->last()->file_;
        // The file is expected on disk in the refused rows too: a take that is not delivered is
        // still not deleted.
        EXPECT_TRUE(QFile::exists(take.toLocalFile()));
        if (c.kept) {
            EXPECT_EQ(delivered, QList<QUrl>{take});
            EXPECT_EQ(recorder->lastRecording(), take);
        } else {
            EXPECT_TRUE(delivered.isEmpty());
            EXPECT_EQ(recorder->lastRecording(), earlier);
        }
    }
}

// The finished event carries the file it belongs to. One with a different URL must not end the
// current take or run the stop callback.
TEST_F(Recorder, AFinishedEventForAnotherFileChangesNothing)
{
    auto recorder = make();
    backend->options.hold = true;
    start(*recorder);
    ASSERT_TRUE(waitUntil([&] { return backend->last() && backend->last()->startRequests == 1; }));
    backend->last()->sendStarted();
    ASSERT_TRUE(waitUntil([&] { return recorder->recording(); }));
    backend->last()->sendFinished(QUrl::fromLocalFile(folder.filePath(QStringLiteral("other.wav"))));
    for (int turn = 0; turn < 10; ++turn)
        waitUntil([] { return false; }, 0.002);
    EXPECT_TRUE(recorder->recording());
    EXPECT_EQ(stops, 0);
}

// Passing false suppresses only the delivery callback. The take is finished as usual, remembered
// as the last recording, and the stop is still reported.
TEST_F(Recorder, AStopWithoutDeliveryKeepsTheTakeWithoutHandingItOver)
{
    auto recorder = make();
    startRecording(*recorder);
    recorder->stop(false);
    ASSERT_TRUE(waitUntil([&] { return idle(*recorder); }));
    EXPECT_TRUE(delivered.isEmpty());
    EXPECT_EQ(recorder->lastRecording(), backend->last()->file_);
    EXPECT_EQ(stops, 1);
}

// The choice is made in a fixed order: the current input if still listed, then the default if
// listed, then the first, then an empty id.
TEST_F(Recorder, RefreshKeepsAConnectedInputElseTheDefaultElseTheFirst)
{
    auto recorder = make();
    EXPECT_EQ(recorder->selectedInput(), "mic-b"); // the default
    recorder->setSelectedInput(QStringLiteral("mic-a"));
    recorder->refreshInputs();
    EXPECT_EQ(recorder->selectedInput(), "mic-a"); // still connected
    // Removes the selected mic-a, which leaves the default mic-b as the next choice.
    inputs.removeFirst();
    recorder->refreshInputs();
    EXPECT_EQ(recorder->selectedInput(), "mic-b");
    inputs = {{QStringLiteral("mic-c"), QStringLiteral("USB")}, {QStringLiteral("mic-d"), QStringLiteral("Line")}};
    recorder->refreshInputs();
    EXPECT_EQ(recorder->selectedInput(), "mic-c"); // default not listed: the first
    inputs.clear();
    recorder->refreshInputs();
    EXPECT_EQ(recorder->selectedInput(), "");
    EXPECT_FALSE(recorder->canStartRecording());
    // Without access nothing is listed and the choice is left as it is.
    recorder->setSelectedInput(QStringLiteral("mic-c"));
    status = VoiceoverAuthorization::denied;
    recorder->refreshInputs();
    EXPECT_TRUE(recorder->inputs().isEmpty());
    EXPECT_EQ(recorder->selectedInput(), "mic-c");
    // Starting stays possible without access because the start then reports the reason. With
    // access but no input, as above, it is not.
    EXPECT_TRUE(recorder->canStartRecording());
}

// Maps -60 to 0 dB evenly onto 0 to 1 and limits what lies outside: -15 gives (-15 + 60) / 60 =
// 0.75, and 6 gives 1. Values that are not finite give 0, positive infinity included, so they have
// to be sorted out before the limiting.
TEST(VoiceoverFiles, NormalizedLevel)
{
    const struct {
        float decibels;
        double level;
    } cases[] = {{-60, 0}, {-90, 0}, {0, 1}, {6, 1}, {-30, 0.5}, {-15, 0.75},
                 {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), 0},
                 {-std::numeric_limits<float>::infinity(), 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(VoiceoverFiles::normalizedLevel(c.decibels), c.level) << c.decibels;
}

// newRecording() creates the Voiceovers folder along with its missing parent, but not the file. It
// only returns a new name, so two calls in a row differ though neither file exists.
TEST(VoiceoverFiles, NewTakesAreFreshNamesInTheVoiceoversFolder)
{
    QTemporaryDir folder;
    const QUrl directory = QUrl::fromLocalFile(folder.filePath(QStringLiteral("Recordings")));
    const QUrl first = VoiceoverFiles::newRecording(directory);
    const QUrl second = VoiceoverFiles::newRecording(directory);
    EXPECT_NE(first, second);
    EXPECT_EQ(QFileInfo(first.toLocalFile()).dir().path(), folder.filePath(QStringLiteral("Recordings/Voiceovers")));
    EXPECT_TRUE(QFileInfo(first.toLocalFile()).dir().exists());
    EXPECT_FALSE(QFile::exists(first.toLocalFile()));
}

} // namespace

namespace {

// Uses the recorder with its default parts, so real sound passes through the capture and the file
// writing. The length of the file is compared with the time measured between start and stop.
TEST(VoiceoverRecorderSystem, RecordsASecondFromAMicrophoneOfThePrivateSoundServer)
{
    // A microphone that hears a steady 440 Hz tone, on a server started for this test.
    PulseAudioServer server({QStringLiteral("module-sine-source source_name=microphone rate=48000 frequency=440")});
    // The server has to run before the recorder is created, since the inputs are read directly
    // afterwards. A machine without it skips the test instead of failing it.
    if (!server.isRunning())
        GTEST_SKIP() << "no private PulseAudio server";
    QTemporaryDir folder;
    VoiceoverRecorder recorder;
    if (recorder.inputs().isEmpty())
        GTEST_SKIP() << "the sound server offers no input";
    ASSERT_FALSE(recorder.selectedInput().isEmpty());

    // The first take after the server started and the one after it: each as long as the time
    // between its start and its stop.
    for (const char* take : {"first take", "second take"}) {
        SCOPED_TRACE(take);
        QList<QUrl> delivered;
        int starts = 0;
        int stops = 0;
        std::chrono::steady_clock::time_point began;
        // The callbacks refer to variables of this pass while the recorder lives on to the next.
        // The wait for the end of busy below keeps them from being used after the pass is over.
        recorder.start(
            QUrl::fromLocalFile(folder.path()), 0, [&](const QUrl& file) { delivered.append(file); },
            [&] {
                ++starts;
                // Taken inside the start callback, so the time spent on preparation is not counted
                // as recorded sound.
                began = std::chrono::steady_clock::now();
            },
            [&] { ++stops; });
        // An error ends the wait too, so a failed start shows its own message on the next check
        // and not a timeout.
        ASSERT_TRUE(waitUntil([&] { return recorder.recording() || recorder.error(); }))
            << "the take did not begin";
        ASSERT_FALSE(recorder.error()) << recorder.error()->toStdString();
        EXPECT_EQ(starts, 1);
        // The tone reaches the meter and the take (this server hands over sound in blocks of
        // two seconds).
        ASSERT_TRUE(waitUntil([&] {
            // A level above 0.5 means louder than -30 dB, so silence does not pass. The one-second
            // minimum gives the length comparison something to measure even if the level arrives
            // early.
            return recorder.level() > 0.5 && recorder.elapsed() > 0
                && std::chrono::steady_clock::now() - began >= std::chrono::seconds(1);
        }));
        // Measured just before stop(), so the time needed to finish the file does not enter the
        // expected length.
        const double recorded = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        recorder.stop();
        ASSERT_TRUE(waitUntil([&] { return !recorder.busy(); }));
        ASSERT_FALSE(recorder.error()) << recorder.error()->toStdString();
        EXPECT_EQ(stops, 1);
        ASSERT_EQ(delivered.size(), 1);

        QFile file(delivered.first().toLocalFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // A plain PCM WAV header has 44 bytes: 12 for RIFF, 24 for the format chunk and 8 for the
        // start of the data chunk. Its numbers are little-endian, so they are converted explicitly
        // at their fixed offsets.
        const QByteArray header = file.read(44);
        ASSERT_EQ(header.size(), 44);
        EXPECT_EQ(qFromLittleEndian<quint16>(header.constData() + 20), 1);      // integer PCM
        EXPECT_EQ(qFromLittleEndian<quint16>(header.constData() + 22), 1);      // mono
        EXPECT_EQ(qFromLittleEndian<quint32>(header.constData() + 24), 48000u); // 48 kHz
        EXPECT_EQ(qFromLittleEndian<quint16>(header.constData() + 34), 16);     // 16-bit
        const MediaAssetInfo info = MediaAsset::probe(file.fileName());
        // The allowance covers the gap between the callbacks and the first and last sample: for
        // 1.20 seconds measured, a file of 1.05 to 1.35 seconds passes.
        EXPECT_NEAR(info.duration, recorded, 0.15);
    }
}

} // namespace
