#include "hooks/CreatorHookSheetState.h"

#include "hooks/CreatorHooks.h"

#include "import/MediaImportProbe.h"
#include "import/MediaImportStorage.h"

#include "model/VideoEditorError.h"

#include "base/Cancellation.h"

#include <algorithm>
#include <exception>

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
                                             QString projectName, QObject* parent)
    : QObject(parent), m_request(std::move(request)), m_design(std::move(design)), m_profileID(std::move(profileID)),
      m_position(position), m_directory(std::move(directory)), m_projectName(std::move(projectName))
{
}

CreatorHookSheetState::~CreatorHookSheetState()
{
    if (m_stop)
        m_stop->request_stop();
}

void CreatorHookSheetState::setClipID(const std::optional<QUuid>& clipID)
{
    m_clipID = clipID;
    emit changed();
}

void CreatorHookSheetState::setUsePlayhead(bool usePlayhead)
{
    m_usePlayhead = usePlayhead;
    emit changed();
}

void CreatorHookSheetState::setDuration(double duration)
{
    m_duration = duration;
    emit changed();
}

void CreatorHookSheetState::setHeadline(const QString& headline)
{
    m_headline = headline;
    emit changed();
}

void CreatorHookSheetState::setBackground(const std::optional<QUrl>& background,
                                          const std::optional<MediaImportPreferences>& preferences)
{
    m_background = background;
    m_preferences = preferences;
    emit changed();
}

void CreatorHookSheetState::setLocale(const QString& locale)
{
    m_locale = locale;
    emit changed();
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
    return m_usePlayhead ? m_position : source->position;
}

std::optional<QString> CreatorHookSheetState::requirement() const
{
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
    m_stop.emplace();
    const std::stop_token stop = m_stop->get_token();
    emit changed();
    // The task finishes on its own; the state's pointer and the stop switch are its handles.
    run(this, std::move(inputs), stop);
}

void CreatorHookSheetState::cancelTask()
{
    if (m_stop)
        m_stop->request_stop();
}

void CreatorHookSheetState::finish()
{
    m_stop.reset();
    emit changed();
}

QCoro::Task<> CreatorHookSheetState::run(QPointer<CreatorHookSheetState> self, Inputs inputs, std::stop_token stop)
{
    // This run's staged background, also when the state goes away before it is handed over.
    std::optional<MediaImportReceipt> staged;
    std::exception_ptr failure;
    bool quiet = false; // ended without a message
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
            self->m_pendingCopy.reset();
            alive();
        }
        CreatorHookResult result;
        if (inputs.kind == CreatorHook::bigWords) {
            const ClipCaptionSource clipSource =
                ClipCaptionSource::selected(VideoTimelineSelection::video(inputs.clip.id), inputs.design);
            ClipCaptionSource section = clipSource;
            section.start = clipSource.start + (inputs.start - clipSource.position) * clipSource.speed;
            section.end = std::min(section.start + inputs.length * clipSource.speed, clipSource.end);
            section.position = inputs.start;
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
            if (self) {
                self->m_pendingCopy = staged;
                emit self->changed();
            }
            alive();
            VideoMediaReference reference(staged->url);
            reference.managedCopyFolder = staged->managedFolderPath();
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
            QCoro::Task<QImage> drawing =
                CreatorHooks::preview(result, inputs.profileID, previewTime(inputs.start, inputs.length),
                                      inputs.directory + QStringLiteral("/Hook-cache"), stop);
            const QImage picture = co_await std::move(drawing);
            alive();
            self->m_preview = picture;
            self->m_result = std::move(result);
        }
    } catch (...) {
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
        if (self && self->m_pendingCopy == copy)
            self->m_pendingCopy.reset();
    } else if (staged && !self) {
        QCoro::Task<bool> discarding = staged->discard();
        co_await std::move(discarding);
    }
    if (!self)
        co_return;
    try {
        std::rethrow_exception(failure);
    } catch (const CancellationError&) {
    } catch (const UserFacingError& error) {
        self->m_error = error.message();
    } catch (const std::exception& error) {
        self->m_error = QString::fromUtf8(error.what());
    }
    self->finish();
}
