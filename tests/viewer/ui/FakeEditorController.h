/*
 * Stands in for the editor controller in view tests. Getters return public fields that the test
 * sets or fixed neutral values, some commands append a line to a shared log, and the rest do
 * nothing. Writing a field emits no signal; setError is the one method here that does. Framing
 * images take their own path, from publishFramingImages to the listeners registered by id.
 */
#pragma once

#include "editor/VideoEditorControllerInterface.h"

#include <QStringList>

#include <memory>

// What happened to fake controllers, kept after they are gone.
struct FakeControllerLog {
    // One string per recorded call, oldest first, so a test can compare the order of calls as well
    // as their number.
    QStringList calls;
};

// A controller whose published state the test sets; it records the calls the views make.
class FakeEditorController final : public VideoEditorControllerInterface {
public:
    // Pass in a log to read calls made up to the controller's destruction; the default creates one
    // that is reachable through the field. In the initialiser the inner name is the parameter,
    // which is moved into the member.
    explicit FakeEditorController(std::shared_ptr<FakeControllerLog> log = std::make_shared<FakeControllerLog>())
        : log(std::move(log))
    {
    }

    // Must not be null, as the recording methods dereference it directly.
    std::shared_ptr<FakeControllerLog> log;
    VideoPreviewPlayers m_players;
    bool m_busy = false;
    QString m_phase;
    double m_position = 0;
    double m_duration = 0;
    bool m_playing = false;
    bool m_ready = false;
    std::optional<QString> m_error;
    std::optional<QString> m_notice;
    std::optional<QSet<QString>> m_workspace;
    FramingImages m_framingImages;
    // Keyed by id, so registering again under the same id replaces the earlier listener. Its size
    // tells a test how many listeners are still registered.
    QMap<QUuid, FramingListener> listeners;

    // Publishes framing images to every listener.
    void publishFramingImages(const FramingImages& images)
    {
        // Stored before the listeners run, so one that reads framingImages() during its call sees
        // the same images it was passed. A listener must not register or remove listeners from
        // within the call, because the loop walks the map itself.
        m_framingImages = images;
        for (const FramingListener& listener : std::as_const(listeners))
            listener(images);
    }

    const VideoPreviewPlayers& players() const override { return m_players; }
    bool busy() const override { return m_busy; }
    const QString& phase() const override { return m_phase; }
    double progress() const override { return 0; }
    double position() const override { return m_position; }
    double duration() const override { return m_duration; }
    bool playing() const override { return m_playing; }
    bool ready() const override { return m_ready; }
    const std::optional<QString>& error() const override { return m_error; }
    // Stores first and emits second, so a slot that reads error() gets the new value. The signal
    // is emitted even if the value did not change.
    void setError(const std::optional<QString>& error) override
    {
        m_error = error;
        emit errorChanged();
    }
    const std::optional<QString>& audioOutputNotice() const override { return m_notice; }
    bool renderOverlaysInPreview() const override { return false; }
    void setRenderOverlaysInPreview(bool) override {}
    const std::optional<QSet<QString>>& workspacePreviewIDs() const override { return m_workspace; }
    void setWorkspacePreviewIDs(const std::optional<QSet<QString>>& ids) override { m_workspace = ids; }
    bool guidedReferencePreview() const override { return false; }
    // Logs the name alone, without the design or directory, so tests can check that it happened
    // but not with what.
    void prepare(const VideoDesign&, const QString&) override { log->calls.append("prepare"); }
    void designChanged(const VideoDesign&, const QString&, bool) override {}
    bool updateVisuals(const VideoDesign&) override { return false; }
    bool updateAudioSwitches(const VideoDesign&) override { return false; }
    bool updateSourceAudio(const VideoDesign&, const QString&) override { return false; }
    void configure(const VideoDesign&) override {}
    bool compositesOverlays(const VideoDesign&) const override { return false; }
    void cancel() override { log->calls.append("cancel"); }
    void playAll(float) override { log->calls.append("playAll"); }
    void pause(bool) override { log->calls.append("pause"); }
    void toggle() override { log->calls.append("toggle"); }
    // Logs the time but moves nothing: seek(2.5) adds "seek 2.5" and position() goes on returning
    // m_position until the test changes it. In the same way playAll, pause and toggle leave
    // m_playing alone.
    void seek(double time) override { log->calls.append(QStringLiteral("seek %1").arg(time)); }
    void scrub(double, bool) override {}
    void shuttle(int) override {}
    bool beginFramingPreview() override { return false; }
    void updateFramingPreview(const VideoDesign&) override {}
    void finishFramingPreview() override {}
    const FramingImages& framingImages() const override { return m_framingImages; }
    // Only registers the listener; images published earlier are not sent to it, and remain
    // available through framingImages().
    void setFramingListener(const QUuid& id, FramingListener listener) override { listeners.insert(id, listener); }
    void removeFramingListener(const QUuid& id) override { listeners.remove(id); }
    // Awaits nothing and yields a null image, so callers meet the case without a preview frame.
    QCoro::Task<QImage> stylePreviewFrame(std::optional<QString>, bool, std::stop_token) override { co_return QImage(); }
    std::optional<CreatorMaskGeometry> maskGeometry(const QUuid&, const QString&, Geometry::Size,
                                                    const VideoDesign&) const override
    {
        return std::nullopt;
    }
    void focusPreview(const std::optional<QString>& id, const VideoDesign&, const QString& directory,
                      const std::optional<QSet<QString>>& visibleIDs) override
    {
        // No id is written as "-", and "limited" is added when a set is given, even an empty one;
        // its ids are not logged. Without an id, in directory "d" and with a set, the line reads
        // "focus - in d limited".
        log->calls.append(QStringLiteral("focus %1 in %2%3").arg(id.value_or("-"), directory,
                                                                  visibleIDs ? " limited" : ""));
    }
    void setGuidedReferencePreview(bool, const VideoDesign&, const QString&, const std::optional<QSet<QString>>&,
                                   const std::optional<QString>&) override
    {
    }
    void setPreviewAudioOutput(const std::optional<QString>& uid) override
    {
        // No uid is written as "system", so that case gives "audio system".
        log->calls.append(QStringLiteral("audio %1").arg(uid.value_or("system")));
    }
    // Drops the completion callback without calling it, so a view under test never gets a URL from
    // an export.
    void exportDesign(const VideoDesign&, const QString&, const std::optional<QString>&, bool,
                      std::function<void(const QUrl&)>) override
    {
    }
};
