/*
 * Runs local captioning from a clip's sound to timed words and checks the words, the progress
 * sentences and the failures. Spoken recordings and RED clips go through the real speech model and
 * are skipped when it is not installed, while a scripted module feeds fixed results to the two
 * passes so that their word collection can be checked exactly. The model directory and the count
 * of live speech decoders are shared by the whole process: a test that changes the first has to
 * put it back, and several tests end by checking that the second has returned to zero.
 */
#include "captions/LocalClipCaptions.h"

#include "base/Cancellation.h"
#include "model/VideoDesign.h"
#include "platform/media/MediaAudioReader.h"
#include "platform/speech/SpeechModel.h"
#include "platform/speech/SpeechTranscriber.h"
#include "red/VTREDSource.h"

#include "../support/AwaitedTask.h"
#include "../support/EventLoopWait.h"
#include "../support/FailureMessage.h"
#include "../support/MediaFixtures.h"
#include "../support/SpokenSpeech.h"
#include "support/REDTestSupport.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr int rate = SpokenSpeech::rate;
constexpr double slack = 0.3; // how far a word may reach outside its phrase's sound

const QString preparing = QStringLiteral("Preparing this clip's source audio\u2026");
const QString transcribing = QStringLiteral("Transcribing on this computer\u2026");
const QString aligning = QStringLiteral("Aligning words to speech on this computer\u2026");

using Phrase = SpokenSpeech::Phrase;

// Two phrases spoken apart, written as one mono WAV.
class SpokenClip : public ::testing::Test {
protected:
    // Both skips come before the recording is made, as it needs espeak-ng and is of no use without
    // the model. A skip or a failed ASSERT in SetUp keeps the test body from running, so the tests
    // can index phrases without checking again.
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty())
            GTEST_SKIP() << "espeak-ng is not installed (tools/deps installs it)";
        if (!LocalClipCaptions::available())
            GTEST_SKIP() << "the English speech model is not installed (tools/deps installs it)";
        ASSERT_TRUE(folder.isValid());
        const std::optional<SpokenSpeech::Recording> recording =
            SpokenSpeech::record(SpokenSpeech::standardPhrases(), folder.path());
        ASSERT_TRUE(recording);
        phrases = recording->phrases;
        path = recording->path;
        duration = recording->duration;
    }

    // Start and end are seconds in the recording. Channels stay unset, which means no limit, and
    // speed and position are not set because generated words are timed in source seconds from the
    // in point.
    ClipCaptionSource source(double start, double end) const
    {
        ClipCaptionSource clip;
        clip.item = VideoTimelineSelection::audio(QUuid::createUuid());
        clip.media = VideoMediaReference(QUrl::fromLocalFile(path));
        clip.start = start;
        clip.end = end;
        return clip;
    }

    // Waits for the task and returns its value or its failure sentence. Progress is appended and
    // not cleared, so a test that calls this more than once must clear it before checking it.
    TestTasks::Awaited<QList<CaptionCue>> generate(const ClipCaptionSource& clip, const QString& locale,
                                                   std::stop_token stop = {})
    {
        return TestTasks::await(LocalClipCaptions::generate(
            clip, locale, folder.filePath(QStringLiteral("cache")),
            [this](const QString& sentence) { progress.append(sentence); }, stop));
    }

    // GoogleTest builds a new fixture for each test, so the recording and the cache are made
    // afresh and removed together with this folder.
    QTemporaryDir folder;
    QList<Phrase> phrases;
    QString path;
    double duration = 0;
    QStringList progress;
};

// Requires a positive length and strictly rising starts. Two words may still overlap, since the
// end of one is not compared with the start of the next.
void expectIncreasing(const QList<CaptionCue>& words)
{
    for (qsizetype i = 0; i < words.size(); ++i) {
        EXPECT_LT(words[i].start, words[i].end) << words[i].text.toStdString();
        if (i > 0) {
            EXPECT_LT(words[i - 1].start, words[i].start) << words[i].text.toStdString();
        }
    }
}

// One exact, case-sensitive match is enough, which leaves the recogniser room to mishear other
// words of a phrase.
bool anyOf(const QList<CaptionCue>& words, const QStringList& texts)
{
    return std::any_of(words.begin(), words.end(), [&](const CaptionCue& word) { return texts.contains(word.text); });
}

TEST_F(SpokenClip, GenerateTimesWordsInsideTheirPhrases)
{
    // A region variant of English is transcribed with the English model.
    const auto result = generate(source(0, duration), QStringLiteral("en_GB"));
    // Has to stop the test on failure, because the value is dereferenced below.
    ASSERT_TRUE(result.value) << result.failure.toStdString();
    // Compares the whole list, so a sentence that is missing, repeated or out of order fails the
    // test.
    EXPECT_EQ(progress, (QStringList{preparing, transcribing, aligning}));
    const QList<CaptionCue>& words = *result.value;
    expectIncreasing(words);
    for (const Phrase& phrase : phrases) {
        // First direction: the words timed within this phrase must include one of its distinctive
        // ones, so the right text at the wrong time does not pass.
        QList<CaptionCue> inside;
        for (const CaptionCue& word : words) {
            if (word.start >= phrase.start - slack && word.end <= phrase.end + slack)
                inside.append(word);
        }
        EXPECT_TRUE(anyOf(inside, phrase.distinctive)) << phrase.text.toStdString();
    }
    // Other direction: no word may fall outside the phrases, such as in the pause between them.
    for (const CaptionCue& word : words) {
        const bool placed = std::any_of(phrases.begin(), phrases.end(), [&](const Phrase& phrase) {
            return word.start >= phrase.start - slack && word.end <= phrase.end + slack;
        });
        EXPECT_TRUE(placed) << word.text.toStdString() << " at " << word.start;
    }
}

// Times must count from the in point, not from the start of the file: a word spoken one second
// into the second phrase comes back near 1, whatever second.start is. Times left relative to the
// file would break the upper bound, which is the phrase's own length plus the slack.
TEST_F(SpokenClip, AClipTrimmedToItsSecondPhraseIsTimedFromItsInPoint)
{
    const Phrase& second = phrases[1];
    const auto result = generate(source(second.start, second.end), QStringLiteral("en_US"));
    ASSERT_TRUE(result.value) << result.failure.toStdString();
    const QList<CaptionCue>& words = *result.value;
    expectIncreasing(words);
    EXPECT_TRUE(anyOf(words, second.distinctive));
    for (const CaptionCue& word : words) {
        EXPECT_GE(word.start, 0);
        EXPECT_LE(word.end, second.end - second.start + slack);
    }
}

// A clip that runs on after its sound ends is transcribed from the sound it has; one that starts
// after it has none to transcribe.
TEST_F(SpokenClip, AClipLongerThanItsSoundIsTranscribedFromTheSoundItHas)
{
    // Asks for two seconds more than the file holds. The last phrase must still be found and no
    // word may be timed in the part without sound.
    const auto longer = generate(source(0, duration + 2), QStringLiteral("en_US"));
    ASSERT_TRUE(longer.value) << longer.failure.toStdString();
    EXPECT_TRUE(anyOf(*longer.value, phrases.last().distinctive));
    for (const CaptionCue& word : *longer.value)
        EXPECT_LE(word.end, duration + slack) << word.text.toStdString();

    // The range begins a second after the sound ends, and the result is the sentence for missing
    // speech, not an error about reading the file.
    EXPECT_EQ(generate(source(duration + 1, duration + 3), QStringLiteral("en_US")).failure,
              QStringLiteral("No speech was detected. Check the language and selected source audio channels."));
}

TEST_F(SpokenClip, GenerateFailsWithTheSentenceOfItsCase)
{
    // No source channel, directly and through a video clip linked to its audio.
    ClipCaptionSource silentChannels = source(0, duration);
    // An empty list means that no channel is enabled, unlike the unset value, which places no
    // limit.
    silentChannels.channels = QList<EmbeddedAudioChannel>{};
    EXPECT_EQ(generate(silentChannels, QStringLiteral("en_US")).failure,
              QStringLiteral(
                  "This clip has no enabled source audio channels. Select a speech channel in its audio inspector."));

    VideoDesign design;
    VideoClip video;
    video.id = QUuid::createUuid();
    video.source = VideoMediaReference(QUrl::fromLocalFile(path));
    video.outPoint = duration;
    video.linkedAV = true;
    VideoAudioClip companion;
    companion.id = QUuid::createUuid();
    companion.source = video.source;
    companion.linkedAV = true;
    // The empty list sits on the companion, so it reaches the caption source through
    // ClipCaptionSource::selected and must lead to the same sentence as the direct case above.
    companion.sourceChannels = QList<EmbeddedAudioChannel>{};
    video.companionAudioID = companion.id;
    design.clips = {video};
    design.audio = {companion};
    const ClipCaptionSource linked = ClipCaptionSource::selected(VideoTimelineSelection::video(video.id), design);
    EXPECT_EQ(generate(linked, QStringLiteral("en_US")).failure,
              QStringLiteral(
                  "This clip has no enabled source audio channels. Select a speech channel in its audio inspector."));

    // The pause between the phrases holds no speech.
    const Phrase& first = phrases[0];
    // Takes the second that starts 0.5 s after the first phrase ends, so the pause in the
    // recording must last at least 1.5 s for this to hold no speech.
    EXPECT_EQ(generate(source(first.end + 0.5, first.end + 1.5), QStringLiteral("en_US")).failure,
              QStringLiteral("No speech was detected. Check the language and selected source audio channels."));

    // The calls above may have added sentences. Starting from an empty list lets the next checks
    // show that an unsupported language and an early stop both end before the first progress
    // sentence.
    progress.clear();
    EXPECT_EQ(generate(source(0, duration), QStringLiteral("fr_FR")).failure,
              QStringLiteral(
                  "Local transcription does not support this computer or language. Import SRT captions instead."));
    EXPECT_TRUE(progress.isEmpty());

    std::stop_source stopped;
    // The stop is requested before generate is called, so this covers a task that is cancelled
    // from the outset; a stop during recognition has its own test.
    stopped.request_stop();
    EXPECT_EQ(generate(source(0, duration), QStringLiteral("en_US"), stopped.get_token()).failure,
              CancellationError().message());
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_EQ(liveSpeechDecoders(), 0);
}

TEST_F(SpokenClip, TheTimingPassAlignsTheFirstPassWords)
{
    const QUrl audio = QUrl::fromLocalFile(path);
    SpeechTranscriber speech(QStringLiteral("en_US"));
    const QList<CaptionCue> words = LocalClipCaptions::transcribe(audio, speech);
    // Takes the results of the first pass in its constructor, so it has to be created after
    // transcribe has run on speech.
    DictationTranscriber timing(QStringLiteral("en_US"), speech.results());
    const QList<CaptionCue> timed = LocalClipCaptions::transcribeTiming(audio, timing);
    QStringList wordTexts;
    QStringList timedTexts;
    for (const CaptionCue& word : words)
        wordTexts.append(word.text);
    for (const CaptionCue& word : timed) {
        timedTexts.append(word.text);
        const bool placed = std::any_of(phrases.begin(), phrases.end(), [&](const Phrase& phrase) {
            return word.start >= phrase.start - slack && word.end <= phrase.end + slack;
        });
        EXPECT_TRUE(placed) << word.text.toStdString() << " at " << word.start;
    }
    // The timing pass may move words but not add, drop, reorder or respell them.
    EXPECT_EQ(timedTexts, wordTexts);
    expectIncreasing(timed);
    EXPECT_EQ(liveSpeechDecoders(), 0);
}

TEST_F(SpokenClip, AStopWhileTheRecogniserRunsEndsWithCancellation)
{
    std::stop_source stop;
    QString failure;
    SpeechTranscriber transcriber(QStringLiteral("en_US"));
    // transcribe blocks until it ends, so it runs on a second thread while this one waits for the
    // right moment to stop it.
    std::thread pass([&] {
        failure = failureMessage<CancellationError>(
            [&] { LocalClipCaptions::transcribe(QUrl::fromLocalFile(path), transcriber, stop.get_token()); });
    });
    // A live decoder shows that recognition is under way. Stopping sooner would test the early
    // exit instead.
    ASSERT_TRUE(waitUntil([] { return liveSpeechDecoders() > 0; }, 120));
    stop.request_stop();
    // Join before reading failure: the other thread writes it without a lock, and the decoder
    // count is final once that thread has ended.
    pass.join();
    EXPECT_EQ(failure, CancellationError().message());
    EXPECT_EQ(liveSpeechDecoders(), 0);
}

// Clips of the stand-in RED SDK, whose camera audio is a quiet ramp.
class REDClip : public ::testing::Test {
protected:
    // Runs once for the suite, ahead of any fixture's SetUp, so the SDK has started before a test
    // writes or opens a clip.
    static void SetUpTestSuite() { VTREDSource::startSDK(REDTest::standinFolder()); }
    void SetUp() override
    {
        if (!LocalClipCaptions::available())
            GTEST_SKIP() << "the English speech model is not installed (tools/deps installs it)";
    }
    QTemporaryDir folder;
};

TEST_F(REDClip, CaptionsTranscribeTheCameraAudioAndPassOnItsFailures)
{
    // An empty audioStatus leaves that key out of the clip's description. preparedFiles is how
    // many files the cache must hold afterwards: a failed read or a clip without audio leaves
    // none, while silent audio is prepared in full and fails later, at recognition, which leaves
    // one.
    const struct {
        const char* name;
        int audioChannels;
        std::optional<double> audioStatus;
        QString sentence;
        qsizetype preparedFiles;
    } cases[] = {
        {"camera audio that cannot be read", 2, 9, QStringLiteral("The RED audio samples could not be read."), 0},
        {"no camera audio", 0, std::nullopt, QStringLiteral("This RED clip has no supported camera audio."), 0},
        {"camera audio without speech", 2, std::nullopt,
         QStringLiteral("No speech was detected. Check the language and selected source audio channels."), 1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        REDTest::ClipSpec spec;
        spec.audioChannels = each.audioChannels;
        if (each.audioStatus)
            spec.more.insert(QStringLiteral("audioStatus"), *each.audioStatus);
        // A folder per case keeps the caches apart, so the file count of one case does not include
        // files from another.
        const QString clipFolder = folder.filePath(QString::fromLatin1(each.name));
        ASSERT_TRUE(QDir().mkpath(clipFolder));
        ClipCaptionSource clip;
        clip.item = VideoTimelineSelection::video(QUuid::createUuid());
        clip.media = VideoMediaReference(QUrl::fromLocalFile(REDTest::writeClip(clipFolder, "A001_C001_0101AB_001.R3D", spec)));
        clip.end = 1;
        const QString cache = clipFolder + QStringLiteral("/cache");
        QStringList progress;
        const auto result = TestTasks::await(LocalClipCaptions::generate(
            clip, QStringLiteral("en_US"), cache, [&](const QString& sentence) { progress.append(sentence); }));
        EXPECT_FALSE(result.value);
        EXPECT_EQ(result.failure, each.sentence);
        // first() needs a list that is not empty, hence the ASSERT.
        ASSERT_FALSE(progress.isEmpty());
        // Checks just the first sentence, because how many follow depends on how far the case
        // gets.
        EXPECT_EQ(progress.first(), preparing);
        // Hidden files are counted too, so a leftover with a leading dot would show. A cache
        // folder that was not created lists as empty and counts as 0.
        const QStringList prepared = QDir(cache + QStringLiteral("/RED-native-audio")).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(prepared.size(), each.preparedFiles) << prepared.join(", ").toStdString();
    }
    EXPECT_EQ(liveSpeechDecoders(), 0);
}

// Points the model directory at an empty folder for the length of a test. The setting outlives the
// fixture, so without TearDown later tests would find no model and skip.
class MissingModel : public ::testing::Test {
protected:
    void SetUp() override { SpeechModel::setDirectory(empty.path()); }
    void TearDown() override { SpeechModel::setDirectory(SpeechModel::defaultDirectory); }
    QTemporaryDir empty;
};

TEST_F(MissingModel, GenerateFailsBeforeTouchingTheMedia)
{
    EXPECT_FALSE(LocalClipCaptions::available());
    EXPECT_TRUE(LocalClipCaptions::languages().isEmpty());
    ClipCaptionSource clip;
    // No such file is created. Had the media been opened first, the failure would be about the
    // file and not about the model.
    clip.media.path = empty.filePath(QStringLiteral("missing.wav"));
    clip.end = 1;
    QStringList progress;
    const auto result = TestTasks::await(LocalClipCaptions::generate(
        clip, QStringLiteral("en_US"), empty.path(), [&](const QString& sentence) { progress.append(sentence); }));
    EXPECT_EQ(result.failure,
              QStringLiteral(
                  "Local auto-captions need the installed English speech model. You can still import SRT captions."));
    EXPECT_TRUE(progress.isEmpty());
}

// Hands over fixed results, as a recogniser would.
class ScriptedModule : public SpeechModule {
public:
    explicit ScriptedModule(QList<SpeechResult> results) : m_results(std::move(results)) {}
    // Ignores the samples and the stop token and delivers the same results in order on each call,
    // so one module can serve both passes below.
    void analyze(const std::vector<std::int16_t>&, const Delivery& deliver, std::stop_token) override
    {
        for (const SpeechResult& result : m_results)
            deliver(result);
    }

private:
    QList<SpeechResult> m_results;
};

TEST(LocalClipCaptionsPasses, CollectWordsFromFinalResults)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("quiet.wav"));
    // A tenth of a second of silence is enough, because the passes need a readable file but the
    // scripted module does not look at the samples.
    MediaFixtures::writeAudioFile(path, AudioFileType::wav, rate, 1, std::vector<float>(rate / 10, 0.0f));
    const QUrl audio = QUrl::fromLocalFile(path);

    // In the first result " hello " is trimmed, and the two blank runs are dropped whether or not
    // they have a time. The draft is skipped because its result is not final. The last result has
    // no timed run, so its text becomes one cue over the result's own range, 2.0 to 3.0, with its
    // spaces kept. Those times lie beyond the 0.1 s file, which shows that the passes do not cut
    // times to the length of the audio.
    ScriptedModule results({
        {true, {{QStringLiteral(" hello "), SpeechTimeRange{0.5, 0.75}}, {QStringLiteral(" "), std::nullopt},
                {QStringLiteral("\n"), SpeechTimeRange{0.75, 0.8}}, {QStringLiteral("world"), SpeechTimeRange{0.8, 1.0}}},
         {0.5, 1.0}},
        {false, {{QStringLiteral("draft"), SpeechTimeRange{1.0, 1.5}}}, {1.0, 1.5}},
        {true, {{QStringLiteral(" whole untimed result "), std::nullopt}}, {2.0, 3.0}},
    });
    const QList<CaptionCue> expected = {
        {0.5, 0.75, QStringLiteral("hello")},
        {0.8, 1.0, QStringLiteral("world")},
        {2.0, 3.0, QStringLiteral(" whole untimed result ")},
    };
    EXPECT_EQ(LocalClipCaptions::transcribe(audio, results), expected);
    EXPECT_EQ(LocalClipCaptions::transcribeTiming(audio, results), expected);

    ScriptedModule nothing({});
    // With no results the passes differ: the timing pass returns an empty list, while the first
    // pass fails with the sentence for missing speech.
    EXPECT_TRUE(LocalClipCaptions::transcribeTiming(audio, nothing).isEmpty());
    EXPECT_EQ(failureMessage([&] { LocalClipCaptions::transcribe(audio, nothing); }),
              QStringLiteral("No speech was detected. Check the language and selected source audio channels."));
}

} // namespace
