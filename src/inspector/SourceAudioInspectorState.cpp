#include "inspector/SourceAudioInspectorState.h"

#include "audio/EmbeddedAudio.h"
#include "red/NativeREDMedia.h"
#include "red/NativeREDSource.h"

#include "base/AppPaths.h"
#include "base/Cancellation.h"
#include "base/UserFacingError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<int> loadsInFlight{0};

// Counts one load from its start until its coroutine ends, however it ends.
struct LoadCount {
    LoadCount() { ++loadsInFlight; }
    ~LoadCount() { --loadsInFlight; }
    LoadCount(const LoadCount&) = delete;
    LoadCount& operator=(const LoadCount&) = delete;
};

} // namespace

int SourceAudioInspectorState::runningLoads()
{
    return loadsInFlight.load();
}

struct SourceAudioInspectorState::Inspection {
    QList<EmbeddedAudioTrack> tracks;
    std::optional<QString> failure;
    bool cancelled = false;
};

struct SourceAudioInspectorState::Waveforms {
    QMap<EmbeddedAudioChannel, QList<float>> peaks;
    bool cancelled = false;
};

SourceAudioInspectorState::SourceAudioInspectorState(VideoMediaReference source, EditorBinding<Selection> selection,
                                                     QObject* parent)
    : QObject(parent)
    , m_source(std::move(source))
    , m_selection(std::move(selection))
    , m_stop(std::make_shared<std::stop_source>())
{
}

SourceAudioInspectorState::~SourceAudioInspectorState()
{
    m_stop->request_stop();
}

void SourceAudioInspectorState::setSource(const VideoMediaReference& source, EditorBinding<Selection> selection)
{
    const bool moved = source.path != m_source.path;
    m_source = source;
    m_selection = std::move(selection);
    if (moved && m_started)
        begin();
    else
        emit changed();
}

void SourceAudioInspectorState::start()
{
    if (m_started)
        return;
    m_started = true;
    begin();
}

void SourceAudioInspectorState::begin()
{
    m_stop->request_stop();
    m_stop = std::make_shared<std::stop_source>();
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_failure.reset();
    emit changed();
    load(QPointer<SourceAudioInspectorState>(this), generation, m_source, m_stop);
}

QCoro::Task<void> SourceAudioInspectorState::load(QPointer<SourceAudioInspectorState> self, quint64 generation,
                                                  VideoMediaReference source, std::shared_ptr<std::stop_source> stop)
{
    const LoadCount counted;
    const auto current = [&] { return self && self->m_generation == generation && !stop->stop_requested(); };
    const std::stop_token token = stop->get_token();

    Inspection inspection;
    if (source.audioTracks) {
        // A stored count is held to the same bound as a file's: each channel gets a row. A RED
        // clip's bound is what its camera audio extraction takes.
        try {
            inspection.tracks = source.isRED() ? NativeREDSource::checkedAudioTracks(*source.audioTracks)
                                               : EmbeddedAudio::checkedTracks(*source.audioTracks);
        } catch (const UserFacingError& error) {
            inspection.failure = error.message();
        }
    } else {
        // Named before it is awaited: g++ 12 destroys temporaries of a co_await expression twice.
        QFuture<Inspection> inspecting = QtConcurrent::run([source, token] {
            Inspection outcome;
            try {
                const QUrl file = source.resolve();
                Cancellation::check(token);
                if (source.isRED()) {
                    outcome.tracks = NativeREDMedia::open(file, token)->audioTracks();
                } else {
                    outcome.tracks = EmbeddedAudio::inspect(file);
                }
            } catch (const CancellationError&) {
                outcome.cancelled = true;
            } catch (const UserFacingError& error) {
                outcome.failure = error.message();
            } catch (const std::exception&) {
                outcome.failure = QStringLiteral("The audio tracks of this media could not be read.");
            }
            return outcome;
        });
        inspection = co_await inspecting;
    }
    if (!current() || inspection.cancelled)
        co_return;
    self->m_loading = false;
    if (inspection.failure) {
        self->m_failure = inspection.failure;
        emit self->changed();
        co_return;
    }
    self->m_tracks = std::move(inspection.tracks);
    emit self->changed();

    QFuture<Waveforms> reading = QtConcurrent::run([source, token] {
        Waveforms outcome;
        try {
            QUrl file = source.resolve();
            if (source.isRED())
                file = NativeREDMedia::open(file, token)->writeAudio(waveformFolder(), token);
            outcome.peaks = EmbeddedAudio::waveforms(file, waveformBins, token);
        } catch (const CancellationError&) {
            outcome.cancelled = true;
        } catch (const std::exception&) {
            // Waveforms that cannot be read stay empty, without a message.
        }
        return outcome;
    });
    Waveforms waveforms = co_await reading;
    if (!current() || waveforms.cancelled)
        co_return;
    self->m_waveforms = std::move(waveforms.peaks);
    emit self->changed();
}

QList<EmbeddedAudioChannel> SourceAudioInspectorState::available() const
{
    QList<EmbeddedAudioChannel> channels;
    for (const EmbeddedAudioTrack& track : m_tracks)
        channels.append(track.components());
    return channels;
}

QSet<EmbeddedAudioChannel> SourceAudioInspectorState::current() const
{
    const Selection chosen = selection();
    const QList<EmbeddedAudioChannel> list = chosen ? *chosen : available();
    return QSet<EmbeddedAudioChannel>(list.begin(), list.end());
}

bool SourceAudioInspectorState::isOff() const
{
    const Selection chosen = selection();
    return chosen && chosen->isEmpty();
}

bool SourceAudioInspectorState::trackOn(const EmbeddedAudioTrack& track) const
{
    const QSet<EmbeddedAudioChannel> now = current();
    const QList<EmbeddedAudioChannel> channels = track.components();
    return std::all_of(channels.begin(), channels.end(),
                       [&](const EmbeddedAudioChannel& channel) { return now.contains(channel); });
}

bool SourceAudioInspectorState::channelOn(const EmbeddedAudioChannel& channel) const
{
    return current().contains(channel);
}

void SourceAudioInspectorState::setTrack(const EmbeddedAudioTrack& track, bool on)
{
    QSet<EmbeddedAudioChannel> next = current();
    for (const EmbeddedAudioChannel& channel : track.components()) {
        if (on)
            next.insert(channel);
        else
            next.remove(channel);
    }
    assign(next);
}

void SourceAudioInspectorState::setChannel(const EmbeddedAudioChannel& channel, bool on)
{
    QSet<EmbeddedAudioChannel> next = current();
    if (on)
        next.insert(channel);
    else
        next.remove(channel);
    assign(next);
}

void SourceAudioInspectorState::assign(const QSet<EmbeddedAudioChannel>& channels)
{
    QList<EmbeddedAudioChannel> list(channels.begin(), channels.end());
    std::sort(list.begin(), list.end());
    write(list);
}

void SourceAudioInspectorState::selectAll()
{
    write(std::nullopt);
}

void SourceAudioInspectorState::selectNone()
{
    write(QList<EmbeddedAudioChannel>{});
}

void SourceAudioInspectorState::write(const Selection& selection)
{
    if (m_selection)
        m_selection.setValue(selection);
    emit changed();
}

QString SourceAudioInspectorState::countText() const
{
    return QStringLiteral("%1 tracks \u00b7 %2 channels").arg(m_tracks.size()).arg(available().size());
}

QString SourceAudioInspectorState::note() const
{
    return current().isEmpty()
               ? QStringLiteral("Source audio is off.")
               : QStringLiteral(
                     "Selected channels play in previews and exports. A single channel plays through both speakers.");
}

float SourceAudioInspectorState::waveformScale(const QMap<EmbeddedAudioChannel, QList<float>>& waveforms)
{
    std::optional<float> largest;
    for (const QList<float>& peaks : waveforms)
        for (const float peak : peaks)
            if (!largest || peak > *largest)
                largest = peak;
    return std::max(largest.value_or(1.0f), 0.001f);
}

QString SourceAudioInspectorState::waveformFolder()
{
    return waveformFolder(AppPaths::cache());
}

QString SourceAudioInspectorState::waveformFolder(const QString& cache)
{
    const QString folder = QDir(cache).filePath(QStringLiteral("Vellumtide-waveforms"));
    const auto refuse = [] {
        return UserFacingError(QStringLiteral("The folder \u201cVellumtide-waveforms\u201d could not be created."));
    };
    if (!QDir().mkpath(cache))
        throw refuse();
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST)
        throw refuse();
    // Only a real folder of this user, never a link, and then only readable by the owner.
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        throw refuse();
    if ((info.st_mode & 0777) != S_IRWXU && ::chmod(native.constData(), S_IRWXU) != 0)
        throw refuse();
    return folder;
}
