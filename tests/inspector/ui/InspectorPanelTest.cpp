/*
 * Runs a live inspector panel on a recording session and checks that its header, page and
 * navigation row follow the session's state. Each test builds the panel with makePanel(), changes
 * the session or clicks in the panel, then reads the result back from the other side. The page
 * table holds a builder for video clips alone, and videoPages counts its runs, which shows whether
 * a page was kept or rebuilt. Edits go through the fixture's project binding, so a field's text
 * can be compared with the stored design.
 */
#include "inspector/ui/InspectorPanel.h"

#include "inspector/InspectorPanelState.h"
#include "inspector/ui/InspectorFields.h"
#include "inspector/ui/InspectorFrame.h"
#include "inspector/ui/InspectorSection.h"

#include "editor/session/RecordingSessionFixture.h"

#include "support/ScreenGrab.h"
#include "support/WidgetLookup.h"

#include "ui/NumberField.h"

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace TimelineTestProject;

namespace {

// The small numbers are ids: clip(1, ...) is found again as uid(1), and the title and graphic as
// uid(5) and uid(6). The added track uid(30) gives the track menu a name to look for.
VideoDesign panelDesign()
{
    VideoDesign design;
    design.clips = {clip(1, 0, 4), clip(2, 4, 3)};
    design.tracks.append(VideoTimelineTrack(uid(30), QStringLiteral("Video 2"), VideoTrackKind::video));
    design.titles = {title(5, 0, 2)};
    design.graphics = {graphic(6, 0, 2)};
    return design;
}

// The whole text has to match, not a part of it. isVisibleTo() ignores whether the panel itself is
// on screen, but a label hidden inside it does not count.
bool showsText(const QWidget& within, const QString& text)
{
    for (const QLabel* label : within.findChildren<QLabel*>())
        if (label->isVisibleTo(&within) && label->text() == text)
            return true;
    return false;
}

} // namespace

class InspectorPanelTest : public RecordingSessionFixture {
protected:
    void SetUp() override
    {
        // Number fields format with the default locale, so it is fixed before any widget exists.
        // Under a locale with a decimal comma, "0.5" and "1.25" below would not match.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        start(panelDesign());
        // With a constant answer, a key held on the machine running the test cannot change what a
        // click or selection does.
        session->setKeyboardModifiers([] { return Qt::NoModifier; });
    }
    void TearDown() override
    {
        // The panel was built on *session, so it is destroyed here while the session still exists.
        panel.reset();
        QLocale::setDefault(QLocale::system());
    }

    // The panel at the inspector's width, with a video page of a section holding the clip's
    // start and one tall section.
    void makePanel()
    {
        InspectorPageTable pages;
        pages.insert(InspectorPageKind::video, [this](InspectorPanel& owner, QWidget* parent) -> QWidget* {
            // Counts builder runs, not page switches: a page that is kept leaves the number as it
            // was.
            ++videoPages;
            auto* page = new QWidget(parent);
            auto* stack = new QVBoxLayout(page);
            stack->setContentsMargins(0, 0, 0, 0);
            // The selection is dereferenced unchecked, so this builder may run only while a video
            // clip is selected. The id then ties the field to that clip rather than to whatever is
            // selected later.
            const QUuid id = owner.session().selectedVideo()->id;
            InspectorSection* timing = inspectorSection(QStringLiteral("Timing"), page);
            timing->content()->addWidget(
                InspectorFields::numeric(QStringLiteral("Start"), session->video(id, &VideoClip::position), timing));
            stack->addWidget(timing);
            InspectorSection* tall = inspectorSection(QStringLiteral("Effects"), page);
            // Twice the panel's height of 600, so the page has to scroll; the reveal test needs a
            // scroll range above zero.
            tall->setMinimumHeight(1200);
            stack->addWidget(tall);
            return page;
        });
        panel = std::make_unique<InspectorPanel>(*session, pages);
        panel->resize(310, 600);
        panel->show();
        panel->activateWindow();
        // Keyboard focus needs an active window, which the typing test depends on. A failed ASSERT
        // leaves only this helper, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    }

    std::unique_ptr<InspectorPanel> panel;
    int videoPages = 0;
};

TEST_F(InspectorPanelTest, PromptWhenNothingIsSelected)
{
    makePanel();
    EXPECT_EQ(panel->header()->text(), QStringLiteral("Inspector · Inspector"));
    EXPECT_TRUE(showsText(*panel, QStringLiteral("Select a clip in the timeline to edit it.")));
    EXPECT_FALSE(panel->clipButton()->isEnabled());
    EXPECT_EQ(panel->trackEffectsButton(), nullptr);
    saveScreen(*panel);

    QPushButton* mixer = buttonNamed(*panel->page(), QStringLiteral("Open audio mixer"));
    ASSERT_NE(mixer, nullptr);
    QTest::mouseClick(mixer, Qt::LeftButton);
    EXPECT_TRUE(session->mixerVisible());

    // Shown first, so that the close click has a visible state to change.
    session->setInspectorVisible(true);
    QTest::mouseClick(panel->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(session->inspectorVisible());
}

TEST_F(InspectorPanelTest, EachSelectionPicksItsPageAndHeader)
{
    makePanel();
    struct Case {
        VideoTimelineSelection item;
        QString header;
        QString trackButton;
    };
    // One panel goes through all the cases in turn, so each step also checks that the previous
    // selection's header and button are gone. Graphics and titles have no builder in the table,
    // yet their headers still change.
    for (const Case& c : {Case{VideoTimelineSelection::graphic(uid(6)), QStringLiteral("Inspector · Graphic"),
                               QStringLiteral("Graphics track effects →")},
                          Case{VideoTimelineSelection::title(uid(5)), QStringLiteral("Inspector · Text"),
                               QStringLiteral("Title track effects →")},
                          Case{VideoTimelineSelection::video(uid(1)), QStringLiteral("Inspector · Clip"), {}}}) {
        session->setRegionSelection(c.item);
        EXPECT_EQ(panel->header()->text(), c.header);
        EXPECT_FALSE(showsText(*panel, QStringLiteral("Select a clip in the timeline to edit it.")));
        // A missing button is read as an empty string, which is what the clip's case expects with
        // {}.
        EXPECT_EQ(panel->trackEffectsButton() ? panel->trackEffectsButton()->text() : QString(), c.trackButton);
        EXPECT_TRUE(panel->clipButton()->isEnabled());
    }
    saveScreen(*panel, QStringLiteral("clip"));

    // Two tracks selected together win over the clip.
    session->setSelectedTrackKeys({uid(30).toString(QUuid::WithoutBraces), QStringLiteral("graphics")});
    // One key is a track's id without braces, the other the fixed word "graphics"; both count
    // towards the 2.
    EXPECT_EQ(panel->header()->text(), QStringLiteral("Inspector · 2 tracks"));
}

TEST_F(InspectorPanelTest, TrackEffectsButtonsOpenTheOverlayTrack)
{
    makePanel();
    session->setRegionSelection(VideoTimelineSelection::graphic(uid(6)));
    saveScreen(*panel, QStringLiteral("graphic"));
    QTest::mouseClick(panel->trackEffectsButton(), Qt::LeftButton);
    // The click trades the item selection for a track selection, and with no item left the track
    // effects button goes away too.
    EXPECT_EQ(session->selection(), std::nullopt);
    EXPECT_EQ(session->overlayTrackID(), QStringLiteral("graphics"));
    EXPECT_EQ(panel->header()->text(), QStringLiteral("Inspector · Track"));
    EXPECT_EQ(panel->trackEffectsButton(), nullptr);

    session->setRegionSelection(VideoTimelineSelection::title(uid(5)));
    // Reset here so that the count covers the click alone. For a title the click also writes the
    // project once, and the track id is then read from the stored title.
    writes = 0;
    QTest::mouseClick(panel->trackEffectsButton(), Qt::LeftButton);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(session->overlayTrackID(), binding->value().titles.first().titleTrackID);
    EXPECT_EQ(panel->header()->text(), QStringLiteral("Inspector · Track"));
}

TEST_F(InspectorPanelTest, APageIsKeptForItsElementAndItsFieldsReadAgain)
{
    makePanel();
    session->setRegionSelection(VideoTimelineSelection::video(uid(1)));
    ASSERT_EQ(videoPages, 1);
    // A QPointer turns null when its widget is deleted, so the end of the test can prove that the
    // old page is gone and not just hidden.
    QPointer<QWidget> page = panel->page();
    auto* start = page->findChild<InspectorSecondsField*>();
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(showsText(*panel, QStringLiteral("TIMING")));
    EXPECT_EQ(start->field()->text(), QStringLiteral("0"));

    // An edit elsewhere: the same page shows the new value.
    edit([](VideoDesign& d) { d.clips[0].position = 0.5; });
    EXPECT_EQ(panel->page(), page);
    EXPECT_EQ(start->field()->text(), QStringLiteral("0.5"));

    // Typing through the page: Return commits through the engine and the text stays while focused.
    start->field()->setFocus();
    start->field()->selectAll();
    QTest::keyClicks(start->field(), QStringLiteral("1.25"));
    // This edit changes the other clip while "1.25" is typed but not committed. The project change
    // must not put the stored 0.5 back into the focused field.
    edit([](VideoDesign& d) { d.clips[1].opacity = 0.5; });
    EXPECT_EQ(start->field()->text(), QStringLiteral("1.25"));
    QTest::keyClick(start->field(), Qt::Key_Return);
    // 1.25 has an exact binary form, so plain equality holds.
    EXPECT_EQ(binding->value().clips[0].position, 1.25);
    EXPECT_EQ(videoPages, 1);

    // Another clip: a new page.
    session->setRegionSelection(VideoTimelineSelection::video(uid(2)));
    EXPECT_EQ(videoPages, 2);
    QApplication::processEvents();
    // processEvents() alone does not carry out deleteLater(), so the deferred deletions are sent
    // by hand before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
    saveScreen(*panel);
}

TEST_F(InspectorPanelTest, ARevealScrollsBackToTheTop)
{
    makePanel();
    session->setRegionSelection(VideoTimelineSelection::video(uid(1)));
    // Lets the layout run first; until then the scroll bar has no range to move in.
    QApplication::processEvents();
    QScrollBar* bar = panel->frame()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    session->setPreviewManipulating(true);
    // The clip is already selected, so the reveal must come from the call itself and not from a
    // change of selection.
    session->setRegionSelection(VideoTimelineSelection::video(uid(1)));
    EXPECT_EQ(bar->value(), bar->maximum()); // waits while the viewer is dragged
    session->setPreviewManipulating(false);
    EXPECT_EQ(bar->value(), bar->minimum());
}

TEST_F(InspectorPanelTest, NavigationRow)
{
    makePanel();
    EXPECT_EQ(panel->tracksButton()->text(), QStringLiteral("Tracks"));
    // The row fits the inspector's narrowest width, 260.
    EXPECT_LE(panel->navigation()->minimumSizeHint().width(), 260);
    panel->resize(260, 600);
    QApplication::processEvents();
    // The last button must end at least 12 pixels before the row's right edge: in a row 260 wide,
    // at column 248 or earlier.
    EXPECT_LE(panel->mixerButton()->geometry().right(), panel->navigation()->width() - 12);
    saveScreen(*panel, QStringLiteral("narrow"));

    // "Tracks": the track entries are the design's names.
    QTest::mouseClick(panel->tracksButton(), Qt::LeftButton);
    QMenu* menu = panel->tracksMenu();
    ASSERT_TRUE(menu->isVisible());
    QStringList labels;
    for (QAction* action : menu->actions())
        labels << action->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Graphics")));
    ASSERT_TRUE(labels.contains(QStringLiteral("Video 2")));
    // Labels were gathered in action order, so an index in one list is valid in the other.
    // Triggering an action from code does not close the menu, hence the close() that follows.
    menu->actions()[labels.indexOf(QStringLiteral("Video 2"))]->trigger();
    menu->close();
    EXPECT_EQ(session->selectedTrackID(), uid(30));
    EXPECT_EQ(panel->header()->text(), QStringLiteral("Inspector · Track"));

    QTest::mouseClick(panel->formatButton(), Qt::LeftButton);
    // Opening the format page also drops the track selected through the menu.
    EXPECT_EQ(session->selectedTrackID(), std::nullopt);
    EXPECT_TRUE(session->destinationsVisible());

    QTest::mouseClick(panel->mixerButton(), Qt::LeftButton);
    EXPECT_TRUE(session->mixerVisible());

    // "Clip" brings back the last inspected clip, until it is deleted.
    session->setRegionSelection(VideoTimelineSelection::video(uid(1)));
    // Clears the selection only; the panel still remembers clip 1 and can select it again.
    session->setSelection(std::nullopt);
    QTest::mouseClick(panel->clipButton(), Qt::LeftButton);
    EXPECT_EQ(session->selection(), VideoTimelineSelection::video(uid(1)));
    session->setSelection(std::nullopt);
    // Removes clip 1, the remembered one. With nothing to go back to, the button is disabled
    // although clip 2 remains.
    edit([](VideoDesign& d) { d.clips.removeFirst(); });
    EXPECT_FALSE(panel->clipButton()->isEnabled());

    // A take being prepared holds the row; a lock holds the page.
    session->setPreparingMotion(true);
    EXPECT_FALSE(panel->navigation()->isEnabled());
    session->setPreparingMotion(false);
    EXPECT_TRUE(panel->navigation()->isEnabled());
    session->setExporting(true);
    EXPECT_FALSE(panel->frame()->widget()->isEnabled());
    saveScreen(*panel, QStringLiteral("locked"));
}
