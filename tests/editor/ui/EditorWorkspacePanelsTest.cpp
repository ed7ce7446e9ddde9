/*
 * Opens the editor window on a small project and drives the mask and animation panels of its lower
 * pane through clicks, key presses and session calls. `openPanels` supplies the pane factories;
 * the mask factory keeps the bindings and callbacks it receives in `made`, so a test can act as
 * the mask controls and then read the result back from the framing session. Results are checked on
 * both sides: in the widgets the user sees, and in the session or the project behind the binding.
 */
#include "EditorWindowFixture.h"

#include "editor/ui/EditorMaskWorkspace.h"
#include "editor/ui/EditorTitleGroupMenu.h"
#include "editor/ui/EditorWorkspaceSelection.h"
#include "viewer/ViewerHost.h"
#include "viewer/ui/ViewerWorkspace.h"

#include "support/LayoutFaults.h"
#include "support/ScreenGrab.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

using S = VideoTimelineSelection;
using W = CreatorEditingWorkspace;
using namespace TimelineTestProject;

namespace {

QStringList itemTexts(const QComboBox* box)
{
    QStringList texts;
    for (int index = 0; index < box->count(); ++index)
        texts.append(box->itemText(index));
    return texts;
}

// Masks made here differ only in their feather, so comparing against maskOf(0.02) or maskOf(0.04)
// tells which write reached which output.
CreatorMaskConfiguration maskOf(double feather)
{
    CreatorMaskConfiguration mask;
    mask.feather = feather;
    return mask;
}

// Titles given the same `pieces` id belong to one group; without an id the title is in no group.
VideoTitle titled(int n, const QString& text, std::optional<QUuid> pieces = std::nullopt)
{
    VideoTitle made = title(n, 0, 4);
    made.text = text;
    made.pieceLinkID = pieces;
    return made;
}

// What the panel handed the hosted mask controls.
struct MadeControls {
    // The mask as the panel offers it for one clip and one output: `get` reads it, and `set` with
    // nullopt removes it.
    ViewerHost::MaskBinding configuration;
    EditorBinding<bool> drawing;
    QString targetName;
    std::function<void(bool)> editingChanged;
    // Counted by the refresh callback handed back to the panel, so it shows that the panel asked
    // the controls to read the project again.
    int refreshes = 0;
};

} // namespace

class EditorWorkspacePanels : public EditorWindowFixture {
protected:
    // Clips 1 (0...4 s) and 2 (4...8 s), a long title 3, three linked title pieces 4, 5 and 6 and a
    // title 7, for two unlinked outputs.
    static VideoDesign project()
    {
        VideoDesign design;
        design.clips = {clip(1, 0, 4), clip(2, 4, 4)};
        design.audio = {sound(9, 0, 0, 4)};
        const QUuid pieces = uid(100);
        // The tests address these by position as well as by id: index 0 is title 3, indexes 1 to 3
        // are the linked pieces 4, 5 and 6, and index 4 is title 7. Changing the order breaks the
        // group checks.
        design.titles = {titled(3, QStringLiteral("Out now everywhere, stream the new single tonight")),
                         titled(4, QStringLiteral("NEW"), pieces), titled(5, QStringLiteral("SINGLE"), pieces),
                         titled(6, QStringLiteral("OUT"), pieces), titled(7, QStringLiteral("Friday"))};
        design.destinations = {VideoDestination::tikTok, VideoDestination::youtube};
        // Each output keeps its own framing.
        design.unlinkedDestinations = {VideoDestination::tikTok, VideoDestination::youtube};
        return design;
    }

    // Opens the window with a real viewer, a plain label where the mask controls would be, and a
    // header holding the chooser and the group menu. It returns after the window is shown and
    // pending events have run, so that visibility and sizes can be checked.
    void openPanels(const VideoDesign& design)
    {
        VideoTimelineEditorView::Panes panes;
        panes.viewer = [](VideoTimelineEditorView& view, QWidget* parent) -> QWidget* {
            return new ViewerWorkspace(view.viewerHost(), parent);
        };
        // The inner function runs each time the panel makes controls for a target, and each run
        // adds one entry to `made`. The size of that list therefore tells whether the panel built
        // new controls or kept the old ones.
        panes.mask = [this](VideoTimelineEditorView& view, QWidget* parent) {
            return view.maskWorkspace(parent, [this](ViewerHost::MaskBinding configuration, EditorBinding<bool> drawing,
                                                     const QString& name, std::function<void(bool)> editing,
                                                     QWidget* parent) {
                // Held by shared pointer because the refresh callback below keeps its own share:
                // both it and the test must see the same counter, even after `made` has grown.
                // `refreshes` is not listed and starts at its default of 0.
                made.append(std::make_shared<MadeControls>(MadeControls{configuration, drawing, name, editing}));
                auto* label = new QLabel(QStringLiteral("Mask controls for ") + name, parent);
                // A plain text label shows a clip name containing markup as it is, without
                // interpreting it.
                label->setTextFormat(Qt::PlainText);
                std::shared_ptr<MadeControls> controls = made.last();
                return EditorViewerLayers::MaskWorkspaceContent{label, [controls] { ++controls->refreshes; }};
            });
        };
        // The animation header as its panel places the chooser and the group menu.
        panes.animation = [](VideoTimelineEditorView& view, QWidget* parent) {
            auto* header = new QWidget(parent);
            auto* row = new QHBoxLayout(header);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(view.workspaceSelection(header));
            row->addWidget(view.titleGroupMenu(header));
            row->addStretch(1);
            return header;
        };
        open(design, std::move(panes));
        view->resize(1145, 900);
        view->show();
        QCoreApplication::processEvents();
    }

    QString profileID(int index) const { return binding->value().profiles().at(index).id(); }
    // Looks the binding up anew on each call and returns the framing by value, so a copy taken
    // before a write can be compared with the state after it.
    VideoFraming framing(const QUuid& clipID, const QString& profile) const
    {
        return view->viewerHost().framingSession()->frameBinding(clipID, profile).get();
    }
    // Searches the current page of the lower pane only, so a panel on another page is not found.
    // The result is null when there is no such widget, which callers check first.
    template <typename T>
    T* inLowerPane() const
    {
        return view->lowerPane()->currentWidget()->findChild<T*>();
    }
    // Opens the chooser with a click and clicks the entry, as the artist would.
    static void choose(QComboBox* box, const QString& text)
    {
        const int target = box->findText(text);
        // A failed ASSERT here returns from this helper only, and the calling test goes on with
        // its next line.
        ASSERT_NE(target, -1) << text.toStdString();
        QTest::mouseClick(box, Qt::LeftButton);
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(list->isVisible()) << "the click opens the menu";
        // The popup shows the box's own model, so the row is the entry's index and the column must
        // be the one the box displays.
        const QModelIndex index = list->model()->index(target, box->modelColumn());
        list->scrollTo(index);
        // The open menu's entry is picked with the keyboard: a click right after the opening one
        // counts as a double click only when the machine is slow, so it is no steady test input.
        list->setCurrentIndex(index);
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(box->currentIndex(), target) << text.toStdString();
    }

    // In the order they were made; `last()` is the set of controls the panel made most recently.
    QList<std::shared_ptr<MadeControls>> made;
};

TEST_F(EditorWorkspacePanels, MaskPanelEditsTheSelectedClipsMaskForTheShownOutput)
{
    openPanels(project());
    // A title is selected on purpose: opening the mask workspace has to replace it with a video.
    session().setSelection(S::title(uid(3)));
    session().openCreativeWorkspace(W::mask);
    EXPECT_EQ(session().selection(), S::video(uid(1))) << "the clip under the playhead";
    EXPECT_TRUE(session().singleViewer());
    EditorMaskWorkspace* panel = inLowerPane<EditorMaskWorkspace>();
    ASSERT_NE(panel, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel->isVisible());
    // The inset applies on both sides, so 2 × 14 = 28 is taken off the width of the pane.
    EXPECT_EQ(panel->width(), view->lowerPane()->width() - 28) << "the panel takes the width, inset 14 pt";
    EXPECT_EQ(itemTexts(panel->selection()->chooser()),
              (QStringList{"Choose an element", "Video · take-1.mov", "Video · take-2.mov"}));
    EXPECT_EQ(panel->selection()->chooser()->currentText(), QStringLiteral("Video · take-1.mov"));
    EXPECT_EQ(panel->backButton()->text(), QStringLiteral("Back to timeline"));
    EXPECT_FALSE(panel->prompt()->isVisible());
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made.last()->targetName, QStringLiteral("take-1.mov"));
    EXPECT_TRUE(panel->controls()->isVisible());
    EXPECT_EQ(layoutFaults(*panel), QStringList{});
    saveScreen(*view, QStringLiteral("mask"));

    // The hosted controls write the clip's mask in the first output only.
    const QString first = session().editedProfileID().value_or(QString());
    const QString second = first == profileID(0) ? profileID(1) : profileID(0);
    made.last()->configuration.set(maskOf(0.02));
    EXPECT_EQ(framing(uid(1), first).mask, maskOf(0.02));
    EXPECT_EQ(framing(uid(1), second).mask, std::nullopt);
    // Only asks for at least one refresh, since the exact number of updates per write is not part
    // of the rule.
    EXPECT_GT(made.last()->refreshes, 0) << "the controls read the project again after the write";

    // Another output shows its own mask.
    view->viewerHost().updateState([&second](ViewerState& state) { state.profileID = second; });
    ASSERT_EQ(session().editedProfileID(), second);
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(made.last()->configuration.get(), std::nullopt);
    made.last()->configuration.set(maskOf(0.04));
    EXPECT_EQ(framing(uid(1), second).mask, maskOf(0.04));
    // Both outputs now hold a mask, 0.02 and 0.04, which shows that the second write left the
    // first output alone.
    EXPECT_EQ(framing(uid(1), first).mask, maskOf(0.02));
    // Removing it keeps the other framing fields.
    const VideoFraming before = framing(uid(1), second);
    // The expected framing is a copy with only the mask taken out, and the whole value is
    // compared, so a removal that reset another field would fail.
    made.last()->configuration.set(std::nullopt);
    VideoFraming expected = before;
    expected.mask = std::nullopt;
    EXPECT_EQ(framing(uid(1), second), expected);

    // Choosing the other video shows that clip's mask.
    choose(panel->selection()->chooser(), QStringLiteral("Video · take-2.mov"));
    EXPECT_EQ(session().selection(), S::video(uid(2)));
    ASSERT_EQ(made.size(), 3);
    EXPECT_EQ(made.last()->targetName, QStringLiteral("take-2.mov"));
    // The mask just edited belonged to clip 1, so clip 2 must start without one.
    EXPECT_EQ(made.last()->configuration.get(), std::nullopt);
    EXPECT_FALSE(session().inspectorVisible());

    // The drawing flag and the control drags reach the session.
    made.last()->drawing.set(true);
    EXPECT_TRUE(session().maskDrawing());
    controllerLog->calls.clear();
    // Reporting the start of a drag marks the preview as being manipulated and pauses the
    // controller; reporting the end takes the mark off again.
    made.last()->editingChanged(true);
    EXPECT_TRUE(session().previewManipulating());
    EXPECT_TRUE(controller->calls.contains(QStringLiteral("pause")));
    made.last()->editingChanged(false);
    EXPECT_FALSE(session().previewManipulating());

    // Busy: the chooser is disabled, the way back is not.
    session().setPreparingMotion(true);
    EXPECT_FALSE(panel->selection()->isEnabled());
    EXPECT_TRUE(panel->backButton()->isEnabled());
    session().setPreparingMotion(false);

    QTest::mouseClick(panel->backButton(), Qt::LeftButton);
    EXPECT_EQ(session().creativeWorkspace(), W::edit);
    EXPECT_FALSE(session().singleViewer());
    EXPECT_EQ(session().selection(), S::video(uid(2))) << "Edit keeps the selection";
    // `panel` is compared by address only and not dereferenced, because the panel may have been
    // deleted with its page by now. Finding no mask workspace at all also passes, as null differs
    // from the old address.
    EXPECT_NE(view->lowerPane()->currentWidget()->findChild<EditorMaskWorkspace*>(), panel);
}

TEST_F(EditorWorkspacePanels, MaskPanelAsksForAVideoWithoutOne)
{
    VideoDesign titlesOnly = project();
    // With clips and audio gone, titles are the only elements left, so the workspace has no video
    // to fall back on.
    titlesOnly.clips.clear();
    titlesOnly.audio.clear();
    openPanels(titlesOnly);
    session().openCreativeWorkspace(W::mask);
    EXPECT_EQ(session().selection(), S::title(uid(3))) << "the first title";
    EditorMaskWorkspace* panel = inLowerPane<EditorMaskWorkspace>();
    ASSERT_NE(panel, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel->prompt()->isVisible());
    EXPECT_EQ(panel->prompt()->text(),
              QStringLiteral("Select the video you want to mask in the preview or the element menu."));
    // Without a video to mask the function for the controls is not even called: the panel has
    // none, and `made` stays empty.
    EXPECT_EQ(panel->controls(), nullptr);
    EXPECT_TRUE(made.isEmpty());
    // The project still has five titles and one of them is selected, but the mask chooser lists
    // videos only, which leaves the prompt entry alone.
    EXPECT_EQ(itemTexts(panel->selection()->chooser()), QStringList{"Choose an element"});
    EXPECT_EQ(layoutFaults(*panel), QStringList{});
    saveScreen(*panel, QStringLiteral("prompt"));

    // A video selected elsewhere without an output still asks for a video.
    VideoDesign noOutputs = project();
    // The clips are back, but with no output there is none for which a mask could be edited. The
    // same panel has to stay on its prompt even though a video is selected.
    noOutputs.destinations.clear();
    session().setDesign(noOutputs);
    session().setSelection(S::video(uid(1)));
    EXPECT_TRUE(panel->prompt()->isVisible());
    EXPECT_TRUE(made.isEmpty());
}

TEST_F(EditorWorkspacePanels, ChooserListsTheProjectsElementsAndSelectsTheChoice)
{
    openPanels(project());
    // Nothing was selected beforehand, so the workspace picks an element itself; the chooser's
    // current text below shows that it took the first title.
    session().openCreativeWorkspace(W::animation);
    EditorWorkspaceSelection* selection = inLowerPane<EditorWorkspaceSelection>();
    ASSERT_NE(selection, nullptr);
    QComboBox* box = selection->chooser();
    // Titles come before videos, each in project order. Long titles are cut to 32 characters: "Out
    // now everywhere, stream the new single tonight" ends after the "n" of "new". A cut shows no
    // ellipsis.
    EXPECT_EQ(itemTexts(box),
              (QStringList{"Choose an element", "Title · Out now everywhere, stream the n", "Title · NEW",
                           "Title · SINGLE", "Title · OUT", "Title · Friday", "Video · take-1.mov",
                           "Video · take-2.mov"}));
    EXPECT_EQ(box->currentText(), QStringLiteral("Title · Out now everywhere, stream the n"));
    EXPECT_LE(selection->width(), 330);
    EXPECT_EQ(selection->findChild<QLabel*>()->text(), QStringLiteral("Element"));
    saveScreen(*view->lowerPane(), QStringLiteral("animation"));

    choose(box, QStringLiteral("Video · take-2.mov"));
    EXPECT_EQ(session().selection(), S::video(uid(2)));
    EXPECT_FALSE(session().inspectorVisible());
    // Set by hand so that choosing the prompt entry has something to clear: it must drop the
    // pending reveal along with the selection.
    session().setPendingInspectorReveal(S::video(uid(2)));
    choose(box, QStringLiteral("Choose an element"));
    EXPECT_EQ(session().selection(), std::nullopt);
    EXPECT_EQ(session().pendingInspectorReveal(), std::nullopt);

    // A renamed title is listed again; the open menu follows the selection made elsewhere.
    VideoDesign renamed = binding->value();
    renamed.titles[1].text = QStringLiteral("<b>LOUD</b>");
    session().setDesign(renamed);
    // Entry 0 is the prompt, so titles[1] is entry 2. The tags remain part of the text.
    EXPECT_EQ(box->itemText(2), QStringLiteral("Title · <b>LOUD</b>"));
    session().setSelection(S::title(uid(7)));
    EXPECT_EQ(box->currentText(), QStringLiteral("Title · Friday"));
    session().setSelection(S::audio(uid(9)));
    EXPECT_EQ(box->currentText(), QStringLiteral("Choose an element")) << "audio is never listed";

    session().setPreparingMotion(true);
    EXPECT_FALSE(selection->isEnabled());
}

TEST_F(EditorWorkspacePanels, GroupMenuGroupsRemovesAndUngroupsTitlePieces)
{
    openPanels(project());
    session().setSelection(S::title(uid(7)));
    session().openCreativeWorkspace(W::animation);
    EditorTitleGroupMenu* group = inLowerPane<EditorTitleGroupMenu>();
    ASSERT_NE(group, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(group->isVisible());
    EXPECT_EQ(group->text(), QStringLiteral("Group"));

    // Opens the menu with a click, reads it and picks `pick` with the keyboard (nothing: closes it).
    const auto openMenu = [&](const QString& pick, const QString& grabName) {
        QStringList texts;
        QList<bool> enabled;
        // The timer is set before the click because the menu is handled while the click is still
        // running: what is read here is returned right after it. The captured locals are alive for
        // the same reason.
        QTimer::singleShot(0, group, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // Without an open menu both lists stay empty, and the caller's comparisons fail.
            if (!menu)
                return;
            for (QAction* entry : menu->actions()) {
                texts.append(entry->text());
                enabled.append(entry->isEnabled());
            }
            saveScreen(*menu, grabName);
            QAction* chosen = nullptr;
            for (QAction* entry : menu->actions())
                if (entry->text() == pick)
                    chosen = entry;
            // A missing or disabled pick closes the menu instead, so it never stays open and a
            // test can ask for a disabled entry just to see that nothing happens.
            if (chosen && chosen->isEnabled()) {
                menu->setActiveAction(chosen);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
        });
        QTest::mouseClick(group, Qt::LeftButton);
        return std::pair{texts, enabled};
    };

    // One member: grouping only, and only for a linkable timeline selection.
    session().setTimelineSelection({S::title(uid(7)), S::video(uid(1))});
    auto [texts, enabled] = openMenu(QStringLiteral("Group selected titles"), QStringLiteral("single"));
    // The first entry is a heading that counts the group's members and is disabled. A title
    // outside a group counts as 1.
    EXPECT_EQ(texts, (QStringList{"1 linked title pieces", "Group selected titles"}));
    EXPECT_EQ(enabled, (QList<bool>{false, false}));
    EXPECT_EQ(binding->value(), project());

    session().setTimelineSelection({S::title(uid(7)), S::title(uid(3))});
    std::tie(texts, enabled) = openMenu(QStringLiteral("Group selected titles"), QStringLiteral("grouping"));
    EXPECT_EQ(enabled, (QList<bool>{false, true}));
    const VideoDesign grouped = binding->value();
    // Titles 7 and 3 sit at indexes 4 and 0. They must share one new id, which makes a group of
    // two and changes the button's text.
    ASSERT_TRUE(grouped.titles[4].pieceLinkID);
    EXPECT_EQ(grouped.titles[0].pieceLinkID, grouped.titles[4].pieceLinkID);
    EXPECT_EQ(group->text(), QStringLiteral("Group · 2"));

    // Three linked pieces: removal and ungrouping, no grouping.
    session().setSelection(S::title(uid(5)));
    EXPECT_EQ(group->text(), QStringLiteral("Group · 3"));
    std::tie(texts, enabled) = openMenu(QStringLiteral("Remove this title from group"), QStringLiteral("grouped"));
    EXPECT_EQ(texts, (QStringList{"3 linked title pieces", "Remove this title from group", "Ungroup title pieces"}));
    // The expected project is the grouped one with only title 5, at index 2, unlinked. Comparing
    // whole projects also shows that pieces 4 and 6 keep their link.
    VideoDesign removed = grouped;
    removed.titles[2].pieceLinkID = std::nullopt;
    EXPECT_EQ(binding->value(), removed) << "only the selected title leaves";
    EXPECT_EQ(group->text(), QStringLiteral("Group"));

    session().setSelection(S::title(uid(4)));
    // Removing title 5 left two of the three pieces, 4 and 6.
    EXPECT_EQ(group->text(), QStringLiteral("Group · 2"));
    openMenu(QStringLiteral("Ungroup title pieces"), QStringLiteral("ungroup"));
    // Indexes 1 and 3 are pieces 4 and 6. The group of titles 3 and 7 has another id and must
    // survive.
    EXPECT_EQ(binding->value().titles[1].pieceLinkID, std::nullopt);
    EXPECT_EQ(binding->value().titles[3].pieceLinkID, std::nullopt);
    EXPECT_EQ(binding->value().titles[0].pieceLinkID, grouped.titles[0].pieceLinkID) << "other groups stay";

    session().setPreparingMotion(true);
    EXPECT_FALSE(group->isEnabled());
    session().setPreparingMotion(false);
    session().setSelection(S::video(uid(1)));
    EXPECT_FALSE(group->isVisible()) << "shown only for a title";
}
