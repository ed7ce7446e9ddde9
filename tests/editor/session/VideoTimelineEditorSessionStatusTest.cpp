#include "RecordingSessionFixture.h"

#include <cmath>
#include <limits>

using State = VideoTimelineEditorSession::EditorStatus::State;

struct TimecodeCase {
    double seconds;
    int fps;
    QString text;
};

class EditorTimecode : public testing::TestWithParam<TimecodeCase> {};

TEST_P(EditorTimecode, Reads)
{
    EXPECT_EQ(VideoTimelineEditorSession::timecode(GetParam().seconds, GetParam().fps), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Times, EditorTimecode,
    testing::Values(TimecodeCase{-1, 30, QStringLiteral("00:00:00:00")},
                    TimecodeCase{std::nan(""), 30, QStringLiteral("00:00:00:00")},
                    TimecodeCase{std::numeric_limits<double>::infinity(), 30, QStringLiteral("00:00:00:00")},
                    TimecodeCase{3661.5, 30, QStringLiteral("01:01:01:15")},
                    TimecodeCase{0.999, 24, QStringLiteral("00:00:00:23")},
                    TimecodeCase{57.0 / 30.0, 30, QStringLiteral("00:00:01:27")},
                    TimecodeCase{360000, 60, QStringLiteral("100:00:00:00")}));

class EditorStatusTest : public RecordingSessionFixture {
protected:
    void SetUp() override { start(initialDesign()); }
};

TEST_F(EditorStatusTest, StatesInOrder)
{
    session->setMessage(QStringLiteral("Bad file."));
    session->setNotice(QStringLiteral("Saved."));
    controller.m_notice = QStringLiteral("Output lost.");
    controller.m_phase = QStringLiteral("Ready");
    session->setImporting(true);
    session->setImportPhase(QStringLiteral("Copying a.mov · 40%"));
    session->setPreparingMotion(true);
    EXPECT_EQ(session->status().text, QStringLiteral("Preparing movement preview…"));
    EXPECT_EQ(session->status().actions.value(0).title, QStringLiteral("Cancel"));
    session->setPreparingMotion(false);

    recordingMotion->take = true;
    recordingMotion->startTime = 1.0;
    controller.setPosition(2.5);
    EXPECT_EQ(session->status().text, QStringLiteral("Recording movement · 00:00:01:15"));
    EXPECT_EQ(session->status().actions.size(), 2);
    recordingMotion->startTime.reset();
    EXPECT_EQ(session->status().text, QStringLiteral("Recording movement · 00:00:00:00"));
    log.clear(); // the position change advanced the take; the action alone must finish it
    session->triggerStatusAction(0); // Stop & keep
    EXPECT_EQ(log, QStringList{QStringLiteral("finish")});

    EXPECT_EQ(session->status().state, State::importing);
    EXPECT_EQ(session->status().text, QStringLiteral("Copying a.mov · 40%"));
    session->setImporting(false);

    controller.setBusy(true);
    controller.m_progress = 0.25;
    controller.m_phase = QStringLiteral("Exporting 1 of 4");
    EXPECT_EQ(session->status().state, State::running);
    EXPECT_EQ(session->status().progress, 0.25);
    session->triggerStatusAction(0);
    EXPECT_TRUE(controller.calls.contains(QStringLiteral("cancel")));
    EXPECT_FALSE(controller.busy());

    controller.m_error = QStringLiteral("Old controller error.");
    EXPECT_EQ(session->status().text, QStringLiteral("Bad file."));
    EXPECT_EQ(session->status().actions.value(0).help, QStringLiteral("Dismiss message"));
    session->triggerStatusAction(0);
    EXPECT_FALSE(session->message());
    EXPECT_FALSE(controller.error());
    EXPECT_EQ(session->status().state, State::notice);
    session->triggerStatusAction(0);
    EXPECT_EQ(session->status().state, State::audioOutput);
    controller.m_notice.reset();
    controller.m_phase = QStringLiteral("Ready");
    EXPECT_EQ(session->status().state, State::phase);
    EXPECT_EQ(session->status().text, QStringLiteral("Ready"));
}

TEST_F(EditorStatusTest, CancelledImportDropsItsResultsAndSaysSo)
{
    session->setImporting(true);
    session->importTask.emplace();
    const std::stop_token token = session->importTask->get_token();
    const QUuid run = session->importID();
    session->triggerStatusAction(0);
    EXPECT_NE(session->importID(), run);
    EXPECT_TRUE(token.stop_requested());
    EXPECT_FALSE(session->importing());
    EXPECT_EQ(session->status().state, State::message);
    EXPECT_EQ(session->status().text, QStringLiteral("Import canceled. Completed clips are kept."));
}

TEST_F(EditorStatusTest, TransportRulesAndTimelineCallbacks)
{
    controller.m_ready = true;
    EXPECT_TRUE(session->transportEnabled());
    EXPECT_FALSE(session->playEnabled()); // no preview player yet
    session->setImporting(true);
    EXPECT_FALSE(session->transportEnabled());
    session->setImporting(false);

    recordingMotion->take = true;
    EXPECT_FALSE(session->returnToStartEnabled());
    EXPECT_FALSE(session->scrubberEnabled());
    session->playOrPause();
    EXPECT_EQ(log, QStringList{QStringLiteral("finish")});
    EXPECT_FALSE(controller.calls.contains(QStringLiteral("toggle")));

    VideoDesign empty;
    makeSession(empty);
    EXPECT_EQ(session->scrubberEnd(), 0.1);

    controller.clear();
    controller.setPlaying(true);
    session->onSeek(2);
    EXPECT_EQ(controller.calls, (QStringList{QStringLiteral("pause"), QStringLiteral("seek")}));
    session->onEditingChanged(true);
    EXPECT_TRUE(session->previewManipulating());
    EXPECT_EQ(controller.calls.last(), QStringLiteral("pause"));
}
