/*
 * Runs the worker program as a child process on small LV2 test plug-ins and checks its exit
 * status, its two output streams and the files it leaves. A test writes a request, and an input
 * when it renders, into its own temporary folder, starts the worker with the request and result
 * paths, and collects what is left once the process has ended. In the cases here a job that
 * succeeds exits with 0 and writes a result, while one that fails in an orderly way exits with 1,
 * a sentence on standard error and no result. Crashes and hangs are caused on purpose, which is
 * why they run in another process. Two tests need no child: they call the argument parser and the
 * worker's own functions directly.
 */
#include "pluginrecords/AudioPluginInspection.h"
#include "pluginrecords/AudioPluginWorkerRequest.h"
#include "base/StoredJson.h"
#include "platform/media/AudioFile.h"
#include "platform/plugins/Lv2ComponentCodes.h"
#include "worker/AudioPluginWorker.h"
#include "worker/WorkerArguments.h"

#include "support/FailureMessage.h"
#include "support/MediaFixtures.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <optional>

namespace {

const QString workerPath = QStringLiteral(VT_WORKER_PATH);
const QString testFolder = QStringLiteral(VT_TEST_LV2_DIR);

// The plug-in is named only by the codes derived from its URI, so "gain" stands for
// urn:vellumtide:test:gain and is shown as "Test gain". The slot starts without parameter values
// or a preset; tests add those they need.
AudioPluginSlot testSlot(const char* plugin)
{
    const Lv2ComponentCodes codes = Lv2ComponentCodes::forUri(QStringLiteral("urn:vellumtide:test:") + QLatin1String(plugin));
    return AudioPluginSlot{QUuid::createUuid(), QStringLiteral("Test ") + QLatin1String(plugin),
                           AudioPluginSlot::effectComponentType, codes.subType, codes.manufacturer, true, {}, std::nullopt};
}

// A file that can't be opened reads as empty, the same as an empty one. Comparing with "{}"
// therefore also proves that the file exists.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Finished {
    QProcess::ExitStatus status = QProcess::NormalExit;
    // Neither 0 nor 1, so a value that was never filled in can't pass for a success or an orderly
    // failure.
    int code = -1;
    QByteArray standardError;
    QByteArray standardOutput;
};

// One job folder with the exchange files and the worker started on the project's test plug-ins.
class WorkerJob : public ::testing::Test {
protected:
    // Must stay above the paths: members are initialised in the order they are declared, and each
    // path is built from this folder. The worker is declared later and so destroyed first, before
    // the folder is removed.
    QTemporaryDir folder;
    QString requestPath = folder.filePath(QStringLiteral("request.json"));
    QString resultPath = folder.filePath(QStringLiteral("result.json"));
    QString inputPath = folder.filePath(QStringLiteral("input.wav"));
    QString outputPath = folder.filePath(QStringLiteral("output.wav"));
    QProcess worker;
    // Read when the worker starts, so a test that needs other plug-ins sets it before run() or
    // start().
    QString lv2Path = testFolder; // the worker's LV2_PATH

    void writeRequest(const AudioPluginWorkerRequest& request) { writeRequestBytes(StoredJson::encode(request, -1)); }

    void writeRequestBytes(const QByteArray& bytes)
    {
        // Opening for writing alone truncates the file, so a shorter request leaves no tail of the
        // one before. The file is closed when this function returns, which puts the bytes on disk
        // before a worker is started.
        QFile file(requestPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    void writeInput(qint64 frames)
    {
        MediaFixtures::writeAudioFile(inputPath, AudioFileType::wav, 48000, 2, MediaFixtures::tone(frames, 2));
    }

    AudioPluginWorkerRequest renderRequest(const char* plugin) const
    {
        return {AudioPluginWorkerRequest::renderOperation, testSlot(plugin), inputPath, outputPath};
    }

    // Returns nothing because ASSERT_TRUE can only be used in a void function. A failed start ends
    // this function but not the calling test.
    void start(const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Replaces any LV2_PATH inherited from the developer's session, so the plug-ins installed
        // there don't change the outcome.
        environment.insert(QStringLiteral("LV2_PATH"), lv2Path);
        worker.setProcessEnvironment(environment);
        worker.start(workerPath, arguments);
        ASSERT_TRUE(worker.waitForStarted(10000));
    }

    // Call it only after the process has ended, since the exit code and status mean nothing before
    // that. Reading empties both streams, so a second call would return no text.
    Finished collect()
    {
        Finished result;
        result.status = worker.exitStatus();
        result.code = worker.exitCode();
        result.standardError = worker.readAllStandardError();
        result.standardOutput = worker.readAllStandardOutput();
        return result;
    }

    Finished run(const QStringList& arguments)
    {
        start(arguments);
        // An EXPECT, because this function returns a value. After a timeout the test is marked as
        // failed but still collects what the worker has written so far.
        EXPECT_TRUE(worker.waitForFinished(60000));
        return collect();
    }

    Finished run() { return run({requestPath, resultPath}); }

    // The input rendered through the test plug-in `plugin` with its gain control (port 4) at `gain` dB.
    std::vector<float> renderedAtGain(const char* plugin, float gain)
    {
        AudioPluginWorkerRequest request = renderRequest(plugin);
        request.slot.parameterValues = {{QStringLiteral("4"), gain}};
        writeRequest(request);
        const Finished finished = run();
        EXPECT_EQ(finished.code, 0) << plugin << ": " << finished.standardError.constData();
        AudioFileReader output(outputPath);
        // Two interleaved channels, so 10000 frames give 20000 samples. They are copied out here
        // because the next render in the same test writes to the same output path.
        std::vector<float> samples(size_t(2 * output.frameCount()));
        output.readInterleaved(samples.data(), output.frameCount());
        return samples;
    }

    void expectFailure(const Finished& finished, const QString& message)
    {
        EXPECT_EQ(finished.status, QProcess::NormalExit);
        EXPECT_EQ(finished.code, 1);
        // Compares the whole text, so a trailing newline or any chatter from a plug-in fails the
        // check too.
        EXPECT_EQ(QString::fromUtf8(finished.standardError), message);
        EXPECT_TRUE(finished.standardOutput.isEmpty());
        EXPECT_FALSE(QFile::exists(resultPath));
    }
};

} // namespace

TEST(WorkerArguments, NeedsExactlyTwoPaths)
{
    EXPECT_EQ(WorkerArguments::parse({QStringLiteral("/r.json"), QStringLiteral("/o.json")}),
              (WorkerArguments{QStringLiteral("/r.json"), QStringLiteral("/o.json")}));
    // None, one and three arguments are refused for their count. The last list has two, and is
    // refused because its first path is empty.
    for (const QStringList& bad : {QStringList{}, QStringList{QStringLiteral("/r.json")},
                                   QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                                   QStringList{QString(), QStringLiteral("b")}})
        EXPECT_EQ(WorkerArguments::parse(bad), std::nullopt);
}

TEST_F(WorkerJob, ABadCommandLineFailsWithTheMessageAloneAndReadsNothing)
{
    // The request is valid, so only the count of arguments can fail the job.
    writeInput(100);
    writeRequest(renderRequest("gain"));
    for (const QStringList& arguments :
         {QStringList{}, QStringList{requestPath}, QStringList{requestPath, resultPath, resultPath}}) {
        expectFailure(run(arguments), QStringLiteral("Invalid audio helper request."));
        // No output file shows that the valid render request was not carried out.
        EXPECT_FALSE(QFile::exists(outputPath));
    }
}

TEST_F(WorkerJob, AnOperationOtherThanInspectOrACompleteRenderIsUnknown)
{
    // Four near misses: a capital letter, a render without its output path, one without its input
    // path, and a trailing space. The operation is matched exactly, and a render needs both paths.
    AudioPluginWorkerRequest capitalised = renderRequest("gain");
    capitalised.operation = QStringLiteral("Render");
    AudioPluginWorkerRequest withoutOutput = renderRequest("gain");
    withoutOutput.outputPath.reset();
    AudioPluginWorkerRequest withoutInput = renderRequest("gain");
    withoutInput.inputPath.reset();
    AudioPluginWorkerRequest spaced{QStringLiteral("inspect "), testSlot("gain"), std::nullopt, std::nullopt};
    // With a real input in place, a missing file can't be the reason that a job fails.
    writeInput(100);
    for (const AudioPluginWorkerRequest& request : {capitalised, withoutOutput, withoutInput, spaced}) {
        writeRequest(request);
        expectFailure(run(), QStringLiteral("Unknown audio helper operation."));
        EXPECT_FALSE(QFile::exists(outputPath));
    }
}

TEST_F(WorkerJob, AnUnreadableRequestFailsWithItsReason)
{
    // Nothing has been written yet, so the request file doesn't exist and the message has to name
    // it.
    const Finished missing = run();
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(QString::fromUtf8(missing.standardError).contains(QStringLiteral("request.json"))) << missing.standardError.constData();
    EXPECT_FALSE(missing.standardError.endsWith('\n'));

    // The first is not JSON at all; the second is valid JSON that lacks the slot. Their wording is
    // left open, and only a non-empty sentence without a final newline is required.
    for (const QByteArray& bad : {QByteArray("{not json"), QByteArray(R"({"operation":"inspect"})")}) {
        writeRequestBytes(bad);
        const Finished finished = run();
        EXPECT_EQ(finished.status, QProcess::NormalExit);
        EXPECT_EQ(finished.code, 1);
        EXPECT_FALSE(finished.standardError.isEmpty());
        EXPECT_FALSE(finished.standardError.endsWith('\n'));
        EXPECT_TRUE(finished.standardOutput.isEmpty());
        EXPECT_FALSE(QFile::exists(resultPath));
    }
}

TEST_F(WorkerJob, InspectWritesTheInspectionAsCompactJson)
{
    AudioPluginWorkerRequest request{AudioPluginWorkerRequest::inspectOperation, testSlot("gain"), std::nullopt, std::nullopt};
    request.slot.factoryPreset = 0;
    writeRequest(request);
    const Finished finished = run();
    EXPECT_EQ(finished.status, QProcess::NormalExit);
    EXPECT_EQ(finished.code, 0);
    EXPECT_TRUE(finished.standardError.isEmpty()) << finished.standardError.constData();
    EXPECT_TRUE(finished.standardOutput.isEmpty());

    const QByteArray result = readFile(resultPath);
    EXPECT_FALSE(result.contains('\n'));
    const Json json = StoredJson::parse(result);
    ASSERT_TRUE(json.is_object());
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it)
        keys.push_back(it.key());
    // Compares the complete list of keys, so a field added to or dropped from the inspection fails
    // here, even if decoding would still accept it.
    EXPECT_EQ(keys, (std::vector<std::string>{"latency", "name", "parameters", "presets"}));
    const auto inspection = StoredJson::decode<AudioPluginInspection>(result);
    EXPECT_EQ(inspection.name, QStringLiteral("Test gain"));
    ASSERT_EQ(inspection.parameters.size(), 2);
    EXPECT_EQ(inspection.parameters[0].value, 6.0f); // the Boost preset
    EXPECT_EQ(inspection.presets.size(), 2);
}

TEST_F(WorkerJob, RenderWritesTheOutputAndTheEmptyObject)
{
    writeInput(48000);
    AudioPluginWorkerRequest request = renderRequest("gain");
    request.slot.parameterValues = {{QStringLiteral("4"), -60.0f}};
    writeRequest(request);
    const Finished finished = run();
    EXPECT_EQ(finished.status, QProcess::NormalExit);
    EXPECT_EQ(finished.code, 0);
    EXPECT_TRUE(finished.standardError.isEmpty()) << finished.standardError.constData();
    EXPECT_TRUE(finished.standardOutput.isEmpty());
    EXPECT_EQ(readFile(resultPath), QByteArray("{}"));
    AudioFileReader output(outputPath);
    EXPECT_EQ(output.frameCount(), 48000);
    std::vector<float> samples(size_t(2 * output.frameCount()));
    output.readInterleaved(samples.data(), output.frameCount());
    EXPECT_EQ(samples, std::vector<float>(samples.size(), 0.0f)); // -60 dB is silence for this plug-in
}

TEST_F(WorkerJob, APluginWithAtomPortsRendersLikeThePlainGain)
{
    writeInput(10000);
    const auto render = [this, gain = 6.0f](const char* plugin) { return renderedAtGain(plugin, gain); };
    const std::vector<float> plain = render("gain");
    const std::vector<float> atoms = render("atomgain");
    // The size is asserted first, because two empty renders would also be equal.
    ASSERT_EQ(plain.size(), 20000u);
    EXPECT_EQ(atoms, plain);
}

TEST_F(WorkerJob, APluginThatSchedulesWorkRendersLikeThePlainGainAfterItsFirstBlock)
{
    writeInput(10000);
    const auto render = [this, gain = -6.0f](const char* plugin) { return renderedAtGain(plugin, gain); };
    const std::vector<float> plain = render("gain");
    const std::vector<float> worked = render("workgain");
    ASSERT_EQ(plain.size(), 20000u);
    // Both sizes are checked before the iterators below step 8192 samples in, which would run past
    // the end of a shorter render.
    ASSERT_EQ(worked.size(), plain.size());
    // The first block runs before the answer; every later one uses it.
    const auto firstBlock = std::ptrdiff_t(2 * 4096);
    EXPECT_EQ(std::vector<float>(worked.begin(), worked.begin() + firstBlock), std::vector<float>(size_t(firstBlock), 0.0f));
    EXPECT_EQ(std::vector<float>(worked.begin() + firstBlock, worked.end()),
              std::vector<float>(plain.begin() + firstBlock, plain.end()));
    // Guards the comparison above: if the plain render were silent here, a plug-in that never used
    // its answer would match it. Index 8193 is the second channel of frame 4096, the first frame
    // after the opening block.
    EXPECT_NE(plain[size_t(firstBlock) + 1], 0.0f);
}

TEST_F(WorkerJob, WorkThatGoesWrongFailsItsJobWithTheSentence)
{
    writeInput(10000);
    const struct {
        // Sent through port 4, which takes the gain in the other test plug-ins; here its value
        // picks the way the work goes wrong.
        float fault;
        const char* message;
    } cases[] = {
        {0, "Offline audio plug-in rendering failed (2)."},
        {1, "Offline audio plug-in rendering failed (1)."},
        {2, "Offline audio plug-in rendering failed (1)."},
    };
    for (const auto& c : cases) {
        AudioPluginWorkerRequest request = renderRequest("badwork");
        request.slot.parameterValues = {{QStringLiteral("4"), c.fault}};
        writeRequest(request);
        expectFailure(run(), QLatin1String(c.message));
    }
}

TEST_F(WorkerJob, InstalledReverbsThatUseTheWorkerRenderNoise)
{
    // Debian's dragonfly-reverb-lv2 and x42-plugins, when present. The convolver's own default
    // has no impulse response, so it renders its first factory preset, which names one.
    if (!QDir(QStringLiteral("/usr/lib/lv2/DragonflyRoomReverb.lv2")).exists()
        || !QDir(QStringLiteral("/usr/lib/lv2/zeroconvo.lv2")).exists())
        GTEST_SKIP() << "dragonfly-reverb-lv2 or x42-plugins is not installed";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an installed plug-in runs in the normal build only";
#endif
    lv2Path = QStringLiteral("/usr/lib/lv2");
    std::vector<float> noise;
    quint32 seed = 7;
    for (int i = 0; i < 2 * 48000; ++i) {
        // The fixed seed gives the same noise on each run, and the unsigned product wraps at 32
        // bits. The upper 24 bits, divided by 2^24, fall in 0 to 1 without 1, so samples lie from
        // -0.5 up to but not including 0.5. The first step turns 7 into 1025555898; shifted by 8
        // that is 4006077, or about 0.239, and the sample is about -0.261.
        seed = seed * 1664525u + 1013904223u;
        noise.push_back(float(seed >> 8) / float(1 << 24) - 0.5f);
    }
    MediaFixtures::writeAudioFile(inputPath, AudioFileType::wav, 48000, 2, noise);
    const struct {
        const char* uri;
        std::optional<int> preset;
    } cases[] = {
        {"urn:dragonfly:room", std::nullopt},
        {"http://gareus.org/oss/lv2/zeroconvolv#Stereo", 0},
    };
    for (const auto& c : cases) {
        const Lv2ComponentCodes codes = Lv2ComponentCodes::forUri(QLatin1String(c.uri));
        // Borrows the gain request for its paths and component type, then swaps both codes, which
        // select the installed plug-in. The slot's name stays "Test gain".
        AudioPluginWorkerRequest request = renderRequest("gain");
        request.slot.componentSubType = codes.subType;
        request.slot.componentManufacturer = codes.manufacturer;
        request.slot.factoryPreset = c.preset;
        writeRequest(request);
        const Finished finished = run();
        // Stops here on failure, since the output file of the case before would still be there to
        // be read.
        ASSERT_EQ(finished.code, 0) << c.uri << ": " << finished.standardError.constData();
        AudioFileReader output(outputPath);
        ASSERT_EQ(output.frameCount(), 48000) << c.uri;
        std::vector<float> samples(size_t(2 * output.frameCount()));
        output.readInterleaved(samples.data(), output.frameCount());
        double energy = 0;
        for (const float sample : samples) {
            // Needed beside the energy check: an infinite sample would make the sum infinite and
            // pass as "not silent".
            ASSERT_TRUE(std::isfinite(sample)) << c.uri;
            energy += double(sample) * sample;
        }
        // Over 96000 samples, a sum of squares of 100 is a root mean square of about 0.03. The
        // input noise has a sum near 8000, so the bound leaves room for a quiet reverb.
        EXPECT_GT(energy, 100.0) << c.uri << " is not silent";
    }
}

TEST_F(WorkerJob, RenderRunsThePluginInBlocksOf4096Frames)
{
    // 4096 + 4096 + 1808 frames; the plug-in reports every call on standard error.
    writeInput(10000);
    writeRequest(renderRequest("chatter"));
    const Finished finished = run();
    EXPECT_EQ(finished.code, 0);
    // A successful job may still have text on standard error, as the plug-in writes to the same
    // stream. The exit code, not an empty stream, tells success from failure.
    EXPECT_EQ(QString::fromUtf8(finished.standardError),
              QStringLiteral("vt-chatter: instantiated at 48000 Hz\n"
                             "vt-chatter: activated\n"
                             "vt-chatter: running 4096 frames\n"
                             "vt-chatter: running 4096 frames\n"
                             "vt-chatter: running 1808 frames\n"
                             "vt-chatter: deactivated\n"
                             "vt-chatter: cleaned up\n"));
    // The short last block is not padded: the output is as long as the input.
    EXPECT_EQ(AudioFileReader(outputPath).frameCount(), 10000);
}

TEST_F(WorkerJob, RenderFailuresReachStandardErrorWithStatusOne)
{
    writeInput(1000);
    AudioPluginWorkerRequest preset = renderRequest("gain");
    preset.slot.factoryPreset = -1;
    writeRequest(preset);
    expectFailure(run(), QStringLiteral("Invalid factory preset."));

    writeRequest(renderRequest("nan"));
    expectFailure(run(), QStringLiteral("The audio plug-in produced invalid audio samples."));

    // The same preset, -1, gives a different sentence when inspecting than when rendering.
    AudioPluginWorkerRequest inspect{AudioPluginWorkerRequest::inspectOperation, testSlot("gain"), std::nullopt, std::nullopt};
    inspect.slot.factoryPreset = -1;
    writeRequest(inspect);
    expectFailure(run(), QStringLiteral("The saved factory preset is not available in this version of Test gain."));
}

TEST_F(WorkerJob, AResultInAFolderThatDoesNotExistFails)
{
    writeInput(100);
    writeRequest(renderRequest("gain"));
    const QString result = folder.filePath(QStringLiteral("gone/result.json"));
    // The request is good, so the job can only fail when saving its result. The checks are spelled
    // out because expectFailure looks at the usual result path, not this one.
    const Finished finished = run({requestPath, result});
    EXPECT_EQ(finished.code, 1);
    EXPECT_EQ(QString::fromUtf8(finished.standardError),
              QStringLiteral("“result.json” could not be saved because its folder does not exist."));
    EXPECT_FALSE(QFile::exists(result));
    EXPECT_FALSE(QDir(folder.filePath(QStringLiteral("gone"))).exists());
}

TEST_F(WorkerJob, APluginThatCrashesEndsOnlyTheWorker)
{
    writeInput(1000);
    writeRequest(renderRequest("crash"));
    const Finished finished = run();
    EXPECT_EQ(finished.status, QProcess::CrashExit);
    // After a crash on Unix, QProcess gives the number of the signal as the exit code.
    EXPECT_EQ(finished.code, SIGSEGV);
    EXPECT_TRUE(finished.standardOutput.isEmpty());
    EXPECT_FALSE(QFile::exists(resultPath));
}

TEST_F(WorkerJob, APluginThatHangsStallsOnlyTheWorkerUntilItIsKilled)
{
    writeInput(1000);
    writeRequest(renderRequest("hang"));
    // Uses start() rather than run(), which would wait a full minute for a worker that never ends.
    start({requestPath, resultPath});
    EXPECT_FALSE(worker.waitForFinished(500));
    worker.kill();
    // kill() only sends the signal; the exit status is known once the process has been waited for.
    ASSERT_TRUE(worker.waitForFinished(10000));
    const Finished finished = collect();
    EXPECT_EQ(finished.status, QProcess::CrashExit);
    EXPECT_FALSE(QFile::exists(resultPath));
}

TEST(AudioPluginWorker, FailuresAreTheErrorsSentence)
{
    // The same sentence the child process prints for a wrong number of arguments, here thrown as
    // an error within the test's own process.
    EXPECT_EQ(failureMessage([] { AudioPluginWorker::run({}); }), QStringLiteral("Invalid audio helper request."));
    EXPECT_EQ(AudioPluginWorker::failureText(UserFacingError(QStringLiteral("A sentence."))), QStringLiteral("A sentence."));
    EXPECT_EQ(AudioPluginWorker::failureText(std::runtime_error("plain")), QStringLiteral("plain"));
}
