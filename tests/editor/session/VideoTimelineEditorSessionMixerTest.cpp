/*
 * Drives a running editor session through its speed sheet, voiceover start, preview device choice
 * and import entry points, and checks the effects on the session, the project binding and the
 * playback controller. The controller records its calls and the fixture counts project writes, so
 * several tests clear that record just before the action they measure. Refreshes wait in a
 * scheduler whose pending count can be read, while import reports travel through the event loop
 * and must be waited for.
 */
#include "RecordingSessionFixture.h"

#include "support/EventLoopWait.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

using namespace TimelineTestProject;
using S = VideoTimelineSelection;

class EditorMixerActions : public RecordingSessionFixture {
protected:
    void SetUp() override { start(initialDesign()); }
};

TEST_F(EditorMixerActions, ApplyIsEnabledOnlyForFiniteSpeedsFromTenToEightHundredPercent)
{
    // Both ends of the range are included. NaN is listed because it compares false with
    // everything: a check phrased as "refuse below 10 or above 800" would let it through.
    const QList<std::pair<double, bool>> cases{
        {9.99, false},
        {10, true},
        {100, true},
        {800, true},
        {800.01, false},
        {std::numeric_limits<double>::quiet_NaN(), false},
        {std::numeric_limits<double>::infinity(), false},
    };
    for (const auto& [percent, enabled] : cases) {
        session->setSpeedPercent(percent);
        EXPECT_EQ(session->speedApplyEnabled(), enabled) << percent;
    }

    session->setSpeedPercent(800.01);
    session->setSpeedVisible(true);
    session->applySpeedSheet();
    EXPECT_TRUE(session->speedVisible()) << "a disabled Apply does nothing";
    EXPECT_EQ(writes, 0);
}

TEST_F(EditorMixerActions, ApplyRetimesTheSelectedClipAndClosesTheSheet)
{
    session->setSelection(S::video(uid(1)));
    session->setSpeedVisible(true);
    session->setSpeedPercent(200);
    // Cleared after the setup, so that the pause found below can come from nothing but applying
    // the sheet.
    controller.clear();
    session->applySpeedSheet();
    EXPECT_FALSE(session->speedVisible());
    ASSERT_EQ(writes, 1);
    // The sheet works in percent while the clip stores a factor: 200 / 100 = 2.
    EXPECT_DOUBLE_EQ(binding->value().clips.first().speed, 2);
    EXPECT_TRUE(controller.calls.contains(QStringLiteral("pause")));

    // The clip is still selected here, so the import lock alone causes the first refusal. It is
    // lifted before the selection goes, which gives the second refusal a cause of its own.
    session->setImporting(true);
    EXPECT_FALSE(session->applySpeed(1)) << "refused while locked";
    session->setImporting(false);
    session->setSelection(std::nullopt);
    EXPECT_FALSE(session->applySpeed(1)) << "refused without a selection";
    EXPECT_EQ(writes, 1);
}

TEST_F(EditorMixerActions, NewDurationIsTheSourceSpanAtTheTypedSpeed)
{
    // In 2 s, out 6 s, already at 150 %: the preview ignores the clip's current speed.
    edit([](VideoDesign& d) {
        // The clip spans 6 − 2 = 4 s of its source and the sound 4 − 1 = 3 s; all durations below
        // derive from these spans.
        d.clips = {clip(1, 0, 2, 6)};
        d.clips.first().speed = 1.5;
        d.audio = {sound(2, 0, 1, 4)};
    });
    session->setSelection(S::video(uid(1)));
    // Span divided by factor: 4 / 2 = 2.00 at 200 %, 4 / 0.1 = 40.00 at 10 %. Counting the clip's
    // own 1.5 as well would give 1.33 at 200 %. Percentages that Apply refuses give an empty text.
    const QList<std::pair<double, QString>> cases{
        {200, QStringLiteral("New duration: 2.00 seconds")},
        {50, QStringLiteral("New duration: 8.00 seconds")},
        {10, QStringLiteral("New duration: 40.00 seconds")},
        {800, QStringLiteral("New duration: 0.50 seconds")},
        {5, QString()},
        {900, QString()},
        {std::numeric_limits<double>::quiet_NaN(), QString()},
    };
    for (const auto& [percent, text] : cases) {
        session->setSpeedPercent(percent);
        EXPECT_EQ(session->speedDurationText(), text) << percent;
    }
    // The loop ended on NaN, which blanks the text for any selection, so a valid percentage has to
    // be set before other selections are tried.
    session->setSpeedPercent(100);
    session->setSelection(S::audio(uid(2)));
    EXPECT_EQ(session->speedDurationText(), QStringLiteral("New duration: 3.00 seconds"));
    session->setSelection(S::video(uid(9)));
    EXPECT_EQ(session->speedDurationText(), QString()) << "a selection that names nothing has no range";
    session->setSelection(std::nullopt);
    EXPECT_EQ(session->speedDurationText(), QString());
}

TEST_F(EditorMixerActions, VoiceoverStartPlaysFromThePlayheadWithoutAPendingRefresh)
{
    session->setPreviewRefreshNeeded(true);
    session->schedulePreviewRefresh();
    // Proves that a refresh is really waiting; without it the zero after the start would show
    // nothing.
    ASSERT_EQ(scheduler.pending(), 1);
    controller.setPosition(2.5);
    controller.clear();
    session->voiceoverStarted();
    EXPECT_EQ(scheduler.pending(), 0);
    // The whole list is compared, so dropping the refresh must not add a pause or a seek of its
    // own.
    EXPECT_EQ(controller.calls, QStringList{"playAll"});
    EXPECT_DOUBLE_EQ(session->voiceStart(), controller.position());
}

TEST_F(EditorMixerActions, PreviewOutputIsStoredPersistedAndPassedOn)
{
    session->setPreviewRefreshNeeded(true);
    session->schedulePreviewRefresh();
    ASSERT_EQ(scheduler.pending(), 1);
    // The flag is lowered while the scheduled refresh stays, so that the raised flag checked later
    // must come from the device choice.
    session->setPreviewRefreshNeeded(false);
    // The refresh is cancelled before the controller hears of the new device.
    int pendingAtSwitch = -1;
    // The slot runs inside the signal and notes the pending count the first time the new device is
    // visible. The −1 limits it to that one reading, and would remain and fail the check if the
    // device never showed up.
    QObject::connect(session.get(), &VideoTimelineEditorSession::stateChanged, session.get(), [&] {
        if (pendingAtSwitch < 0 && session->previewAudioOutputUID() == QStringLiteral("usb-1"))
            pendingAtSwitch = scheduler.pending();
    });
    session->choosePreviewAudioOutput(QStringLiteral("usb-1"));
    EXPECT_EQ(pendingAtSwitch, 0);
    EXPECT_EQ(session->savedPreviewAudioOutputUID(), QStringLiteral("usb-1"));
    EXPECT_EQ(defaults.value(QStringLiteral("manager.previewAudioOutputUID")).toString(), QStringLiteral("usb-1"));
    ASSERT_EQ(controller.audioOutputs.size(), 1);
    EXPECT_EQ(controller.audioOutputs.last(), QStringLiteral("usb-1"));
    EXPECT_TRUE(session->previewRefreshNeeded());

    session->choosePreviewAudioOutput(QString());
    EXPECT_EQ(session->previewAudioOutputUID(), QString());
    EXPECT_EQ(session->savedPreviewAudioOutputUID(), QString());
    ASSERT_EQ(controller.audioOutputs.size(), 2);
    EXPECT_EQ(controller.audioOutputs.last(), std::nullopt) << "the system default passes no device";
}

TEST_F(EditorMixerActions, ImportProgressReachesTheStatusBarOnlyForTheRunningImport)
{
    // The id has to be set before the reporters are made, because each reporter belongs to the
    // import that was current at its creation.
    session->setImportID(QUuid::createUuid());
    // The labelled style puts the file name before the phase, as in "clip.mov · Copying footage…";
    // the sentence style drops the name and shows the phase alone.
    const auto footage = session->importProgress(VideoTimelineEditorSession::ImportProgressStyle::labelled);
    const auto graphic = session->importProgress(VideoTimelineEditorSession::ImportProgressStyle::sentence);

    footage(QStringLiteral("clip.mov"), QStringLiteral("Copying footage…"));
    EXPECT_EQ(session->importPhase(), QStringLiteral("Preparing import…")) << "reports are queued";
    ASSERT_TRUE(waitUntil([&] { return session->importPhase() == QStringLiteral("clip.mov · Copying footage…"); }));
    graphic(QStringLiteral("logo.png"), QStringLiteral("Reading the graphic…"));
    ASSERT_TRUE(waitUntil([&] { return session->importPhase() == QStringLiteral("Reading the graphic…"); }));

    // A cancelled import has a new id: its late reports are dropped.
    footage(QStringLiteral("clip.mov"), QStringLiteral("Stale"));
    // "Stale" is still queued at this point: it was reported under the old id and is delivered
    // under the new one.
    session->setImportID(QUuid::createUuid());
    const auto next = session->importProgress(VideoTimelineEditorSession::ImportProgressStyle::sentence);
    next(QString(), QStringLiteral("Current"));
    ASSERT_TRUE(waitUntil([&] { return session->importPhase() == QStringLiteral("Current"); }));
    // Reported after the id changed. Sending the posted events delivers it at once, so an accepted
    // report would have replaced "Current" before the check.
    footage(QStringLiteral("clip.mov"), QStringLiteral("Later"));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(session->importPhase(), QStringLiteral("Current"));
}

TEST_F(EditorMixerActions, ImportEntriesStartTheRunsWithTheValuesOfTheCall)
{
    QStringList started;
    VideoTimelineEditorSession::ImportRuns runs;
    runs.importFootage = [&](bool airDrop, bool overlay, const QList<QUrl>& urls) {
        started.append(QStringLiteral("footage %1 %2 %3").arg(airDrop).arg(overlay).arg(urls.size()));
    };
    runs.importGraphic = [&](const std::optional<S>& replacing, const std::optional<QUrl>& url) {
        started.append(QStringLiteral("graphic %1 %2").arg(replacing.has_value()).arg(url ? url->fileName() : "-"));
    };
    // Flags print as 1 or 0, and −1 marks a missing position or missing preferences, so an absent
    // value can be told from a zero.
    runs.addAudio = [&](const QList<QUrl>& urls, VideoAudioRole role, std::optional<double> position,
                        const std::optional<MediaImportPreferences>& preferences, std::optional<QUuid> track) {
        started.append(QStringLiteral("audio %1 %2 %3 %4 %5")
                           .arg(urls.size())
                           .arg(role == VideoAudioRole::voiceover)
                           .arg(position.value_or(-1))
                           .arg(preferences ? int(preferences->mode == MediaImportMode::copyToMac) : -1)
                           .arg(track.has_value()));
    };
    runs.detachAudio = [&] { started.append(QStringLiteral("detach")); };
    // The list compared at the end has exactly five entries, so this early call must leave no
    // trace, not even a delayed one.
    session->importGraphic(); // no runs yet: nothing happens
    session->setImportRuns(runs);
    session->importFootage(true, false, {QUrl::fromLocalFile("/a.mov"), QUrl::fromLocalFile("/b.mov")});
    session->importGraphic(S::graphic(uid(8)), QUrl::fromLocalFile("/logo.png"));
    // Gives "audio 1 1 1.5 -1 1": one file, voiceover, at 1.5 s, no preferences, a track named.
    session->addAudio({QUrl::fromLocalFile("/take.wav")}, VideoAudioRole::voiceover, 1.5, std::nullopt, uid(3));
    MediaImportPreferences copied;
    copied.mode = MediaImportMode::copyToMac;
    // Gives "audio 1 0 0 1 0": position 0 arrives as a real position, copying is chosen, and the
    // omitted track stays absent.
    session->addAudio({QUrl::fromLocalFile("/song.m4a")}, VideoAudioRole::music, 0, copied);
    session->detachAudio();
    EXPECT_EQ(started, (QStringList{"footage 1 0 2", "graphic 1 logo.png", "audio 1 1 1.5 -1 1", "audio 1 0 0 1 0",
                                    "detach"}));
}
