/*
 * Carries out the editing steps on clips, titles and sound, and runs the imports behind them. An
 * import begins with startImport(), which stops the previous run and hands out a run id and stop
 * token; a coroutine then waits for the file's duration, checks that it is still the current run,
 * and writes the new item into the design as it stands at that moment. Footage and audio share
 * this single run, so starting one supersedes the other. The remaining edits happen at once on a
 * copy of the design, and those that reorder or remove clips lay the lane out again before
 * writing.
 */
#include "guided/GuidedEditorSession.h"

#include "assets/GraphicFonts.h"
#include "import/MediaContentType.h"
#include "import/MediaImportProbe.h"
#include "red/NativeREDMedia.h"
#include "render/planner/VideoRenderer.h"
#include "timeline/VideoTimelineAppend.h"
#include "timeline/VideoTimelinePrimaryLane.h"

#include "model/VideoAudioClip.h"
#include "model/VideoEditorError.h"
#include "model/VideoMediaReference.h"

#include "base/Cancellation.h"
#include "base/UserFacingError.h"

#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent/QtConcurrent>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <cmath>

namespace {

// A UserFacingError brings a sentence meant for display; other exceptions fall back to their
// what() text.
QString failureText(const std::exception& error)
{
    if (const auto* sentence = dynamic_cast<const UserFacingError*>(&error))
        return sentence->message();
    return QString::fromUtf8(error.what());
}

// Whether the import run is still the session's latest.
bool isCurrent(const QPointer<GuidedEditorSession>& self, const QUuid& run)
{
    // The pointer is tested first, as it is null once the session has been destroyed.
    return self && self->importID() == run;
}

// Shows why the run failed, unless a newer run took over.
void reportImportFailure(const QPointer<GuidedEditorSession>& self, const QUuid& run, const std::exception& error)
{
    if (isCurrent(self, run))
        self->setMessage(failureText(error));
}

// The session stops importing once its latest run ends.
void endImport(const QPointer<GuidedEditorSession>& self, const QUuid& run)
{
    if (isCurrent(self, run)) {
        // Dropped before the flag, because setImporting() emits stateChanged and a listener should
        // then find no stop source left.
        self->setImportTask(std::nullopt);
        self->setImporting(false);
    }
}

// The parameters are taken by value: the coroutine's frame must own them while it waits.
QCoro::Task<MediaImportInfo> probeFootage(QUrl file, std::stop_token stop)
{
    if (QFileInfo(file.toLocalFile()).suffix().toLower() == QLatin1String("r3d")) {
        auto task = NativeREDMedia::inspect(file, stop);
        co_return co_await task;
    }
    auto task = MediaImportProbe::inspect(file, true, 30, stop);
    co_return co_await task;
}

// Adds the files one after another; the first failure ends the run and keeps what was added.
QCoro::Task<> importFootage(QPointer<GuidedEditorSession> self, QUuid run, std::stop_token stop, QList<QUrl> files,
                            GuidedEditorSession::FootageProbe probe)
{
    try {
        for (const QUrl& file : files) {
            // Made before the probe, so a file that cannot be referenced ends the run without
            // being probed.
            const VideoMediaReference source(file);
            auto probing = probe(file, stop);
            const MediaImportInfo info = co_await probing;
            // During the wait the view may have closed, another import may have started or the
            // session may be gone. The token and the run id are both checked before the design is
            // touched.
            Cancellation::check(stop);
            if (!isCurrent(self, run))
                co_return;
            VideoClip clip(source, info.duration);
            // Read before the clip is moved away below; the selection needs it afterwards.
            const QUuid id = clip.id;
            // Read anew for each file, so edits made while the probe ran are kept.
            VideoDesign next = self->design();
            VideoTimelineEditing::appendClip(std::move(clip), std::nullopt, next);
            self->writeDesign(next);
            // The write can run listeners that close the view or start another import, so the run
            // is checked again before it changes the selection.
            if (!isCurrent(self, run))
                co_return;
            self->setSelectedClipID(id);
        }
    } catch (const CancellationError&) {
        // Leaves without endImport(): startImport() and disappear() have already replaced the task
        // and settled the flag for the run they stop.
        co_return;
    } catch (const std::exception& error) {
        reportImportFailure(self, run, error);
    }
    // Reached after the last file and also after a failure, so a failed import does not leave
    // canBuild() false.
    endImport(self, run);
}

// Measures on a pool thread, because the measure blocks, and changes the session after the wait.
// The measure gets no stop token: a superseded one runs to its end and its result is dropped.
QCoro::Task<> measureAndAdd(QPointer<GuidedEditorSession> self, QUuid run, std::stop_token stop, QUrl file,
                            VideoAudioRole role, double position, GuidedEditorSession::AudioMeasure measure)
{
    try {
        const VideoMediaReference source(file);
        // Exceptions do not cross QFuture unless they are QExceptions: the sentence comes back instead.
        QFuture<std::pair<double, std::optional<QString>>> measured = QtConcurrent::run([file, measure] {
            try {
                return std::pair<double, std::optional<QString>>{measure(file), std::nullopt};
            } catch (const std::exception& error) {
                return std::pair<double, std::optional<QString>>{0, failureText(error)};
            }
        });
        const auto [duration, failure] = co_await measured;
        // Comes before the failure test, so a stopped run shows no message even when its
        // measurement failed.
        Cancellation::check(stop);
        // Thrown again here so that the failure takes the same path to the message as any other
        // error of the run.
        if (failure)
            throw VideoEditorError(*failure);
        if (!isCurrent(self, run))
            co_return;
        const VideoAudioClip clip(source, duration, role, position);
        VideoDesign next = self->design();
        next.audio.append(clip);
        self->writeDesign(next);
        if (!isCurrent(self, run))
            co_return;
        self->setSelectedAudioID(clip.id);
    } catch (const CancellationError&) {
        co_return;
    } catch (const std::exception& error) {
        reportImportFailure(self, run, error);
    }
    endImport(self, run);
}

} // namespace

void GuidedEditorSession::setFileDialogs(std::shared_ptr<FileDialogs> dialogs, QWidget* parent)
{
    m_dialogs = std::move(dialogs);
    m_dialogParent = parent;
}

std::pair<QUuid, std::stop_token> GuidedEditorSession::startImport()
{
    if (m_importTask)
        m_importTask->request_stop();
    renewImportID();
    std::stop_source stop;
    // Copies of a stop_source share one stop state, so a stop asked for through m_importTask
    // reaches the token returned below.
    m_importTask = stop;
    setImporting(true);
    return {m_importID, stop.get_token()};
}

// ---- footage and cuts ----

QString GuidedEditorSession::clipSummary() const
{
    return QStringLiteral("%1 clips · %2 seconds")
        .arg(design().clips.size())
        .arg(QString::asprintf("%.1f", design().duration()));
}

QString GuidedEditorSession::clipDetail(const VideoClip& clip)
{
    return QString::asprintf("%.1fs", clipLength(clip)) + (isRED(clip.source) ? QStringLiteral(" · RED RAW") : QString());
}

QString GuidedEditorSession::fileName(const VideoMediaReference& source)
{
    return QFileInfo(source.path).fileName();
}

bool GuidedEditorSession::isRED(const VideoMediaReference& source)
{
    return QFileInfo(source.path).suffix().toLower() == QLatin1String("r3d");
}

// Time on the timeline, not in the source: in 2, out 8 at speed 2 lasts 3 seconds. A freeze
// duration wins over the span, and an out point before the in point counts as 0. The speed must
// not be 0.
double GuidedEditorSession::clipLength(const VideoClip& clip)
{
    if (clip.freezeDuration)
        return *clip.freezeDuration;
    return std::max(clip.outPoint - clip.inPoint, 0.0) / clip.speed;
}

void GuidedEditorSession::importClips()
{
    if (!m_dialogs)
        return;
    QStringList filters = MediaContentTypes::nameFilters({MediaContentType::movie});
    // Adds the RED endings inside the first filter's brackets: one ending in "(*.mp4)" would end
    // in "(*.mp4 *.r3d *.R3D)". A filter of another form is left as it is.
    if (!filters.isEmpty() && filters.first().endsWith(QLatin1Char(')'))) {
        filters.first().chop(1);
        filters.first().append(QStringLiteral(" *.r3d *.R3D)"));
    }
    FileDialogRequest request;
    request.title = QStringLiteral("Choose video footage or RED RAW");
    request.nameFilters = filters;
    request.multipleSelection = true;
    const QList<QUrl> files = m_dialogs->openFiles(m_dialogParent, request);
    if (files.isEmpty())
        return;
    // Cleared only now, so cancelling the dialog leaves the previous message standing.
    setMessage(std::nullopt);
    const auto [run, stop] = startImport();
    // A QCoro task starts at once and goes on after the returned object is dropped, so nobody has
    // to hold it.
    importFootage(QPointer<GuidedEditorSession>(this), run, stop, files, m_probe ? m_probe : FootageProbe(probeFootage));
}

// Changes the caller's copy in place. Calling it before writeDesign() makes the new order and the
// new positions arrive as one change.
void GuidedEditorSession::packInListOrder(VideoDesign& design) const
{
    QList<QUuid> order;
    for (const VideoClip& clip : std::as_const(design.clips))
        order.append(clip.id);
    VideoTimelineEditing::packPrimary(order, design);
}

void GuidedEditorSession::moveClip(qsizetype index, int direction)
{
    // A direction of 0 counts as +1. Moving the first clip back or the last one on gives a
    // neighbour outside the list, and the call does nothing.
    const qsizetype other = index + (direction < 0 ? -1 : 1);
    if (index < 0 || other < 0 || index >= design().clips.size() || other >= design().clips.size())
        return;
    VideoDesign next = design();
    next.clips.swapItemsAt(index, other);
    // The lane plays in list order.
    packInListOrder(next);
    writeDesign(next);
}

void GuidedEditorSession::removeClip(const QUuid& id)
{
    VideoDesign next = design();
    if (next.clips.removeIf([&](const VideoClip& clip) { return clip.id == id; }) == 0)
        return;
    // Closes the gap the clip left. The selection may still hold the removed id, for which
    // clipIndex() returns nothing.
    packInListOrder(next);
    writeDesign(next);
}

// Looks at the project as a whole; whether the playhead lies inside the chosen clip is tested by
// split().
bool GuidedEditorSession::canSplit() const
{
    const double position = m_controller->position();
    return position > 0 && position < design().duration();
}

void GuidedEditorSession::split(qsizetype index)
{
    if (index < 0 || index >= design().clips.size())
        return;
    const VideoClip clip = design().clips[index];
    // The clip starts at its own position; the playhead's offset into it decides the cut.
    const double start = clip.position;
    const double offset = m_controller->position() - start;
    const double length = clipLength(clip);
    // Keeps both parts longer than 0.05 seconds.
    if (!(offset > 0.05 && offset < length - 0.05)) {
        setMessage(QStringLiteral("Move the playhead inside the selected clip before splitting."));
        return;
    }
    // Turns timeline time into source time. A clip at 10 with in 2, out 12 and speed 2 lasts 5
    // seconds; with the playhead at 13 the offset is 3 and the cut 3 * 2 + 2 = 8. The first part
    // then plays 2 to 8, and the second plays 8 to 12 from position 13.
    const double cut = offset * clip.speed + clip.inPoint;
    VideoClip second = clip;
    // The copy keeps the clip's other fields but needs an id of its own, since selection, removal
    // and relinking find clips by id.
    second.id = QUuid::createUuid();
    second.inPoint = cut;
    second.position = start + offset;
    VideoDesign next = design();
    next.clips[index].outPoint = cut;
    writeDesign(next);
    // The second part is inserted into the design as it stands after the first write; min() keeps
    // the place in range if the list has become shorter.
    next = design();
    next.clips.insert(std::min(index + 1, next.clips.size()), second);
    writeDesign(next);
    setSelectedClipID(second.id);
}

std::optional<VideoMediaReference> GuidedEditorSession::chooseRelinkSource(const FileDialogRequest& request)
{
    // Callers must have checked that the dialogs are set.
    const QList<QUrl> chosen = m_dialogs->openFiles(m_dialogParent, request);
    if (chosen.isEmpty())
        return std::nullopt;
    try {
        return VideoMediaReference(chosen.first());
    } catch (const std::exception& error) {
        setMessage(failureText(error));
        return std::nullopt;
    }
}

void GuidedEditorSession::relinkClip(qsizetype index)
{
    if (!m_dialogs || index < 0 || index >= design().clips.size())
        return;
    // A copy, because the design may change while the dialog is open and the index may then name
    // another clip. The clip is found again by its id below, and nothing is written if it is gone.
    const VideoClip clip = design().clips[index];
    FileDialogRequest request;
    request.title = QStringLiteral("Relink ") + fileName(clip.source);
    const std::optional<VideoMediaReference> source = chooseRelinkSource(request);
    if (!source)
        return;
    // An .r3d clip takes only another .r3d file, and other footage only a file without that
    // ending.
    if (isRED(*source) != isRED(clip.source)) {
        setMessage(QStringLiteral("Relink this clip to the same media type."));
        return;
    }
    VideoDesign next = design();
    for (VideoClip& candidate : next.clips) {
        if (candidate.id == clip.id) {
            candidate.source = *source;
            writeDesign(next);
            return;
        }
    }
}

VideoFraming GuidedEditorSession::framingOf(qsizetype index, const QString& profileID) const
{
    if (index < 0 || index >= design().clips.size())
        return {};
    return design().clips[index].frames.value(profileID, VideoFraming());
}

// ---- words on screen ----

void GuidedEditorSession::addText()
{
    VideoTitle title;
    const double duration = design().duration();
    const double playhead = m_controller->position();
    // Leaves at least 0.1 seconds before the project's end where there is room: with a duration of
    // 10 and the playhead at 10, the title starts at 9.9.
    title.start = std::min(playhead, std::max(duration - 0.1, 0.0));
    // Three seconds, cut at the project's end but at least 0.1 long. With a duration of 10, a
    // start at 9 ends at 10; in an empty project the title runs from 0 to 3.
    title.end = std::max(title.start + 0.1, std::min(title.start + 3, std::max(duration, 3.0)));
    VideoDesign next = design();
    next.titles.append(title);
    writeDesign(next);
    setSelectedTitleID(title.id);
}

void GuidedEditorSession::removeTitle(const QUuid& id)
{
    VideoDesign next = design();
    if (next.titles.removeIf([&](const VideoTitle& title) { return title.id == id; }) > 0)
        writeDesign(next);
}

QString GuidedEditorSession::titleRowText(const VideoTitle& title)
{
    return title.text.isEmpty() ? QStringLiteral("Untitled text") : title.text;
}

QStringList GuidedEditorSession::fontChoices(qsizetype index) const
{
    QStringList names = m_fontNames ? m_fontNames() : GraphicFonts::names();
    // The title's font is listed even when it is not installed, so the current choice can still be
    // shown.
    if (index >= 0 && index < design().titles.size())
        names.append(design().titles[index].font);
    names.removeDuplicates();
    std::sort(names.begin(), names.end());
    return names;
}

VideoTextLayout GuidedEditorSession::layoutOf(qsizetype index, const QString& profileID) const
{
    if (index < 0 || index >= design().titles.size())
        return {};
    return design().titles[index].layouts.value(profileID, VideoTextLayout());
}

EditorBinding<double> GuidedEditorSession::titleLayout(qsizetype index, const QString& profileID,
                                                       double VideoTextLayout::*field)
{
    return {[this, index, profileID, field] { return layoutOf(index, profileID).*field; },
            [this, index, profileID, field](const double& value) {
                if (index < 0 || index >= design().titles.size())
                    return;
                // Starts from the default placement when none is stored, so the first change of
                // one field stores a complete placement for this output.
                VideoTextLayout next = layoutOf(index, profileID);
                next.*field = value;
                VideoDesign changed = design();
                changed.titles[index].layouts.insert(profileID, next);
                writeDesign(changed);
            }};
}

// ---- sound and voice ----

void GuidedEditorSession::addAudio(const QUrl& file, VideoAudioRole role, double position)
{
    const auto [run, stop] = startImport();
    measureAndAdd(QPointer<GuidedEditorSession>(this), run, stop, file, role, position,
                  m_measure ? m_measure : AudioMeasure([](const QUrl& url) { return VideoRenderer::duration(url); }));
}

void GuidedEditorSession::importAudio()
{
    if (!m_dialogs)
        return;
    FileDialogRequest request;
    request.title = QStringLiteral("Choose local music or a voiceover");
    request.nameFilters = MediaContentTypes::nameFilters({MediaContentType::audio});
    const QList<QUrl> chosen = m_dialogs->openFiles(m_dialogParent, request);
    // Without a choice no run is started, so a running import goes on undisturbed.
    if (!chosen.isEmpty())
        addAudio(chosen.first(), VideoAudioRole::music, 0);
}

void GuidedEditorSession::removeAudio(const QUuid& id)
{
    VideoDesign next = design();
    if (next.audio.removeIf([&](const VideoAudioClip& clip) { return clip.id == id; }) > 0)
        writeDesign(next);
}

void GuidedEditorSession::relinkAudio(qsizetype index)
{
    if (!m_dialogs || index < 0 || index >= design().audio.size())
        return;
    // The id, not the index, is carried across the dialog, during which the list may change.
    const QUuid id = design().audio[index].id;
    FileDialogRequest request;
    request.title = QStringLiteral("Relink audio");
    request.nameFilters = MediaContentTypes::nameFilters({MediaContentType::audio});
    const std::optional<VideoMediaReference> source = chooseRelinkSource(request);
    if (!source)
        return;
    VideoDesign next = design();
    for (VideoAudioClip& clip : next.audio) {
        if (clip.id == id) {
            clip.source = *source;
            writeDesign(next);
            return;
        }
    }
}

// The same conditions as canPlay(), except that a busy controller does not rule it out.
bool GuidedEditorSession::canRecordVoiceover() const
{
    return m_controller->ready() && !m_controller->players().isEmpty();
}

QString GuidedEditorSession::roleLabel(VideoAudioRole role)
{
    switch (role) {
    case VideoAudioRole::music:
        return QStringLiteral("Music");
    case VideoAudioRole::voiceover:
        return QStringLiteral("Voiceover");
    case VideoAudioRole::source:
        return QStringLiteral("Clip audio");
    }
    // Reached only by a value outside the enumerators above. Without a default case, compilers can
    // warn when a new role is not handled.
    return {};
}
