/*
 * Holds the settings of the hook sheet and turns them into a prepared hook that can be applied.
 * Setters drop an earlier result and emit changed(); prepare() takes a snapshot of the settings
 * and starts run(), a coroutine that stages a background or transcribes speech, builds the hook,
 * draws one frame and then publishes picture and result together. An engaged m_stop marks a
 * running preparation, and finish() clears it. The staged file is tracked in m_pendingCopy until
 * applyHook() hands the hook over or the copy is discarded. The state may be destroyed while run()
 * waits, so run() reaches it through a QPointer.
 */
#include "hooks/CreatorHookSheetState.h"

#include "hooks/CreatorHooks.h"

#include "import/MediaImportProbe.h"
#include "import/MediaImportStorageChoice.h"
#include "import/MediaImportStorage.h"

#include "model/VideoEditorError.h"

#include "base/Cancellation.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <exception>

namespace {

// Discards a staged copy that no project took; outlives the sheet.
QCoro::Task<> discardCopy(MediaImportReceipt copy)
{
    QCoro::Task<bool> discarding = copy.discard();
    co_await std::move(discarding);
}

} // namespace

// What one preparation works from, fixed when it starts.
struct CreatorHookSheetState::Inputs {
    CreatorHook kind;
    VideoClip clip;
    VideoDesign design;
    double start = 0;  // timeline seconds
    double length = 0; // seconds
    QString locale;
    QString directory;
    std::optional<QString> profileID;
    QString headline;
    std::optional<QUrl> background;
    std::optional<MediaImportPreferences> preferences;
    Transcriber transcribe;
};

CreatorHookSheetState::CreatorHookSheetState(CreatorHookRequest request, VideoDesign design,
                                             std::optional<QString> profileID, double position, QString directory,
                                             QString projectName, Apply apply, QObject* parent)
    : QObject(parent), m_request(std::move(request)), m_design(std::move(design)), m_profileID(std::move(profileID)),
      m_position(position), m_directory(std::move(directory)), m_projectName(std::move(projectName)),
      m_apply(std::move(apply))
{
    m_clipID = initialClip(m_request, m_design, m_position);
    // Waiting for the event loop lets the owner connect to changed() and replace listLanguages
    // first. With this object as context, the call is dropped if the state is destroyed before
    // then.
    QTimer::singleShot(0, this, [this] { loadLanguages(); });
}

CreatorHookSheetState::~CreatorHookSheetState()
{
    close();
}

std::optional<QUuid> CreatorHookSheetState::initialClip(const CreatorHookRequest& request, const VideoDesign& design,
                                                        double position)
{
    if (request.clipID) {
        for (const VideoClip& clip : design.clips)
            if (clip.id == *request.clipID && !clip.source.isHookStillImage())
                return clip.id;
    }
    std::optional<QUuid> found;
    int count = 0;
    for (const VideoClip& clip : design.clips) {
        if (clip.source.isHookStillImage())
            continue;
        if (clip.position <= position && position < clip.position + clip.duration()) {
            found = clip.id;
            ++count;
        }
    }
    // Overlapping clips leave the choice to the user. Clips at 0–4 s and 4–8 s do not overlap at 4
    // s: the first has ended, so the second is chosen.
    return count == 1 ? found : std::nullopt;
}

void CreatorHookSheetState::loadLanguages()
{
    // The flag makes this run once, and setLanguages() clears it too, so a list supplied early is
    // not overwritten by the delayed call.
    if (!m_loadingLanguages)
        return;
    if (m_request.kind == CreatorHook::bigWords) {
        m_locales = listLanguages ? listLanguages() : QStringList{};
        // The preset locale may be missing from the list; the first listed language then replaces
        // it, so the selection is one that can be transcribed.
        if (!m_locales.isEmpty() && !m_locales.contains(m_locale))
            m_locale = m_locales.first();
    }
    m_loadingLanguages = false;
    emit changed();
}

QList<CreatorHookSheetState::ClipChoice> CreatorHookSheetState::clipChoices() const
{
    QList<ClipChoice> choices;
    for (const VideoClip& clip : m_design.clips) {
        if (clip.source.isHookStillImage())
            continue;
        const double end = clip.position + clip.duration();
        choices.append({clip.id, clip.source.name() + QStringLiteral(" \u00B7 ") +
                                     QString::asprintf("%.2f\u2013%.2f s", clip.position, end)});
    }
    return choices;
}

// A result belongs to the settings it was made from; keeping it would let applyHook() hand over a
// hook that no longer matches the sheet. The staged copy stays recorded, and the next run or
// close() discards it.
void CreatorHookSheetState::invalidate()
{
    m_result.reset();
    m_preview.reset();
}

void CreatorHookSheetState::setClipID(const std::optional<QUuid>& clipID)
{
    // Setting the same value again keeps the prepared hook and emits nothing, so a control that
    // echoes its value cannot throw the preview away.
    if (m_clipID == clipID)
        return;
    m_clipID = clipID;
    invalidate();
    emit changed();
}

void CreatorHookSheetState::setUsePlayhead(bool usePlayhead)
{
    if (m_usePlayhead == usePlayhead)
        return;
    m_usePlayhead = usePlayhead;
    invalidate();
    emit changed();
}

// The value is not range checked here. For the background hooks, scene() refuses a length that is
// not finite and positive, and the run then shows its message.
void CreatorHookSheetState::setDuration(double duration)
{
    if (m_duration == duration)
        return;
    m_duration = duration;
    invalidate();
    emit changed();
}

void CreatorHookSheetState::setHeadline(const QString& headline)
{
    if (m_headline == headline)
        return;
    m_headline = headline;
    invalidate();
    emit changed();
}

void CreatorHookSheetState::setBackground(const std::optional<QUrl>& background,
                                          const std::optional<MediaImportPreferences>& preferences)
{
    // There is no equality test: choosing the same file again also drops the result, since the
    // file's content or the storage choice may differ.
    m_background = background;
    m_preferences = preferences;
    invalidate();
    emit changed();
}

void CreatorHookSheetState::setLocale(const QString& locale)
{
    if (m_locale == locale)
        return;
    m_locale = locale;
    invalidate();
    emit changed();
}

std::optional<double> CreatorHookSheetState::thumbnailTime() const
{
    const std::optional<VideoClip> source = clip();
    if (!source)
        return std::nullopt;
    // A stored frame rate of 0 counts as 1 frame a second.
    const double frame = 1.0 / std::max(m_design.timelineFPS, 1);
    const double end = source->position + source->duration();
    // For a clip from 10 to 14 s at 25 frames a second, a playhead at 20 gives 13.96 and one at 5
    // gives 10. The lower bound is applied last, so a clip shorter than a frame yields its own
    // start.
    return std::max(source->position, std::min(sceneStart(), end - frame));
}

QString CreatorHookSheetState::startsText() const
{
    return QStringLiteral("Starts at ") + QString::asprintf("%.2f", sceneStart()) +
           QStringLiteral(" s. Ends at this clip\u2019s end if less time remains.");
}

QString CreatorHookSheetState::appliesToText() const
{
    QList<VideoDestination> destinations = m_design.editingDestinations(m_profileID).values();
    // A set has no fixed order; sorting by raw value keeps the line the same from one call to the
    // next.
    std::sort(destinations.begin(), destinations.end(),
              [](VideoDestination a, VideoDestination b) { return rawValue(a) < rawValue(b); });
    QStringList names;
    for (VideoDestination destination : destinations)
        names << displayName(destination);
    return QStringLiteral("Applies to: ") + names.join(QStringLiteral(", "));
}

QString CreatorHookSheetState::languageName(const QString& identifier)
{
    if (identifier.isEmpty())
        return identifier;
    const QByteArray name = identifier.toUtf8();
    const icu::Locale language = icu::Locale::createFromName(name.constData());
    if (language.isBogus())
        return identifier;
    // ICU spells out a language it has no name for as its code.
    icu::UnicodeString languageOnly;
    language.getDisplayLanguage(icu::Locale::getDefault(), languageOnly);
    // A display name equal to the bare code means ICU does not know the language, and the full
    // identifier then says more, as it keeps the region.
    if (languageOnly == icu::UnicodeString::fromUTF8(language.getLanguage()))
        return identifier;
    icu::UnicodeString display;
    language.getDisplayName(icu::Locale::getDefault(), display);
    if (display.isBogus() || display.isEmpty())
        return identifier;
    // Both classes store UTF-16, so the buffer can be read as QChar. The length is passed because
    // the buffer need not end in a null, and QString makes its own copy.
    return QString(reinterpret_cast<const QChar*>(display.getBuffer()), display.length());
}

bool CreatorHookSheetState::hasSourceCaptions() const
{
    const std::optional<VideoClip> source = clip();
    return source && !m_design.sourceCaptionIDs(VideoTimelineSelection::video(source->id)).isEmpty();
}

QString CreatorHookSheetState::detectedWords() const
{
    return CreatorHooks::detectedWords(m_result);
}

QString CreatorHookSheetState::readinessText() const
{
    if (requirement() || m_result || task())
        return {};
    return m_request.kind == CreatorHook::bigWords
               ? QStringLiteral("Ready to transcribe. Preview the words before applying.")
               : QStringLiteral("Ready to preview with your selected video and background.");
}

QString CreatorHookSheetState::previewButtonTitle() const
{
    return m_request.kind == CreatorHook::bigWords ? QStringLiteral("Transcribe & preview")
                                                   : QStringLiteral("Preview hook");
}

void CreatorHookSheetState::chooseBackground(QWidget* parent, MediaImportDialogs& dialogs)
{
    // Cleaning the path removes a trailing slash, which would make the file name empty: "/a/b/"
    // gives "b".
    const QString projectID = QFileInfo(QDir::cleanPath(m_directory)).fileName();
    // The storage choice comes first because the file dialog shows its summary. Both values are
    // stored together at the end, so cancelling the second dialog leaves the earlier background
    // and preferences in place.
    const std::optional<MediaImportPreferences> choice =
        MediaImportPanel::storageChoice(projectID, m_projectName, parent, dialogs);
    if (!choice)
        return;
    MediaImportPanelRequest request;
    request.title = QStringLiteral("Choose hook background");
    request.types = {MediaContentType::png, MediaContentType::jpeg, MediaContentType::tiff, MediaContentType::heic,
                     MediaContentType::movie};
    request.multiple = false;
    request.fromAirDrop = false;
    request.storageSummary = choice->summary();
    const QList<QUrl> files = MediaImportPanel::choose(request, parent, dialogs);
    if (files.isEmpty())
        return;
    setBackground(files.first(), choice);
}

bool CreatorHookSheetState::applyHook()
{
    if (!m_result || m_closed)
        return false;
    try {
        if (m_apply)
            m_apply(*m_result);
    } catch (const UserFacingError& error) {
        m_error = error.message();
        emit changed();
        return false;
    } catch (const std::exception& error) {
        m_error = QString::fromUtf8(error.what());
        emit changed();
        return false;
    }
    m_applied = true;
    // The applied hook refers to the staged file; forgetting the receipt keeps close() from
    // discarding it.
    m_pendingCopy.reset();
    emit changed();
    return true;
}

void CreatorHookSheetState::close()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_stop)
        m_stop->request_stop();
    if (m_pendingCopy && !m_applied) {
        // The member is cleared before the discard starts, so the receipt is no longer offered
        // while its file is going away.
        const MediaImportReceipt copy = *m_pendingCopy;
        m_pendingCopy.reset();
        discardCopy(copy);
    }
}

void CreatorHookSheetState::setLanguages(const QStringList& locales)
{
    m_locales = locales;
    m_loadingLanguages = false;
    emit changed();
}

std::optional<VideoClip> CreatorHookSheetState::clip() const
{
    if (!m_clipID)
        return std::nullopt;
    const auto found = std::find_if(m_design.clips.cbegin(), m_design.clips.cend(),
                                    [&](const VideoClip& clip) { return clip.id == *m_clipID; });
    if (found == m_design.clips.cend())
        return std::nullopt;
    return *found;
}

double CreatorHookSheetState::sceneStart() const
{
    const std::optional<VideoClip> source = clip();
    if (!source)
        return 0;
    // The playhead is returned even when it lies outside the clip; requirement() reports that case
    // and prepare() then does not start.
    return m_usePlayhead ? m_position : source->position;
}

std::optional<QString> CreatorHookSheetState::requirement() const
{
    // An empty std::function throws when called, so an unset speechAvailable is tested first and
    // counts as not available.
    return CreatorHooks::requirement(m_request.kind, m_design, m_clipID, sceneStart(), m_background.has_value(),
                                     m_loadingLanguages, speechAvailable && speechAvailable(), !m_locales.isEmpty());
}

void CreatorHookSheetState::prepare()
{
    const std::optional<VideoClip> source = clip();
    if (!source || requirement())
        return;
    const double start = sceneStart();
    Inputs inputs{m_request.kind,
                  *source,
                  m_design,
                  start,
                  std::min(source->position + source->duration() - start, m_duration),
                  m_locale,
                  m_directory,
                  m_profileID,
                  m_headline,
                  m_background,
                  m_preferences,
                  transcribe};
    m_error.reset();
    m_result.reset();
    m_preview.reset();
    // From here task() is true, which disables preview and apply until finish().
    m_stop.emplace();
    const std::stop_token stop = m_stop->get_token();
    emit changed();
    // The task finishes on its own; the state's pointer and the stop switch are its handles.
    run(this, std::move(inputs), stop);
}

void CreatorHookSheetState::cancelTask()
{
    // This is a request: the run stays marked as running until it notices the token, cleans up and
    // calls finish().
    if (m_stop)
        m_stop->request_stop();
}

void CreatorHookSheetState::finish()
{
    m_stop.reset();
    emit changed();
}

// Static, with its inputs held by value, so that it touches no member without going through self.
// After an await, self must be tested again before use, because the state may have been destroyed
// in the meantime.
QCoro::Task<> CreatorHookSheetState::run(QPointer<CreatorHookSheetState> self, Inputs inputs, std::stop_token stop)
{
    // This run's staged background, also when the state goes away before it is handed over.
    std::optional<MediaImportReceipt> staged;
    std::exception_ptr failure;
    bool quiet = false; // ended without a message
    // Used after awaits and before publishing: a vanished state ends the run in the same quiet way
    // as a stop request.
    auto alive = [&] {
        if (!self)
            throw CancellationError();
        Cancellation::check(stop);
    };
    try {
        if (self->m_pendingCopy) {
            const MediaImportReceipt earlier = *self->m_pendingCopy;
            QCoro::Task<bool> discarding = earlier.discard();
            co_await std::move(discarding);
            if (!self)
                co_return;
            // Cleared before the stop test; otherwise the clean-up after a cancelled run would
            // discard the same copy a second time.
            self->m_pendingCopy.reset();
            alive();
        }
        CreatorHookResult result;
        if (inputs.kind == CreatorHook::bigWords) {
            const ClipCaptionSource clipSource =
                ClipCaptionSource::selected(VideoTimelineSelection::video(inputs.clip.id), inputs.design);
            ClipCaptionSource section = clipSource;
            // Timeline seconds are scaled by the speed into source seconds. With position 10,
            // source start 4 and speed 2, a hook at 12 lasting 1.5 s covers source 8 to 11, or
            // less if the clip's source ends earlier.
            section.start = clipSource.start + (inputs.start - clipSource.position) * clipSource.speed;
            section.end = std::min(section.start + inputs.length * clipSource.speed, clipSource.end);
            section.position = inputs.start;
            // The callback holds its own weak pointer, so progress that arrives after the state is
            // gone is ignored.
            QPointer<CreatorHookSheetState> progressTarget = self;
            const LocalClipCaptions::Progress progress = [progressTarget](const QString& text) {
                if (progressTarget) {
                    progressTarget->m_phase = text;
                    emit progressTarget->changed();
                }
            };
            // Each awaited task is made in a statement of its own: g++ 12 destroys temporaries of a
            // co_await expression twice.
            QCoro::Task<QList<CaptionCue>> transcription = inputs.transcribe(
                section, inputs.locale, inputs.directory + QStringLiteral("/Caption-cache"), progress, stop);
            const QList<CaptionCue> words = co_await std::move(transcription);
            alive();
            result = CreatorHooks::bigWords(words, section, inputs.profileID, inputs.design);
        } else if (!inputs.background || !inputs.preferences) {
            quiet = true;
        } else {
            self->m_phase = QStringLiteral("Preparing background\u2026");
            emit self->changed();
            QCoro::Task<MediaImportReceipt> staging =
                MediaImportStorage::stage(*inputs.background, *inputs.preferences, {}, stop);
            staged = co_await std::move(staging);
            // The copy is recorded before the stop test, so a run stopped during staging finds it
            // in the clean-up. If the state is already gone, the local receipt serves instead.
            if (self) {
                self->m_pendingCopy = staged;
                emit self->changed();
            }
            alive();
            VideoMediaReference reference(staged->url);
            reference.managedCopyFolder = staged->managedFolderPath();
            // A still has no length of its own and counts as long as the hook; a moving background
            // is measured, and scene() compares that length with the hook's.
            double backgroundLength = inputs.length;
            if (!reference.isHookStillImage()) {
                QCoro::Task<MediaImportInfo> probe = MediaImportProbe::inspect(staged->url, true, 30, stop);
                const MediaImportInfo info = co_await std::move(probe);
                alive();
                backgroundLength = info.duration;
            }
            result = CreatorHooks::scene(inputs.kind, inputs.clip.id, inputs.start, inputs.length, reference,
                                         backgroundLength, inputs.headline, inputs.profileID, inputs.design);
        }
        if (!quiet) {
            alive();
            self->m_phase = QStringLiteral("Building the scene preview\u2026");
            emit self->changed();
            // The frame lies 0.3 s in, or at the middle of a shorter hook: a start of 10 s gives
            // 10.3 for a 3 s hook and 10.2 for one of 0.4 s.
            QCoro::Task<QImage> drawing =
                CreatorHooks::preview(result, inputs.profileID, previewTime(inputs.start, inputs.length),
                                      inputs.directory + QStringLiteral("/Hook-cache"), stop);
            const QImage picture = co_await std::move(drawing);
            alive();
            // Both are set after the last await and with no pause between them. A drawing that
            // fails or is stopped therefore leaves no result to apply.
            self->m_preview = picture;
            self->m_result = std::move(result);
        }
    } catch (...) {
        // A catch block cannot contain co_await, so the exception is kept and the clean-up, which
        // must wait for the discard, happens below.
        failure = std::current_exception();
    }

    if (!failure) {
        self->finish();
        co_return;
    }
    // No copy of a failed or stopped run outlives it.
    if (self && self->m_pendingCopy) {
        const MediaImportReceipt copy = *self->m_pendingCopy;
        QCoro::Task<bool> discarding = copy.discard();
        co_await std::move(discarding);
        // close() may have cleared the member during the wait, so it is reset just when it still
        // holds the copy that was discarded.
        if (self && self->m_pendingCopy == copy)
            self->m_pendingCopy.reset();
    } else if (staged && !self) {
        QCoro::Task<bool> discarding = staged->discard();
        co_await std::move(discarding);
    }
    if (!self)
        co_return;
    try {
        // Rethrown to sort it by type: a cancellation leaves the error empty, while the other two
        // kinds give the sheet a message.
        std::rethrow_exception(failure);
    } catch (const CancellationError&) {
    } catch (const UserFacingError& error) {
        self->m_error = error.message();
    } catch (const std::exception& error) {
        self->m_error = QString::fromUtf8(error.what());
    }
    // Comes after the discard, so the sheet does not offer a new preview while the old copy is
    // still being removed.
    self->finish();
}
