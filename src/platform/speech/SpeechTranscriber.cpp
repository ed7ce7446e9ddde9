/*
 * Turns 16 kHz samples into timed words with PocketSphinx, in two passes that share one decoder
 * wrapper and one way of reading results. The first feeds blocks to a language-model search and
 * cuts an utterance where speech gives way to silence. The second takes such results and searches
 * each stretch again with a grammar of its words. In both, an utterance must be ended before its
 * segments are read, and the audio fed earlier must be counted, since the decoder's frame numbers
 * run on between utterances.
 */
#include "platform/speech/SpeechTranscriber.h"

#include "platform/speech/SpeechAudio.h"
#include "platform/speech/SpeechModel.h"

#include "base/Cancellation.h"
#include "base/UserFacingError.h"

#include <QDir>
#include <QRegularExpression>

#include <pocketsphinx.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace {

// 1600 samples, or 0.1 s: the step at which a stop is noticed and, in the first pass, the finest
// step at which an utterance can end. It holds ten whole frames of 160 samples.
constexpr std::size_t blockSamples = SpeechAudio::sampleRate / 10;
constexpr double framesPerSecond = 100;
constexpr std::size_t samplesPerFrame = SpeechAudio::sampleRate / 100;
// The decoder's default language weight, applied to grammar transitions.
constexpr float languageWeight = 6.5f;

std::atomic<int> liveDecoders = 0;

// One decoder over the installed model, with or without its language model.
class Decoder {
public:
    explicit Decoder(bool languageModel)
    {
        const QDir folder(SpeechModel::directory());
        const QByteArray acoustic = folder.filePath(SpeechModel::acousticModelName).toLocal8Bit();
        const QByteArray dictionary = folder.filePath(SpeechModel::dictionaryName).toLocal8Bit();
        const QByteArray language = folder.filePath(SpeechModel::languageModelName).toLocal8Bit();
        m_config = languageModel
            ? cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", acoustic.constData(), "-dict", dictionary.constData(),
                          "-lm", language.constData(), "-logfn", "/dev/null", nullptr)
            : cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", acoustic.constData(), "-dict", dictionary.constData(),
                          "-logfn", "/dev/null", nullptr);
        if (m_config)
            m_decoder = ps_init(m_config);
        // A constructor that throws gets no destructor call, so the configuration is freed here,
        // and the count rises only once both handles exist, to match the destructor's decrement.
        if (!m_decoder) {
            if (m_config)
                cmd_ln_free_r(m_config);
            throw UserFacingError(
                QStringLiteral("The installed English speech model could not be loaded. Reinstall it, or import SRT captions."));
        }
        ++liveDecoders;
    }

    ~Decoder()
    {
        ps_free(m_decoder);
        cmd_ln_free_r(m_config);
        --liveDecoders;
    }

    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    ps_decoder_t* get() const { return m_decoder; }

private:
    cmd_ln_t* m_config = nullptr;
    ps_decoder_t* m_decoder = nullptr;
};

// The spoken word of a segment, or nothing for silence and noise markers.
std::optional<QString> spokenWord(const char* word)
{
    QString text = QString::fromUtf8(word);
    // Drops markers such as [NOISE] and ++UH++; a null word ends here too, as fromUtf8 makes it
    // empty.
    if (text.isEmpty() || text.startsWith(QLatin1Char('<')) || text.startsWith(QLatin1Char('['))
        || text.startsWith(QLatin1String("++")))
        return std::nullopt;
    // The dictionary numbers alternative pronunciations, so "read(2)" has to become "read".
    static const QRegularExpression variant(QStringLiteral("\\(\\d+\\)$"));
    text.remove(variant);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// The words of the decoder's last utterance as one result; nothing when it holds no word. The
// decoder numbers frames from the first sample it was given, across utterances: frame
// `fedFrames` is the utterance's first, at `start` seconds.
std::optional<SpeechResult> utteranceResult(ps_decoder_t* decoder, double start, std::size_t fedFrames, double end)
{
    SpeechResult result;
    result.range = {start, std::max(start, end)};
    // Moves decoder frames onto the clip's clock. With 100 frames fed before and a start of 3 s,
    // the offset is 2 s, so frame 110 falls at 3.1 s.
    const double offset = start - double(fedFrames) / framesPerSecond;
    // ps_seg_next frees the iterator when it runs out, so the loop has to reach the end; leaving
    // early would call for ps_seg_free.
    for (ps_seg_t* segment = ps_seg_iter(decoder); segment; segment = ps_seg_next(segment)) {
        const std::optional<QString> word = spokenWord(ps_seg_word(segment));
        if (!word)
            continue;
        int first = 0;
        int last = 0;
        ps_seg_frames(segment, &first, &last);
        if (!result.runs.isEmpty())
            result.runs.append({QStringLiteral(" "), std::nullopt});
        // The last frame is inclusive: a word over frames 110 to 119 ends where frame 120 starts,
        // at 3.2 s in the same example.
        result.runs.append(
            {*word, SpeechTimeRange{offset + first / framesPerSecond, offset + (last + 1) / framesPerSecond}});
    }
    if (result.runs.isEmpty())
        return std::nullopt;
    return result;
}

void feed(ps_decoder_t* decoder, const std::int16_t* samples, std::size_t count)
{
    if (ps_process_raw(decoder, samples, count, FALSE, FALSE) < 0)
        throw UserFacingError(QStringLiteral("The speech recogniser could not process this clip's audio."));
}

double seconds(std::size_t sample)
{
    return double(sample) / SpeechAudio::sampleRate;
}

} // namespace

int liveSpeechDecoders()
{
    return liveDecoders.load();
}

SpeechTranscriber::SpeechTranscriber(QString locale) : m_locale(std::move(locale)) {}

void SpeechTranscriber::analyze(const std::vector<std::int16_t>& samples, const Delivery& deliver,
                                std::stop_token stop)
{
    Cancellation::check(stop);
    m_results.clear();
    const auto keep = [&](const SpeechResult& result) {
        // Stored before delivery, so results() already holds it if the callback looks there or
        // throws.
        m_results.append(result);
        deliver(result);
    };
    const Decoder decoder(true);
    ps_decoder_t* ps = decoder.get();
    std::size_t utteranceStart = 0;
    bool inSpeech = false;
    ps_start_utt(ps);
    for (std::size_t position = 0; position < samples.size(); position += blockSamples) {
        Cancellation::check(stop);
        const std::size_t count = std::min(blockSamples, samples.size() - position);
        feed(ps, samples.data() + position, count);
        const bool speaking = ps_get_in_speech(ps) != 0;
        // Leading silence neither ends the utterance nor moves its start, so a result's range runs
        // from the previous cut, not from its first word.
        if (speaking) {
            inSpeech = true;
        } else if (inSpeech) {
            inSpeech = false;
            ps_end_utt(ps);
            const std::size_t end = position + count;
            if (const auto result = utteranceResult(ps, seconds(utteranceStart), utteranceStart / samplesPerFrame, seconds(end)))
                keep(*result);
            // The block that showed the silence belongs to the utterance just closed; the next
            // begins right after it, so no sample is left out or fed twice.
            utteranceStart = end;
            ps_start_utt(ps);
        }
    }
    ps_end_utt(ps);
    // Speech that lasts to the end of the audio never meets the silence that would deliver it in
    // the loop. When the flag is down, the open utterance holds no detected speech and is dropped.
    if (inSpeech)
        if (const auto result = utteranceResult(ps, seconds(utteranceStart), utteranceStart / samplesPerFrame, seconds(samples.size())))
            keep(*result);
}

DictationTranscriber::DictationTranscriber(QString locale, QList<SpeechResult> utterances)
    : m_locale(std::move(locale)), m_utterances(std::move(utterances))
{
}

std::optional<QString> DictationTranscriber::supportedLocale(const QString& equivalentTo)
{
    return SpeechModel::supportedLocale(equivalentTo);
}

void DictationTranscriber::analyze(const std::vector<std::int16_t>& samples, const Delivery& deliver,
                                   std::stop_token stop)
{
    Cancellation::check(stop);
    const Decoder decoder(false);
    ps_decoder_t* ps = decoder.get();
    int grammarNumber = 0;
    std::size_t fed = 0; // samples given to the decoder so far
    for (const SpeechResult& utterance : m_utterances) {
        QList<QByteArray> words;
        for (const SpeechTextRun& run : utterance.runs) {
            const QString word = run.text.trimmed();
            if (run.audioTimeRange && !word.isEmpty())
                words.append(word.toUtf8());
        }
        if (words.isEmpty())
            continue;
        // Turns seconds into a sample index kept inside the audio: -0.2 gives 0, 1.5 gives 24000,
        // and a time past the end gives samples.size().
        const auto bound = [&](double time) {
            return std::min(samples.size(), std::size_t(std::max(0.0, std::round(time * SpeechAudio::sampleRate))));
        };
        const std::size_t first = bound(utterance.range.start);
        const std::size_t last = bound(utterance.range.end);
        if (first >= last)
            continue;

        // The grammar is a chain of the words in order; the search adds optional silence between them.
        const QByteArray name = "utterance" + QByteArray::number(grammarNumber++);
        // N words need N + 1 states: "good morning" goes from state 0 to 1 to 2, and 2 is the
        // final state.
        fsg_model_t* grammar = fsg_model_init(name.constData(), ps_get_logmath(ps), languageWeight, int32(words.size() + 1));
        grammar->start_state = 0;
        grammar->final_state = int32(words.size());
        for (qsizetype i = 0; i < words.size(); ++i)
            fsg_model_trans_add(grammar, int32(i), int32(i + 1), 0, fsg_model_word_add(grammar, words[i].constData()));
        const bool usable = ps_set_fsg(ps, name.constData(), grammar) >= 0 && ps_set_search(ps, name.constData()) >= 0;
        // The decoder keeps its own reference to a grammar it accepted, so this gives up just the
        // local one.
        fsg_model_free(grammar);
        // A grammar the decoder refuses, for instance over a word its dictionary lacks, costs this
        // utterance alone.
        if (!usable)
            continue;
        // Counts what the decoder received, not the place in the clip, since audio between
        // utterances is skipped: after a single one-second utterance it is 16000, wherever the
        // next one lies.
        const std::size_t fedBefore = fed;
        ps_start_utt(ps);
        for (std::size_t position = first; position < last; position += blockSamples) {
            Cancellation::check(stop);
            const std::size_t count = std::min(blockSamples, last - position);
            feed(ps, samples.data() + position, count);
            fed += count;
        }
        ps_end_utt(ps);
        if (const auto result = utteranceResult(ps, seconds(first), fedBefore / samplesPerFrame, seconds(last)))
            deliver(*result);
    }
}
