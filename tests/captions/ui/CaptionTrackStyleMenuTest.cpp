/*
 * Drives the track style button with its menu, the text style sheet and the text fill editor with
 * simulated mouse and key input, then checks both the widgets and the stored model. The controls
 * reach the fixture's data through EditorBinding pairs: the getter reads the fixture's current
 * value, the setter replaces it and raises a counter. The counters tell how many edits one input
 * made, so a value that ends up right through two writes still fails. Results are read back
 * through CaptionStyles for one export profile, next to the shared titles, which must keep their
 * own look.
 */
#include "captions/ui/CaptionTrackStyleMenu.h"
#include "assets/ui/CreatorFontBrowser.h"
#include "assets/ui/CreatorFontChooser.h"
#include "captions/ui/CaptionTrackTextEditor.h"
#include "captions/ui/CreatorTextFillEditor.h"

#include "model/CaptionStyles.h"

#include "support/ScreenGrab.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace {

using D = VideoDestination;

const QString portraitID = QStringLiteral("1080x1920-30-High-h264"); // TikTok and Reels

QUuid uid(int n)
{
    // The number goes into the first field alone, so the same n gives an equal id in each call and
    // tests can name a title without storing its id. Use n above 0, because 0 would give the null
    // QUuid.
    return QUuid(quint32(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// Titles 1 and 2 on track "T" of a TikTok, Reels and YouTube project.
VideoDesign project()
{
    VideoDesign design;
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.destinations = {D::tikTok, D::instagramReels, D::youtube};
    VideoTitleTrack track;
    track.id = QStringLiteral("T");
    track.name = QStringLiteral("Lyrics");
    design.titleTracks = {track};
    // Title 1 runs from 1 to 2 and title 2 from 2 to 3, so they touch without overlapping. They
    // are appended in the order of n, which edited() relies on when it reads titles[n - 1].
    for (int n : {1, 2}) {
        VideoTitle title;
        title.id = uid(n);
        title.text = QStringLiteral("line %1").arg(n);
        title.start = n;
        title.end = n + 1;
        title.font = QStringLiteral("Georgia");
        // The fraction tells dropping from rounding: the sheet has to show 17, not 18, and one
        // slider step to the right then has to store exactly 18.
        title.size = 17.9;
        title.color = QStringLiteral("00FF00");
        title.titleTrackID = QStringLiteral("T");
        design.titles.append(title);
    }
    return design;
}

QStringList entries(QMenu& menu)
{
    // Separators become a dash, so a single list comparison checks their place along with the
    // texts and the order.
    QStringList texts;
    for (QAction* action : menu.actions())
        texts.append(action->isSeparator() ? QStringLiteral("—") : action->text());
    return texts;
}

QAction* entry(QMenu& menu, const QString& text)
{
    // Gives the first action whose text matches exactly, or null when none does.
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// A click on the box of a check box, which may be wider than its text.
void clickBox(QCheckBox* box)
{
    // Six pixels from the left edge lands on the indicator. The default click position is the
    // widget's centre, which on a stretched box can lie beyond the text, where a click does not
    // toggle it.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

} // namespace

// Holds the project that the controls edit. The menu and the sheet are locals of the test bodies,
// so they are gone before the fixture their bindings point into.
class CaptionTrackStyleMenuTest : public ::testing::Test {
protected:
    EditorBinding<VideoDesign> binding()
    {
        // Both functions capture the fixture, not a copy of the design. A test that assigns design
        // directly therefore changes what a control reads next, but raises no count and goes past
        // the setter.
        return {[this] { return design; }, [this](const VideoDesign& next) {
                    design = next;
                    ++writes;
                }};
    }

    // With no lane in the list, value(0) gives a default one instead of reading out of range.
    TitleTimelineLane lane() const { return design.titleTimelineLanes(portraitID).value(0); }
    QSet<QUuid> ids() const { return {uid(1), uid(2)}; }
    // Asks the model and not a widget, so a test can compare the two and notice when they
    // disagree.
    bool on() const { return CaptionStyles::hasTrackStyle(design, ids(), portraitID); }
    // The title as the portrait profile shows it, with its edits applied. design.titles[n - 1] is
    // the shared title, which these edits must leave alone.
    VideoTitle edited(int n) const { return CaptionStyles::editedTitle(design, design.titles[n - 1], portraitID); }

    std::unique_ptr<CaptionTrackStyleMenu> makeMenu()
    {
        // The control is shown and exposed before it is handed out, so that clicks and grabs meet
        // a widget that has been laid out.
        auto menu = std::make_unique<CaptionTrackStyleMenu>(binding(), lane(), portraitID, true);
        menu->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
        return menu;
    }

    void trigger(CaptionTrackStyleMenu& control, const QString& text)
    {
        // A new menu is filled for each call because the entries follow the state: the last one
        // reads "Turn style on" or "Turn style off". A failed ASSERT leaves this helper only, and
        // the calling test goes on.
        QMenu menu;
        control.fillMenu(menu);
        QAction* action = entry(menu, text);
        ASSERT_TRUE(action) << text.toStdString();
        action->trigger();
    }

    VideoDesign design = project();
    int writes = 0;
};

// Switches the style three ways, by click, by menu entry and by accessibility action. Each must
// cost one write, so the count runs 1, 2, 3 while the state goes on, off, on.
TEST_F(CaptionTrackStyleMenuTest, ButtonAndMenuShowAndSwitchTheSameState)
{
    auto control = makeMenu();
    QToolButton* button = control->toggleButton();
    EXPECT_EQ(button->text(), "Text Style");
    EXPECT_EQ(control->menuButton()->accessibleName(), "Choose track style");
    EXPECT_EQ(button->toolTip(), "Click to turn this track's style on or off. Off restores its original appearance.");

    // Compares one expected state with the model, the control, the button, its accessible
    // interface and a freshly filled menu, so a part that was not refreshed after a switch shows
    // up here.
    const auto expectState = [&](bool styled) {
        EXPECT_EQ(on(), styled);
        EXPECT_EQ(control->styleOn(), styled);
        EXPECT_EQ(button->isChecked(), styled);
        EXPECT_EQ(button->accessibleName(), styled ? "Turn track style off" : "Turn track style on");
        // Assistive tools read "On" or "Off" as the button's value.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
        ASSERT_TRUE(face);
        EXPECT_EQ(face->role(), QAccessible::Button);
        EXPECT_EQ(face->text(QAccessible::Value), styled ? "On" : "Off");
        EXPECT_EQ(face->text(QAccessible::Name), button->accessibleName());
        EXPECT_TRUE(face->state().checkable);
        // QAccessible::State keeps its flags as integer bit fields, and the cast makes this a
        // comparison of two bools.
        EXPECT_EQ(bool(face->state().checked), styled);
        EXPECT_TRUE(button->accessibleDescription().isEmpty());
        QMenu menu;
        control->fillMenu(menu);
        // The last entry names the action that leaves the current state, so it reads "Turn style
        // off" while the style is on.
        EXPECT_EQ(entries(menu), (QStringList{"Edit text style…", "Word animation presets", "Clean", "Word Pop",
                                              "Word Highlight", "Word Shake", "Word Rise", "—",
                                              styled ? "Turn style off" : "Turn style on"}));
        // This entry is a heading for the presets below it and must not be selectable.
        EXPECT_FALSE(entry(menu, QStringLiteral("Word animation presets"))->isEnabled());
    };
    expectState(false);
    saveScreen(*control, QStringLiteral("off"));

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(writes, 1);
    expectState(true);
    EXPECT_EQ(edited(1).appliedCaptionStyle, CaptionStyle::wordPop) << "never styled: Word Pop";
    saveScreen(*control, QStringLiteral("on"));

    trigger(*control, QStringLiteral("Turn style off"));
    EXPECT_EQ(writes, 2);
    expectState(false);
    // Georgia is the font project() gave the title, so switching off has to bring it back.
    EXPECT_EQ(edited(1).font, "Georgia");

    // The button's own action switches the style as a click does.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(face && face->actionInterface());
    // Checked before the action runs, so that a missing action fails here and not as a puzzling
    // write count below.
    ASSERT_TRUE(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(writes, 3);
    expectState(true);
}

// Choosing the preset that is already applied is a switch and not a repeat: the first "Word Rise"
// applies it, the second takes the style off, with one write each.
TEST_F(CaptionTrackStyleMenuTest, PresetEntriesApplyAndTheAppliedOneAgainTurnsItOff)
{
    auto control = makeMenu();
    trigger(*control, QStringLiteral("Word Rise"));
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(control->toggleButton()->isChecked());
    EXPECT_EQ(CaptionStyles::appliedTrackCaptionStyle(design, ids(), portraitID), CaptionStyle::wordRise);
    trigger(*control, QStringLiteral("Word Rise"));
    EXPECT_EQ(writes, 2);
    EXPECT_FALSE(on());
    EXPECT_FALSE(control->toggleButton()->isChecked());
}

TEST_F(CaptionTrackStyleMenuTest, LaneWithoutTitlesDisablesBothPartsAndNewTitlesEnableThem)
{
    // The titles go before the control is built, so it starts with a lane that has the track's id
    // but nothing to style.
    design.titles.clear();
    TitleTimelineLane empty;
    empty.id = QStringLiteral("T");
    empty.label = QStringLiteral("Lyrics");
    CaptionTrackStyleMenu control(binding(), empty, portraitID, true);
    EXPECT_FALSE(control.toggleButton()->isEnabled());
    EXPECT_FALSE(control.menuButton()->isEnabled());

    design = project();
    // The line above bypassed the binding's setter, so setLane is what brings the new titles to
    // the control. Both buttons must become enabled, and the click below must style these titles
    // and not the empty set it started with.
    control.setLane(lane());
    EXPECT_TRUE(control.toggleButton()->isEnabled());
    EXPECT_TRUE(control.menuButton()->isEnabled());
    QTest::mouseClick(control.toggleButton(), Qt::LeftButton);
    EXPECT_TRUE(CaptionStyles::hasTrackStyle(design, {uid(1), uid(2)}, portraitID)) << "the new titles are styled";
}

TEST_F(CaptionTrackStyleMenuTest, SheetOpensFromTheMenuWindowModalAndShowsTheProject)
{
    auto control = makeMenu();
    EXPECT_FALSE(control->editingTextStyle());
    trigger(*control, QStringLiteral("Edit text style…"));
    CaptionTrackTextEditor* sheet = control->sheet();
    // The sheet is dereferenced from here on, so the test stops if the menu entry opened none.
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(control->editingTextStyle());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->width(), 480);
    EXPECT_TRUE(sheet->doneButton()->isDefault());
    EXPECT_EQ(writes, 0) << "opening writes nothing";

    EXPECT_FALSE(sheet->applyToggle()->isChecked());
    EXPECT_EQ(sheet->sizeLabel()->text(), "17") << "17.9 drops its fraction";
    EXPECT_EQ(sheet->sizeSlider()->minimum(), 12);
    EXPECT_EQ(sheet->sizeSlider()->maximum(), 240);
    EXPECT_EQ(sheet->finish()->itemText(0), "Plain");
    EXPECT_EQ(sheet->finish()->currentText(), "Plain");
    EXPECT_EQ(sheet->animation()->currentText(), "Clean") << "no caption style shows Clean";
    EXPECT_EQ(sheet->fontField()->accessibleName(), "Choose font: Georgia");
    saveScreen(*sheet, QStringLiteral("sheet"));

    // A change made elsewhere shows at once.
    QTest::mouseClick(control->toggleButton(), Qt::LeftButton);
    // The click on the track button wrote through the binding, and the open sheet must follow
    // without being opened again.
    EXPECT_TRUE(sheet->applyToggle()->isChecked());

    // Setting the toggle to the state it has does nothing; the other state switches.
    writes = 0;
    // Emits the signal by hand with the state the box already has, since setChecked(true) on a
    // checked box would emit nothing. The handler has to compare with the current style instead of
    // switching blindly.
    sheet->applyToggle()->toggled(true);
    EXPECT_EQ(writes, 0);
    clickBox(sheet->applyToggle());
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(on());
    EXPECT_FALSE(control->toggleButton()->isChecked());

    QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
    // Lets pending events run before the control is asked whether the sheet is still open.
    QCoreApplication::processEvents();
    EXPECT_FALSE(control->editingTextStyle());
}

// Runs one input per control against a fresh, unstyled project. Each input must store its value
// and turn the style on together.
TEST_F(CaptionTrackStyleMenuTest, EveryControlOfTheSheetWritesOnceAndTurnsTheStyleOn)
{
    // A row pairs the input with the check of the title it should produce. The check runs for both
    // titles, so it must not depend on an id, a text or a time.
    const struct {
        const char* name;
        std::function<void(CaptionTrackTextEditor&)> act;
        std::function<void(const VideoTitle&)> check;
    } table[] = {
        {"font",
         [](CaptionTrackTextEditor& sheet) {
             // The chooser's browser, over a list of known fonts: its starter row "Anton".
             CreatorFontChooser& chooser = *sheet.fontField();
             // The fixed source replaces the machine's own fonts, so the result does not depend on
             // what is installed.
             CreatorFontSource fonts;
             fonts.registerBundled = [] {};
             fonts.names = [] { return QStringList{QStringLiteral("Anton-Regular"), QStringLiteral("Georgia")}; };
             fonts.importedNames = [] { return QStringList{}; };
             chooser.setFontSource(fonts);
             chooser.openBrowser();
             QListView& list = *chooser.browser()->list();
             // The row is found by its shown text, not by a position. The list shows "Anton" while
             // the stored font is "Anton-Regular".
             for (int row = 0; row < list.model()->rowCount(); ++row) {
                 const QModelIndex index = list.model()->index(row, 0);
                 if (index.data(Qt::DisplayRole).toString() == QStringLiteral("Anton")) {
                     // Item views take mouse input on their viewport, and visualRect is given in
                     // its coordinates.
                     QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(index).center());
                     return;
                 }
             }
             // Reached only when no row matched, since a match returns from the loop.
             ADD_FAILURE() << "no Anton row";
         },
         [](const VideoTitle& t) { EXPECT_EQ(t.font, "Anton-Regular"); }},
        {"size",
         [](CaptionTrackTextEditor& sheet) { QTest::keyClick(sheet.sizeSlider(), Qt::Key_Right); },
         [](const VideoTitle& t) { EXPECT_EQ(t.size, 18); }},
        {"finish",
         [](CaptionTrackTextEditor& sheet) { QTest::keyClick(sheet.finish(), Qt::Key_Down); },
         [](const VideoTitle& t) { EXPECT_EQ(t.treatment, VideoTextTreatment::outline); }},
        {"word animation",
         [](CaptionTrackTextEditor& sheet) { QTest::keyClick(sheet.animation(), Qt::Key_Down); },
         [](const VideoTitle& t) {
             // The titles have no caption style, so the box starts at "Clean" and one Down key
             // reaches "Word Pop". That choice must also mark the title as a caption.
             EXPECT_EQ(t.captionStyle, CaptionStyle::wordPop);
             EXPECT_EQ(t.isCaption, true);
         }},
        {"background",
         [](CaptionTrackTextEditor& sheet) { clickBox(sheet.background()); },
         [](const VideoTitle& t) { EXPECT_TRUE(t.backdrop); }},
        {"fill",
         [](CaptionTrackTextEditor& sheet) { clickBox(sheet.fill()->gradientToggle()); },
         [](const VideoTitle& t) {
             // The first colour is the title's own 00FF00, so turning the gradient on starts from
             // the look it had.
             EXPECT_EQ(t.gradient, (VideoTextGradient{QStringLiteral("00FF00"), QStringLiteral("22D3EE"), 90}));
         }},
    };
    for (const auto& row : table) {
        // Starting over for each row means the style is off again, so the row's own input has to
        // turn it on.
        design = project();
        writes = 0;
        CaptionTrackTextEditor sheet(binding(), ids(), portraitID);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        row.act(sheet);
        // The new value and the switch to on must arrive in the same write.
        EXPECT_EQ(writes, 1) << row.name;
        EXPECT_TRUE(on()) << row.name;
        EXPECT_TRUE(sheet.applyToggle()->isChecked()) << row.name;
        for (int n : {1, 2}) {
            SCOPED_TRACE(row.name);
            row.check(edited(n));
            // Holds for the font row too: the portrait edit reads "Anton-Regular" while the shared
            // title stays at Georgia.
            EXPECT_EQ(design.titles[n - 1].font, "Georgia") << "the shared title keeps its look";
        }
    }
}

// The sheet must cope with ids that match nothing: it shows a default title and its changes go
// nowhere.
TEST_F(CaptionTrackStyleMenuTest, IdsOfNoTitleShowTheDefaultTitle)
{
    CaptionTrackTextEditor sheet(binding(), {uid(99)}, portraitID);
    const VideoTitle shown = sheet.current();
    VideoTitle fallback;
    // Taking over the id leaves the comparison to judge the remaining fields.
    fallback.id = shown.id;
    EXPECT_EQ(shown, fallback);
    EXPECT_EQ(sheet.sizeLabel()->text(), "72");
    QTest::keyClick(sheet.sizeSlider(), Qt::Key_Right);
    // project() builds equal titles each time, so a fresh one serves as the state before the key
    // press.
    EXPECT_EQ(design.titles, project().titles) << "the change reaches no title";
}

// Keeps the solid colour and the gradient in separate values with separate counters, so a test can
// tell which of the two an input wrote.
class CreatorTextFillEditorTest : public ::testing::Test {
protected:
    std::unique_ptr<CreatorTextFillEditor> make()
    {
        auto editor = std::make_unique<CreatorTextFillEditor>(
            EditorBinding<QString>{[this] { return color; },
                                   [this](const QString& next) {
                                       color = next;
                                       ++colorWrites;
                                   }},
            EditorBinding<std::optional<VideoTextGradient>>{[this] { return gradient; },
                                                             [this](const std::optional<VideoTextGradient>& next) {
                                                                 gradient = next;
                                                                 ++gradientWrites;
                                                             }});
        // Stands in for the colour dialog: it records what was asked and returns answer at once,
        // so no modal window halts the test. The recorded pair has the title first, the reverse of
        // the argument order.
        editor->setPicker([this](const QColor& current, const QString& title, QWidget*) {
            asked.append({title, current});
            return answer;
        });
        editor->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        return editor;
    }

    QString color = QStringLiteral("#ff8800");
    // Empty means a solid fill in the text colour.
    std::optional<VideoTextGradient> gradient;
    int colorWrites = 0;
    int gradientWrites = 0;
    // A default QColor is invalid, which the editor takes as a cancelled dialog until a test sets
    // a colour.
    QColor answer;
    QList<std::pair<QString, QColor>> asked;
};

TEST_F(CreatorTextFillEditorTest, ColourTextShowsThroughHexAndAPickIsStoredInUpperCase)
{
    // The colour is read with or without the leading "#". Text that is no colour, and empty text,
    // show as white.
    const struct {
        const char* text;
        QColor shown;
    } table[] = {{"#ff8800", QColor(255, 136, 0)}, {"22D3EE", QColor(0x22, 0xD3, 0xEE)}, {"not a colour", Qt::white},
                 {"", Qt::white}};
    for (const auto& row : table) {
        color = QString::fromUtf8(row.text);
        auto editor = make();
        EXPECT_EQ(editor->textColor()->shown(), row.shown) << row.text;
    }

    color = QStringLiteral("#ff8800");
    auto editor = make();
    EXPECT_TRUE(editor->textColor()->isVisible());
    EXPECT_FALSE(editor->firstColor()->isVisible());
    saveScreen(*editor, QStringLiteral("solid"));

    answer = QColor(); // cancelled
    QTest::mouseClick(editor->textColor(), Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].first, "Text color");
    EXPECT_EQ(asked[0].second, QColor(255, 136, 0));
    EXPECT_EQ(colorWrites, 0);

    // Picks the very colour that is shown. It still counts as a write, because the stored text
    // changes from "#ff8800" to "FF8800".
    answer = QColor(255, 136, 0);
    QTest::mouseClick(editor->textColor(), Qt::LeftButton);
    EXPECT_EQ(colorWrites, 1);
    EXPECT_EQ(color, "FF8800");
}

TEST_F(CreatorTextFillEditorTest, GradientFillStartsFromTheTextColourAndKeepsIt)
{
    color = QStringLiteral("00FF00");
    auto editor = make();
    clickBox(editor->gradientToggle());
    EXPECT_EQ(gradient, (VideoTextGradient{QStringLiteral("00FF00"), QStringLiteral("22D3EE"), 90}));
    // Angle 90 is the entry "Bottom to top", the second of the three directions.
    EXPECT_EQ(editor->direction()->currentText(), "Bottom to top");
    EXPECT_FALSE(editor->textColor()->isVisible());
    EXPECT_TRUE(editor->firstColor()->isVisible());
    EXPECT_EQ(editor->secondColor()->shown(), QColor(0x22, 0xD3, 0xEE));
    saveScreen(*editor, QStringLiteral("gradient"));

    QStringList directions;
    for (int i = 0; i < editor->direction()->count(); ++i)
        directions.append(editor->direction()->itemText(i));
    EXPECT_EQ(directions, (QStringList{"Left to right", "Bottom to top", "Diagonal"}));
    // One Down key goes from "Bottom to top" to "Diagonal", which stores angle 45.
    QTest::keyClick(editor->direction(), Qt::Key_Down);
    EXPECT_EQ(gradient->angle, 45);

    answer = QColor(0x11, 0x22, 0x33);
    QTest::mouseClick(editor->secondColor(), Qt::LeftButton);
    // The pick is stored as six hex digits without "#", and the other colour stays as it was.
    EXPECT_EQ(gradient->second, "112233");
    EXPECT_EQ(gradient->first, "00FF00");

    clickBox(editor->gradientToggle());
    EXPECT_FALSE(gradient);
    EXPECT_EQ(color, "00FF00");
    EXPECT_EQ(colorWrites, 0);
    // The four writes are gradient on, direction, second colour and gradient off. The text colour
    // was never written, so the solid fill comes back as 00FF00.
    EXPECT_EQ(gradientWrites, 4);
}
