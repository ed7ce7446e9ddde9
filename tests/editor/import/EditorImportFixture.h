/*
 * Lets tests run the editor's real import code without its screen. FakeImportHost stands in for
 * the editor: it stores what the imports set and records writes, phases and calls for tests to
 * check. EditorImport joins that host to scripted dialogs, in-memory preferences and temporary
 * folders, and offers small media files to import. A test queues a storage answer, starts an
 * import and waits until no run is active before it looks at the host's project.
 */
#pragma once

#include "import/ImportTestSupport.h"

#include "import/MediaImportDialogs.h"
#include "import/MediaImportPanel.h"
#include "editor/VideoEditorImport.h"
#include "editor/VideoEditorImportHost.h"

#include "red/VTREDSource.h"
#include "support/REDTestSupport.h"

#include "model/VideoDesign.h"
#include "model/VideoGraphic.h"
#include "model/VideoTimelineTrack.h"

#include "base/UserDefaults.h"

#include "support/EventLoopWait.h"
#include "support/MediaFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace EditorImportTest {

using ImportTest::Folder;
using ImportTest::TemporaryHome;

// Names the project's folder in the fixture; its first eight characters also appear in the path
// mediaFolder() expects, so the two change together.
inline const QString projectID = QStringLiteral("3F2A9C1B-0D4E-4B7A-9C1D-2E3F4A5B6C7D");
inline const QString canceledText = QStringLiteral("Import canceled. Completed clips are kept.");

// The editor screen as a plain object: a real project, the state the imports touch, and the
// status line's "Cancel" and the editor's disappearance as the editor does them.
class FakeImportHost final : public VideoEditorImportHost {
public:
    const VideoDesign& design() const override { return project; }
    void setDesign(const VideoDesign& design) override
    {
        project = design;
        // Counts each replacement of the design, those made through addGraphic included, so a test
        // can tell one write from several.
        ++writes;
    }
    bool importing() const override { return busy; }
    void setImporting(bool importing) override
    {
        busy = importing;
        // Appended even when the value stays the same, so repeated calls show in the history.
        importingChanges.append(importing);
    }
    QString importPhase() const override { return phase; }
    void setImportPhase(const QString& text) override
    {
        phase = text;
        phases.append(text);
        // Called after the phase is stored and before the import goes on, so a test can act at an
        // exact point of a run, for example by calling cancel() from here.
        if (onPhase)
            onPhase(text);
    }
    QUuid importID() const override { return id; }
    void setImportID(const QUuid& value) override { id = value; }
    std::optional<std::stop_source> importTask() const override { return task; }
    // Copies of a stop_source share one stop state, so a stop requested on this copy reaches the
    // tokens of the import that set it.
    void setImportTask(const std::optional<std::stop_source>& value) override { task = value; }
    std::optional<QString> message() const override { return failure; }
    void setMessage(const std::optional<QString>& value) override { failure = value; }
    std::optional<QString> notice() const override { return success; }
    void setNotice(const std::optional<QString>& value) override { success = value; }
    std::optional<VideoTimelineSelection> selection() const override { return selected; }
    void setSelection(const std::optional<VideoTimelineSelection>& value) override { selected = value; }
    std::optional<QUuid> selectedTrackID() const override { return selectedTrack; }
    bool editorActive() const override { return active; }
    void addGraphic(VideoGraphicKind kind, const VideoMediaReference& source) override
    {
        // As the editor adds one: 3 s from the playhead, selected, inspector shown.
        VideoGraphic graphic;
        graphic.kind = kind;
        graphic.source = source;
        graphic.start = playhead;
        graphic.end = playhead + 3;
        // Edits a copy and passes it through setDesign, so that the addition counts as one write.
        // With the playhead at 5 the graphic runs from 5 to 8.
        VideoDesign next = project;
        next.graphics.append(graphic);
        setDesign(next);
        selected = VideoTimelineSelection::graphic(graphic.id);
        selectedTrack.reset();
        inspectorShown = true;
    }
    bool exporting() const override { return busyExporting; }
    bool exportQueued() const override { return queuedExport; }
    bool motionSessionBusy() const override { return motionBusy; }
    bool importSettingsVisible() const override { return settingsShown; }
    void setImportSettingsVisible(bool visible) override { settingsShown = visible; }
    bool assetLibraryVisible() const override { return libraryShown; }
    void setAssetLibraryVisible(bool visible) override { libraryShown = visible; }
    bool mediaVisible() const override { return mediaShown; }
    void setMediaVisible(bool visible) override { mediaShown = visible; }
    QString outputDirectory() const override { return folder; }
    QString projectName() const override { return QStringLiteral("Summer Tour"); }
    std::optional<QString> editedProfileID() const override { return std::nullopt; }
    void cancelScheduledRefresh() override { calls.append(QStringLiteral("cancelRefresh")); }
    void schedulePreviewRefresh() override { calls.append(QStringLiteral("scheduleRefresh")); }
    void pause(bool redraw) override { calls.append(redraw ? QStringLiteral("pause") : QStringLiteral("pause(no)")); }
    double position() const override { return playhead; }

    // The status line's "Cancel".
    void cancel()
    {
        // A new ID no longer matches the one a running import knows, which marks that run as
        // outdated even if it has yet to notice the stop.
        id = QUuid::createUuid();
        stopTask();
        setImporting(false);
        failure = canceledText;
    }
    // The editor goes away.
    void disappear()
    {
        // Ends the run as cancel() does, but turns the editor inactive and leaves no message,
        // since nobody is there to read it.
        active = false;
        id = QUuid::createUuid();
        stopTask();
        setImporting(false);
    }

    VideoDesign project;
    int writes = 0;
    bool busy = false;
    QList<bool> importingChanges;
    QString phase = QStringLiteral("Preparing import\u2026");
    QStringList phases;
    std::function<void(const QString&)> onPhase;
    QUuid id = QUuid::createUuid();
    std::optional<std::stop_source> task;
    std::optional<QString> failure;
    std::optional<QString> success;
    std::optional<VideoTimelineSelection> selected;
    std::optional<QUuid> selectedTrack;
    bool active = true;
    bool inspectorShown = false;
    // The imports can only read these three states through the host, so tests set the fields
    // directly.
    bool busyExporting = false;
    bool queuedExport = false;
    bool motionBusy = false;
    bool settingsShown = false;
    bool libraryShown = false;
    bool mediaShown = false;
    QString folder;
    double playhead = 0;
    QStringList calls;

private:
    void stopTask()
    {
        // Empty when no import has registered a task. Dropping the host's copy afterwards does not
        // undo the stop for those who hold another.
        if (task)
            task->request_stop();
        task.reset();
    }
};

enum class Storage { leave, copy };

class EditorImport : public testing::Test {
protected:
    // Runs once before the first test of the suite, not for each test.
    static void SetUpTestSuite() { VTREDSource::startSDK(REDTest::standinFolder()); }

    EditorImport()
    {
        // Replaces the standard preferences with a store in memory, so tests neither read nor
        // change the user's own.
        UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
        host.folder = QDir(creations.path()).filePath(projectID);
        QDir().mkpath(host.folder);
        import.setDialogs(dialogs);
    }
    ~EditorImport() override
    {
        // A run still going would use the host and the preferences, so the wait comes before the
        // preferences are put away and the members destroyed.
        waitUntil([&] { return import.activeRuns() == 0; });
        UserDefaults::setStandard(nullptr);
    }

    // A second of 64 × 48 video, with two channels of sound or none, or sound alone.
    QUrl movie(const QString& name, bool sound = true)
    {
        const QString path = sources.filePath(name);
        QList<MediaFixtures::AudioTrack> audio;
        if (sound)
            audio.append(MediaFixtures::pcmTrack(2, MediaFixtures::tone(48000, 2)));
        MediaFixtures::writeMovie(path, audio, 30);
        return QUrl::fromLocalFile(path);
    }
    QUrl audioOnly(const QString& name)
    {
        const QString path = sources.filePath(name);
        // No picture frames, so the file holds a single mono track.
        MediaFixtures::writeMovie(path, {MediaFixtures::pcmTrack(1, MediaFixtures::tone(48000, 1))}, 0);
        return QUrl::fromLocalFile(path);
    }

    // The project's media folder that copies go to.
    QString mediaFolder() const
    {
        // The folder name joins projectName() and the start of projectID; a change to either must
        // be made here too.
        return QDir(MediaImportPreferences::defaultMacFolder().toLocalFile())
            .filePath(QStringLiteral("Summer Tour-3F2A9C1B/Media"));
    }
    // Lists hidden entries as well, so a dot file left behind by a copy shows up. A folder that
    // was never created gives an empty list.
    QStringList copies() const { return QDir(mediaFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }

    // Runs a footage import of supplied files to its end.
    void run(const QList<QUrl>& files, Storage storage = Storage::leave, bool asOverlay = false)
    {
        // Queued before the import starts, so that the answer is there when the storage question
        // comes.
        dialogs->storageAnswers.enqueue(storage == Storage::copy ? MediaImportStorageItem::copyIntoProjectFolder
                                                                 : MediaImportStorageItem::leaveInPlace);
        import.importFootage(false, asOverlay, files);
        settle();
    }
    // A failed assertion here ends only this function; the calling test goes on with the failure
    // recorded.
    void settle() { ASSERT_TRUE(waitUntil([&] { return import.activeRuns() == 0; })); }

    QString summary(Storage storage) const
    {
        // Default preferences stand for leaving files in place; copying needs both the mode and
        // the folder set.
        MediaImportPreferences preferences;
        if (storage == Storage::copy) {
            preferences.mode = MediaImportMode::copyToMac;
            preferences.macFolder = MediaImportFolder(QUrl::fromLocalFile(mediaFolder()));
        }
        return preferences.summary();
    }

    // Returns the first match, or null if no clip has the name. The pointer leads into the host's
    // project, so it must not be kept across an import or another change of the design.
    const VideoClip* clipNamed(const QString& name) const
    {
        for (const VideoClip& clip : host.project.clips)
            if (clip.source.name() == name)
                return &clip;
        return nullptr;
    }

    const TemporaryHome home;
    Folder sources;
    Folder creations;
    std::shared_ptr<FakeMediaImportDialogs> dialogs = std::make_shared<FakeMediaImportDialogs>();
    FakeImportHost host;
    // Declared after the host it works on, and therefore destroyed before it. Keep this order.
    VideoEditorImport import{host};
};

} // namespace EditorImportTest
