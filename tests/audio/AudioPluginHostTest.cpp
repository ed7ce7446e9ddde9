/*
 * Checks the host that runs audio plug-in jobs in a separate worker process and keeps rendered
 * files in a cache. The first tests call plain functions for limits, cache keys and failure texts;
 * the others use a fixture with its own temporary, render and marks folders. Such a test picks the
 * real worker, a shell script or an unusable path, runs a job, then compares the returned value or
 * error text and looks at what is left on disk. An empty temporary folder at the end shows that
 * the job removed its exchange folder, whether it succeeded, failed or was stopped.
 */
#include "AudioJobEnvironment.h"

#include "audio/AudioPluginCatalog.h"
#include "audio/AudioPluginHost.h"
#include "pluginrecords/AudioPluginError.h"
#include "platform/plugins/Lv2CatalogIndex.h"
#include "base/Cancellation.h"
#include "base/ScopeExit.h"
#include "base/StoredJson.h"

#include "../platform/plugins/Lv2TestBundles.h"

#include "support/FailureMessage.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

using namespace AudioJobs;

namespace {

const QString missingWorker =
    QStringLiteral("The audio plug-in worker is missing. Rebuild or reinstall Vellumtide Content Manager before using audio plug-ins.");

// The two empty values are the input and output paths, which an inspection does without. They are
// left out of the request's JSON, as a test below checks.
AudioPluginWorkerRequest inspectRequest(const AudioPluginSlot& slot)
{
    return {AudioPluginWorkerRequest::inspectOperation, slot, std::nullopt, std::nullopt};
}

// Each call makes a slot with a new id, so two calls with the same value differ in identity alone.
// The key "4" is the address that an inspection reports for the gain's first parameter.
AudioPluginSlot gainSlot(float decibels)
{
    AudioPluginSlot slot = testSlot("gain");
    slot.parameterValues = {{QStringLiteral("4"), decibels}};
    return slot;
}

class PluginJobs : public Environment {
protected:
    // The fixture creates the render folder but not this one inside it, so its existence shows
    // that a render got as far as using the cache.
    QString cacheFolder() const { return QDir(directory).filePath(QStringLiteral("AudioUnitCache")); }
    // A folder that does not exist also gives an empty list, so an empty result means no cached
    // files, with or without the folder.
    QStringList cacheFiles() const { return entries(cacheFolder()); }

    // A worker that ignores terminate and only a kill ends.
    QString stubbornWorker()
    {
        // An ignored signal stays ignored across exec, so the sleep also disregards terminate, and
        // exec keeps the process id written before it. The trap is set before the id is written:
        // whoever has read the id knows that terminate no longer works. The dot after the number
        // lets waitForPid tell a complete id from a half-written one.
        return writeWorker(QStringLiteral("stubborn.sh"),
                           QStringLiteral("trap '' TERM\nprintf '%s.' $$ > '%1/pid'\nexec sleep 60").arg(marks));
    }
};

} // namespace

TEST(AudioPluginHostLimits, AreTheDocumentedValues)
{
    EXPECT_EQ(AudioPluginHost::inspectTimeLimit, 25.0);
    EXPECT_EQ(AudioPluginHost::pollInterval, std::chrono::milliseconds(25));
    // Ten waits of 20 ms come to 200 ms.
    EXPECT_EQ(AudioPluginHost::stopWaits, 10);
    EXPECT_EQ(AudioPluginHost::stopWaitInterval, std::chrono::milliseconds(20));
    EXPECT_EQ(AudioPluginHost::errorTextLength, 1200);

    // The limit is three times the audio's length, held between 45 and 1800 seconds: 15 s gives
    // 45, 20 s gives 60 and 600 s gives 1800. One second would give 3 and is raised to 45; two
    // hours would give 21600 and is cut to 1800.
    const struct {
        double seconds;
        double limit;
    } cases[] = {{0.001, 45}, {1, 45}, {15, 45}, {20, 60}, {300, 900}, {600, 1800}, {7200, 1800}};
    for (const auto& c : cases)
        EXPECT_EQ(AudioPluginHost::renderTimeLimit(qint64(c.seconds * 48000)), c.limit) << c.seconds;
}

TEST(AudioPluginHostCacheKey, ListsTheInputThePluginVersionAndTheSlotWithoutItsIdentity)
{
    AudioPluginSlot slot = gainSlot(-6);
    slot.parameterValues.insert(QStringLiteral("10"), 0.25f);
    // The path has needless steps on purpose. The key must hold the cleaned form, or one file
    // reached in two ways would be rendered twice.
    const QString key = AudioPluginHost::cacheKey(QStringLiteral("/media/./clips/../take.wav"), 1234, 1700000000.0,
                                                  QStringLiteral("1.2"), slot);
    const QStringList lines = key.split(QLatin1Char('\n'));
    // Asserted before the lines are indexed. The order checked below is part of the key: changing
    // it, or the way a number is written, would make existing cache files unfindable.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("au-offline-v1"));
    EXPECT_EQ(lines[1], QStringLiteral("/media/take.wav"));
    EXPECT_EQ(lines[2], QStringLiteral("1234"));
    EXPECT_EQ(lines[3], QStringLiteral("1700000000.0"));
    EXPECT_EQ(lines[4], QStringLiteral("1.2"));
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("{\"componentManufacturer\":")));
    // The slot's id is written as zeros, so that slots with equal settings share one cached file.
    EXPECT_TRUE(lines[5].contains(QStringLiteral("\"id\":\"00000000-0000-0000-0000-000000000000\"")));
    // Keys are sorted as text, so "10" comes before "4" though it was inserted later. A whole
    // number keeps its ".0". Both make the text the same each time for the same values.
    EXPECT_TRUE(lines[5].contains(QStringLiteral("\"parameterValues\":{\"10\":0.25,\"4\":-6.0}")));

    // Another id and the path already in its clean form must give the very same key.
    AudioPluginSlot other = slot;
    other.id = QUuid::createUuid();
    EXPECT_EQ(AudioPluginHost::cacheKey(QStringLiteral("/media/take.wav"), 1234, 1700000000.0, QStringLiteral("1.2"),
                                        other),
              key);
    using Change = void (*)(AudioPluginSlot&);
    // Each change alters the sound or the plug-in, so each must lead to a different file. A
    // factory preset of 0 is a real choice and must not be taken for no preset. The casts give the
    // three lambdas one common type for the list.
    for (const Change change : {Change([](AudioPluginSlot& s) { s.factoryPreset = 0; }),
                                Change([](AudioPluginSlot& s) { s.parameterValues[QStringLiteral("4")] = -5; }),
                                Change([](AudioPluginSlot& s) { s.componentSubType += 1; })}) {
        AudioPluginSlot changed = slot;
        change(changed);
        EXPECT_NE(AudioPluginHost::cacheKey(QStringLiteral("/media/take.wav"), 1234, 1700000000.0,
                                            QStringLiteral("1.2"), changed),
                  key);
    }
}

TEST(AudioPluginHostFailureText, KeepsTheLastUserPerceivedCharactersOfTheTrimmedText)
{
    // One character to the reader but two QChars: the letter and a combining accent. Counting
    // QChars would keep half as many letters and could cut between a letter and its accent.
    const QString accented = QStringLiteral("e\u0301");
    const QString head = QStringLiteral("start ");
    QString text = head;
    for (int i = 0; i < 5000; ++i)
        text += accented;
    // The text is trimmed before it is cut. The other way round, the trailing line breaks and
    // spaces would take up some of the 1200 places. The last 1200 of 5000 letters remain, and
    // "start " is gone.
    const QString message = AudioPluginHost::failureMessage(QStringLiteral("Echo"), text + QStringLiteral("\n\r\n  "));
    EXPECT_EQ(message, QStringLiteral("Audio plug-in \u2018Echo\u2019 failed. ") + accented.repeated(1200));

    EXPECT_EQ(AudioPluginHost::failureMessage(QStringLiteral("Echo"), QStringLiteral("  Short.\n")),
              QStringLiteral("Audio plug-in \u2018Echo\u2019 failed. Short."));
    // Exactly 1,200 characters are kept whole.
    EXPECT_EQ(AudioPluginHost::failureMessage(QStringLiteral("Echo"), accented.repeated(1200)),
              QStringLiteral("Audio plug-in \u2018Echo\u2019 failed. ") + accented.repeated(1200));
    // Text that is blank after trimming counts as no text, and a general sentence takes its place
    // so that the message does not end after "failed.".
    for (const QString& empty : {QString(), QStringLiteral(" \n\t\n")})
        EXPECT_EQ(AudioPluginHost::failureMessage(QStringLiteral("Echo"), empty),
                  QStringLiteral("Audio plug-in \u2018Echo\u2019 failed. The audio plug-in worker stopped unexpectedly. Bypass or "
                                 "remove this slot."));
}

TEST_F(PluginJobs, TheExchangeFolderIsNewAndPrivate)
{
    const QUuid id = QUuid::createUuid();
    const QString folder = AudioPluginHost::createExchangeFolder(temporary, id);
    // The name is built from the caller's id, in upper case and without braces, so a test can know
    // it in advance.
    EXPECT_EQ(QFileInfo(folder).fileName(),
              QStringLiteral("vellumtide-au-") + id.toString(QUuid::WithoutBraces).toUpper());
    // Exact equality rules out group and other access. Qt reports the rights of the current user
    // beside those of the owner, so both sets are expected.
    EXPECT_EQ(QFileInfo(folder).permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                   | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    // The folder from the first call is still there. A second call with the same id must fail, not
    // share it. The compared text is what failureMessage gives when nothing is thrown.
    EXPECT_NE(failureMessage([&] { AudioPluginHost::createExchangeFolder(temporary, id); }),
              QStringLiteral("<no failure>"));

    // A name planted in advance, even a link to a folder, is never taken over.
    const QUuid planted = QUuid::createUuid();
    const QString link =
        QDir(temporary).filePath(QStringLiteral("vellumtide-au-") + planted.toString(QUuid::WithoutBraces).toUpper());
    // The link leads to an existing folder, so a creation that accepts a folder already present
    // would succeed and write the job's files into the marks folder.
    ASSERT_TRUE(QFile::link(marks, link));
    EXPECT_NE(failureMessage([&] { AudioPluginHost::createExchangeFolder(temporary, planted); }),
              QStringLiteral("<no failure>"));
}

TEST_F(PluginJobs, AJobExchangesFilesInItsOwnPrivateFolderAndRemovesIt)
{
    // The script records what it sees while the job runs, since the exchange folder is gone
    // afterwards. It notes the folder's mode and its two arguments, copies the request, prints to
    // standard output, and writes the result last.
    const QString worker = writeWorker(
        QStringLiteral("record.sh"),
        QStringLiteral("folder=$(dirname \"$1\")\n"
                       "stat -c %a \"$folder\" > '%1/mode'\n"
                       "printf '%s\\n%s\\n' \"$1\" \"$2\" > '%1/arguments'\n"
                       "cp \"$1\" '%1/request.json'\n"
                       "printf 'not read' >&1\n"
                       "printf 'inspected' > \"$2\"")
            .arg(marks));
    AudioPluginHost::setWorkerExecutableOverride(worker);
    const AudioPluginWorkerRequest request = inspectRequest(testSlot("gain"));

    // The answer is the content of the result file, unmixed with what went to standard output. It
    // is not JSON, which shows that runWorker hands the bytes back without parsing them.
    EXPECT_EQ(AudioPluginHost::runWorker(request, 10), QByteArrayLiteral("inspected"));

    const auto read = [&](const char* name) {
        QFile file(QDir(marks).filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return file.readAll();
    };
    EXPECT_EQ(read("mode").trimmed(), QByteArrayLiteral("700"));
    const QList<QByteArray> arguments = read("arguments").trimmed().split('\n');
    // Guards the two index uses below. The script wrote one argument per line.
    ASSERT_EQ(arguments.size(), 2);
    const QString folder = QFileInfo(QString::fromUtf8(arguments[0])).absolutePath();
    // The folder lies directly in the one TMPDIR points at, which the fixture replaced, so the
    // check at the end can look for leftovers there.
    EXPECT_EQ(QFileInfo(folder).absolutePath(), QFileInfo(temporary).absoluteFilePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^vellumtide-au-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"))
                    .match(QFileInfo(folder).fileName())
                    .hasMatch());
    EXPECT_EQ(QString::fromUtf8(arguments[0]), folder + QStringLiteral("/request.json"));
    EXPECT_EQ(QString::fromUtf8(arguments[1]), folder + QStringLiteral("/result.json"));
    const QByteArray sent = read("request.json");
    // The request is sent in compact form: the same encoding as here, on a single line. Paths that
    // are not set are absent from it, not written as null.
    EXPECT_EQ(sent, StoredJson::encode(request, -1));
    EXPECT_FALSE(sent.contains("inputPath"));
    EXPECT_FALSE(sent.contains('\n'));
    EXPECT_EQ(entries(temporary), QStringList());
}

TEST_F(PluginJobs, TheWorkerIsLocatedOnceWithoutFallback)
{
    EXPECT_EQ(AudioPluginHost::workerExecutable(), QFileInfo(workerPath).absoluteFilePath());

    const QString notExecutable = root.filePath(QStringLiteral("plain"));
    QFile file(notExecutable);
    // Opening for writing creates an empty file without execute permission, the first of the three
    // unusable paths below.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A plain file, a missing one and a folder. The folder has its execute bit set, so testing
    // that permission alone would accept it. The override is not replaced by another location when
    // it cannot be used.
    for (const QString& path : {notExecutable, root.filePath(QStringLiteral("absent")), marks}) {
        AudioPluginHost::setWorkerExecutableOverride(path);
        EXPECT_EQ(failureMessage([&] { AudioPluginHost::inspect(testSlot("gain")); }), missingWorker) << path.toStdString();
    }
    // A job refused for want of a worker leaves no exchange folder.
    EXPECT_EQ(entries(temporary), QStringList());

    // Without an override the worker is the file beside this program, which is not there.
    AudioPluginHost::setWorkerExecutableOverride(std::nullopt);
    EXPECT_EQ(failureMessage([&] { AudioPluginHost::workerExecutable(); }), missingWorker);
}

TEST_F(PluginJobs, InspectReportsTheWorkersInspectionAlsoForABypassedSlot)
{
    AudioPluginSlot slot = testSlot("gain");
    slot.enabled = false;
    const AudioPluginInspection inspection = AudioPluginHost::inspect(slot);
    // The slot's own name "Test gain" comes back, not the installed "Vellumtide Test Gain". Being
    // disabled does not stop an inspection, so a bypassed slot's parameters can still be shown.
    EXPECT_EQ(inspection.name, slot.name);
    ASSERT_FALSE(inspection.parameters.isEmpty());
    EXPECT_EQ(inspection.parameters.first().address, QStringLiteral("4"));
    EXPECT_FALSE(inspection.presets.isEmpty());
    EXPECT_EQ(entries(temporary), QStringList());
}

TEST_F(PluginJobs, AMissingOrInvalidPluginFailsBeforeAnyWorkerStarts)
{
    // With an unusable worker, looking for it first would give the missing-worker sentence. The
    // messages expected below therefore show that the slot is checked earlier.
    AudioPluginHost::setWorkerExecutableOverride(root.filePath(QStringLiteral("absent")));
    AudioPluginSlot missing = testSlot("gain");
    // One more than the gain's subtype, which no installed plug-in has. The new name shows that
    // the message is taken from the slot.
    missing.componentSubType += 1;
    missing.name = QStringLiteral("Lost");
    AudioPluginSlot invalid = testSlot("gain");
    invalid.parameterValues = {{QStringLiteral("x"), 1}};
    // The input is a correct 48 kHz stereo file, so the failures of process below come from the
    // slot alone.
    const QString input = writeInput(QStringLiteral("in.wav"), 4800);

    const QString missingMessage = AudioPluginError::missing(QStringLiteral("Lost")).message();
    const QString invalidMessage = AudioPluginError::invalidSettings(invalid.name).message();
    EXPECT_EQ(failureMessage([&] { AudioPluginHost::inspect(missing); }), missingMessage);
    EXPECT_EQ(failureMessage([&] { AudioPluginHost::inspect(invalid); }), invalidMessage);
    const QUrl url = QUrl::fromLocalFile(input);
    EXPECT_EQ(failureMessage([&] { AudioPluginHost::process(url, missing, directory); }), missingMessage);
    EXPECT_EQ(failureMessage([&] { AudioPluginHost::process(url, invalid, directory); }), invalidMessage);
}

TEST_F(PluginJobs, ABypassedSlotReturnsItsInputUnlookedAt)
{
    AudioPluginSlot slot = testSlot("gain");
    slot.enabled = false;
    // Resolving this slot would fail, so getting the input back shows that the catalogue is not
    // asked.
    slot.componentSubType += 1; // not installed
    const QUrl absent = QUrl::fromLocalFile(root.filePath(QStringLiteral("absent.wav")));
    EXPECT_EQ(AudioPluginHost::process(absent, slot, directory), absent);
    // An enabled slot would refuse a mono file. Here the URL comes back unchanged, as did that of
    // the file that does not exist.
    const QUrl mono = QUrl::fromLocalFile(writeInput(QStringLiteral("mono.wav"), 100, {0.5f}));
    EXPECT_EQ(AudioPluginHost::process(mono, slot, directory), mono);
    // No render took place, so the cache folder was not even created.
    EXPECT_FALSE(QFileInfo::exists(cacheFolder()));
}

TEST_F(PluginJobs, TheInputMustBeNonEmpty48kHzStereo)
{
    // The unusable worker shows that the input is checked before the worker is looked for.
    AudioPluginHost::setWorkerExecutableOverride(root.filePath(QStringLiteral("absent")));
    const QString message = QStringLiteral("Prepare 48 kHz stereo audio before applying Test gain.");
    // Each file breaks one condition and meets the others: the rate is 44100, there is one
    // channel, or there are no frames. The last takes the default of two channels at 48 kHz.
    for (const QString& input : {writeInput(QStringLiteral("44k.wav"), 4410, {0.5f, 0.5f}, 44100),
                                 writeInput(QStringLiteral("mono.wav"), 4800, {0.5f}),
                                 writeInput(QStringLiteral("empty.wav"), 0)})
        EXPECT_EQ(failureMessage([&] { AudioPluginHost::process(QUrl::fromLocalFile(input), testSlot("gain"), directory); }),
                  message)
            << input.toStdString();
}

TEST_F(PluginJobs, RendersThroughTheWorkerAndSharesTheCacheBetweenEqualSettings)
{
    // 4800 frames are 0.1 seconds, with 0.5 on the left and 0.25 on the right, so the channels can
    // be told apart in the output.
    const QUrl input = QUrl::fromLocalFile(writeInput(QStringLiteral("in.wav"), 4800));
    const QUrl first = AudioPluginHost::process(input, gainSlot(-6), directory);
    EXPECT_EQ(QFileInfo(first.toLocalFile()).absolutePath(), QFileInfo(cacheFolder()).absoluteFilePath());
    // The name holds 64 lower-case hexadecimal digits in place of readable settings, so its length
    // does not depend on the input's path or the parameters.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^AU-[0-9a-f]{64}\\.wav$"))
                    .match(QFileInfo(first.toLocalFile()).fileName())
                    .hasMatch());
    const Audio audio = readAudio(first.toLocalFile());
    ASSERT_EQ(audio.frames(), 4800);
    EXPECT_EQ(audio.sampleRate, 48000);
    // Decibels become a factor through 10^(dB/20): -6 gives about 0.501, so 0.5 becomes about
    // 0.251 and 0.25 about 0.125. The first frame on the left and the last on the right are
    // checked, which covers both ends and both channels.
    const float factor = std::pow(10.0f, -6.0f / 20.0f);
    EXPECT_NEAR(audio.at(0, 0), 0.5f * factor, 1e-6);
    EXPECT_NEAR(audio.at(4799, 1), 0.25f * factor, 1e-6);

    // Another slot identity with the same settings finds the file without a worker; a changed
    // value needs one.
    AudioPluginHost::setWorkerExecutableOverride(root.filePath(QStringLiteral("absent")));
    EXPECT_EQ(AudioPluginHost::process(input, gainSlot(-6), directory), first);
    // The changed value gives another cache name, nothing is found there, and the job gets as far
    // as looking for its worker.
    EXPECT_EQ(failureMessage([&] { AudioPluginHost::process(input, gainSlot(-5), directory); }), missingWorker);

    AudioPluginHost::setWorkerExecutableOverride(workerPath);
    const QUrl second = AudioPluginHost::process(input, gainSlot(-5), directory);
    EXPECT_NE(second, first);
    // One file for each of the two settings; the repeated -6 added none.
    EXPECT_EQ(cacheFiles().size(), 2);
    EXPECT_EQ(entries(temporary), QStringList());
}

TEST_F(PluginJobs, AnInvalidFileAtTheCacheNameIsRenderedAgain)
{
    const QUrl input = QUrl::fromLocalFile(writeInput(QStringLiteral("in.wav"), 4800));
    const QString cached = AudioPluginHost::process(input, gainSlot(-6), directory).toLocalFile();
    // A readable 48 kHz stereo file, but with 100 frames where the input has 4800. Opening it and
    // checking its format would not be enough to reject it; its length has to be compared.
    MediaFixtures::writeAudioFile(cached, AudioFileType::wav, 48000, 2, MediaFixtures::constant(100, {0, 0}));
    EXPECT_EQ(AudioPluginHost::process(input, gainSlot(-6), directory).toLocalFile(), cached);
    EXPECT_EQ(readAudio(cached).frames(), 4800);
    // The new render took the place of the bad file under the same name, and left no partial file
    // beside it.
    EXPECT_EQ(cacheFiles(), QStringList{QFileInfo(cached).fileName()});
}

TEST_F(PluginJobs, AWorkerThatWritesNoResultOrAShortFileFails)
{
    const QUrl input = QUrl::fromLocalFile(writeInput(QStringLiteral("in.wav"), 4800));
    // An exit code of 0 does not count as success by itself: the result file has to be there too.
    AudioPluginHost::setWorkerExecutableOverride(writeWorker(QStringLiteral("silent.sh"), QStringLiteral("exit 0")));
    EXPECT_TRUE(failureMessage([&] { AudioPluginHost::inspect(testSlot("gain")); })
                    .startsWith(QStringLiteral("The file \u201cresult.json\u201d could not be read")));

    // A result, but an output that is not the input's length.
    AudioPluginHost::setWorkerExecutableOverride(writeWorker(
        QStringLiteral("short.sh"),
        QStringLiteral("cp '%1' \"$(sed 's/.*\"outputPath\":\"\\([^\"]*\\)\".*/\\1/' \"$1\")\"\nprintf '{}' > \"$2\"")
            .arg(writeInput(QStringLiteral("short.wav"), 4000))));
    // The script takes the output path from the request with sed, copies a file of 4000 frames
    // there and writes an empty JSON object as its result. Exit code, result and audio format are
    // in order, so the length, 4000 against 4800, is what fails.
    EXPECT_EQ(failureMessage([&] { AudioPluginHost::process(input, testSlot("gain"), directory); }),
              QStringLiteral("Test gain did not render a complete audio file."));
    // The incomplete output must not stay in the cache, where a later job with the same settings
    // would look for it.
    EXPECT_EQ(cacheFiles(), QStringList());
    EXPECT_EQ(entries(temporary), QStringList());
}

TEST_F(PluginJobs, AWorkerThatFailsReportsTheEndOfItsErrorText)
{
    const QUrl input = QUrl::fromLocalFile(writeInput(QStringLiteral("in.wav"), 4800));
    // The crash plug-in ends the real worker with a signal and nothing on standard error.
    EXPECT_EQ(failureMessage([&] { AudioPluginHost::process(input, testSlot("crash"), directory); }),
              QStringLiteral("Audio plug-in \u2018Test crash\u2019 failed. The audio plug-in worker stopped unexpectedly. Bypass "
                             "or remove this slot."));

    QString text;
    for (int i = 0; i < 5000; ++i)
        text += QStringLiteral("e\u0301");
    // The text goes into a file that the script copies to standard error, which keeps the accents
    // out of the script itself. It is about 15,000 bytes, as each letter with its accent takes
    // three.
    const QString textPath = root.filePath(QStringLiteral("error-text"));
    QFile file(textPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((QStringLiteral("first ") + text + QStringLiteral("\n\n")).toUtf8());
    file.close();
    AudioPluginHost::setWorkerExecutableOverride(
        writeWorker(QStringLiteral("fail.sh"), QStringLiteral("cat '%1' >&2\nexit 3").arg(textPath)));
    // The word "first " and the trailing line breaks are gone, and the last 1200 letters remain
    // whole, by the same rule as in the test of the failure text above.
    EXPECT_EQ(failureMessage([&] { AudioPluginHost::inspect(testSlot("gain")); }),
              QStringLiteral("Audio plug-in \u2018Test gain\u2019 failed. ") + QStringLiteral("e\u0301").repeated(1200));

    // The real worker's own failure sentence reaches the user whole.
    AudioPluginHost::setWorkerExecutableOverride(workerPath);
    const QString nan = failureMessage([&] { AudioPluginHost::process(input, testSlot("nan"), directory); });
    EXPECT_TRUE(nan.startsWith(QStringLiteral("Audio plug-in \u2018Test nan\u2019 failed. "))) << nan.toStdString();
    // The general sentence stands for a worker that said nothing. Its absence shows that the
    // worker's own text was used.
    EXPECT_FALSE(nan.contains(QStringLiteral("stopped unexpectedly")));
    EXPECT_EQ(entries(temporary), QStringList());
    EXPECT_EQ(cacheFiles(), QStringList());
}

TEST_F(PluginJobs, WorkThatThePluginSchedulesIsDoneInTheWorker)
{
    // Long enough to go past the first block: with blocks of 4096 frames, 10000 make two full ones
    // and a rest of 1808.
    const QUrl input = QUrl::fromLocalFile(writeInput(QStringLiteral("in.wav"), 10000));
    AudioPluginSlot worked = testSlot("workgain");
    worked.parameterValues = {{QStringLiteral("4"), -6.0f}};
    const Audio audio = readAudio(AudioPluginHost::process(input, worked, directory).toLocalFile());
    ASSERT_EQ(audio.frames(), 10000);
    // The first block runs before the work's answer sets the gain.
    EXPECT_EQ(audio.at(4095, 0), 0.0f);
    // The very next frame has the full gain, so the answer took effect at the block boundary. The
    // last frame shows that it still holds in the final, shorter block.
    EXPECT_NEAR(audio.at(4096, 0), 0.5f * std::pow(10.0f, -6.0f / 20.0f), 1e-6);
    EXPECT_NEAR(audio.at(9999, 1), 0.25f * std::pow(10.0f, -6.0f / 20.0f), 1e-6);

    // Work that answers out of bounds fails its own job with the worker's sentence.
    AudioPluginSlot bad = testSlot("badwork");
    // Zero decibels is an ordinary value; the failure comes from what the plug-in's scheduled work
    // answers.
    bad.parameterValues = {{QStringLiteral("4"), 0.0f}};
    EXPECT_EQ(failureMessage([&] { AudioPluginHost::process(input, bad, directory); }),
              QStringLiteral("Audio plug-in \u2018Test badwork\u2019 failed. Offline audio plug-in rendering failed (2)."));
    EXPECT_EQ(entries(temporary), QStringList());
}

TEST_F(PluginJobs, AWorkerPastItsTimeLimitIsStopped)
{
    // The request is built by hand and given to runWorker so that the limit can be 0.3 seconds.
    // The limit computed for a render is at least 45 seconds, even for this 0.1 second input.
    AudioPluginWorkerRequest render{AudioPluginWorkerRequest::renderOperation, testSlot("hang"),
                                    writeInput(QStringLiteral("in.wav"), 4800), root.filePath(QStringLiteral("out.wav"))};
    EXPECT_EQ(failureMessage([&] { AudioPluginHost::runWorker(render, 0.3); }),
              QStringLiteral("Test hang took too long to respond. Bypass or remove it, then try again."));
    EXPECT_EQ(entries(temporary), QStringList());
}

TEST_F(PluginJobs, AStopKillsAWorkerThatIgnoresTerminate)
{
    AudioPluginHost::setWorkerExecutableOverride(stubbornWorker());
    // The job blocks its caller, so it runs on a thread of its own while this one asks for the
    // stop. The message is read after the join, so the two threads do not touch it at the same
    // time.
    std::stop_source stop;
    QString message;
    std::thread job([&] {
        message = failureMessage<CancellationError>(
            [&] { AudioPluginHost::runWorker(inspectRequest(testSlot("gain")), 600, stop.get_token()); });
    });
    // Waiting for the id ensures that the script is running and already ignores terminate; an
    // earlier stop could end it the easy way. If it does not start, the wait records a failure and
    // returns -1, and the test still stops and joins the thread.
    const qint64 pid = waitForPid();
    stop.request_stop();
    job.join();
    EXPECT_EQ(message, CancellationError().message());
    // The id counts as gone once the process has been reaped, so a killed worker left as a zombie
    // would fail here. The check for a positive id comes first because kill treats -1 as a whole
    // group of processes.
    EXPECT_TRUE(pid > 0 && processGone(pid));
    EXPECT_EQ(entries(temporary), QStringList());
}

TEST_F(PluginJobs, CancellingARenderLeavesNoFilesAndNoWorker)
{
    const QUrl input = QUrl::fromLocalFile(writeInput(QStringLiteral("in.wav"), 4800));
    // The same stubborn worker, now reached through process, so that the cache is involved as well
    // as the exchange folder.
    AudioPluginHost::setWorkerExecutableOverride(stubbornWorker());
    std::stop_source stop;
    QString message;
    std::thread job([&] {
        message = failureMessage<CancellationError>(
            [&] { AudioPluginHost::process(input, testSlot("gain"), directory, stop.get_token()); });
    });
    const qint64 pid = waitForPid();
    stop.request_stop();
    job.join();
    EXPECT_EQ(message, CancellationError().message());
    EXPECT_TRUE(pid > 0 && processGone(pid));
    // A stopped render leaves neither a finished nor a partial file under the cache folder.
    EXPECT_EQ(cacheFiles(), QStringList());
    EXPECT_EQ(entries(temporary), QStringList());
}

TEST_F(PluginJobs, AStopBeforeTheStartStartsNoWorker)
{
    // This script is used because it writes its id as soon as it runs, which makes a start
    // visible.
    AudioPluginHost::setWorkerExecutableOverride(stubbornWorker());
    std::stop_source stop;
    stop.request_stop();
    const QUrl input = QUrl::fromLocalFile(writeInput(QStringLiteral("in.wav"), 4800));
    EXPECT_EQ(failureMessage<CancellationError>(
                  [&] { AudioPluginHost::process(input, testSlot("gain"), directory, stop.get_token()); }),
              CancellationError().message());
    // Without an id file the script did not run. The input is valid and the plug-in installed, so
    // nothing but the stop kept the job from going on.
    EXPECT_FALSE(QFileInfo::exists(QDir(marks).filePath(QStringLiteral("pid"))));
    EXPECT_EQ(cacheFiles(), QStringList());
    EXPECT_EQ(entries(temporary), QStringList());
}

TEST_F(PluginJobs, ABundleTheCatalogueCouldNotReadIsLeftOutOfTheJobs)
{
    // The bad index's bundle claiming the gain's URI in a newer version, which lilv takes in place
    // of the real gain: every reading of the gain's ports then ends the worker.
    const QString impostors = root.filePath(QStringLiteral("impostors"));
    const QString impostor = impostors + QStringLiteral("/vt-impostor.lv2");
    ASSERT_TRUE(copyLv2Folder(QStringLiteral(VT_MALFORMED_LV2_DIR) + QStringLiteral("/vt-badindex.lv2"), impostor));
    const QByteArray newer = "    a lv2:Plugin ;\n    lv2:minorVersion 99 ;\n    lv2:microVersion 0 ;";
    // The first edit gives the bundle the gain's URI, the second the higher version that makes
    // lilv prefer it. The bad port index stays as it was, so the impostor wins the choice and then
    // cannot be read.
    ASSERT_TRUE(editLv2Manifest(impostor, {{"urn:vellumtide:test:badindex", "urn:vellumtide:test:gain"},
                                           {"    a lv2:Plugin ;", newer}}));
    const QString searchPath = impostors + QLatin1Char(':') + pluginFolder;
    // The worker is a separate process and takes the path from its environment, while the override
    // serves this one. Both must name the same folders, or the catalogue would judge other bundles
    // than the jobs load. The fixture restores both afterwards.
    qputenv("LV2_PATH", QFile::encodeName(searchPath));
    Lv2World::setSearchPathOverride(searchPath);
    QTemporaryDir index;
    Lv2CatalogIndex::setFolderOverride(index.path());
    // Declared after the folder, so it runs first on the way out: the override is cleared before
    // the folder it names is deleted.
    const ScopeExit indexRestore([] { Lv2CatalogIndex::setFolderOverride(std::nullopt); });

    // Without a skip list the job ends with its worker.
    EXPECT_TRUE(failureMessage([&] { AudioPluginHost::runWorker(inspectRequest(gainSlot(-6)), 25); })
                    .startsWith(QStringLiteral("Audio plug-in \u2018Test gain\u2019 failed.")));

    // The catalogue's listing blames the impostor and lists the real gain; the jobs leave it out.
    const QList<AudioPluginDescriptor> listed = AudioPluginCatalog::discover();
    // With the impostor excluded, the gain's URI leads to the project's own bundle again, and its
    // proper name appears in the listing.
    EXPECT_TRUE(std::any_of(listed.cbegin(), listed.cend(),
                            [](const AudioPluginDescriptor& d) { return d.name == QStringLiteral("Vellumtide Test Gain"); }));
    // The path of the bundle's folder, as opposed to the sentences given by unreadable(). The two
    // jobs that follow succeed because this bundle is left out of them.
    EXPECT_EQ(AudioPluginCatalog::unreadableBundles(), QStringList{impostor});
    EXPECT_FALSE(AudioPluginHost::inspect(gainSlot(-6)).parameters.isEmpty());
    const QUrl input = QUrl::fromLocalFile(writeInput(QStringLiteral("in.wav"), 4800));
    const Audio rendered = readAudio(AudioPluginHost::process(input, gainSlot(-6), directory).toLocalFile());
    ASSERT_EQ(rendered.frames(), 4800);
    // The real gain at -6 dB turns 0.5 into about 0.251, so the job used the project's plug-in.
    EXPECT_NEAR(rendered.at(0, 0), 0.5f * std::pow(10.0f, -6.0f / 20.0f), 1e-6);

    // Mended, it is no longer skipped.
    ASSERT_TRUE(editLv2Manifest(impostor, {{"lv2:index -1", "lv2:index 4"}}));
    // No new listing is asked for in between: the changed bundle drops out of the list when the
    // list is next requested.
    EXPECT_EQ(AudioPluginCatalog::unreadableBundles(), QStringList());
}
