/*
 * Produces the timed words of one clip in two passes over the same prepared audio. The coroutine
 * checks the model and language and fetches RED camera audio on the calling side, then hands the
 * blocking work to the thread pool. There the channel mix is cut to the clip's span, transcribed,
 * timed by a second transcriber and merged. Failures travel back as outcomes and are rethrown
 * after the await, and one stop token runs through all the steps.
 */
#include "captions/LocalClipCaptions.h"

#include "captions/CaptionWordAlignment.h"

#include "audio/EmbeddedAudio.h"
#include "audio/VideoPanProcessor.h"
#include "base/BackgroundWork.h"
#include "base/Cancellation.h"
#include "model/VideoEditorError.h"
#include "platform/media/MediaAsset.h"
#include "platform/media/MediaError.h"
#include "platform/speech/SpeechAudio.h"
#include "platform/speech/SpeechModel.h"
#include "platform/speech/SpeechTranscriber.h"
#include "red/NativeREDMedia.h"

#include <QCoreApplication>
#include <QFuture>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>

namespace {

const QString modelMissing = QStringLiteral(
    "Local auto-captions need the installed English speech model. You can still import SRT captions.");
const QString unsupported
    = QStringLiteral("Local transcription does not support this computer or language. Import SRT captions instead.");
const QString noChannels = QStringLiteral(
    "This clip has no enabled source audio channels. Select a speech channel in its audio inspector.");
const QString noSpeech
    = QStringLiteral("No speech was detected. Check the language and selected source audio channels.");
const QString preparing = QStringLiteral("Preparing this clip's source audio\u2026");
const QString transcribing = QStringLiteral("Transcribing on this computer\u2026");
const QString aligning = QStringLiteral("Aligning words to speech on this computer\u2026");

// The words of one result: its timed runs, trimmed, or the whole result when none is timed.
void collect(const SpeechResult& result, QList<CaptionCue>& words)
{
    // Provisional results are skipped, so just settled text reaches the word list.
    if (!result.isFinal)
        return;
    bool produced = false;
    for (const SpeechTextRun& run : result.runs) {
        if (!run.audioTimeRange)
            continue;
        const QString text = run.text.trimmed();
        if (text.isEmpty())
            continue;
        words.append({run.audioTimeRange->start, run.audioTimeRange->end, text});
        produced = true;
    }
    // Also reached when the timed runs hold nothing but blanks. The cue then covers the whole
    // result and can contain several words.
    if (!produced)
        words.append({result.range.start, result.range.end, result.text()});
}

QList<CaptionCue> runPass(const QUrl& audio, SpeechModule& module, std::stop_token stop)
{
    const std::vector<std::int16_t> samples = SpeechAudio::read(audio.toLocalFile(), stop);
    QList<CaptionCue> words;
    // The callback appends to a local list by reference, so analyze has to finish its calls before
    // it returns.
    module.analyze(
        samples,
        [&](const SpeechResult& result) {
            Cancellation::check(stop);
            collect(result, words);
        },
        stop);
    // Checked once more so that a list cut short by a stop is not handed on as complete.
    Cancellation::check(stop);
    return words;
}

// Where the sound of a prepared mix ends, in seconds; unbounded when the file does not say (the
// span's own checks then give their sentences).
double soundEnd(const QUrl& mix)
{
    MediaAssetInfo info;
    try {
        info = MediaAsset::probe(mix.toLocalFile());
    } catch (const MediaError&) {
        // Unbounded means the clip's own out point decides, because the caller takes the smaller
        // of the two.
        return std::numeric_limits<double>::infinity();
    }
    const QList<MediaTrackInfo> audio = info.audioTracks();
    // Written as a negated comparison so that a NaN duration is caught along with zero and
    // negative ones.
    if (audio.isEmpty() || !std::isfinite(audio.first().start) || !(audio.first().duration > 0))
        return std::numeric_limits<double>::infinity();
    // The track's own start counts: sound that starts at 0.5 and lasts 10 seconds ends at 10.5.
    return audio.first().start + audio.first().duration;
}

// Steps from the source's channel mix to the merged words; runs on the thread pool.
QList<CaptionCue> transcribeSource(const ClipCaptionSource& source, const QUrl& media, const QString& locale,
                                   const QString& directory, const LocalClipCaptions::Progress& report,
                                   std::stop_token stop)
{
    const std::optional<QUrl> mixed = EmbeddedAudio::prepare(media, source.channels, directory, stop);
    if (!mixed)
        throw VideoEditorError(noChannels);
    // A clip may run on after its sound ends: the words are in the part that has sound.
    const double end = std::min(source.end, soundEnd(*mixed));
    // For a clip playing 20 to 30, sound ending at 24 leaves 4 seconds to transcribe, while sound
    // ending at 18 leaves none and stops here.
    if (!(end > source.start))
        throw VideoEditorError(noSpeech);
    // The cut begins at the in point, so word times count from there, which is what timelineCues
    // expects.
    const QUrl span = VideoPanProcessor::prepare(*mixed, source.start, end - source.start, 0, directory, 1, {}, stop);

    Cancellation::check(stop);
    report(transcribing);
    SpeechTranscriber speech(locale);
    // Throws when no word is found, so the timing pass starts only with words to align.
    const QList<CaptionCue> words = LocalClipCaptions::transcribe(span, speech, stop);

    const std::optional<QString> timingLocale = DictationTranscriber::supportedLocale(locale);
    // A language without a timing transcriber keeps the times of the first pass.
    if (!timingLocale)
        return words;
    // Takes the first pass's results, so it must be built after transcribe has run.
    DictationTranscriber timing(*timingLocale, speech.results());
    Cancellation::check(stop);
    report(aligning);
    const QList<CaptionCue> timed = LocalClipCaptions::transcribeTiming(span, timing, stop);
    return CaptionWordAlignment::refine(words, timed);
}

// The camera audio of a RED clip, its failure kept rather than thrown.
QCoro::Task<BackgroundWork::Outcome<QUrl>> redAudio(QUrl clip, QString directory, std::stop_token stop)
{
    // The parameters are taken by value because they must outlive the suspension below. The caller
    // rethrows the kept failure once it has resumed.
    BackgroundWork::Outcome<QUrl> outcome;
    try {
        outcome.value = co_await NativeREDMedia::audioURL(clip, directory, stop);
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

} // namespace

bool LocalClipCaptions::available()
{
    return SpeechModel::isAvailable();
}

QStringList LocalClipCaptions::languages()
{
    QStringList locales = SpeechModel::supportedLocales();
    locales.sort();
    return locales;
}

QCoro::Task<QList<CaptionCue>> LocalClipCaptions::generate(ClipCaptionSource source, QString locale, QString directory,
                                                           Progress progress, std::stop_token stop)
{
    // Models come only from the installed package, so nothing is ever downloaded here.
    if (!SpeechModel::isAvailable())
        throw VideoEditorError(modelMissing);
    // The supported form found here, not the requested locale, is what both passes receive.
    const std::optional<QString> speechLocale = SpeechModel::supportedLocale(locale);
    if (!speechLocale)
        throw VideoEditorError(unsupported);

    Cancellation::check(stop);
    // Called directly because this part still runs on the caller's thread; the later sentences
    // come from the pool and go through report.
    if (progress)
        progress(preparing);
    QUrl media = source.media.resolve();
    if (source.media.isRED()) {
        BackgroundWork::Outcome<QUrl> camera = co_await redAudio(media, directory, stop);
        if (camera.failure)
            std::rethrow_exception(camera.failure);
        media = *camera.value;
    }

    // Posts to the application object, so the callback runs on its thread and the sentences keep
    // their order. The lambda holds its own copy of the callback.
    const Progress report = [progress](const QString& sentence) {
        if (progress)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [progress, sentence] { progress(sentence); }, Qt::QueuedConnection);
    };
    // Everything is captured by value, so the job does not depend on this coroutine's frame while
    // it runs.
    const QFuture<BackgroundWork::Outcome<QList<CaptionCue>>> future = BackgroundWork::start<QList<CaptionCue>>(
        [=] { return transcribeSource(source, media, *speechLocale, directory, report, stop); });
    const BackgroundWork::Outcome<QList<CaptionCue>> words = co_await future;
    // The failure is tested first because the value is only there to read without one.
    if (words.failure)
        std::rethrow_exception(words.failure);
    co_return *words.value;
}

QList<CaptionCue> LocalClipCaptions::transcribe(const QUrl& audio, SpeechModule& transcriber, std::stop_token stop)
{
    const QList<CaptionCue> words = runPass(audio, transcriber, stop);
    if (words.isEmpty())
        throw VideoEditorError(noSpeech);
    return words;
}

QList<CaptionCue> LocalClipCaptions::transcribeTiming(const QUrl& audio, SpeechModule& transcriber,
                                                      std::stop_token stop)
{
    // An empty list is passed on rather than thrown, since the words of the first pass already
    // exist and this one only refines their timing.
    return runPass(audio, transcriber, stop);
}
