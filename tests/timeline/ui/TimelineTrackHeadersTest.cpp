/*
 * Drives the timeline's header column through synthetic clicks, hovers, drags and menu triggers,
 * then checks what reached the design, the selection and the lane order. The fixture holds the
 * state that a VideoTimelineView reads and writes through its input lambdas, so a test can set a
 * field before an action and read it back afterwards. Tests that need the whole view call open()
 * first, while two others build an effect strip directly over a small counted binding. An edit can
 * replace headers, slots and menus, so these are mostly looked up again after a change and pending
 * deletions are flushed first.
 */
#include "timeline/ui/TimelineOverlayHeaders.h"

#include "../TimelineTestProject.h"

#include "timeline/TimelineClipboard.h"
#include "timeline/TimelineEffectChain.h"
#include "timeline/TimelineViewSettings.h"
#include "timeline/ui/TimelineEffectSlot.h"
#include "timeline/ui/TimelineEffectStrips.h"
#include "timeline/ui/TimelineTrackGrip.h"
#include "timeline/ui/VideoTimelineView.h"

#include "render/overlays/OverlayTrackFX.h"

#include "editor/VideoDesignBinding.h"

#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"

#include "base/UserDefaults.h"
#include "base/UserDefaultsNotifier.h"

#include "support/ScreenGrab.h"

#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace TimelineTestProject;
using Selection = VideoTimelineSelection;

namespace {

// Leaves separators out, so that text lists and first() refer to real actions however the menu is
// grouped.
QList<QAction*> entries(QMenu& menu)
{
    QList<QAction*> found;
    for (QAction* action : menu.actions())
        if (!action->isSeparator())
            found.append(action);
    return found;
}

QStringList texts(QMenu& menu)
{
    QStringList found;
    for (QAction* action : entries(menu))
        found.append(action->text());
    return found;
}

// A missing text records a non-fatal failure and gives null, so the test goes on; trigger() checks
// for that before it uses the action.
QAction* entry(QMenu& menu, const QString& text)
{
    for (QAction* action : entries(menu))
        if (action->text() == text)
            return action;
    ADD_FAILURE() << "no menu entry " << text.toStdString();
    return nullptr;
}

void trigger(QMenu& menu, const QString& text)
{
    if (QAction* action = entry(menu, text))
        action->trigger();
    // An action may discard widgets with deleteLater, and those deletions wait for an event loop.
    // Delivering them here, for any receiver, keeps later lookups from finding stale widgets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Sends the enter or leave event straight to the widget, so the result does not depend on where
// the real pointer is.
void hover(QWidget* widget, bool inside)
{
    if (inside) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(widget, &leave);
    }
}

// Prefers the text of a section hint and falls back to the plain tooltip, so a check holds for
// whichever of the two a control uses.
QString helpOf(QWidget* widget)
{
    const CreatorSectionHint* hint = CreatorSectionHint::of(widget, true);
    return hint ? hint->text() : widget->toolTip();
}

// A grip gesture as the window system delivers it, in global positions measured from the press,
// since the dragged row moves under the pointer.
void mouse(QWidget* widget, QEvent::Type type, double dy)
{
    // Kept between calls, so a gesture must begin with a press, and two gestures cannot overlap.
    // The later events add dy to this fixed point: a press at local (9, 12) followed by dy 40 is
    // 40 pixels lower on screen, yet is local (9, 12) again if the row has itself moved down by
    // 40.
    static QPointF press;
    if (type == QEvent::MouseButtonPress)
        press = widget->mapToGlobal(QPointF(9, 12));
    const QPointF global = press + QPointF(0, dy);
    // The local position is worked out anew from the global one for each event, because the widget
    // may have moved since the last. On release the set of held buttons is empty, as the left
    // button is already up.
    QMouseEvent event(type, widget->mapFromGlobal(global), global, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Stands in for a design field behind a binding. The binding's lambdas hold a pointer to this
// object, so it must stay in place and outlive any strip built on it. Each call of the setter
// counts as a write, even when the value is unchanged; direct changes to value are not counted.
template <typename Value>
struct Held {
    Value value;
    int writes = 0;
    TimelineBinding<Value> binding()
    {
        return {[this] { return value; }, [this](const Value& next) {
                    value = next;
                    ++writes;
                }};
    }
};

class TimelineTrackHeadersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The height goes in before the store becomes the standard one and before the
        // announcement, so whoever reacts to the announcement already reads 61.
        defaults->setValue(TimelineViewSettings::trackHeightKey, 61);
        UserDefaults::setStandard(defaults);
        UserDefaultsNotifier::shared().announce({});
    }
    void TearDown() override
    {
        // The view goes first, so that it is no longer there when the defaults are switched back
        // and announced.
        view.reset();
        UserDefaults::setStandard(nullptr);
        UserDefaultsNotifier::shared().announce({});
    }

    // The order matters to the tests: lane B is index 1 in both titleTracks and titles. The titles
    // are built with 10, 11 and 12, which leaves 20 free for one added later, and the clip and the
    // graphic use 1 and 30.
    static VideoDesign project()
    {
        VideoDesign design;
        design.tracks.append(VideoTimelineTrack(uid(40), QStringLiteral("B-roll"), VideoTrackKind::video));
        design.clips = {clip(1, 0, 6)};
        int n = 10;
        for (const char* id : {"A", "B", "C"}) {
            design.titleTracks.append(VideoTitleTrack(std::nullopt, QString::fromLatin1(id)));
            VideoTitle lettering = title(n++, 0, 2);
            lettering.titleTrackID = QString::fromLatin1(id);
            design.titles.append(lettering);
        }
        design.graphics = {graphic(30, 1, 3)};
        VideoVisualEffects graphicsChain;
        graphicsChain.effectSlots = {VideoEffectSlot(VideoEffectKind::blur), VideoEffectSlot(VideoEffectKind::sepia)};
        // Two slots on the graphics track give its header rows to show from the start.
        design.graphicsTrackEffects = graphicsChain;
        return design;
    }

    // Builds and shows the view on the fixture's fields. The lambdas capture the fixture itself,
    // so a field set by a test after this call is what the view reads next.
    void open()
    {
        VideoTimelineView::Inputs inputs;
        inputs.tool = {[] { return EditorTool::select; }, [](const EditorTool&) {}};
        inputs.design = &design;
        inputs.selection = {[this] { return selection; }, [this](const auto& value) { selection = value; }};
        inputs.selectedTitleTrackID = {[this] { return titleTrack; }, [this](const auto& value) { titleTrack = value; }};
        inputs.selectedItems = {[this] { return items; }, [this](const auto& value) { items = value; }};
        inputs.onSeek = [](double) {};
        inputs.onSelectOverlayTrack = [this](const QString& key) { opened.append(key); };
        // Starts and ends are counted apart, so a drag that begins an edit without finishing it
        // shows up as a difference.
        inputs.onEditingChanged = [this](bool editing) { editing ? ++editingStarts : ++editingEnds; };
        inputs.position = 4;
        view = std::make_unique<VideoTimelineView>(std::move(inputs), pasteboard);
        view->resize(1000, 640);
        view->show();
        // Visibility checks and mapping to global positions need a window that is really on
        // screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // Dereferences the view and its headers, so open() must have run.
    TimelineOverlayHeaders& headers() const { return *view->overlayHeaders(); }
    // Gives null once the lane is gone, which the deletion test relies on.
    TimelineTitleTrackHeader* lane(const char* id) const { return headers().titleHeader(QString::fromLatin1(id)); }

    // Reads the order from the computed layout and not from the design, so a test sees what the
    // header column is laid out from.
    QStringList laneIDs() const
    {
        QStringList ids;
        for (const TitleTimelineLane& lane : view->state().layout().overlayLayout.titleLanes)
            ids.append(lane.id);
        return ids;
    }

    // Fills a new menu on each call, so enabled states reflect the design and pasteboard at that
    // moment. The caller owns the menu; used as a temporary, it lives until the end of the full
    // expression, long enough to query or trigger an entry.
    std::unique_ptr<QMenu> menuOf(TimelineTitleTrackHeader* header) const
    {
        auto menu = std::make_unique<QMenu>();
        header->fillMenu(*menu);
        return menu;
    }

    std::shared_ptr<MemoryUserDefaults> defaults = std::make_shared<MemoryUserDefaults>();
    VideoDesignBinding design{project()};
    MemoryPasteboard pasteboard;
    std::optional<Selection> selection;
    std::optional<QString> titleTrack;
    QSet<Selection> items;
    QStringList opened;
    int editingStarts = 0;
    int editingEnds = 0;
    // Declared last and so destroyed first, while the fields that its lambdas refer to still
    // exist.
    std::unique_ptr<VideoTimelineView> view;
};

TEST_F(TimelineTrackHeadersTest, TitleHeaderSelectsShowsAndHides)
{
    open();
    TimelineTitleTrackHeader* header = lane("B");
    ASSERT_TRUE(header);
    const QString label = header->lane().label;
    EXPECT_EQ(header->menuButton()->accessibleName(), QStringLiteral("Track actions: ") + label);
    EXPECT_EQ(helpOf(header->selectButton()), QStringLiteral("Select this title track and inspect its effects."));
    // rgb() leaves out the alpha, so the tint and its strength are checked separately. The
    // tolerance allows for rounding in the stored alpha.
    EXPECT_EQ(header->background().rgb(), QColor(255, 45, 85).rgb());
    EXPECT_NEAR(header->background().alphaF(), 0.06, 0.01);
    saveScreen(*view);

    view->setSelectedTrackKeys({QStringLiteral("B")});
    EXPECT_EQ(header->background().rgb(), AppStyle::colors().accent.rgb());
    EXPECT_NEAR(header->background().alphaF(), 0.18, 0.01);

    // Both kinds of selection are filled beforehand, so that the click has something to clear.
    selection = Selection::video(uid(1));
    items = {Selection::video(uid(1))};
    QTest::mouseClick(header->selectButton(), Qt::LeftButton);
    EXPECT_EQ(titleTrack, QStringLiteral("B"));
    EXPECT_FALSE(selection);
    EXPECT_TRUE(items.isEmpty());
    EXPECT_EQ(opened, QStringList{"B"});

    EXPECT_EQ(header->eyeButton()->symbol(), QStringLiteral("eye"));
    EXPECT_EQ(header->eyeButton()->accessibleName(), QStringLiteral("Hide ") + label);
    EXPECT_EQ(helpOf(header->eyeButton()),
              QStringLiteral("Show or hide this track in previews and exports. V toggles selected tracks."));
    QTest::mouseClick(header->eyeButton(), Qt::LeftButton);
    EXPECT_TRUE(design.value().hiddenOverlayTracks.contains(QStringLiteral("B")));
    EXPECT_EQ(lane("B")->eyeButton()->symbol(), QStringLiteral("eye.slash"));
    EXPECT_EQ(lane("B")->eyeButton()->accessibleName(), QStringLiteral("Show ") + label);
}

// The steps build on each other: titles added, pasted or duplicated early on count in the later
// checks, so reordering the steps changes the expected numbers.
TEST_F(TimelineTrackHeadersTest, TitleMenuRunsEveryEntry)
{
    open();
    auto menu = menuOf(lane("A"));
    EXPECT_EQ(texts(*menu), (QStringList{"Add title at playhead", "Copy track titles", "Paste titles here at playhead",
                                         "Duplicate track to", "Move track up", "Move track down",
                                         "Delete track and its titles"}));
    // A is the first lane and cannot go up; C is the last and cannot go down. Paste is disabled
    // because nothing has been copied yet.
    EXPECT_FALSE(entry(*menu, QStringLiteral("Move track up"))->isEnabled());
    EXPECT_TRUE(entry(*menu, QStringLiteral("Move track down"))->isEnabled());
    EXPECT_FALSE(entry(*menuOf(lane("C")), QStringLiteral("Move track down"))->isEnabled());
    EXPECT_FALSE(entry(*menu, QStringLiteral("Paste titles here at playhead"))->isEnabled());

    QMenu* duplicate = entry(*menu, QStringLiteral("Duplicate track to"))->menu();
    ASSERT_TRUE(duplicate);
    // The shared entry comes first, followed by one entry per destination in the design's own
    // order.
    QStringList destinations{QStringLiteral("Shared · all videos")};
    for (VideoDestination destination : design.value().destinations)
        destinations.append(displayName(destination));
    EXPECT_EQ(texts(*duplicate), destinations);

    // Add: the new title is selected, the multiple selection stays.
    items = {Selection::video(uid(1))};
    trigger(*menu, QStringLiteral("Add title at playhead"));
    ASSERT_TRUE(selection);
    EXPECT_EQ(titleTrack, QStringLiteral("A"));
    EXPECT_EQ(items, QSet<Selection>{Selection::video(uid(1))});

    // Copying only clips leaves paste disabled; copying the lane's titles enables it.
    view->state().copyRegions({Selection::video(uid(1))});
    EXPECT_FALSE(entry(*menuOf(lane("C")), QStringLiteral("Paste titles here at playhead"))->isEnabled());
    trigger(*menuOf(lane("A")), QStringLiteral("Copy track titles"));
    menu = menuOf(lane("C"));
    ASSERT_TRUE(entry(*menu, QStringLiteral("Paste titles here at playhead"))->isEnabled());
    trigger(*menu, QStringLiteral("Paste titles here at playhead"));
    // Lane A held one title from project() and gained one from the add step, so copying it and
    // pasting gives two. The paste replaces the earlier multiple selection, which held the clip.
    EXPECT_EQ(items.size(), 2);
    EXPECT_EQ(titleTrack, QStringLiteral("C"));
    for (const VideoTitle& title : design.value().titles) {
        if (items.contains(Selection::title(title.id))) {
            EXPECT_EQ(title.titleTrackID, QStringLiteral("C"));
        }
    }

    menu = menuOf(lane("B"));
    trigger(*entry(*menu, QStringLiteral("Duplicate track to"))->menu(), QStringLiteral("Shared · all videos"));
    ASSERT_TRUE(titleTrack);
    // The copy lands directly below its source and becomes the selected track: A, B, copy, C, so
    // it is at index 2.
    EXPECT_EQ(laneIDs().size(), 4);
    EXPECT_EQ(laneIDs().at(2), *titleTrack);

    trigger(*menuOf(lane("A")), QStringLiteral("Move track down"));
    // Only the first two places are compared, since the copy has a generated id. The full order is
    // now B, A, copy, C.
    EXPECT_EQ(laneIDs().mid(0, 2), (QStringList{"B", "A"}));

    // Selects the lane about to be deleted, so that the check below shows the deletion clearing
    // it.
    titleTrack = QStringLiteral("B");
    trigger(*menuOf(lane("B")), QStringLiteral("Delete track and its titles"));
    EXPECT_FALSE(laneIDs().contains(QStringLiteral("B")));
    EXPECT_FALSE(titleTrack);
    EXPECT_FALSE(selection);
    EXPECT_FALSE(lane("B"));
}

TEST_F(TimelineTrackHeadersTest, TrackStyleMenuComesFromTheCaptionsAndFollowsItsLane)
{
    QStringList menus;
    QMap<QString, qsizetype> titlesHanded;
    // The factory is shared by the whole process, so it must be set before open() creates the
    // headers and cleared again afterwards.
    TimelineCaptionTrackStyleMenu::factory() = [&](VideoTimelineViewState&, const TitleTimelineLane& lane) {
        menus.append(lane.id);
        auto* menu = new QToolButton;
        menu->setObjectName(QStringLiteral("trackStyleMenu"));
        // Copied because the update callback is called long after this lane reference has gone.
        const QString id = lane.id;
        return TimelineCaptionTrackStyleMenu::Control{
            menu, [&titlesHanded, id](const TitleTimelineLane& now) { titlesHanded[id] = now.titles.size(); }};
    };
    open();
    // Cleared before the first assertion, so a failure cannot leave a factory behind that refers
    // to this test's locals. The later update then has to go through the control made during
    // open().
    TimelineCaptionTrackStyleMenu::factory() = nullptr;
    EXPECT_EQ(menus, (QStringList{"A", "B", "C"}));
    auto* menu = lane("B")->findChild<QToolButton*>(QStringLiteral("trackStyleMenu"));
    ASSERT_TRUE(menu);
    EXPECT_EQ(lane("B")->styleMenu(), menu);
    EXPECT_EQ(titlesHanded.value(QStringLiteral("B")), 1);

    // A title added later reaches the control the header made at first.
    VideoDesign next = design.value();
    VideoTitle later = title(20, 3, 4);
    later.titleTrackID = QStringLiteral("B");
    next.titles.append(later);
    design.write(next);
    // Lets the view take up the written design before the headers are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(menus.size(), 3) << "made once per header";
    EXPECT_EQ(lane("B")->styleMenu(), menu);
    // B goes from one title to two, while the last count handed over for A is still one.
    EXPECT_EQ(titlesHanded.value(QStringLiteral("B")), 2);
    EXPECT_EQ(titlesHanded.value(QStringLiteral("A")), 1);
}

TEST_F(TimelineTrackHeadersTest, CaptionStyleDropRestylesTheLane)
{
    open();
    // The parser and the restyling step are supplied by the test, so what is checked is the
    // header's part: passing on the payload, the design and the ids of its lane's titles.
    view->state().captionStyleDrop.parse = [](const QString& payload) {
        return payload == QStringLiteral("style:wordPop") ? std::optional(CaptionStyle::wordPop) : std::nullopt;
    };
    view->state().captionStyleDrop.apply = [](VideoDesign& project, CaptionStyle style, const QSet<QUuid>& ids,
                                              const std::optional<QString>&) {
        for (VideoTitle& title : project.titles)
            if (ids.contains(title.id))
                title.captionStyle = style;
    };
    for (const auto& [payload, accepted] : {std::pair{"plain words", false}, std::pair{"style:wordPop", true}}) {
        QMimeData data;
        data.setText(QString::fromLatin1(payload));
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(lane("B"), &enter);
        // Both payloads are accepted on entering; the text is judged on the drop, where the parser
        // returns nothing for the plain words.
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(lane("B"), &drop);
        EXPECT_EQ(drop.isAccepted(), accepted) << payload;
    }
    // Index 1 is the title on lane B and is restyled; index 0, on lane A, stays without a style.
    EXPECT_EQ(design.value().titles.at(1).captionStyle, CaptionStyle::wordPop);
    EXPECT_FALSE(design.value().titles.at(0).captionStyle);
}

TEST_F(TimelineTrackHeadersTest, TitleStripAddsBypassesReordersAndRemoves)
{
    open();
    TimelineVisualSlots* strip = lane("B")->effects();
    ASSERT_TRUE(strip->addButton());
    // Built from the same kinds that the strip should offer, so the menu's order is checked too.
    // The LUT entry is an extra one after these eight.
    QStringList offered;
    for (VideoEffectKind kind : TimelineEffectChain::addableKinds(OverlayTrackFX::kinds()))
        offered.append(title(kind));
    EXPECT_EQ(offered.size(), 8);
    EXPECT_EQ(texts(*strip->addButton()->menu()), offered + QStringList{"Import LUT in inspector…"});
    EXPECT_EQ(strip->addButton()->accessibleName(), QStringLiteral("Add effect to ") + lane("B")->lane().label);

    trigger(*strip->addButton()->menu(), offered.at(0));
    trigger(*lane("B")->effects()->addButton()->menu(), offered.at(1));
    // Each added effect also opens the track, so two additions report B twice.
    EXPECT_EQ(opened, (QStringList{"B", "B"}));
    // Reads the design afresh on each call. A track without effects has no stored chain, so an
    // empty one takes its place.
    const auto chain = [&] { return design.value().titleTracks.at(1).effects.value_or(VideoVisualEffects()); };
    ASSERT_EQ(chain().effectSlots.size(), 2);

    strip = lane("B")->effects();
    QList<TimelineEffectSlot*> slotWidgets = strip->slotWidgets();
    ASSERT_EQ(slotWidgets.size(), 2);
    TimelineEffectSlot* first = slotWidgets.first();
    // The buttons stay hidden until the pointer enters the slot, hence the hover before each click
    // on them.
    EXPECT_FALSE(first->powerButton()->isVisible());
    EXPECT_FALSE(first->removeButton()->isVisible());
    hover(first, true);
    EXPECT_TRUE(first->powerButton()->isVisible());
    EXPECT_EQ(first->powerButton()->accessibleName(), QStringLiteral("Bypass ") + offered.at(0));
    EXPECT_EQ(helpOf(first->powerButton()), QStringLiteral("Turn off this effect; keep its settings"));
    EXPECT_EQ(helpOf(first->removeButton()), QStringLiteral("Remove only this effect from the track · Ctrl-Z to undo"));
    QTest::mouseClick(first->powerButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(chain().effectSlots.at(0).enabled);
    // The bypass can rebuild the rows, so the slot is looked up again and not reused through the
    // old pointer.
    first = lane("B")->effects()->slotWidgets().first();
    hover(first, true);
    EXPECT_EQ(helpOf(first->powerButton()), QStringLiteral("Turn this effect back on"));
    hover(first, false);
    EXPECT_FALSE(first->powerButton()->isVisible());

    QMenu slotMenu;
    lane("B")->effects()->fillSlotMenu(slotMenu, 0);
    // The first entry reads "Enable" because slot 0 was bypassed just above.
    EXPECT_EQ(texts(slotMenu), (QStringList{"Enable", "Move up", "Move down", "Remove effect"}));
    EXPECT_FALSE(entry(slotMenu, QStringLiteral("Move up"))->isEnabled());
    EXPECT_TRUE(entry(slotMenu, QStringLiteral("Move down"))->isEnabled());
    // The id identifies the slot itself, so the check follows it from index 0 to index 1 whatever
    // its kind.
    const QUuid moved = chain().effectSlots.at(0).id;
    trigger(slotMenu, QStringLiteral("Move down"));
    EXPECT_EQ(chain().effectSlots.at(1).id, moved);
    QMenu lastMenu;
    lane("B")->effects()->fillSlotMenu(lastMenu, 1);
    EXPECT_FALSE(entry(lastMenu, QStringLiteral("Move down"))->isEnabled());

    first = lane("B")->effects()->slotWidgets().first();
    hover(first, true);
    QTest::mouseClick(first->removeButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(chain().effectSlots.size(), 1);
    EXPECT_EQ(lane("B")->effects()->slotWidgets().size(), 1);
    saveScreen(*view->headerColumn(), QStringLiteral("effects"));
}

TEST_F(TimelineTrackHeadersTest, StripLimitsAndChainBypass)
{
    Held<VideoVisualEffects> chain;
    // Fifteen slots leave room for exactly one more. Film grain makes sixteen and the add button
    // disappears; removing one brings the count back to fifteen and the button returns.
    for (int n = 0; n < 15; ++n)
        chain.value.effectSlots.append(VideoEffectSlot(VideoEffectKind::vignette));
    TimelineVisualSlots strip(chain.binding(), TimelineEffectChain::allKinds(), {});
    ASSERT_TRUE(strip.addButton());
    EXPECT_EQ(texts(*strip.addButton()->menu()).size(), 13);
    trigger(*strip.addButton()->menu(), title(VideoEffectKind::filmGrain));
    EXPECT_FALSE(strip.addButton());
    QMenu menu;
    strip.fillSlotMenu(menu, 3);
    trigger(menu, QStringLiteral("Remove effect"));
    EXPECT_TRUE(strip.addButton());

    // These changes bypass the binding, so the strip does not hear of them until sync().
    chain.value.enabled = false;
    chain.value.brightness = 0.3;
    strip.sync();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The non-zero brightness adds a leading row for adjustments outside the slots: 15 + 1 = 16.
    // With the chain switched off, each row counts as inactive although the slots' own switches
    // were not touched.
    ASSERT_EQ(strip.slotWidgets().size(), 16);
    EXPECT_EQ(strip.slotWidgets().first()->name(), QStringLiteral("Existing adjustments"));
    for (TimelineEffectSlot* slot : strip.slotWidgets())
        EXPECT_FALSE(slot->active());

    // Reset so that the six writes counted below belong to removing the adjustments row alone. The
    // fifteen slots remain.
    chain.writes = 0;
    hover(strip.slotWidgets().first(), true);
    QTest::mouseClick(strip.slotWidgets().first()->removeButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(chain.writes, 6);
    EXPECT_EQ(strip.slotWidgets().size(), 15);
}

TEST_F(TimelineTrackHeadersTest, GraphicsHeaderAndMenu)
{
    open();
    TimelineGraphicsTrackHeader* header = headers().graphicsHeader();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->menuButton()->accessibleName(), QStringLiteral("Graphics track actions"));
    EXPECT_EQ(header->effects()->slotWidgets().size(), 2);
    // Unlike the title header, which clears the selection when clicked, this one leaves a selected
    // graphic as it is.
    selection = Selection::graphic(uid(30));
    QTest::mouseClick(header->selectButton(), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{"graphics"});
    EXPECT_EQ(selection, Selection::graphic(uid(30)));
    EXPECT_EQ(header->eyeButton()->accessibleName(), QStringLiteral("Hide Graphics"));

    QMenu menu;
    header->fillMenu(menu);
    EXPECT_EQ(texts(menu), (QStringList{"Hide track", "Delete track and its graphics · all formats"}));
    trigger(menu, QStringLiteral("Hide track"));
    EXPECT_EQ(headers().graphicsHeader()->eyeButton()->symbol(), QStringLiteral("eye.slash"));
    // A second menu is needed because the wording is chosen when the menu is filled, and the track
    // is now hidden.
    QMenu hidden;
    headers().graphicsHeader()->fillMenu(hidden);
    EXPECT_EQ(entries(hidden).first()->text(), QStringLiteral("Show track"));
    // Deleting while the track is hidden and a graphic is selected lets the checks below show that
    // the hidden mark and the selection go along with the graphics and their effects.
    trigger(hidden, QStringLiteral("Delete track and its graphics · all formats"));
    EXPECT_TRUE(design.value().graphics.isEmpty());
    EXPECT_FALSE(design.value().graphicsTrackEffects);
    EXPECT_FALSE(design.value().hiddenOverlayTracks.contains(QStringLiteral("graphics")));
    EXPECT_FALSE(selection);
    EXPECT_FALSE(headers().graphicsHeader());
}

TEST_F(TimelineTrackHeadersTest, AudioColumnPresetsCleanupAndPlugins)
{
    Held<VideoAudioEffects> stage;
    AudioPluginSlot plugin;
    plugin.name = QStringLiteral("Room Tone");
    stage.value.plugins = {plugin};
    int selects = 0;
    // Declared after stage, so it is destroyed first and takes the strip with it; the layout makes
    // the host the strip's parent.
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* strip = new TimelineAudioSlots(stage.binding(), QStringLiteral("Dialogue"), [&] { ++selects; });
    column->addWidget(strip);
    host.resize(220, 150);
    host.show();
    EXPECT_EQ(strip->addButton()->accessibleName(), QStringLiteral("Add effect to Dialogue"));
    EXPECT_EQ(texts(*strip->addButton()->menu()),
              (QStringList{"Voice cleanup", "Telephone", "Audio plug-in…"}));
    ASSERT_EQ(strip->slotWidgets().size(), 1);

    trigger(*strip->addButton()->menu(), QStringLiteral("Telephone"));
    // One preset makes three separate writes to the binding but calls the select callback once.
    EXPECT_EQ(stage.writes, 3);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(stage.value.highPassHz, 300);
    EXPECT_EQ(stage.value.lowPassHz, 3400);
    // The second preset overwrites the filter values of the first, 300 and 3400 becoming 80 and
    // 16000. It adds no further row, so there are two: the cleanup row and the plug-in.
    trigger(*strip->addButton()->menu(), QStringLiteral("Voice cleanup"));
    EXPECT_EQ(stage.value.highPassHz, 80);
    EXPECT_EQ(stage.value.lowPassHz, 16000);
    EXPECT_TRUE(stage.value.filtersEnabled);
    ASSERT_EQ(strip->slotWidgets().size(), 2);
    EXPECT_EQ(strip->slotWidgets().first()->name(), QStringLiteral("Audio cleanup"));
    saveScreen(host);

    QMenu pluginMenu;
    // The index counts plug-ins, not rows: the cleanup row comes first, yet 0 still means the
    // plug-in in the second row.
    strip->fillPluginMenu(pluginMenu, 0);
    EXPECT_EQ(texts(pluginMenu), (QStringList{"Bypass", "Remove effect"}));
    trigger(pluginMenu, QStringLiteral("Bypass"));
    EXPECT_FALSE(stage.value.plugins.first().enabled);
    QMenu bypassed;
    strip->fillPluginMenu(bypassed, 0);
    EXPECT_EQ(entries(bypassed).first()->text(), QStringLiteral("Enable"));

    stage.writes = 0;
    TimelineEffectSlot* cleanup = strip->slotWidgets().first();
    hover(cleanup, true);
    QTest::mouseClick(cleanup->removeButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(stage.writes, 3);
    // Removal puts the cutoffs back to 0 and 20000, and the row goes even though filtersEnabled
    // stays true.
    EXPECT_EQ(stage.value.highPassHz, 0);
    EXPECT_EQ(stage.value.lowPassHz, 20000);
    EXPECT_TRUE(stage.value.filtersEnabled);
    ASSERT_EQ(strip->slotWidgets().size(), 1);
    EXPECT_EQ(strip->slotWidgets().first()->name(), QStringLiteral("Room Tone"));
}

TEST_F(TimelineTrackHeadersTest, GripDragsReorderCancelAndStayPut)
{
    open();
    ASSERT_EQ(laneIDs(), (QStringList{"A", "B", "C"}));
    TimelineTrackGrip* grip = lane("B")->grip();
    EXPECT_EQ(grip->size(), QSize(18, 24));
    EXPECT_EQ(grip->accessibleName(), QStringLiteral("Drag to reorder track"));
    EXPECT_EQ(grip->cursor().shape(), Qt::OpenHandCursor);

    // Within its own place: nothing moves.
    mouse(grip, QEvent::MouseButtonPress, 0);
    mouse(grip, QEvent::MouseMove, 2); // below the minimum drag
    EXPECT_FALSE(view->state().draggingTrackID);
    mouse(grip, QEvent::MouseMove, 20);
    // A move of 20 starts the drag but still points at B itself, so the release changes nothing.
    // It counts as one edit, with a start and an end.
    EXPECT_EQ(view->state().trackDropID, QStringLiteral("B"));
    mouse(grip, QEvent::MouseButtonRelease, 20);
    EXPECT_EQ(laneIDs(), (QStringList{"A", "B", "C"}));

    // Cancelled: the grip hides mid-drag.
    mouse(grip, QEvent::MouseButtonPress, 0);
    mouse(grip, QEvent::MouseMove, 40);
    EXPECT_EQ(view->state().trackDropID, QStringLiteral("C"));
    EXPECT_TRUE(view->state().trackDropAfter);
    EXPECT_EQ(grip->cursor().shape(), Qt::ClosedHandCursor);
    // Hiding ends the drag without a release event: the drag state is cleared, the second edit is
    // closed and the order stays.
    grip->hide();
    EXPECT_FALSE(view->state().draggingTrackID);
    EXPECT_EQ(editingEnds, 2);
    grip->show();
    EXPECT_EQ(laneIDs(), (QStringList{"A", "B", "C"}));

    // Dropped on the next lane.
    mouse(grip, QEvent::MouseButtonPress, 0);
    mouse(grip, QEvent::MouseMove, 40);
    mouse(grip, QEvent::MouseButtonRelease, 40);
    // The drop target is C with the position after it, so B lands behind C. The three gestures
    // give three starts and three ends.
    EXPECT_EQ(laneIDs(), (QStringList{"A", "C", "B"}));
    EXPECT_EQ(editingStarts, 3);
    EXPECT_EQ(editingEnds, 3);

    // A media track's grip moves it among the video tracks.
    const QList<VideoTimelineTrack> videos = view->state().layout().videoTracks;
    ASSERT_EQ(videos.size(), 2);
    // A grip of its own, with the header column as parent, shares the headers' reorder logic. It
    // is local to this test, so it is destroyed before TearDown() removes the view.
    TimelineTrackGrip media(headers().reorder(), VideoTimelineViewLayout::trackKey(videos.first().id), false,
                            view->headerColumn());
    media.show();
    mouse(&media, QEvent::MouseButtonPress, 0);
    // A distance of 600 goes far beyond the neighbouring row, so the first video track ends up
    // last.
    mouse(&media, QEvent::MouseMove, 600);
    mouse(&media, QEvent::MouseButtonRelease, 600);
    EXPECT_EQ(view->state().layout().videoTracks.last().id, videos.first().id);
}

} // namespace
