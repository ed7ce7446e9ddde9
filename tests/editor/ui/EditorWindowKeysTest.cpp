/*
 * Sends key clicks to a shown, active editor window and checks where they end: in the session's
 * tool, in the controller calls the log records, or in a text field that has the focus. The
 * fixture builds the window on the base fixture's binding and services, and `press` goes to
 * whichever widget has the focus.
 */
#include "editor/ui/VideoTimelineEditorView.h"

#include "../session/EditorSessionFixture.h"

#include "support/EventLoopWait.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The editor window with its own key handling, on a recording controller.
class EditorWindowKeysTest : public EditorSessionFixture {
protected:
    void SetUp() override
    {
        EditorSessionFixture::SetUp();
        VideoTimelineEditorView::Options options;
        options.controller = std::make_unique<RecordingEditorController>(log);
        options.services.scheduler = &scheduler;
        options.services.clock = &clock;
        options.services.defaults = &defaults;
        options.services.settingsContext = &settings;
        options.services.registerFonts = [] {};
        VideoTimelineEditorSession::Inputs inputs;
        inputs.outputDirectory = QStringLiteral("/creations/ABC");
        view = std::make_unique<VideoTimelineEditorView>(*binding, std::move(inputs), std::move(options));
        // No sound devices of the machine.
        view->session().setAudioDevices({
            [] { return QList<VoiceoverInput>{}; },
            []() -> QCoro::Task<QList<PreviewAudioOutput>> { co_return QList<PreviewAudioOutput>{}; },
        });
        view->resize(1200, 800);
        view->show();
        view->activateWindow();
        // QApplication::focusWidget() is null until a window of the application is active; a
        // failure here skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }

    // The view was given the base fixture's binding and the addresses of its services, so it goes
    // while they still exist.
    void TearDown() override { view.reset(); }

    // A key press delivered to the focus widget, or the window without one.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : view.get(), key, modifiers);
    }

    // Shared, because the controller itself is moved into the view and the tests read its calls
    // here.
    std::shared_ptr<EditorControllerLog> log = std::make_shared<EditorControllerLog>();
    std::unique_ptr<VideoTimelineEditorView> view;
};

TEST_F(EditorWindowKeysTest, KeysReachTheSession)
{
    ASSERT_NE(qobject_cast<EditorToolKeys*>(view->keyMonitor()), nullptr);
    press(Qt::Key_B);
    EXPECT_EQ(view->session().tool(), EditorTool::blade);
    press(Qt::Key_A);
    EXPECT_EQ(view->session().tool(), EditorTool::select);

    // Drops earlier calls, so a recorded toggle comes from the Space press.
    log->calls.clear();
    press(Qt::Key_Space);
    EXPECT_TRUE(log->calls.contains(QStringLiteral("toggle"))) << log->calls.join(u',').toStdString();

    // Typing in a field of the window reaches no key action.
    auto* field = new QLineEdit(view.get());
    field->show();
    field->setFocus();
    ASSERT_TRUE(waitUntil([field] { return QApplication::focusWidget() == field; }));
    // As a key action B would switch to the blade; the tool was left on select, so that would
    // show.
    QTest::keyClicks(field, QStringLiteral("b"));
    EXPECT_EQ(field->text(), QStringLiteral("b"));
    EXPECT_EQ(view->session().tool(), EditorTool::select);
}

} // namespace
