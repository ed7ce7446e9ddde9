// Cases that need a fresh process: run one at a time by REDProcessCasesTest.
#include "model/REDRawSettings.h"
#include "red/REDSourceError.h"
#include "red/VTREDSource.h"
#include "support/REDTestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <unistd.h>

using REDTest::ClipSpec;
using REDTest::standin;

namespace {

// Runs the call and folds the REDSourceError it throws into a (code, message) pair, so that a
// single EXPECT_EQ checks both parts. When nothing is thrown the case is marked failed and {0,
// empty} comes back, which equals none of the pairs below because their messages are not empty. An
// exception of another type passes through to gtest.
std::pair<qint64, QString> failure(const std::function<void()>& call)
{
    try {
        call();
    } catch (const REDSourceError& error) {
        return {error.code(), error.message()};
    }
    ADD_FAILURE() << "no REDSourceError";
    return {};
}

const auto notStarted = std::make_pair(qint64(-1), QStringLiteral("Start the RED SDK before opening footage."));
const auto couldNotStart =
    std::make_pair(qint64(VT_RED_SDK_START_LIBRARY_MISSING), QStringLiteral("The bundled RED SDK could not start."));
const auto shuttingDown = std::make_pair(qint64(-10), QStringLiteral("The RED decoder is shutting down."));

// The order of the calls is the test: open before a start, a failed start, open again, then a
// start with the right folder.
TEST(StartFailure, FirstOutcomeStaysForTheProcess)
{
    QTemporaryDir folder;
    const QString clip = REDTest::writeClip(folder.path(), "clip.R3D", ClipSpec());
    EXPECT_EQ(failure([&] { VTREDSource source(clip); }), notStarted);

    QTemporaryDir empty;
    EXPECT_EQ(failure([&] { VTREDSource::startSDK(empty.path()); }), couldNotStart);
    // A failed start does not change the answer to opening a clip: it is still the "not started"
    // error, not the start's own.
    EXPECT_EQ(failure([&] { VTREDSource source(clip); }), notStarted);
    // The right folder later changes nothing: the start is never retried.
    EXPECT_EQ(failure([&] { VTREDSource::startSDK(REDTest::standinFolder()); }), couldNotStart);
    EXPECT_EQ(failure([&] { VTREDSource source(clip); }), notStarted);
    // standin() loads the library by itself, so the counter can be read although the bridge never
    // got as far as calling start.
    EXPECT_EQ(standin().count("starts"), 0);
}

TEST(StartFailure, ARelativeFolderIsNotSearched)
{
    // With this current folder, "." does lead to the library, so the failure below can only come
    // from the path being relative.
    ASSERT_TRUE(QDir::setCurrent(REDTest::standinFolder()));
    EXPECT_EQ(failure([] { VTREDSource::startSDK(QStringLiteral(".")); }), couldNotStart);
    EXPECT_EQ(standin().count("starts"), 0);
}

// Starts the SDK and opens a clip marked as GPU-decodable. The caller sets the GPU controls first,
// because they must be in place before the first frame. EXPECT_TRUE is used since ASSERT_TRUE
// needs a function that returns void.
std::unique_ptr<VTREDSource> openGpuClip(const QTemporaryDir& folder)
{
    EXPECT_TRUE(VTREDSource::startSDK(REDTest::standinFolder()));
    ClipSpec spec;
    spec.gpu = true;
    return std::make_unique<VTREDSource>(REDTest::writeClip(folder.path(), "clip.R3D", spec));
}

TEST(GpuSetup, NoDeviceDecodesOnTheCpu)
{
    standin().setGpuDevice(0);
    QTemporaryDir folder;
    const auto source = openGpuClip(folder);
    for (int index : {0, 1}) {
        // The second argument divides the size: the clip is 64 wide, so 64 / 2 = 32.
        const REDFrame frame = source->frameAtIndex(index, 2, REDRawSettings());
        EXPECT_EQ(frame.format, REDPixelFormat::bgra8);
        EXPECT_EQ(frame.width, 32);
    }
    EXPECT_EQ(standin().count("cpuDecodes"), 2);
    // Without a device the set-up ends before a processor is made.
    EXPECT_EQ(standin().count("processorsCreated"), 0);
}

TEST(GpuSetup, AnIncompatibleQueueDecodesOnTheCpu)
{
    standin().setGpuCompatible(0);
    QTemporaryDir folder;
    const auto source = openGpuClip(folder);
    // Two frames are needed: with one, a set-up repeated for each frame would go unseen.
    for (int index : {0, 1}) {
        EXPECT_EQ(source->frameAtIndex(index, 4, REDRawSettings()).format, REDPixelFormat::bgra8);
    }
    EXPECT_EQ(standin().count("cpuDecodes"), 2);
    EXPECT_EQ(standin().count("gpuDecodes"), 0);
    EXPECT_EQ(standin().count("processorsCreated"), 1); // the set-up is tried once
}

TEST(ExitBarrier, WaitsForCallsInProgressThenRefusesEverything)
{
    ASSERT_TRUE(VTREDSource::startSDK(REDTest::standinFolder()));
    QTemporaryDir folder;
    const QString clip = REDTest::writeClip(folder.path(), "clip.R3D", ClipSpec());
    auto source = std::make_unique<VTREDSource>(clip);

    // Must come before the decoder thread starts, or the decode could finish before the barrier
    // begins.
    standin().holdDecodes(1);
    REDFrame frame;
    std::thread decoder([&] { frame = source->frameAtIndex(0, 1, REDRawSettings()); });
    standin().waitForHeldDecode();
    std::atomic<bool> stopped = false;
    std::thread stopper([&] {
        VTREDSource::stopSDKAccess();
        stopped = true;
    });
    while (source->width() != 0) // properties read 0 once the barrier has begun
        std::this_thread::yield();
    EXPECT_FALSE(stopped); // still waiting for the decode inside the SDK
    standin().holdDecodes(0);
    // The join comes before the frame is read, since the other thread writes it.
    decoder.join();
    stopper.join();
    EXPECT_TRUE(stopped);
    // The decode that was in progress still delivers its full-size frame.
    EXPECT_EQ(frame.width, 64);

    EXPECT_EQ(source->frameRate(), 0);
    EXPECT_EQ(source->frameCount(), 0);
    EXPECT_EQ(source->height(), 0);
    EXPECT_EQ(source->audioChannels(), 0);
    EXPECT_EQ(source->audioRate(), 0);
    EXPECT_EQ(source->audioSamples(), 0u);

    // Taken after the held decode has finished, so an unchanged count below shows that the refused
    // calls never reached the SDK.
    const qint64 cpuDecodes = standin().count("cpuDecodes");
    const qint64 audioDecodes = standin().count("audioDecodes");
    EXPECT_EQ(failure([] { VTREDSource::startSDK(REDTest::standinFolder()); }), shuttingDown);
    EXPECT_EQ(failure([&] { VTREDSource other(clip); }), shuttingDown);
    EXPECT_EQ(failure([&] { source->frameAtIndex(0, 1, REDRawSettings()); }), shuttingDown);
    EXPECT_EQ(failure([&] { source->audioAtSample(0, 1); }), shuttingDown);
    EXPECT_EQ(standin().count("cpuDecodes"), cpuDecodes);
    EXPECT_EQ(standin().count("audioDecodes"), audioDecodes);

    // Releasing the source no longer calls the SDK: its clip stays open.
    EXPECT_EQ(standin().count("openClips"), 1);
    source.reset();
    EXPECT_EQ(standin().count("openClips"), 1);
}

VTREDSource* sourceAtExit = nullptr;

// Registered before the bridge's own exit handler, so it runs after the barrier.
void checkAfterBarrier()
{
    // A gtest failure could no longer be reported here, so the exit status carries the result: 3
    // for no source or a width still readable, 4 for audio delivered, 5 for a wrong error code.
    // _exit ends the process at once, without the remaining handlers.
    if (!sourceAtExit || sourceAtExit->width() != 0)
        _exit(3);
    try {
        sourceAtExit->audioAtSample(0, 1);
        _exit(4);
    } catch (const REDSourceError& error) {
        if (error.code() != -10)
            _exit(5);
    }
}

TEST(ExitBarrier, RunsAtExitBeforeEarlierExitHandlers)
{
    // Has to stay ahead of startSDK: atexit handlers run in the reverse order of their
    // registration.
    ASSERT_EQ(std::atexit(checkAfterBarrier), 0);
    ASSERT_TRUE(VTREDSource::startSDK(REDTest::standinFolder()));
    QTemporaryDir folder;
    sourceAtExit = new VTREDSource(REDTest::writeClip(folder.path(), "clip.R3D", ClipSpec())); // kept until exit
    // Shows that the source is live now, so a width of 0 in the handler comes from the barrier.
    EXPECT_EQ(sourceAtExit->width(), 64);
}

} // namespace
