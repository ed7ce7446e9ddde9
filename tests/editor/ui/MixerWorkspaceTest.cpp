/*
 * Shows a mixer workspace over a test session and checks both directions between them: clicks,
 * drops and menu entries must change the session, the project, the defaults or the controller, and
 * changes made there must show in the widgets. The audio page and the video page share one list of
 * channels, so a test must be on the right page before it looks a track up. Channels may be
 * replaced when the project changes, which is why the tests find them by track id again after an
 * edit.
 */
#include "editor/ui/MixerWorkspace.h"

#include "../session/EditorSessionFixture.h"

#include "editor/ui/EditorActionSheets.h"
#include "inspector/ui/AudioMixerChannelStrip.h"
#include "inspector/ui/MasterMixerStrip.h"
#include "inspector/ui/MixerLevelMeter.h"
#include "inspector/ui/VideoEffectRack.h"

#include "support/EventLoopWait.h"
#include "support/ScreenGrab.h"

#include "model/VideoEditorError.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <qcoro/qcorotask.h>

using namespace TimelineTestProject;

namespace {

VideoTimelineTrack track(int n, const QString& name, VideoTrackKind kind)
{
    return VideoTimelineTrack(uid(n), name, kind);
}

// Returns the first entry with this exact text, or null. Most callers use the result directly, so
// a renamed entry ends the test run instead of failing one check.
QAction* actionNamed(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

QStringList titles(QMenu* menu)
{
    QStringList result;
    for (QAction* action : menu->actions())
        result.append(action->text());
    return result;
}

} // namespace

// A workspace over a session with audio tracks Vocals, Beat, Bass and video tracks V1, V2, V3.
class MixerWorkspaceTest : public EditorSessionFixture {
protected:
    void SetUp() override
    {
        VideoDesign design = initialDesign();
        // Audio and video tracks are mixed on purpose, so that a channel's place differs from its
        // track's index. Audio tracks are at 1, 3 and 4, video tracks at 0, 2 and 5; the tests use
        // index 2 for V2 and index 1 for the first audio track.
        design.tracks = {track(21, "V1", VideoTrackKind::video), track(11, "Vocals", VideoTrackKind::audio),
                         track(22, "V2", VideoTrackKind::video), track(12, "Beat", VideoTrackKind::audio),
                         track(13, "Bass", VideoTrackKind::audio), track(23, "V3", VideoTrackKind::video)};
        makeSession(design);
        session->setAudioDevices(EditorAudioDevices{});
        workspace = std::make_unique<MixerWorkspace>(*session);
        workspace->resize(1100, 430);
        workspace->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(workspace.get()));
    }
    void TearDown() override
    {
        // The workspace was built on a reference to the session, so it has to go first.
        workspace.reset();
        session.reset();
    }

    QStringList channelNames() const
    {
        QStringList names;
        // The handle's accessible name is "Reorder " followed by the track name; cutting those 8
        // characters turns "Reorder Vocals" into "Vocals". The result follows the order of the
        // channels on the current page.
        for (MixerChannel* channel : workspace->channels())
            names.append(channel->handle()->accessibleName().mid(QStringLiteral("Reorder ").size()));
        return names;
    }
    MixerChannel* channel(const QUuid& id) const
    {
        // Finds tracks of the current page only; on the audio page the id of a video track gives
        // null.
        for (MixerChannel* c : workspace->channels())
            if (c->trackID() == id)
                return c;
        return nullptr;
    }
    // Drops `text` (or data without text) on the channel; whether the drop was taken.
    bool drop(MixerChannel* target, const std::optional<QString>& text)
    {
        // The events below only point to this data, so it must outlive both of them.
        QMimeData data;
        if (text)
            data.setText(*text);
        else
            data.setData(QStringLiteral("application/octet-stream"), "x");
        // The position is in the target's own coordinates: the middle of its width, 40 pixels
        // down.
        const QPointF at(target->width() / 2.0, 40);
        QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // Qt delivers a drop only to a widget that accepted the drag on entering, so a refusal
        // here ends the drop as it would for the user.
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        // Widgets released with deleteLater() would otherwise stay until the event loop runs
        // again. After this line `target` itself may be gone, so only the local event is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dropped.isAccepted();
    }

    std::unique_ptr<MixerWorkspace> workspace;
};

TEST_F(MixerWorkspaceTest, TheHeaderSwitchesPagesAndReturnsToTheTimeline)
{
    EXPECT_EQ(workspace->titleLabel()->text(), QStringLiteral("Mixer"));
    EXPECT_EQ(workspace->pagePicker()->width(), 155);
    EXPECT_EQ(workspace->pagePicker()->accessibleName(), QStringLiteral("Mixer tracks"));
    EXPECT_EQ(workspace->audioPageButton()->text(), QStringLiteral("Audio"));
    EXPECT_EQ(workspace->videoPageButton()->text(), QStringLiteral("Video FX"));
    EXPECT_TRUE(workspace->audioPageButton()->isChecked());
    EXPECT_EQ(workspace->inputButton()->toolTip(),
              QStringLiteral("Choose the recording input, record a voiceover, or lower music during voiceover"));
    EXPECT_EQ(workspace->outputButton()->toolTip(), QStringLiteral("Changes editor playback only"));

    // Audio: the master, then the strips in project order, 150 wide.
    EXPECT_TRUE(workspace->masterStrip()->isVisible());
    EXPECT_EQ(channelNames(), (QStringList{"Vocals", "Beat", "Bass"}));
    for (MixerChannel* c : workspace->channels()) {
        EXPECT_EQ(c->width(), 150);
        EXPECT_TRUE(qobject_cast<AudioMixerChannelStrip*>(c->body()));
        EXPECT_EQ(c->handle()->width(), 150) << "the handle spans the channel";
        EXPECT_EQ(c->handle()->height(), 18);
    }
    // Shown without a meter source, the analysis asks for playback.
    EXPECT_EQ(workspace->meterNoticeLabel()->text(), QStringLiteral("Prepare playback to show levels"));
    EXPECT_TRUE(workspace->meterNoticeLabel()->isVisible());
    saveScreen(*workspace, QStringLiteral("audio"));

    QTest::mouseClick(workspace->videoPageButton(), Qt::LeftButton);
    EXPECT_EQ(session->mixerPage(), QStringLiteral("Video"));
    EXPECT_FALSE(workspace->masterStrip()->isVisible());
    EXPECT_FALSE(workspace->meterNoticeLabel()->isVisible()) << "the meters' notice is not shown on Video FX";
    // The video page runs against project order: V1, V2, V3 are shown as V3, V2, V1, while the
    // audio page keeps the order of the project.
    EXPECT_EQ(channelNames(), (QStringList{"V3", "V2", "V1"}));
    for (MixerChannel* c : workspace->channels()) {
        EXPECT_EQ(c->width(), 200);
        // The kind of body tells the pages apart: video channels hold a box with an effect rack,
        // audio channels a mixer strip.
        auto* box = qobject_cast<MixerVideoBox*>(c->body());
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->rack());
        EXPECT_EQ(box->hideToggle()->text(), QStringLiteral("Hide track"));
        EXPECT_EQ(box->nameButton()->toolTip(), QStringLiteral("Inspect this track"));
    }
    saveScreen(*workspace, QStringLiteral("video"));

    QTest::mouseClick(workspace->audioPageButton(), Qt::LeftButton);
    EXPECT_EQ(session->mixerPage(), QStringLiteral("Audio"));
    // SetUp shows the widget without touching the session's flag, so the flag is raised first to
    // give the button something to turn off.
    session->setMixerVisible(true);
    QTest::mouseClick(workspace->timelineButton(), Qt::LeftButton);
    EXPECT_FALSE(session->mixerVisible());
}

TEST_F(MixerWorkspaceTest, AVideoBoxInspectsHidesAndEditsItsTrack)
{
    // Video channels exist only on this page, so the lookup of V2 needs the switch first.
    session->setMixerPage(QStringLiteral("Video"));
    MixerChannel* v2 = channel(uid(22));
    ASSERT_TRUE(v2);
    auto* box = qobject_cast<MixerVideoBox*>(v2->body());
    ASSERT_TRUE(box);
    QTest::mouseClick(box->nameButton(), Qt::LeftButton);
    EXPECT_EQ(session->selectedTrackID(), uid(22));
    EXPECT_TRUE(session->inspectorVisible());

    QTest::mouseClick(box->hideToggle(), Qt::LeftButton);
    EXPECT_TRUE(session->design().tracks[2].hidden);
    // One click must be one write to the project.
    EXPECT_EQ(writes, 1);
    // Undo or another edit reaches the toggle.
    edit([](VideoDesign& d) { d.tracks[2].hidden = false; });
    // The edit may have replaced the channel, so the box is looked up again instead of using the
    // old pointer.
    box = qobject_cast<MixerVideoBox*>(channel(uid(22))->body());
    EXPECT_FALSE(box->hideToggle()->isChecked());
}

TEST_F(MixerWorkspaceTest, AnAudioStripsNameInspectsItsTrack)
{
    // An earlier selection is put in place to show that the click replaces it rather than adding
    // to it.
    session->setSelectedTrackKeys({QStringLiteral("OTHER")});
    auto* strip = qobject_cast<AudioMixerChannelStrip*>(channel(uid(12))->body());
    ASSERT_TRUE(strip);
    QTest::mouseClick(strip->nameButton(), Qt::LeftButton);
    EXPECT_EQ(session->selectedTrackID(), uid(12));
    // Track keys are the id without braces in upper case; a key in another form would not match.
    EXPECT_EQ(session->selectedTrackKeys(), QSet<QString>{uid(12).toString(QUuid::WithoutBraces).toUpper()});
    EXPECT_TRUE(strip->selected());
    EXPECT_FALSE(qobject_cast<AudioMixerChannelStrip*>(channel(uid(11))->body())->selected());
}

TEST_F(MixerWorkspaceTest, DropsAndTheHandleMenuReorderChannelsAndTracks)
{
    // The text a handle puts into its drag. Dropping Vocals on Bass gives it the last place:
    // Vocals, Beat, Bass becomes Beat, Bass, Vocals.
    const QString vocals = MixerDragHandle::payloadText(uid(11));
    // The dragged channel outlives the drop: its handle is still inside its drag then.
    const QPointer<MixerChannel> dragged = channel(uid(11));
    EXPECT_TRUE(drop(channel(uid(13)), vocals));
    EXPECT_EQ(channelNames(), (QStringList{"Beat", "Bass", "Vocals"}));
    // QPointer turns null when its object is deleted, and the drop helper has already carried out
    // pending deletions. So the channel was neither deleted nor left waiting for it, and the next
    // line shows it is still the one in use.
    EXPECT_TRUE(dragged);
    EXPECT_EQ(channel(uid(11)), dragged.data());
    EXPECT_EQ(writes, 1);
    // Index 1 held Vocals in SetUp; Beat, now the first audio channel, has taken that slot.
    EXPECT_EQ(session->design().tracks[1].id, uid(12)) << "the timeline tracks follow";

    // Each refused drop must leave the project and the count of writes as they were. The cases
    // differ in how far they get: no text, text without the prefix, the prefix without a usable
    // id, and a well-formed id of a track that is not on this page.
    const VideoDesign before = session->design();
    EXPECT_FALSE(drop(channel(uid(12)), std::nullopt)) << "no text";
    EXPECT_FALSE(drop(channel(uid(12)), QStringLiteral("Vocals"))) << "plain text";
    EXPECT_FALSE(drop(channel(uid(12)), QStringLiteral("vellumtide-mixer-track:nonsense")));
    EXPECT_FALSE(drop(channel(uid(12)), MixerDragHandle::payloadText(uid(21)))) << "a video track";
    EXPECT_EQ(session->design(), before);
    EXPECT_EQ(writes, 1);

    // The handle's menu: left is disabled on the first channel, right on the last.
    MixerDragHandle* first = channel(uid(12))->handle();
    EXPECT_EQ(first->toolTip(), QStringLiteral("Drag left or right to reorder this channel and its timeline track"));
    // Made without a parent, so the test owns the menu and deletes it.
    std::unique_ptr<QMenu> menu(first->makeContextMenu(nullptr));
    ASSERT_TRUE(menu);
    EXPECT_EQ(titles(menu.get()), (QStringList{"Move channel left", "Move channel right"}));
    EXPECT_FALSE(actionNamed(menu.get(), "Move channel left")->isEnabled());
    EXPECT_TRUE(actionNamed(menu.get(), "Move channel right")->isEnabled());
    std::unique_ptr<QMenu> last(channel(uid(11))->handle()->makeContextMenu(nullptr));
    EXPECT_FALSE(actionNamed(last.get(), "Move channel right")->isEnabled());
    actionNamed(menu.get(), "Move channel right")->trigger();
    // Carries out pending deletions first, so that the names are read from the channels that
    // remain. Beat has changed places with Bass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(channelNames(), (QStringList{"Bass", "Beat", "Vocals"}));
    EXPECT_EQ(writes, 2);
}

TEST_F(MixerWorkspaceTest, TheMenusChooseDevicesRecordAndDuck)
{
    session->setVoiceoverInputs({{QStringLiteral("mic-1"), QStringLiteral("Desk microphone")}});
    session->setPreviewAudioOutputs({{QStringLiteral("usb-1"), QStringLiteral("USB speakers")}});
    // Names an output that is not in the list, as when a saved device has been unplugged. The menu
    // then gets an extra, checked entry that says the default is used instead.
    session->setPreviewAudioOutputUID(QStringLiteral("gone"));

    EXPECT_EQ(titles(workspace->inputMenu()),
              (QStringList{"Recording input", "Record voiceover…", "Duck music for voiceover"}));
    EXPECT_EQ(titles(workspace->recordingInputMenu()), (QStringList{"System default", "Desk microphone"}));
    EXPECT_TRUE(actionNamed(workspace->recordingInputMenu(), "System default")->isChecked());
    // The choice has to reach both the session and the stored defaults.
    actionNamed(workspace->recordingInputMenu(), "Desk microphone")->trigger();
    EXPECT_EQ(session->voiceoverInputUID(), QStringLiteral("mic-1"));
    EXPECT_EQ(defaults.value(QStringLiteral("manager.voiceoverInputUID")).toString(), QStringLiteral("mic-1"));
    EXPECT_TRUE(actionNamed(workspace->recordingInputMenu(), "Desk microphone")->isChecked());

    workspace->recordVoiceoverAction()->trigger();
    EXPECT_TRUE(session->voiceVisible());
    ASSERT_TRUE(workspace->duckMusicAction()->isChecked()) << "ducking is on by default";
    // Ducking belongs to the project, so this changes the design and not the defaults as the
    // device choices do.
    workspace->duckMusicAction()->trigger();
    EXPECT_FALSE(session->design().duckMusic);

    EXPECT_EQ(titles(workspace->outputMenu()), (QStringList{"Preview output", "Refresh devices"}));
    EXPECT_EQ(titles(workspace->previewOutputMenu()),
              (QStringList{"System default", "Saved output unavailable · using system default", "USB speakers"}));
    EXPECT_TRUE(actionNamed(workspace->previewOutputMenu(), "Saved output unavailable · using system default")->isChecked());
    actionNamed(workspace->previewOutputMenu(), "USB speakers")->trigger();
    EXPECT_EQ(session->previewAudioOutputUID(), QStringLiteral("usb-1"));
    EXPECT_EQ(defaults.value(QStringLiteral("manager.previewAudioOutputUID")).toString(), QStringLiteral("usb-1"));
    ASSERT_FALSE(controller.audioOutputs.isEmpty());
    EXPECT_EQ(controller.audioOutputs.last(), QStringLiteral("usb-1"));
    EXPECT_EQ(titles(workspace->previewOutputMenu()), (QStringList{"System default", "USB speakers"}))
        << "a listed choice needs no stand-in entry";
    actionNamed(workspace->previewOutputMenu(), "System default")->trigger();
    // The system default is passed on as no id at all, not as an empty one.
    EXPECT_EQ(controller.audioOutputs.last(), std::nullopt);

    // "Refresh devices" lists them again; a failed listing shows in orange under the header.
    EditorAudioDevices devices;
    devices.inputs = [] { return QList<VoiceoverInput>{{QStringLiteral("mic-2"), QStringLiteral("Headset")}}; };
    // The co_return after the throw is never reached, but it makes the lambda a coroutine. The
    // exception is therefore kept in the task and raised where the task is awaited, not at the
    // call.
    devices.outputs = []() -> QCoro::Task<QList<PreviewAudioOutput>> {
        throw VideoEditorError(QStringLiteral("No sound server."));
        co_return {};
    };
    session->setAudioDevices(devices);
    workspace->refreshDevicesAction()->trigger();
    // The outputs are listed by a task, so the error is waited for instead of being expected right
    // after the trigger.
    ASSERT_TRUE(waitUntil([&] { return session->audioOutputDiscoveryError().has_value(); }));
    // The inputs were listed again even though the outputs failed.
    EXPECT_EQ(titles(workspace->recordingInputMenu()), (QStringList{"System default", "Headset"}));
    EXPECT_TRUE(workspace->discoveryErrorLabel()->isVisible());
    // The label gives a fixed text with advice; the message of the exception, "No sound server.",
    // is not shown.
    EXPECT_EQ(workspace->discoveryErrorLabel()->text(),
              QStringLiteral("Audio outputs could not be read. Try Refresh devices."));
    // This notice comes from the controller and has its own label, so it can stand beside the
    // discovery error.
    controller.setAudioOutputNotice(QStringLiteral("Saved audio output is disconnected."));
    EXPECT_TRUE(workspace->outputNoticeLabel()->isVisible());
    EXPECT_EQ(workspace->outputNoticeLabel()->text(), QStringLiteral("Saved audio output is disconnected."));
    saveScreen(*workspace, QStringLiteral("notices"));
}

TEST_F(MixerWorkspaceTest, MetersRunOnlyWhilePlayingForwardAndShowSilenceOtherwise)
{
    EXPECT_FALSE(workspace->meterTimer()->isActive());
    controller.setPlayback(1);
    EXPECT_TRUE(workspace->meterTimer()->isActive());
    // In milliseconds: about 30 updates a second.
    EXPECT_EQ(workspace->meterTimer()->interval(), 33);
    // Playback stays at 1 throughout, so it is the busy flag alone that stops the timer, and
    // clearing it starts the timer again.
    controller.setBusy(true);
    EXPECT_FALSE(workspace->meterTimer()->isActive()) << "busy";
    controller.setBusy(false);
    EXPECT_TRUE(workspace->meterTimer()->isActive());
    session->setMixerPage(QStringLiteral("Video"));
    EXPECT_FALSE(workspace->meterTimer()->isActive()) << "no meters on Video FX";
    // The page also has to be Audio for the loop below, which casts each channel's body to an
    // audio strip.
    session->setMixerPage(QStringLiteral("Audio"));
    EXPECT_TRUE(workspace->meterTimer()->isActive());
    controller.setPlayback(0);
    EXPECT_FALSE(workspace->meterTimer()->isActive());
    // With playback stopped, the strips and the master must show the default peak, which is
    // silence, and not keep their last level.
    for (MixerChannel* c : workspace->channels())
        EXPECT_EQ(qobject_cast<AudioMixerChannelStrip*>(c->body())->meter()->levels(), VideoStereoPeak{});
    EXPECT_EQ(workspace->masterStrip()->meter()->levels(), VideoStereoPeak{});

    // Playback is started again so that hiding the workspace is the only reason left for the timer
    // to stop.
    controller.setPlayback(1);
    workspace->hide();
    EXPECT_FALSE(workspace->meterTimer()->isActive()) << "hidden";
}
