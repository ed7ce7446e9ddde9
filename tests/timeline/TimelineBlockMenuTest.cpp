/*
 * Checks the menu of a timeline block: which entries it lists for each kind of item, when they are
 * enabled, and what choosing them does to the project and the selection. A fixture puts a small
 * project into the view state and builds a menu on that state, so begin() has to run before
 * entries are asked for. Each lookup builds a new entry list from the current design, which lets a
 * later check see what an earlier choice changed. Entries are found by their visible label, so a
 * changed label fails the lookup as well as the list comparison.
 */
#include "TimelineTestProject.h"
#include "TimelineViewHarness.h"

#include "timeline/TimelineBlockMenu.h"
#include "timeline/TimelineClipboard.h"
#include "timeline/TitlePieceLinks.h"
#include "timeline/VideoTimelineEditing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace TimelineTestProject;
using Selection = VideoTimelineSelection;
using Entry = TimelineMenuEntry;

namespace {

// The numbers must match the ids project() gives its items, because entriesOf() dereferences the
// range found for the selection.
const Selection c1 = Selection::video(uid(1));
const Selection c2 = Selection::video(uid(2));
const Selection s9 = Selection::audio(uid(9));
const Selection t4 = Selection::title(uid(4));
const Selection t5 = Selection::title(uid(5));
const Selection t6 = Selection::title(uid(6));
const Selection g7 = Selection::graphic(uid(7));

// Clip 1 [0, 4] with its sound 9 [1, 4], unlinked; clip 2 [10, 14]; caption titles 4 and 5 linked as
// pieces on lane A and made from clip 1; title 6 on lane B; graphic 7.
VideoDesign project()
{
    VideoDesign design;
    design.clips = {clip(1, 0, 4), clip(2, 10, 4)};
    design.audio = {sound(9, 1, 1, 4)};
    // Paired but not linked: this is why clip 1 and sound 9 offer "Relink audio and video", and
    // why copying clip 1 leaves the sound behind.
    pair(design.clips[0], design.audio[0], false);
    design.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("A"), QStringLiteral("Captions")),
                          VideoTitleTrack(std::nullopt, QStringLiteral("B"), QStringLiteral("Lower thirds"))};
    design.titles = {onLane(title(4, 30, 32), "A", uid(90)), onLane(title(5, 32, 34), "A", uid(90)),
                     onLane(title(6, 40, 42), "B")};
    // Clip 1 is the only caption source here, so clip 2 has no entry for hiding captions. Title 6
    // stays a plain title.
    for (int index : {0, 1}) {
        design.titles[index].isCaption = true;
        design.titles[index].captionSourceID = uid(1);
    }
    design.graphics = {graphic(7, 50, 52)};
    return design;
}

// Labels top to bottom: "—" for a divider, a trailing " ▸" for a submenu.
QStringList labels(const QList<Entry>& entries)
{
    QStringList out;
    // Only the given level is listed. The contents of a submenu need a second call on its own
    // entries.
    for (const Entry& entry : entries)
        out.append(entry.role == Entry::Role::divider  ? QStringLiteral("—")
                   : entry.role == Entry::Role::submenu ? entry.label + QStringLiteral(" ▸")
                                                        : entry.label);
    return out;
}

// The result points into the list passed in, so that list must outlive it. A temporary is enough
// when the entry is used within the same expression. A missing label throws, which fails the test
// at once instead of dereferencing the end iterator.
const Entry& find(const QList<Entry>& entries, const QString& label)
{
    const auto it = std::find_if(entries.cbegin(), entries.cend(), [&](const Entry& entry) { return entry.label == label; });
    if (it == entries.cend())
        throw std::runtime_error(label.toStdString());
    return *it;
}

class TimelineBlockMenuTest : public TimelineViewHarness {
protected:
    // Both host callbacks are on by default, and a case that wants them off says so before
    // begin().
    TimelineBlockMenuTest() { autoCaption = hookAction = true; }

    TimelineBlockMenu& begin(VideoDesign initial = project(), double position = 0)
    {
        // The state comes first, because the menu is constructed from it.
        make(std::move(initial), position);
        menu = std::make_unique<TimelineBlockMenu>(*state);
        return *menu;
    }

    QList<Entry> entriesOf(const Selection& item) const
    {
        // The item must exist in the design, as the range is dereferenced unchecked. The single
        // "50%" button does nothing and only fills the speed submenu.
        return menu->entries(item, *VideoTimelineEditing::range(item, design), {Entry::button(QStringLiteral("50%"), [] {})});
    }

    void choose(const Selection& item, const QString& label, const QString& inner = {})
    {
        // Kept in a local because the entry, and an inner entry of its submenu, are references
        // into this list while the action runs.
        const QList<Entry> entries = entriesOf(item);
        // The action is called whatever the entry's enabled flag says, so a test that cares about
        // the flag has to check it separately.
        const Entry& entry = find(entries, label);
        (inner.isEmpty() ? entry : find(entry.entries, inner)).action();
    }

    std::unique_ptr<TimelineBlockMenu> menu;
};

// Each expected list starts with these entries and ends with the tail and the removal entries.
// What depends on the item goes between them, apart from the relink entry, which sits between tail
// and removal.
const QStringList head{QStringLiteral("Select"), QStringLiteral("Copy · Ctrl+C"), QStringLiteral("Paste at playhead · Ctrl+V"),
                       QStringLiteral("Duplicate · Ctrl+D")};
const QStringList tail{QStringLiteral("Move playhead to start"), QStringLiteral("Heal cut"),
                       QStringLiteral("Split at playhead")};
const QStringList remove{QStringLiteral("—"), QStringLiteral("Delete from timeline")};

struct ContentCase {
    const char* name;
    Selection item;
    // Switches the auto-caption and the hook callback together. Without them the menu leaves their
    // entries out instead of disabling them.
    bool callbacks;
    QStringList labels;
};

class TimelineBlockMenuContentTest : public TimelineBlockMenuTest, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(TimelineBlockMenuContentTest, EntriesFollowTheItem)
{
    autoCaption = hookAction = GetParam().callbacks;
    begin();
    EXPECT_EQ(labels(entriesOf(GetParam().item)), GetParam().labels);
}

const QStringList attributes{QStringLiteral("Speed · ripple following clips ▸"), QStringLiteral("Copy Attributes"),
                             QStringLiteral("Paste Attributes… · Ctrl+Shift+V"),
                             QStringLiteral("Link settings to clips from this source")};

// The cases differ by kind. A graphic has no attribute entries, and a sound can be auto-captioned
// but gets neither hooks nor the caption switch. Title 4 has a linked piece, so its labels speak
// of linked titles and offer unlinking, while the lone title 6 offers linking.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimelineBlockMenuContentTest,
    ::testing::Values(
        ContentCase{"Graphic", g7, true, head + QStringList{"—"} + tail + remove},
        ContentCase{"VideoWithCaptions", c1, true,
                    head + QStringList{"—", "Auto-caption this clip…", "Hide this clip's captions", "Hooks ▸"} + attributes
                        + tail + QStringList{"Relink audio and video"} + remove},
        ContentCase{"VideoWithoutCallbacks", c2, false, head + QStringList{"—"} + attributes + tail + remove},
        ContentCase{"Audio", s9, true,
                    head + QStringList{"—", "Auto-caption this clip…"} + attributes + tail
                        + QStringList{"Relink audio and video"} + remove},
        ContentCase{"CaptionPiece", t4, true,
                    head
                        + QStringList{"Animation · this caption ▸", "Unlink title pieces", "Move linked titles to track ▸",
                                      "Copy linked titles to track ▸", "—"}
                        + tail + remove},
        ContentCase{"Title", t6, true,
                    head
                        + QStringList{"Link selected title pieces", "Move title to track ▸", "Copy title to track ▸", "—"}
                        + tail + remove}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimelineBlockMenuTest, SubmenusListStylesHooksAndLanes)
{
    begin();
    const QList<Entry> caption = entriesOf(t4);
    EXPECT_EQ(labels(find(caption, "Animation · this caption").entries),
              (QStringList{"Clean", "Word Pop", "Word Highlight", "Word Shake", "Word Rise"}));
    // Lane A is offered although the pieces already lie on it.
    EXPECT_EQ(labels(find(caption, "Move linked titles to track").entries), (QStringList{"Captions · shared", "Lower thirds · shared"}));
    EXPECT_EQ(labels(find(entriesOf(c1), "Hooks").entries),
              (QStringList{"Replace Background", "Big Words Intro", "Freeze-frame Hook"}));
    EXPECT_EQ(labels(find(entriesOf(c1), "Speed · ripple following clips").entries), QStringList{"50%"});
}

TEST_F(TimelineBlockMenuTest, EnablingFollowsThePasteboardTheSnapshotAndTheSelection)
{
    begin();
    EXPECT_FALSE(find(entriesOf(c1), "Paste at playhead · Ctrl+V").enabled);
    EXPECT_FALSE(find(entriesOf(c1), "Paste Attributes… · Ctrl+Shift+V").enabled);
    EXPECT_FALSE(find(entriesOf(t6), "Link selected title pieces").enabled) << "one title alone";
    // Clip 1 ends at 4 and clip 2 starts at 10, so there is no cut between them to heal.
    EXPECT_FALSE(find(entriesOf(c1), "Heal cut").enabled);
    // Two separate stores are filled here: Copy enables pasting at the playhead, Copy Attributes
    // enables pasting attributes.
    choose(c1, "Copy · Ctrl+C");
    choose(c1, "Copy Attributes");
    EXPECT_TRUE(find(entriesOf(c1), "Paste at playhead · Ctrl+V").enabled);
    EXPECT_TRUE(find(entriesOf(c1), "Paste Attributes… · Ctrl+Shift+V").enabled);

    // Title 3 is selected before it is in the project. That works because no entries are asked for
    // until the design below contains it.
    items = {t6, Selection::title(uid(3))};
    VideoDesign withThird = design;
    withThird.titles.append(onLane(title(3, 44, 46), "B"));
    design = withThird;
    EXPECT_TRUE(find(entriesOf(t6), "Link selected title pieces").enabled);
    choose(t6, "Link selected title pieces");
    EXPECT_EQ(TitlePieceLinks::members(t6, design).size(), 2);
}

struct SplitCase {
    const char* name;
    double position;
    bool enabled;
};

// The margin is 1/30 s, about 0.033. At 0.03 the playhead is too near the start of clip 1, and at
// 3.97 too near its end. At 1.03 it is well inside the clip but only 0.03 into the sound that
// starts at 1, so the entry is off; at 1 + 1/30 it is on. A position that is not a number must
// also leave it off.
class TimelineSplitEntryTest : public TimelineBlockMenuTest, public ::testing::WithParamInterface<SplitCase> {};

// Clip 1 [0, 4] with its linked sound [1, 4]: 1/30 s inside both, whatever the project's rate.
TEST_P(TimelineSplitEntryTest, ThePlayheadMustLieAFrameInsideTheItemAndItsPartner)
{
    VideoDesign initial = project();
    // At 60 frames a second one project frame is about 0.017 s, so 0.03 would pass if the margin
    // followed the project's rate.
    initial.timelineFPS = 60;
    // Linked here, unlike in project(), so that the sound's start limits the split too.
    pair(initial.clips[0], initial.audio[0], true);
    begin(initial, GetParam().position);
    EXPECT_EQ(find(entriesOf(c1), "Split at playhead").enabled, GetParam().enabled);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimelineSplitEntryTest,
                         ::testing::Values(SplitCase{"Inside", 2, true}, SplitCase{"NearTheStart", 0.03, false},
                                           SplitCase{"NearThePartnersStart", 1.03, false},
                                           SplitCase{"AFrameFromThePartnersStart", 1 + 1.0 / 30, true},
                                           SplitCase{"NearTheEnd", 3.97, false},
                                           SplitCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimelineBlockMenuTest, ABlockOutsideTheSelectionActsAlone)
{
    begin();
    // Clip 1 is left out of the selection, so its entries must act on it and not on clip 2 and
    // title 6.
    items = {c2, t6};
    selection = c2;

    choose(c1, "Copy · Ctrl+C");
    EXPECT_EQ(TimelineClipboard::read(pasteboard)->items(), QSet<Selection>{c1}) << "its sound is not linked";
    choose(c1, "Duplicate · Ctrl+D");
    EXPECT_EQ(design.clips.size(), 3) << "only clip 1 was copied";

    choose(c2, "Copy Attributes");
    choose(c1, "Paste Attributes… · Ctrl+Shift+V");
    EXPECT_EQ(state->pasteTargets(), QSet<Selection>{c1});

    // Set again so that the deletion does not depend on what duplicating and pasting left
    // selected.
    items = {c2, t6};
    choose(t4, "Delete from timeline");
    // Of three titles only title 6 remains. The selection is cleared even though clip 2 and title
    // 6 still exist.
    EXPECT_EQ(design.titles.size(), 1) << "the title's linked piece goes too";
    EXPECT_TRUE(items.isEmpty());
    EXPECT_FALSE(selection);
}

TEST_F(TimelineBlockMenuTest, CopyAttributesWithNothingToCopyKeepsTheEarlierSnapshot)
{
    VideoDesign initial = project();
    initial.clips[1].opacity = 0.5;
    begin(initial);
    choose(c2, "Copy Attributes");
    const auto copied = state->copiedAttributes();
    ASSERT_TRUE(copied);
    // Asked for directly, since the full menu of a title has no attribute entries.
    find(menu->attributeMenu(t6, {t6}), "Copy Attributes").action();
    EXPECT_EQ(state->copiedAttributes(), copied);
}

TEST_F(TimelineBlockMenuTest, EntriesWriteTheProjectAndTheSelection)
{
    // The steps below build on each other, so their order matters. The playhead at 2 is for the
    // split of clip 1 further down.
    begin(project(), 2);
    choose(t4, "Animation · this caption", "Word Pop");
    EXPECT_EQ(design.titles.at(0).captionStyle, CaptionStyle::wordPop);

    choose(t6, "Move title to track", "Captions · shared");
    EXPECT_EQ(design.titles.at(2).titleTrackID, QStringLiteral("A"));
    EXPECT_EQ(titleTrack, QStringLiteral("A"));

    choose(t4, "Copy linked titles to track", "Lower thirds · shared");
    // Three titles plus copies of both linked pieces. The copies are appended, so the first one is
    // at index 3 and becomes the primary selection.
    ASSERT_EQ(design.titles.size(), 5);
    EXPECT_EQ(items.size(), 2);
    EXPECT_EQ(titleTrack, QStringLiteral("B"));
    EXPECT_EQ(selection, Selection::title(design.titles.at(3).id));

    // Title 4 is outside the selection, which holds the two copies, and afterwards it is the only
    // item selected.
    choose(t4, "Unlink title pieces");
    EXPECT_EQ(TitlePieceLinks::members(t4, design).size(), 1);
    EXPECT_EQ(items, QSet<Selection>{t4});

    choose(c1, "Hide this clip's captions");
    EXPECT_EQ(labels(entriesOf(c1)).count("Show this clip's captions"), 1);

    choose(c1, "Relink audio and video");
    EXPECT_TRUE(VideoTimelineEditing::isLinked(c1, design));
    choose(c1, "Unlink audio and video");
    EXPECT_FALSE(VideoTimelineEditing::isLinked(c1, design));

    choose(c1, "Split at playhead");
    ASSERT_EQ(design.clips.size(), 3);
    ASSERT_TRUE(selection);
    // The split turns [0, 4] into [0, 2] and [2, 4] and selects the right part, whose start
    // touches the left part's end, so the cut can be healed.
    const Selection right = *selection;
    EXPECT_EQ(VideoTimelineEditing::range(right, design)->position, 2);
    EXPECT_TRUE(find(entriesOf(right), "Heal cut").enabled);
    choose(right, "Heal cut");
    EXPECT_EQ(design.clips.size(), 2);
    // The left part kept the id of clip 1, so healing brings the selection back to it.
    EXPECT_EQ(selection, c1);

    choose(c2, "Move playhead to start");
    EXPECT_EQ(seeks, QList<double>{10});
    choose(c1, "Hooks", "Freeze-frame Hook");
    choose(c1, "Auto-caption this clip…");
    EXPECT_EQ(hooks, (QList<std::pair<CreatorHook, Selection>>{{CreatorHook::freeze, c1}}));
    EXPECT_EQ(autoCaptioned, QList<Selection>{c1});

    // Clip 2 is already among the selected items, so Select makes it the primary one without
    // dropping clip 1.
    items = {c1, c2};
    choose(c2, "Select");
    EXPECT_EQ(selection, c2);
    EXPECT_EQ(items, (QSet<Selection>{c1, c2}));
    EXPECT_TRUE(state->focused());
}

} // namespace
