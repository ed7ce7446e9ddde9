/*
 * Exercises the viewer's platform controls by clicking real widgets that sit on a FakeViewerHost.
 * Two things are watched on that host: the design, whose changes are counted in `writes`, and the
 * viewer state, which holds what is open or shown. Choosing a tab or opening a sheet should touch
 * the state alone, while linking and adding platforms should cost one design write per click.
 * Where a test sets a field of the fake directly, it emits the matching signal itself so that the
 * widgets read the new value. Tests clear `writes` when they need a fresh count.
 */
#include "viewer/PlatformLinks.h"
#include "viewer/ui/DestinationSheetContent.h"
#include "viewer/ui/FormatLinkControl.h"
#include "viewer/ui/PlatformLinkPanel.h"
#include "viewer/ui/PlatformTabs.h"
#include "viewer/ui/PreviewDragCard.h"
#include "viewer/ui/PreviewDragHandle.h"

#include "../FakeViewerHost.h"
#include "../PreviewGroupLookup.h"

#include "support/ScreenGrab.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDrag>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using D = VideoDestination;

// Destinations keep the order given, and the tests rely on it when they compare lists. The short
// edge of 1080 is the one seen in the sheet's expected sizes, 1080 × 1920 and 1920 × 1080.
VideoDesign project(QList<D> destinations, QSet<D> combined = {})
{
    VideoDesign design;
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.destinations = std::move(destinations);
    design.combinedPreviewPlatforms = std::move(combined);
    return design;
}

// TikTok and Instagram Reels in one combined preview, YouTube and Snapchat Spotlight on their own.
VideoDesign combinedProject()
{
    return project({D::tikTok, D::instagramReels, D::youtube, D::snapchat}, {D::tikTok, D::instagramReels});
}

std::optional<QString> servingID(const VideoDesign& design, D destination)
{
    return PlatformLinks::servingProfileID(design, destination);
}

// Lists the action texts, with " (off)" added to disabled ones, so one list comparison covers
// wording, order and enabled state.
QStringList menuTitles(QMenu* menu)
{
    // The menu is never popped up here, so the signal is emitted by hand to run whatever prepares
    // the actions on opening.
    emit menu->aboutToShow();
    QStringList titles;
    for (const QAction* action : menu->actions())
        titles.append(action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)")));
    return titles;
}

// Returns null when no action has exactly this text. Callers trigger the result at once, so pass
// only titles the menu is known to hold. Disabled actions are found as well.
QAction* menuAction(QMenu* menu, const QString& title)
{
    emit menu->aboutToShow();
    for (QAction* action : menu->actions())
        if (action->text() == title)
            return action;
    return nullptr;
}

// Demands a visible button but not an enabled one, which lets the tabs test click a locked tab and
// see nothing happen. A failed ASSERT leaves only this helper; the calling test carries on with
// the failure recorded.
void click(QAbstractButton* button)
{
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisibleTo(button->window()));
    // Aims near the left edge instead of the centre, because a check box stretched wider than its
    // text can ignore clicks on the empty space to its right.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

} // namespace

TEST(PlatformControls, DragHandleCarriesThePayloadAndMovesByMenu)
{
    FakeViewerHost host(combinedProject());
    const QList<VideoPreviewGroup> groups = host.design().workspaceGroups();
    // Four destinations give three groups, as the combined pair counts once: the pair, YouTube,
    // Snapchat.
    ASSERT_EQ(groups.size(), 3);
    ASSERT_EQ(groups.first().destinations, (QList<D>{D::tikTok, D::instagramReels}));

    PreviewDragHandle first(host, groups.first());
    // The drag is only inspected. Calling exec() on it would start a real drag and wait for its
    // end.
    QDrag* drag = first.makeDrag();
    // The payload is a fixed prefix followed by the group's platform names, joined by a bar in
    // destination order.
    EXPECT_EQ(drag->mimeData()->text(), QStringLiteral("vellumtide-preview:TikTok|Instagram Reels"));
    // Compared in device-independent units, since on a high-density screen the pixmap may hold
    // more pixels than the card is wide.
    EXPECT_EQ(drag->pixmap().deviceIndependentSize().width(), PreviewDragCard::width);
    EXPECT_EQ(menuTitles(first.menu()), (QStringList{"Move left (off)", "Move right"}));

    PreviewDragHandle last(host, groups.last());
    EXPECT_EQ(menuTitles(last.menu()), (QStringList{"Move left", "Move right (off)"}));
    // A group whose destinations are not in the workspace has no place to move from, so its menu
    // must come up empty instead of offering disabled moves.
    VideoPreviewGroup stranger = groups.first();
    stranger.destinations = {D::facebookFeed};
    stranger.paneDestination = D::facebookFeed;
    PreviewDragHandle outside(host, stranger);
    EXPECT_TRUE(menuTitles(outside.menu()).isEmpty());

    menuAction(first.menu(), QStringLiteral("Move right"))->trigger();
    ASSERT_EQ(host.writes.size(), 1);
    // The order is now YouTube, pair, Snapchat: the pair went from index 0 to 1.
    EXPECT_EQ(host.design().workspaceGroups().at(1).destinations, groups.first().destinations);
    // This handle was built before the first move, so it has to find its group in the host's
    // current order. Snapchat goes from index 2 to 1.
    menuAction(last.menu(), QStringLiteral("Move left"))->trigger();
    EXPECT_EQ(host.writes.size(), 2);
    EXPECT_EQ(host.design().workspaceGroups().at(1).destinations, groups.last().destinations);
}

TEST(PlatformControls, TabsChooseTheShownPlatform)
{
    VideoDesign design = combinedProject();
    design.unlinkedDestinations = {D::instagramReels};
    // The column as it was before Instagram Reels was unlinked.
    const VideoPreviewGroup group = groupOf(combinedProject(), D::tikTok);
    ViewerState start;
    // Editing starts on YouTube, which is neither of the two tabs, so the later check on
    // editingFormatID can pass only if the click changed it.
    start.editingFormatID = servingID(design, D::youtube);
    FakeViewerHost host(design, start);
    PlatformTabs tabs(host, group);
    tabs.resize(360, 32);
    tabs.show();

    ASSERT_NE(tabs.handle(), nullptr);
    EXPECT_EQ(tabs.height(), 32);
    EXPECT_EQ(tabs.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    ASSERT_EQ(tabs.tabs().size(), 2);
    QAbstractButton* tikTok = tabs.tabs().at(0);
    QAbstractButton* reels = tabs.tabs().at(1);
    EXPECT_EQ(reels->accessibleName(), QStringLiteral("View Instagram Reels version"));
    EXPECT_EQ(reels->toolTip(), QStringLiteral("View this platform's version without changing its edit links"));
    // Nothing is stored in previewDestinations for this group yet, and TikTok counts as the chosen
    // tab.
    EXPECT_TRUE(tikTok->property("chosen").toBool());
    // True only when the tab has an "Independent" label that would show along with the tab. A
    // hidden label and a missing one both give false.
    const auto independent = [](QAbstractButton* tab) {
        for (const QLabel* label : tab->findChildren<QLabel*>())
            if (label->text() == QStringLiteral("Independent"))
                return label->isVisibleTo(tab);
        return false;
    };
    EXPECT_FALSE(independent(tikTok));
    EXPECT_TRUE(independent(reels));
    saveScreen(tabs);

    click(reels);
    EXPECT_TRUE(reels->property("chosen").toBool());
    EXPECT_FALSE(tikTok->property("chosen").toBool());
    // The choice is remembered per group, under the group's id. The profile and the edited format
    // follow it, yet the design is not written, because viewing a version must leave its links
    // alone.
    EXPECT_EQ(host.state().previewDestinations.value(group.id()), D::instagramReels);
    EXPECT_EQ(host.state().profileID, servingID(design, D::instagramReels));
    EXPECT_EQ(host.state().editingFormatID, servingID(design, D::instagramReels));
    EXPECT_TRUE(host.writes.isEmpty());

    // A busy movement take disables the row; a lock or a preview drag the tabs.
    host.busy = true;
    emit host.motionSessionBusyChanged();
    EXPECT_FALSE(tabs.isEnabled());
    host.busy = false;
    host.isLocked = true;
    // No busy signal is sent after `busy` is cleared, so this one emission must both re-enable the
    // row and disable the tabs inside it.
    emit host.stateChanged();
    EXPECT_TRUE(tabs.isEnabled());
    EXPECT_FALSE(tikTok->isEnabled());
    click(tikTok);
    EXPECT_EQ(host.state().previewDestinations.value(group.id()), D::instagramReels);

    ViewerState single;
    // With a single viewer there are no neighbouring columns to reorder, and the row is expected
    // to have no drag handle.
    single.singleViewer = true;
    FakeViewerHost oneViewer(design, single);
    EXPECT_EQ(PlatformTabs(oneViewer, group).handle(), nullptr);
}

TEST(PlatformControls, OnePlatformHasALinkCheckbox)
{
    FakeViewerHost host(combinedProject());
    FormatLinkControl control(host, groupOf(host.design(), D::youtube));
    control.show();
    // A group of one platform gets a plain check box and no checklist button; the checklist test
    // expects the reverse for a group of two.
    ASSERT_NE(control.linkBox(), nullptr);
    EXPECT_EQ(control.checklistButton(), nullptr);
    EXPECT_EQ(control.linkBox()->text(), QStringLiteral("Link"));
    EXPECT_EQ(control.linkBox()->accessibleName(), QStringLiteral("Link edits for YouTube"));
    EXPECT_TRUE(control.linkBox()->isChecked());

    click(control.linkBox());
    EXPECT_EQ(host.writes.size(), 1);
    // The box shows the inverse of the set: checked means that YouTube is absent from
    // unlinkedDestinations. The second click must take it out again, at the cost of a second
    // write.
    EXPECT_TRUE(host.design().unlinkedDestinations.contains(D::youtube));
    EXPECT_FALSE(control.linkBox()->isChecked());
    click(control.linkBox());
    EXPECT_FALSE(host.design().unlinkedDestinations.contains(D::youtube));
    EXPECT_EQ(host.writes.size(), 2);
}

TEST(PlatformControls, ChecklistLinksAndUnlinksAndCloses)
{
    VideoDesign design = project({D::tikTok, D::instagramReels, D::youtube, D::instagramFeed},
                                 {D::tikTok, D::instagramReels});
    FakeViewerHost host(design);
    const VideoPreviewGroup group = groupOf(design, D::tikTok);
    FormatLinkControl control(host, group);
    control.show();
    QToolButton* button = control.checklistButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(control.linkBox(), nullptr);
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Linked edits for 9:16"));
    EXPECT_FALSE(control.anyUnlinked());

    click(button);
    // linksGroupID in the shared state names the group whose checklist is open. The popover has to
    // stay in step with it in both directions, whichever way it is opened or closed.
    EXPECT_EQ(host.state().linksGroupID, group.id());
    QFrame* popover = control.popover();
    ASSERT_TRUE(popover->isVisible());
    EXPECT_EQ(popover->width(), 300);
    EXPECT_TRUE(popover->windowFlags().testFlag(Qt::Popup));
    bool titled = false;
    for (const QLabel* label : popover->findChildren<QLabel*>())
        titled = titled || label->text() == QStringLiteral("Linked edits · 9:16");
    EXPECT_TRUE(titled);
    ASSERT_EQ(control.popoverBoxes().size(), 2);
    EXPECT_EQ(control.popoverBoxes().at(1)->text(), QStringLiteral("Instagram Reels"));
    saveScreen(*popover);

    // Unlinking the shown TikTok shows Instagram Reels; the button turns orange.
    click(control.popoverBoxes().at(0));
    EXPECT_EQ(host.writes.size(), 1);
    EXPECT_TRUE(host.design().unlinkedDestinations.contains(D::tikTok));
    EXPECT_TRUE(control.anyUnlinked());
    EXPECT_FALSE(control.popoverBoxes().at(0)->isChecked());
    // One click has two effects here: a design write that unlinks TikTok, and a state change that
    // moves the preview to the platform still linked. The popover stays open so that more boxes
    // can be changed.
    EXPECT_EQ(host.state().previewDestinations.value(group.id()), D::instagramReels);
    EXPECT_TRUE(popover->isVisible());

    click(control.doneButton());
    EXPECT_FALSE(popover->isVisible());
    EXPECT_EQ(host.state().linksGroupID, std::nullopt);

    // Dismissed by the user.
    click(button);
    ASSERT_TRUE(popover->isVisible());
    // Closing the window directly goes round the Done button. The state must still be cleared, or
    // it would go on naming a checklist that nobody can see.
    popover->close();
    EXPECT_EQ(host.state().linksGroupID, std::nullopt);

    // Another group's checklist closes this one and stays open itself.
    VideoPreviewGroup other = group;
    other.destinations = {D::youtube, D::instagramFeed};
    other.combinedKey = QStringLiteral("YouTube-Instagram Feed");
    // Both controls share one host and tell their checklists apart by id, so equal ids would make
    // the rest of this test meaningless.
    ASSERT_NE(other.id(), group.id());
    FormatLinkControl second(host, other);
    second.show();
    click(button);
    ASSERT_TRUE(popover->isVisible());
    // click() sends no mouse event, so the first popover cannot close merely because of a press
    // outside it. It has to react to linksGroupID changing to the other group.
    second.checklistButton()->click();
    EXPECT_FALSE(popover->isVisible());
    EXPECT_TRUE(second.popover()->isVisible());
    EXPECT_EQ(host.state().linksGroupID, other.id());
}

TEST(PlatformControls, DestinationSheetSwitchesPlatforms)
{
    VideoDesign design = project({D::tikTok, D::instagramReels, D::youtubeShorts});
    FakeViewerHost host(design);
    DestinationSheetContent sheet(host);
    sheet.resize(592, 572);
    sheet.show();

    bool titled = false;
    for (const QLabel* label : sheet.findChildren<QLabel*>())
        titled = titled || label->text() == QStringLiteral("Where is this video going?");
    EXPECT_TRUE(titled);
    EXPECT_TRUE(sheet.doneButton()->isDefault());
    // Neither a Facebook platform nor the shared vertical video is selected, so the note and the
    // choose button both start hidden.
    EXPECT_FALSE(sheet.facebookNote()->isVisible());
    EXPECT_FALSE(sheet.chooseButton()->isVisible());
    EXPECT_EQ(sheet.findChildren<QCheckBox*>().size(), 8);
    // The shared vertical video has no check box of its own; a design that contains it gets the
    // choose button instead.
    EXPECT_EQ(sheet.box(D::sharedVertical), nullptr);
    EXPECT_EQ(sheet.detail(D::tikTok)->text(), QStringLiteral("9:16 · 1080 × 1920"));
    EXPECT_FALSE(sheet.detail(D::youtube)->isVisible());
    // Files are counted by distinct output, not by platform: three vertical platforms share one
    // 1080 × 1920 file. Adding YouTube at 1920 × 1080 makes it two.
    EXPECT_EQ(sheet.countLabel()->text(), QStringLiteral("1 distinct output files"));
    saveScreen(sheet);

    click(sheet.box(D::youtube));
    EXPECT_EQ(host.writes.size(), 1);
    EXPECT_TRUE(host.design().destinations.contains(D::youtube));
    EXPECT_EQ(sheet.countLabel()->text(), QStringLiteral("2 distinct output files"));
    EXPECT_EQ(sheet.detail(D::youtube)->text(), QStringLiteral("16:9 · 1920 × 1080"));

    // Off and on again while its output was hidden: one write each, and it shows again.
    click(sheet.box(D::youtube));
    EXPECT_FALSE(sheet.detail(D::youtube)->isVisible());
    EXPECT_TRUE(sheet.box(D::youtube)->isVisible());
    VideoDesign hidden = host.design();
    VideoDesign enabled = hidden;
    // A scratch copy with YouTube switched on, needed only to learn which profile will serve it.
    // That id is then hidden in the design where YouTube is still off.
    enabled.setDestination(D::youtube, true, std::nullopt);
    hidden.hiddenPreviewProfiles.insert(*servingID(enabled, D::youtube));
    host.writeDesign(hidden);
    // Drops the writes made while setting up, so the next click is counted from zero.
    host.writes.clear();
    click(sheet.box(D::youtube));
    EXPECT_EQ(host.writes.size(), 1);
    // Switching the platform on must also unhide its output, within the same single write.
    EXPECT_FALSE(host.design().hiddenPreviewProfiles.contains(*servingID(host.design(), D::youtube)));

    click(sheet.box(D::facebookFeed));
    EXPECT_TRUE(sheet.facebookNote()->isVisible());

    host.isLocked = true;
    emit host.stateChanged();
    EXPECT_FALSE(sheet.isEnabled());
    host.isLocked = false;
    emit host.stateChanged();

    ViewerState open;
    open.destinationsVisible = true;
    // Replaces the whole state, so everything except the open sheet goes back to its default.
    host.updateState([&](ViewerState& state) { state = open; });
    click(sheet.doneButton());
    EXPECT_FALSE(host.state().destinationsVisible);
}

TEST(PlatformControls, DestinationSheetOffersTheSharedVideoPanel)
{
    FakeViewerHost host(project({D::sharedVertical, D::facebookReels}));
    DestinationSheetContent sheet(host);
    sheet.show();
    EXPECT_TRUE(sheet.facebookNote()->isVisible());
    host.updateState([](ViewerState& state) { state.destinationsVisible = true; });
    click(sheet.chooseButton());
    // The choose button swaps one surface for the other: the sheet's flag goes off and the panel's
    // goes on.
    EXPECT_FALSE(host.state().destinationsVisible);
    EXPECT_TRUE(host.state().platformLinksVisible);
}

TEST(PlatformControls, LinkPanelTurnsTheSharedVideoIntoPlatformVersions)
{
    FakeViewerHost host(project({D::sharedVertical, D::tikTok}));
    host.updateState([](ViewerState& state) {
        state.platformLinksVisible = true;
        state.singleViewer = true;
        state.variationDestinations = {};
    });
    PlatformLinkPanel panel(host);
    panel.show();
    // The form appears while the shared vertical video is among the destinations, and is gone at
    // the end of the test once that video has been replaced.
    ASSERT_TRUE(panel.variationForm());
    EXPECT_EQ(panel.width(), 370);
    QList<D> offered;
    for (const D destination : allCases<D>())
        if (panel.variationBox(destination) && panel.variationBox(destination)->isVisible())
            offered.append(destination);
    // TikTok is left out because the design already has it. The order is that of allCases, not of
    // the panel's layout.
    EXPECT_EQ(offered, (QList<D>{D::instagramReels, D::youtubeShorts, D::facebookReels, D::snapchat}));
    EXPECT_FALSE(panel.useButton()->isEnabled());

    // A choice the model refuses (TikTok is already a platform) changes nothing.
    host.updateState([](ViewerState& state) { state.variationDestinations = {D::tikTok}; });
    const ViewerState before = host.state();
    // The button is enabled by any non-empty choice, even one that cannot be applied, so the
    // refusal has to happen on the click.
    ASSERT_TRUE(panel.useButton()->isEnabled());
    click(panel.useButton());
    EXPECT_TRUE(host.writes.isEmpty());
    // The whole state is compared, so after a refusal the panel stays open with the same choice
    // still in it.
    EXPECT_EQ(host.state(), before);
    EXPECT_TRUE(panel.isVisible());

    host.updateState([](ViewerState& state) { state.variationDestinations = {}; });
    click(panel.variationBox(D::youtubeShorts));
    EXPECT_EQ(host.state().variationDestinations, QSet<D>{D::youtubeShorts});
    saveScreen(panel);
    click(panel.useButton());
    ASSERT_EQ(host.writes.size(), 1);
    // The shared video is replaced, not joined, by the chosen platform: sharedVertical and TikTok
    // become TikTok and YouTube Shorts. The selection then moves to the first profile of the new
    // design.
    EXPECT_EQ(host.design().destinations, (QList<D>{D::tikTok, D::youtubeShorts}));
    EXPECT_TRUE(host.design().combinedPreviewPlatforms.contains(D::youtubeShorts));
    EXPECT_FALSE(host.state().platformLinksVisible);
    EXPECT_FALSE(host.state().singleViewer);
    EXPECT_EQ(host.state().profileID, host.design().profiles().first().id());
    EXPECT_FALSE(panel.variationForm());
}

TEST(PlatformControls, LinkPanelLinksEveryPlatformInOneWrite)
{
    // A mixed start: TikTok is in the combined set but unlinked, while the other two are not
    // combined at all. TikTok's box must show unchecked despite its place in the combined set.
    VideoDesign design = project({D::tikTok, D::instagramReels, D::youtube}, {D::tikTok});
    design.unlinkedDestinations = {D::tikTok};
    FakeViewerHost host(design);
    host.updateState([](ViewerState& state) { state.platformLinksVisible = true; });
    PlatformLinkPanel panel(host);
    panel.show();
    ASSERT_FALSE(panel.variationForm());
    for (const D destination : design.destinations)
        EXPECT_TRUE(panel.linkBox(destination)->isVisible());
    // Boxes exist for platforms outside the design too; they are hidden, not null.
    EXPECT_FALSE(panel.linkBox(D::snapchat)->isVisible());
    EXPECT_FALSE(panel.linkBox(D::tikTok)->isChecked());
    saveScreen(panel);

    click(panel.linkBox(D::instagramReels));
    EXPECT_EQ(host.writes.size(), 1);
    EXPECT_TRUE(panel.linkBox(D::instagramReels)->isChecked());

    host.writes.clear();
    click(panel.linkAllButton());
    // Linking all three platforms changes two sets, adding to the combined one and emptying the
    // unlinked one, and still has to arrive as one write.
    ASSERT_EQ(host.writes.size(), 1);
    for (const D destination : design.destinations) {
        EXPECT_TRUE(host.design().combinedPreviewPlatforms.contains(destination));
        EXPECT_FALSE(host.design().unlinkedDestinations.contains(destination));
        EXPECT_TRUE(panel.linkBox(destination)->isChecked());
    }

    click(panel.chooseFormatsButton());
    EXPECT_FALSE(host.state().platformLinksVisible);
    EXPECT_TRUE(host.state().destinationsVisible);
}
