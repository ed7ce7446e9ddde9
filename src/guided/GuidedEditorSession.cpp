/*
 * Keeps the guided editor's view state, gates what may be asked of the controller and turns edits
 * into design writes. An edit copies design(), alters the copy and passes it to writeDesign();
 * when the binding reports a change, the constructor's connection sends the new design to the
 * controller. The view-state setters return early on an equal value, so stateChanged follows real
 * changes. Selections are kept as ids and looked up again when asked for, since items can move or
 * vanish between calls. Controller signals are folded into stateChanged, because canBuild(),
 * canPlay() and status() depend on the controller's state.
 */
#include "guided/GuidedEditorSession.h"

#include "editor/VideoEditorController.h"

#include <QDir>

#include <algorithm>
#include <cmath>

// A factory that is given must return a controller: the pointer is used from here on without a
// null check.
GuidedEditorSession::GuidedEditorSession(VideoDesignBinding& design, QString outputDirectory, ExportCallback onExport,
                                         ControllerFactory makeController, QObject* parent)
    : QObject(parent), m_design(design), m_outputDirectory(std::move(outputDirectory)),
      m_onExport(std::move(onExport)),
      m_controller(makeController ? makeController() : std::make_unique<VideoEditorController>())
{
    // `this` as context ends the connection with the session, which the binding outlives. The
    // constructor's parameter hides the method of the same name, hence `this->design()`.
    connect(&m_design, &VideoDesignBinding::changed, this,
            [this] { m_controller->designChanged(this->design(), m_outputDirectory, false); });
    const auto forward = [this] { emit stateChanged(); };
    for (auto signal : {&VideoEditorControllerInterface::busyChanged, &VideoEditorControllerInterface::readyChanged,
                        &VideoEditorControllerInterface::playersChanged, &VideoEditorControllerInterface::errorChanged})
        connect(m_controller.get(), signal, this, forward);
}

GuidedEditorSession::~GuidedEditorSession()
{
    // Only asks the import to stop and does not wait. The run holds a QPointer, which is null by
    // the time it resumes, so it ends without touching the session.
    if (m_importTask)
        m_importTask->request_stop();
}

QString GuidedEditorSession::recordingsDirectory() const
{
    return QDir(m_outputDirectory).filePath(QStringLiteral("Recordings"));
}

void GuidedEditorSession::setProfileID(const std::optional<QString>& id)
{
    if (m_profileID == id)
        return;
    m_profileID = id;
    emit stateChanged();
}

void GuidedEditorSession::setSelectedClipID(const std::optional<QUuid>& id)
{
    if (m_selectedClipID == id)
        return;
    m_selectedClipID = id;
    emit stateChanged();
}

void GuidedEditorSession::setSelectedTitleID(const std::optional<QUuid>& id)
{
    if (m_selectedTitleID == id)
        return;
    m_selectedTitleID = id;
    emit stateChanged();
}

void GuidedEditorSession::setSelectedAudioID(const std::optional<QUuid>& id)
{
    if (m_selectedAudioID == id)
        return;
    m_selectedAudioID = id;
    emit stateChanged();
}

void GuidedEditorSession::setImporting(bool importing)
{
    if (m_importing == importing)
        return;
    m_importing = importing;
    emit stateChanged();
}

void GuidedEditorSession::setMessage(const std::optional<QString>& message)
{
    if (m_message == message)
        return;
    m_message = message;
    emit stateChanged();
}

// The sheet has its own signal, sent before the general one, so a listener can follow the sheet
// alone.
void GuidedEditorSession::setShowVoice(bool show)
{
    if (m_showVoice == show)
        return;
    m_showVoice = show;
    emit showVoiceChanged();
    emit stateChanged();
}

std::optional<VideoOutputProfile> GuidedEditorSession::profile() const
{
    const QList<VideoOutputProfile> profiles = design().profiles();
    if (profiles.isEmpty())
        return std::nullopt;
    // The stored id may name no current output, since changed settings can give an output another
    // id. The first output then stands in, and the choice is kept, so it applies again if that id
    // returns.
    if (m_profileID) {
        for (const VideoOutputProfile& candidate : profiles) {
            if (candidate.id() == *m_profileID)
                return candidate;
        }
    }
    return profiles.first();
}

namespace {
// Finds the item by id. A selection may outlive its item, which gives nothing, and an index found
// here holds only until the next write to the list.
template <typename List>
std::optional<qsizetype> indexOf(const List& items, const std::optional<QUuid>& id)
{
    if (!id)
        return std::nullopt;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].id == *id)
            return i;
    }
    return std::nullopt;
}
} // namespace

std::optional<qsizetype> GuidedEditorSession::clipIndex() const
{
    return indexOf(design().clips, m_selectedClipID);
}

std::optional<qsizetype> GuidedEditorSession::titleIndex() const
{
    return indexOf(design().titles, m_selectedTitleID);
}

std::optional<qsizetype> GuidedEditorSession::audioIndex() const
{
    return indexOf(design().audio, m_selectedAudioID);
}

void GuidedEditorSession::appear()
{
    m_controller->configure(design());
}

void GuidedEditorSession::disappear()
{
    m_controller->cancel();
    // With its id replaced, an import that resumes later no longer counts as current and leaves
    // the design, message and importing flag alone.
    renewImportID();
    if (m_importTask) {
        m_importTask->request_stop();
        m_importTask.reset();
    }
    // The superseded run never clears the flag itself, which would leave a view shown again disabled.
    setImporting(false);
}

bool GuidedEditorSession::canBuild() const
{
    return !design().profiles().isEmpty() && !design().clips.isEmpty() && !m_controller->busy() && !m_importing;
}

void GuidedEditorSession::updatePreviews()
{
    if (canBuild())
        m_controller->prepare(design(), m_outputDirectory);
}

void GuidedEditorSession::exportOutputs()
{
    // The callback is passed without being moved from, so a later export still has it.
    if (canBuild())
        m_controller->exportDesign(design(), m_outputDirectory, std::nullopt, false, m_onExport);
}

void GuidedEditorSession::cancel()
{
    m_controller->cancel();
}

void GuidedEditorSession::setPreviewShortEdge(int shortEdge)
{
    // An equal value is not written, which would send an unchanged design through the binding.
    if (m_controller->busy() || design().previewShortEdge == shortEdge)
        return;
    VideoDesign next = design();
    next.previewShortEdge = shortEdge;
    writeDesign(next);
}

// Hidden outputs are stored in the design, so a toggle is a design write like any other edit. It
// is ignored while the controller is busy.
void GuidedEditorSession::toggleHidden(const QString& profileID)
{
    if (m_controller->busy())
        return;
    VideoDesign next = design();
    if (next.hiddenPreviewProfiles.contains(profileID))
        next.hiddenPreviewProfiles.remove(profileID);
    else
        next.hiddenPreviewProfiles.insert(profileID);
    writeDesign(next);
}

std::optional<QString> GuidedEditorSession::status() const
{
    // The error covers the message without clearing it; the message shows again once the
    // controller has no error.
    if (m_controller->error())
        return m_controller->error();
    return m_message;
}

bool GuidedEditorSession::canPlay() const
{
    return m_controller->ready() && !m_controller->players().isEmpty() && !m_controller->busy();
}

void GuidedEditorSession::togglePlay()
{
    if (canPlay())
        m_controller->toggle();
}

// Unlike canPlay(), does not ask for players.
bool GuidedEditorSession::canSeek() const
{
    return m_controller->ready() && !m_controller->busy();
}

void GuidedEditorSession::seek(double time)
{
    if (canSeek())
        m_controller->seek(time);
}

void GuidedEditorSession::voiceoverStarted()
{
    m_controller->playAll(1);
    // Kept for voiceoverRecorded(), which places the take here and not where playback has got to.
    // A take started at 4.2 and stopped at 9 is added at 4.2.
    m_voiceStart = m_controller->position();
}

void GuidedEditorSession::voiceoverStopped()
{
    m_controller->pause(true);
}

void GuidedEditorSession::voiceoverRecorded(const QUrl& file)
{
    setShowVoice(false);
    // Starts an import run of its own, so footage still being imported is superseded.
    addAudio(file, VideoAudioRole::voiceover, m_voiceStart);
}

bool GuidedEditorSession::destinationEnabled(VideoDestination destination) const
{
    return design().destinations.contains(destination);
}

void GuidedEditorSession::setDestinationEnabled(VideoDestination destination, bool enabled)
{
    VideoDesign next = design();
    if (enabled) {
        if (next.destinations.contains(destination))
            return;
        next.destinations.append(destination);
    } else {
        // removeAll() returns how many entries went; with none there is nothing to write.
        if (next.destinations.removeAll(destination) == 0)
            return;
    }
    writeDesign(next);
}

void GuidedEditorSession::writeSettings(VideoDestination destination, const VideoProfileSettings& settings)
{
    const VideoProfileSettings old = design().settings(destination);
    VideoDesign next = design();
    next.overrides.insert(rawValue(destination), settings);
    // Framings and placements are carried over only when the shape stays the same. With another
    // aspect the new output starts from whatever is stored under its own id.
    if (settings.aspect == old.aspect && settings.key() != old.key()) {
        // Framings and placements live under the id of the output serving the destination, which
        // adds the variant to the settings key.
        const QString from = design().servingProfileIDs().value(destination, old.key());
        // Read from the copy, which must already hold the new override. A destination missing from
        // the map falls back to its settings key.
        const QString to = next.servingProfileIDs().value(destination, settings.key());
        if (from != to) {
            // Copies the entry and leaves the old one, since the old output may still serve
            // another destination. Going from output A to B, a clip framed under A gets the same
            // framing under B, unless B already has one, which wins.
            for (VideoClip& clip : next.clips) {
                if (!clip.frames.contains(to) && clip.frames.contains(from))
                    clip.frames.insert(to, clip.frames.value(from));
            }
            for (VideoTitle& title : next.titles) {
                if (!title.layouts.contains(to) && title.layouts.contains(from))
                    title.layouts.insert(to, title.layouts.value(from));
            }
        }
    }
    writeDesign(next);
}

// Both functions read design() when they are called, so a write changes one field of the latest
// design. They capture the session, which must outlive the binding.
EditorBinding<double> GuidedEditorSession::designValue(double VideoDesign::*field)
{
    return {[this, field] { return design().*field; },
            [this, field](const double& value) {
                VideoDesign next = design();
                next.*field = value;
                writeDesign(next);
            }};
}

// Three writes, each built on the design the one before left. Brightness is neutral at 0, the
// other two at 1.
void GuidedEditorSession::resetColor()
{
    designValue(&VideoDesign::brightness).setValue(0);
    designValue(&VideoDesign::contrast).setValue(1);
    designValue(&VideoDesign::saturation).setValue(1);
}

// Three tiles in 600 get (600 - 24) / 3 = 192 each. Four would get 141, are raised to 180 and then
// need 756, more than the given width. A count of 0 is treated as one tile.
double GuidedEditorSession::tileWidth(double width, qsizetype count)
{
    const double shared = (width - 12 * double(std::max<qsizetype>(count - 1, 0))) / double(std::max<qsizetype>(count, 1));
    return std::max(shared, 180.0);
}

QSizeF GuidedEditorSession::fittedPreviewSize(double width, double height, double ratio)
{
    // Written as a negation so that NaN is refused along with zero and negative ratios, before the
    // division below.
    if (!(ratio > 0))
        return {0, 0};
    // Takes the full height unless that makes it too wide. In 400 × 300, ratio 2 is capped at 400
    // and gives 400 × 200; ratio 0.5 gives 150 × 300.
    const double fitted = std::max(std::min(height * ratio, width), 0.0);
    return {fitted, fitted / ratio};
}

QString GuidedEditorSession::exportTitle(qsizetype count)
{
    return QStringLiteral("Export %1 output%2").arg(count).arg(count == 1 ? QString() : QStringLiteral("s"));
}

// An empty design still gets a range of 0.1, so the transport never spans from 0 to 0.
double GuidedEditorSession::transportMaximum(double duration)
{
    return std::max(duration, 0.1);
}

QString GuidedEditorSession::timeText(double position, double duration)
{
    return QString::asprintf("%.1f / %.1fs", position, duration);
}

QString GuidedEditorSession::detailText(const VideoOutputProfile& profile)
{
    return QStringLiteral("%1 × %2 · %3 fps · %4")
        .arg(profile.settings.width())
        .arg(profile.settings.height())
        .arg(profile.settings.fps)
        .arg(profile.settings.quality == VideoQuality::high ? QStringLiteral("High") : QStringLiteral("Standard"));
}

QString GuidedEditorSession::destinationText(const VideoOutputProfile& profile)
{
    QStringList names;
    for (VideoDestination destination : profile.destinations)
        names.append(rawValue(destination));
    return names.join(QStringLiteral(" · "));
}

QString GuidedEditorSession::voiceoverNote(double position)
{
    return QString::asprintf("Playback begins at %.1f seconds when recording starts. ", position)
           + QStringLiteral("Use headphones to keep playback out of the microphone.");
}
