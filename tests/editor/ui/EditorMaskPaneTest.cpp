#include "editor/ui/EditorMaskPane.h"

#include "EditorWindowFixture.h"

#include "effects/ui/CreatorMaskWorkspace.h"
#include "viewer/ViewerHost.h"

#include "support/ScreenGrab.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {

using Mode = CreatorMaskConfiguration::Mode;

class EditorMaskPaneTest : public EditorWindowFixture {
protected:
    void SetUp() override
    {
        VideoDesign design = contentDesign();
        design.clips.append(TimelineTestProject::clip(2, 4, 4));
        open(design);
        view->resize(1280, 800);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        session().openCreativeWorkspace(CreatorEditingWorkspace::mask);
        pane = view->findChild<EditorMaskPane*>();
        ASSERT_NE(pane, nullptr);
        profileID = *session().editedProfileID();
    }

    std::optional<CreatorMaskConfiguration> maskOf(int clip) const
    {
        return view->viewerHost().maskBinding(TimelineTestProject::uid(clip), profileID).get();
    }

    EditorMaskPane* pane = nullptr;
    QString profileID;
};

TEST_F(EditorMaskPaneTest, ShowsThePanelOfTheSelectedVideoInTheEditedOutput)
{
    EXPECT_EQ(view->lowerPane()->currentWidget()->findChild<EditorMaskPane*>(), pane);
    // Opening the workspace chose a clip; without one selected the pane is empty.
    session().setSelection(std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_EQ(pane->workspace(), nullptr) << "nothing without a selected video";

    session().setSelection(VideoTimelineSelection::video(TimelineTestProject::uid(1)));
    QTest::qWait(20); // the page lays out the new panel
    CreatorMaskWorkspace* first = pane->workspace();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->nameLabel()->toolTip(), "take-1.mov");
    EXPECT_TRUE(first->isVisible());
    // Not squeezed: the panel has its whole height and at least its width.
    EXPECT_EQ(first->height(), first->sizeHint().height());
    EXPECT_GE(first->width(), first->sizeHint().width());
    EXPECT_FALSE(first->optionsRow()->isVisible());

    // "Automatic person" stores the mask in the clip's framing for that output, pausing first.
    controllerLog->calls.clear();
    QTest::mouseClick(first->personButton(), Qt::LeftButton);
    ASSERT_TRUE(maskOf(1));
    EXPECT_EQ(*maskOf(1), CreatorMaskConfiguration(Mode::person));
    EXPECT_FALSE(maskOf(2));
    EXPECT_TRUE(controllerLog->calls.contains(QStringLiteral("pause")));
    EXPECT_FALSE(session().previewManipulating());
    EXPECT_EQ(pane->workspace(), first);
    EXPECT_TRUE(first->optionsRow()->isVisible());
    saveScreen(*view, "person");

    // The drawing flag is the session's.
    QTest::mouseClick(first->drawButton(), Qt::LeftButton);
    EXPECT_TRUE(session().maskDrawing());
    EXPECT_EQ(first->drawButton()->text(), "Cancel drawing");
    session().setMaskDrawing(false);
    EXPECT_EQ(first->drawButton()->text(), "Draw mask");

    // A change made elsewhere shows at once.
    CreatorMaskConfiguration off(Mode::polygon);
    off.enabled = false;
    view->viewerHost().maskBinding(TimelineTestProject::uid(1), profileID).set(off);
    EXPECT_FALSE(first->enabledToggle()->isChecked());
    EXPECT_FALSE(first->personButton()->property("accent").toBool());

    // Another clip gets a panel of its own; selecting no video empties the pane.
    session().setSelection(VideoTimelineSelection::video(TimelineTestProject::uid(2)));
    CreatorMaskWorkspace* second = pane->workspace();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->nameLabel()->toolTip(), "take-2.mov");
    EXPECT_FALSE(second->state().hasConfiguration());
    session().setSelection(std::nullopt);
    EXPECT_EQ(pane->workspace(), nullptr);
}

} // namespace
