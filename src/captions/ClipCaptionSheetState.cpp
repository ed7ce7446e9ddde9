/*
 * Holds the state behind the auto-caption sheet and runs its two background jobs, loading
 * languages and transcribing the clip. Each job is a static coroutine that holds a QPointer to the
 * state and a run number; after waiting it writes back only if the state still exists and the
 * number is current. Transcribed words are kept in m_words and grouped into the editable m_cues,
 * which addCaptions hands to the apply callback. The routes out of the sheet end in close, which
 * stops a live run first.
 */
#include "captions/ClipCaptionSheetState.h"

#include "base/Cancellation.h"
#include "base/EnumRaw.h"
#include "base/UserDefaults.h"
#include "base/UserFacingError.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <exception>

const QString ClipCaptionSheetState::styleKey = QStringLiteral("creator.captionStyle");
const QString ClipCaptionSheetState::checking = QStringLiteral("Checking local language support\u2026");
const QString ClipCaptionSheetState::newTrackNote =
    QStringLiteral("Creates a caption track for the formats you are editing.");
const QString ClipCaptionSheetState::existingTrackNote = QStringLiteral(
    "Adds captions to this track without replacing its existing titles. Its effects and platform assignments stay "
    "the same.");
const QString ClipCaptionSheetState::phraseNote = QStringLiteral(
    "One editable title per phrase. Animated styles retain the timing of each word inside it. Font and style can "
    "be changed for the whole caption sequence afterward.");
const QString ClipCaptionSheetState::speechNote = QStringLiteral(
    "Speech stays on this computer. Captions use the clip's enabled source channels, before mixer effects and "
    "volume.");
const QString ClipCaptionSheetState::noLanguagesNote = QStringLiteral(
    "No local transcription languages are available. Install the English speech model or import SRT captions.");
const QString ClipCaptionSheetState::unavailableNote = QStringLiteral(
    "Local auto-captions need the installed English speech model. Manual titles and SRT import remain available.");
const QString ClipCaptionSheetState::noSourceHint = QStringLiteral(
    "Select a video or audio clip in the timeline, or right-click it and choose Auto-caption this clip.");
const QString ClipCaptionSheetState::reviewNote =
    QStringLiteral("Review the words before adding them. Timing and fonts remain editable in Titles.");
const QString ClipCaptionSheetState::lockNote =
    QStringLiteral("Grouping is locked to preserve your corrections. Generate again to start a new version.");

ClipCaptionSheetState::ClipCaptionSheetState(Inputs inputs, std::shared_ptr<ClipCaptionGenerator> generator,
                                             UserDefaults* defaults, QObject* parent)
    : QObject(parent),
      m_inputs(std::move(inputs)),
      m_generator(generator ? std::move(generator) : ClipCaptionGenerator::local()),
      m_defaults(defaults ? *defaults : UserDefaults::standard())
{
    // Availability is read once, so a model installed later is not noticed by this state.
    m_available = m_generator->available();
    // A stored style that is missing or unknown falls back to clean.
    m_style = fromRaw<CaptionStyle>(m_defaults.string(styleKey)).value_or(CaptionStyle::clean);
}

ClipCaptionSheetState::~ClipCaptionSheetState()
{
    // The coroutine may outlive this object. It is asked to stop, and its QPointer turns null, so
    // it writes nothing back.
    if (m_stop)
        m_stop->request_stop();
}

void ClipCaptionSheetState::setLocale(const QString& locale)
{
    if (m_locale == locale)
        return;
    m_locale = locale;
    emit changed();
}

void ClipCaptionSheetState::setDestinationTrack(const QString& trackID)
{
    if (m_destinationTrack == trackID)
        return;
    m_destinationTrack = trackID;
    emit changed();
}

void ClipCaptionSheetState::setStyle(CaptionStyle style)
{
    // Stored before the comparison, so that choosing the style already shown still records it as
    // the preference.
    m_defaults.setValue(styleKey, rawValue(style));
    if (m_style == style)
        return;
    m_style = style;
    emit changed();
}

void ClipCaptionSheetState::setWordsPerCaption(int words)
{
    if (!phraseLengthEnabled() || words == m_wordsPerCaption)
        return;
    m_wordsPerCaption = words;
    if (m_inputs.source) {
        // Regroups the kept words without a new transcription. The cues are rebuilt from m_words,
        // so texts edited through setPhraseText do not survive this step.
        m_cues = m_inputs.source->timelineCues(m_words, words);
        emit cuesChanged();
    }
    emit changed();
}

const QList<ClipCaptionSheetState::PhraseLength>& ClipCaptionSheetState::phraseLengths()
{
    static const QList<PhraseLength> lengths = {
        {QStringLiteral("One word"), 1},
        {QStringLiteral("Short phrases"), 4},
        {QStringLiteral("Longer phrases"), 7},
    };
    return lengths;
}

QString ClipCaptionSheetState::headerButtonTitle() const
{
    return generating() ? QStringLiteral("Cancel") : QStringLiteral("Done");
}

QString ClipCaptionSheetState::destinationNote() const
{
    // An empty track id stands for a new track, here and in addCaptions.
    return m_destinationTrack.isEmpty() ? newTrackNote : existingTrackNote;
}

QString ClipCaptionSheetState::clipLength() const
{
    if (!m_inputs.source)
        return {};
    const ClipCaptionSource& source = *m_inputs.source;
    // Source seconds are divided by speed: 6 s of source at speed 2 shows as 3.0 seconds.
    return QStringLiteral("Only this trimmed clip \u00B7 ")
           + QString::asprintf("%.1f", (source.end - source.start) / source.speed)
           + QStringLiteral(" seconds on the timeline");
}

QString ClipCaptionSheetState::generateTitle() const
{
    return m_cues.isEmpty() ? QStringLiteral("Auto-caption this clip") : QStringLiteral("Generate again");
}

QString ClipCaptionSheetState::languageName(const QString& identifier)
{
    // Kept in a local because the ICU constructor reads from its buffer.
    const QByteArray name = identifier.toLatin1();
    const icu::Locale locale(name.constData());
    const QString language = QString::fromLatin1(locale.getLanguage());
    if (locale.isBogus() || language.isEmpty())
        return identifier;
    // ICU answers a language it has no name for with its code.
    icu::UnicodeString display;
    locale.getDisplayLanguage(icu::Locale::getDefault(), display);
    if (display.isBogus() || QString::fromUtf16(display.getBuffer(), display.length()) == language)
        return identifier;
    // The full name can add more than the language, such as the region in "English (United
    // States)" for en_US.
    locale.getDisplayName(icu::Locale::getDefault(), display);
    return QString::fromUtf16(display.getBuffer(), display.length());
}

void ClipCaptionSheetState::loadLanguages()
{
    // Raising the number makes an earlier load stale, so when two overlap only the later one is
    // shown.
    runLanguages(this, ++m_languageRun, m_generator);
}

QCoro::Task<> ClipCaptionSheetState::runLanguages(QPointer<ClipCaptionSheetState> self, quint64 run,
                                                  std::shared_ptr<ClipCaptionGenerator> generator)
{
    QStringList locales;
    try {
        QCoro::Task<QStringList> loading = generator->languages();
        locales = co_await std::move(loading);
    } catch (const std::exception&) {
        // No languages: the sheet says so.
    }
    // The state may have gone during the wait, so the pointer is tested before the run number is
    // read through it.
    if (!self || self->m_languageRun != run)
        co_return;
    self->m_locales = locales;
    // A language the user has chosen stays if it is offered; otherwise the first offered one
    // replaces it.
    if (!locales.isEmpty() && !locales.contains(self->m_locale))
        self->m_locale = locales.first();
    self->m_loading = false;
    emit self->changed();
}

void ClipCaptionSheetState::generate()
{
    if (!m_inputs.source)
        return;
    // Ends the previous run before the fields are reset, so its late progress or result cannot
    // land in the new run.
    stopGeneration();
    m_error.reset();
    m_phase = checking;
    m_cues.clear();
    m_words.clear();
    m_corrected = false;
    m_stop.emplace();
    const quint64 run = ++m_generationRun;
    // Sent before the run starts: the coroutine runs within the call up to its first wait and may
    // report progress there, after listeners have seen the emptied list.
    emit cuesChanged();
    emit changed();
    // The task finishes on its own; the state's pointer, the run id and the stop switch are its handles.
    runGeneration(this, run, m_generator, *m_inputs.source, m_locale, m_inputs.directory, m_stop->get_token());
}

// Static, with its parameters taken by value, so the coroutine frame owns what it needs even if
// the state is destroyed in mid-run.
QCoro::Task<> ClipCaptionSheetState::runGeneration(QPointer<ClipCaptionSheetState> self, quint64 run,
                                                   std::shared_ptr<ClipCaptionGenerator> generator,
                                                   ClipCaptionSource source, QString locale, QString directory,
                                                   std::stop_token stop)
{
    const auto current = [&self, run] { return self && self->m_generationRun == run; };
    const LocalClipCaptions::Progress progress = [self, run](const QString& sentence) {
        // The callback can be called after a cancel or a restart; the run number then no longer
        // matches and the sentence is dropped.
        if (!self || self->m_generationRun != run)
            return;
        self->m_phase = sentence;
        emit self->changed();
    };
    QList<CaptionCue> words;
    std::optional<QString> failure;
    try {
        // Made in a statement of its own: g++ 12 destroys temporaries of a co_await expression twice.
        QCoro::Task<QList<CaptionCue>> transcription =
            generator->generate(source, locale, directory, progress, stop);
        words = co_await std::move(transcription);
        // A stop requested while the result was on its way counts as a cancellation, and the words
        // are discarded.
        Cancellation::check(stop);
    } catch (const CancellationError&) {
        // stopGeneration has already raised the run number, so a run cancelled that way ends
        // silently. This branch serves a cancellation that came from the generator itself.
        if (current()) {
            self->m_stop.reset();
            emit self->changed();
        }
        co_return;
    } catch (const UserFacingError& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // Applies to failures as well: an error from an outdated run must not show up in the sheet.
    if (!current() || stop.stop_requested())
        co_return;
    if (failure) {
        self->m_error = failure;
    } else {
        self->m_words = words;
        // Groups with the phrase length set now, which may differ from the one at the start of the
        // run.
        self->m_cues = source.timelineCues(words, self->m_wordsPerCaption);
        emit self->cuesChanged();
    }
    // An empty m_stop means that no run is live, which is what stopGeneration and cancel test.
    self->m_stop.reset();
    emit self->changed();
}

void ClipCaptionSheetState::stopGeneration()
{
    if (!m_stop)
        return;
    m_stop->request_stop();
    m_stop.reset();
    // The stop request is only a wish to the generator; the raised number is what shuts out a
    // result that arrives regardless.
    ++m_generationRun;
}

void ClipCaptionSheetState::cancel()
{
    if (!m_stop)
        return;
    stopGeneration();
    emit changed();
}

void ClipCaptionSheetState::done()
{
    // cancel reports the change; the second stop inside close then finds nothing to do.
    cancel();
    close();
}

void ClipCaptionSheetState::setPhraseText(qsizetype row, const QString& text)
{
    // Setting the same text again returns here, so it does not count as a correction.
    if (row < 0 || row >= m_cues.size() || m_cues[row].text == text)
        return;
    m_cues[row].text = text;
    m_corrected = true;
    emit phraseChanged(row);
    emit changed();
}

void ClipCaptionSheetState::addCaptions()
{
    if (!m_inputs.source || !addEnabled())
        return;
    // One word per cue, grouped from the untouched m_words, so the word timings stay as
    // transcribed even where phrase texts were corrected.
    const QList<CaptionCue> timings = m_inputs.source->timelineCues(m_words, 1);
    const std::optional<QString> track =
        m_destinationTrack.isEmpty() ? std::nullopt : std::optional<QString>(m_destinationTrack);
    try {
        if (m_inputs.apply)
            m_inputs.apply(m_cues, *m_inputs.source, m_style, timings, track);
    } catch (const UserFacingError& error) {
        // A refusal leaves the sheet open with the message and the cues intact, so the user can
        // pick another track and try again. The style is stored and the sheet closed only after
        // apply has returned.
        m_error = error.message();
        emit changed();
        return;
    }
    m_defaults.setValue(styleKey, rawValue(m_style));
    close();
}

void ClipCaptionSheetState::addManually()
{
    // Copied before close, so the call afterwards works on a local and does not read the state
    // again.
    const std::function<void()> manual = m_inputs.addManual;
    close();
    if (manual)
        manual();
}

void ClipCaptionSheetState::importCaptions()
{
    // Same order as in addManually: copy, close, then call.
    const std::function<void()> import = m_inputs.importSRT;
    close();
    if (import)
        import();
}

void ClipCaptionSheetState::close()
{
    // Stopping comes first, so a running transcription cannot deliver into a sheet that is
    // closing.
    stopGeneration();
    // The closing may free this state once control returns to the event loop, never before.
    const std::function<void()> closing = m_inputs.close;
    if (closing)
        closing();
}
