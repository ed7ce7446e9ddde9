/*
 * Takes the place of a working editor controller in tests: calls from the code under test are
 * noted in lists and answered from fields the test sets beforehand, with no media work behind
 * them. Call names go into a log held by shared pointer, while arguments sit in lists that go with
 * the controller. State travels back through the setters, which store the value before they emit,
 * so a slot that calls the getter sees the new value. Transport and build calls go through the
 * same setters as the test's own pushes.
 */
#pragma once

#include "controller/VideoEditorControllerInterface.h"
#include "model/VideoEditorError.h"

#include <QList>
#include <QImage>
#include <QMap>
#include <QPair>
#include <QStringList>

#include <memory>
#include <optional>

// What happened to recording controllers, kept after they are gone.
struct EditorControllerLog {
    // In order of arrival. Controllers given the same log append to one sequence, so their calls
    // can be compared in time.
    QStringList calls;
};

// A controller that does nothing but record, in order, what it was asked, and answer with values
// the test sets. Calls are logged as the interface names them ("prepare", "configure",
// "updateVisuals", "pause", "seek", "focusPreview", …); the arguments that matter are kept in lists
// of their own. Transport calls move the published playhead and playing state.
class RecordingEditorController final : public VideoEditorControllerInterface {
public:
    // The log must not be null, because calls is bound to its list during construction. Without an
    // argument each controller gets a fresh log of its own.
    explicit RecordingEditorController(
        std::shared_ptr<EditorControllerLog> log = std::make_shared<EditorControllerLog>())
        : log(std::move(log))
    {
    }

    // ---- what the test reads ----
    std::shared_ptr<EditorControllerLog> log;
    // Shorthand for the list inside the log, not a copy. It relies on log being declared above it,
    // since members are initialised in declaration order, and on log keeping the same object
    // afterwards.
    QStringList& calls = log->calls;
    QList<VideoDesign> prepared;
    QStringList preparedDirectories;
    QList<VideoDesign> configured;
    QList<VideoDesign> changed; // designChanged
    // An entry of nullopt is a call made without a device id, which differs from no call at all.
    QList<std::optional<QString>> audioOutputs; // setPreviewAudioOutput
    QList<double> seeks;
    QList<QPair<double, bool>> scrubs; // time, finished
    struct Focus {
        std::optional<QString> id;
        QString directory;
        std::optional<QSet<QString>> visibleIDs;
    };
    QList<Focus> focuses; // focusPreview
    QMap<QUuid, FramingListener> listeners;
    struct Export {
        VideoDesign design;
        QString directory;
        std::optional<QString> exportDirectory;
        bool saveNewVersion = false;
        // Kept uncalled, so a test finishes the export itself by invoking it with the URL of its
        // choice.
        std::function<void(const QUrl&)> onExport;
    };
    QList<Export> exports; // exportDesign
    QList<bool> interactiveOverlayWrites; // setInteractiveOverlayPlayback
    // Matches whole entries: after pause(true) and pause(false), count("pause") is 1, as the
    // second is logged as "pause(no redraw)".
    int count(const QString& call) const { return int(calls.count(call)); }
    // Lets a test look at later calls alone. It empties the shared log too, since calls refers to
    // it, and leaves the answers and the published state as they are.
    void clear()
    {
        calls.clear();
        prepared.clear();
        configured.clear();
        changed.clear();
        audioOutputs.clear();
        seeks.clear();
        scrubs.clear();
        focuses.clear();
        interactiveOverlayWrites.clear();
    }

    // ---- what the test sets (the m_ values without a change signal) ----
    bool visualsLive = false;        // updateVisuals answers
    bool audioSwitchesLive = false;  // updateAudioSwitches answers
    bool sourceAudioLive = false;    // updateSourceAudio answers
    bool overlaysComposited = false; // compositesOverlays answers
    bool guidedReference = false;    // guidedReferencePreview
    bool prepareMakesBusy = false;   // prepare() starts a build that runs until the test ends it
    VideoPreviewPlayers m_players;
    bool m_busy = false;
    QString m_phase;
    double m_progress = 0;
    double m_position = 0;
    double m_duration = 0;
    bool m_playing = false;
    bool m_ready = false;
    std::optional<QString> m_error;
    std::optional<QString> m_notice;
    std::optional<VideoMeterSource> m_meterSource;
    float m_playbackRate = 0;
    FramingImages m_framingImages;

    void setBusy(bool busy)
    {
        // A repeated value stays silent, so a test can count signals as real transitions. Writing
        // m_busy directly skips the signal, and a later setBusy with that same value then emits
        // nothing.
        if (m_busy == busy)
            return;
        m_busy = busy;
        emit busyChanged();
    }
    void setReady(bool ready)
    {
        if (m_ready == ready)
            return;
        m_ready = ready;
        emit readyChanged();
    }
    void setPosition(double position)
    {
        // Emits even when the position is unchanged, unlike setBusy, setReady and setPlaying.
        m_position = position;
        emit positionChanged();
    }
    void setPlaying(bool playing)
    {
        if (m_playing == playing)
            return;
        m_playing = playing;
        emit playingChanged();
    }
    // Playing at `rate` (0 pauses), as the transport publishes it: the rate first, then playing.
    void setPlayback(float rate)
    {
        // Stored first so that a slot on playingChanged already reads the new rate. Going from 1
        // to 2 emits nothing, because playing stays true and the rate has no signal here; a
        // negative rate counts as playing.
        m_playbackRate = rate;
        setPlaying(rate != 0);
    }
    void setMeterSource(const std::optional<VideoMeterSource>& source)
    {
        if (m_meterSource == source)
            return;
        m_meterSource = source;
        emit meterSourceChanged();
    }
    void setPhase(const QString& phase)
    {
        m_phase = phase;
        emit phaseChanged();
    }
    void setAudioOutputNotice(const std::optional<QString>& notice)
    {
        m_notice = notice;
        emit audioOutputNoticeChanged();
    }
    void setDuration(double duration)
    {
        m_duration = duration;
        emit durationChanged();
    }
    // Publishes framing images to every listener.
    void publishFramingImages(const FramingImages& images)
    {
        // Stored before the listeners run, so one that asks framingImages() gets this set.
        m_framingImages = images;
        // Runs in the order of the ids, not of registration. The loop walks the map itself, so a
        // listener must not remove itself during its call.
        for (const FramingListener& listener : std::as_const(listeners))
            listener(images);
    }

    // ---- published ----
    const VideoPreviewPlayers& players() const override { return m_players; }
    bool busy() const override { return m_busy; }
    const QString& phase() const override { return m_phase; }
    double progress() const override { return m_progress; }
    double position() const override { return m_position; }
    double duration() const override { return m_duration; }
    bool playing() const override { return m_playing; }
    bool ready() const override { return m_ready; }
    const std::optional<QString>& error() const override { return m_error; }
    void setError(const std::optional<QString>& error) override
    {
        m_error = error;
        emit errorChanged();
    }
    const std::optional<QString>& audioOutputNotice() const override { return m_notice; }
    const std::optional<VideoMeterSource>& meterSource() const override { return m_meterSource; }
    float playbackRate() const override { return m_playbackRate; }

    bool renderOverlaysInPreview() const override { return m_renderOverlays; }
    // Neither logged nor signalled; a test reads the result through the getter.
    void setRenderOverlaysInPreview(bool render) override { m_renderOverlays = render; }
    const std::optional<QSet<QString>>& workspacePreviewIDs() const override { return m_workspace; }
    void setWorkspacePreviewIDs(const std::optional<QSet<QString>>& ids) override
    {
        calls.append(QStringLiteral("setWorkspacePreviewIDs"));
        m_workspace = ids;
    }
    bool guidedReferencePreview() const override { return guidedReference; }
    bool interactiveOverlayPlayback() const override { return m_interactiveOverlayPlayback; }
    void setInteractiveOverlayPlayback(bool interactive) override
    {
        // Recorded here instead of in calls, repeated values included, so a test can spot
        // redundant writes.
        interactiveOverlayWrites.append(interactive);
        m_interactiveOverlayPlayback = interactive;
    }

    void prepare(const VideoDesign& design, const QString& directory) override
    {
        calls.append(QStringLiteral("prepare"));
        prepared.append(design);
        preparedDirectories.append(directory);
        // Comes last so that a slot on busyChanged finds the call and its design already recorded.
        // A second prepare while still busy is recorded but emits no second signal.
        if (prepareMakesBusy)
            setBusy(true);
    }
    void designChanged(const VideoDesign& design, const QString&, bool) override
    {
        calls.append(QStringLiteral("designChanged"));
        changed.append(design);
    }
    // The answer is the test's choice and does not depend on the design, which is not kept; the
    // same holds for the two audio updates below.
    bool updateVisuals(const VideoDesign&) override
    {
        calls.append(QStringLiteral("updateVisuals"));
        return visualsLive;
    }
    bool updateAudioSwitches(const VideoDesign&) override
    {
        calls.append(QStringLiteral("updateAudioSwitches"));
        return audioSwitchesLive;
    }
    bool updateSourceAudio(const VideoDesign&, const QString&) override
    {
        calls.append(QStringLiteral("updateSourceAudio"));
        return sourceAudioLive;
    }
    void configure(const VideoDesign& design) override
    {
        calls.append(QStringLiteral("configure"));
        configured.append(design);
    }
    bool compositesOverlays(const VideoDesign&) const override { return overlaysComposited; }
    // Stops a running build.
    void cancel() override
    {
        calls.append(QStringLiteral("cancel"));
        // With no build running the call is still logged, but no signal follows.
        setBusy(false);
    }

    void playAll(float rate) override
    {
        calls.append(QStringLiteral("playAll"));
        // Playing turns true whatever the rate. When already playing, the rate changes without a
        // signal.
        m_playbackRate = rate;
        setPlaying(true);
    }
    void pause(bool redraw) override
    {
        calls.append(redraw ? QStringLiteral("pause") : QStringLiteral("pause(no redraw)"));
        m_playbackRate = 0;
        setPlaying(false);
    }
    void toggle() override
    {
        calls.append(QStringLiteral("toggle"));
        // Must be worked out before setPlaying flips the flag. From paused it gives rate 1, then
        // playing; from playing it gives rate 0, then paused. An earlier rate such as 2 is not
        // restored.
        m_playbackRate = m_playing ? 0 : 1;
        setPlaying(!m_playing);
    }
    void seek(double time) override
    {
        calls.append(QStringLiteral("seek"));
        seeks.append(time);
        // The time is published as given, with no clamping to m_duration.
        setPosition(time);
    }
    void scrub(double time, bool finished) override
    {
        calls.append(QStringLiteral("scrub"));
        scrubs.append({time, finished});
        // The playhead follows unfinished scrubs as well as the final one.
        setPosition(time);
    }
    // Logged only: unlike the other transport calls it leaves rate, playhead and playing alone,
    // and the direction is not kept.
    void shuttle(int) override { calls.append(QStringLiteral("shuttle")); }

    // Declines the framing preview, and leaves no entry in the log.
    bool beginFramingPreview() override { return false; }
    void updateFramingPreview(const VideoDesign&) override { calls.append(QStringLiteral("updateFramingPreview")); }
    void finishFramingPreview() override {}
    const FramingImages& framingImages() const override { return m_framingImages; }
    // A second listener under the same id replaces the first. Nothing is delivered on
    // registration; images arrive with the next publishFramingImages.
    void setFramingListener(const QUuid& id, FramingListener listener) override { listeners.insert(id, listener); }
    void removeFramingListener(const QUuid& id) override { listeners.remove(id); }
    QCoro::Task<QImage> stylePreviewFrame(std::optional<QString> profileID, bool includeOverlays,
                                          std::stop_token) override
    {
        // Noted before the failure check, so failed requests are listed too. As this is a
        // coroutine, the exception reaches the caller when it awaits the task, not at the call.
        styleFrameRequests.append({profileID, includeOverlays});
        if (styleFrameFailure)
            throw VideoEditorError(*styleFrameFailure);
        co_return styleFrame;
    }
    // Every style frame asked for: the output id and whether overlays were wanted.
    QList<QPair<std::optional<QString>, bool>> styleFrameRequests;
    QImage styleFrame;
    std::optional<QString> styleFrameFailure;
    // The corners maskGeometry answers with, spread over the viewport; none answers nothing.
    std::optional<Geometry::Rect> maskCorners;
    std::optional<CreatorMaskGeometry> maskGeometry(const QUuid&, const QString&, Geometry::Size viewport,
                                                    const VideoDesign&) const override
    {
        if (!maskCorners)
            return std::nullopt;
        // Corners are fractions of the viewport. Origin (0.25, 0.5) and size (0.5, 0.25) in a
        // viewport of 800 × 400 give origin (200, 200) and size (400, 100).
        return CreatorMaskGeometry(Geometry::Rect{{maskCorners->origin.x * viewport.width,
                                                   maskCorners->origin.y * viewport.height},
                                                  {maskCorners->size.width * viewport.width,
                                                   maskCorners->size.height * viewport.height}});
    }

    void focusPreview(const std::optional<QString>& id, const VideoDesign&, const QString& directory,
                      const std::optional<QSet<QString>>& visibleIDs) override
    {
        calls.append(QStringLiteral("focusPreview"));
        focuses.append({id, directory, visibleIDs});
    }
    void setGuidedReferencePreview(bool on, const VideoDesign&, const QString&, const std::optional<QSet<QString>>&,
                                   const std::optional<QString>&) override
    {
        calls.append(QStringLiteral("setGuidedReferencePreview"));
        // The log entry does not say on or off; this field holds the latest value, and overwrites
        // what the test set.
        guidedReference = on;
    }
    void setPreviewAudioOutput(const std::optional<QString>& uid) override
    {
        calls.append(QStringLiteral("setPreviewAudioOutput"));
        audioOutputs.append(uid);
    }

    void exportDesign(const VideoDesign& design, const QString& directory, const std::optional<QString>& exportDirectory,
                      bool saveNewVersion, std::function<void(const QUrl&)> onExport) override
    {
        calls.append(QStringLiteral("exportDesign"));
        // Only records: busy, progress and the callback are left for the test to drive.
        exports.append({design, directory, exportDirectory, saveNewVersion, std::move(onExport)});
    }

private:
    bool m_renderOverlays = false;
    bool m_interactiveOverlayPlayback = false;
    std::optional<QSet<QString>> m_workspace;
};
