/*
 * Runs the title and graphic inspector pages inside an inspector panel over a recording session,
 * and checks that what a user does there reaches the design. A test selects an item in the
 * session, the panel answers with the page for it, and mouse and key events on that page end in
 * writes to the design behind `binding`. Results are read back from that design, not only from the
 * widgets. Some tests go the other way and change the design or the session directly, to see an
 * open page follow. Selection comes first, as a page belongs to the selected item.
 */
#include "inspector/ui/GraphicInspectorPage.h"
#include "inspector/ui/TitleInspectorPage.h"

#include "inspector/TextStyleGalleryModel.h"
#include "inspector/ui/CreatorTextStyleGallery.h"
#include "inspector/ui/InspectorFrame.h"
#include "inspector/ui/InspectorPanel.h"
#include "inspector/ui/TextStylesPopover.h"

#include "editor/session/RecordingSessionFixture.h"

#include "support/ScreenGrab.h"
#include "support/WidgetLookup.h"

#include "model/CaptionStyles.h"
#include "captions/ui/CreatorTextFillEditor.h"
#include "effects/ui/Creator3DColorWell.h"
#include "effects/ui/Creator3DTextEditor.h"
#include "ui/DisclosureGroup.h"
#include "ui/DoubleSlider.h"
#include "ui/NumberField.h"
#include "viewer/ui/BufferedTitleInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace TimelineTestProject;

namespace {

// The tests rely on both ids and positions: titles[0] is 5 and titles[1] is the caption 7, while
// graphics holds 6, 8 and 9 in stacking order, back to front. Adding or reordering items here
// shifts the indices used below.
VideoDesign pagesDesign(const QString& imagePath)
{
    VideoDesign design;
    design.clips = {clip(1, 0, 6)};
    VideoTitle plain = title(5, 0, 2);
    plain.text = QStringLiteral("Hello");
    // Orange, (255, 128, 0), which the 3D test expects to find again as the face colour.
    plain.color = QStringLiteral("FF8000");
    VideoTitle caption = title(7, 2, 4);
    // Three words, and so three word time fields until a test types a fourth.
    caption.text = QStringLiteral("one two three");
    caption.isCaption = true;
    design.titles = {plain, caption};
    VideoGraphic image = graphic(6, 0, 2);
    image.kind = VideoGraphicKind::image;
    image.source = VideoMediaReference(QUrl::fromLocalFile(imagePath));
    VideoGraphic box = graphic(8, 0, 2);
    box.kind = VideoGraphicKind::rectangle;
    // Deliberately not a hex colour, so that the fill well has to fall back to white.
    box.color = QStringLiteral("not a colour");
    VideoGraphic round = graphic(9, 0, 2);
    round.kind = VideoGraphicKind::ellipse;
    design.graphics = {image, box, round};
    return design;
}

// The visible widgets of a type below the widget whose text reads as given.
template <typename W>
W* visibleNamed(const QWidget& within, const QString& text)
{
    // Returns the first match or null. Visibility is judged relative to `within`, so the state of
    // the widgets above it doesn't matter.
    for (W* widget : within.findChildren<W*>())
        if (widget->isVisibleTo(&within) && widget->text() == text)
            return widget;
    return nullptr;
}

// A check box clicked on its indicator: a box stretched across the row takes no click at its centre.
void clickBox(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Compares the whole text, capitals included; part of a label doesn't match.
bool showsLabel(const QWidget& within, const QString& text)
{
    return visibleNamed<QLabel>(within, text) != nullptr;
}

} // namespace

// Adds a panel that knows just the title and graphic pages to the session fixture, and helpers
// that select an item and return its page.
class TitleGraphicInspectorPagesTest : public RecordingSessionFixture {
protected:
    void SetUp() override
    {
        // The tests type and read numbers such as "1.5", so the decimal separator is fixed. It has
        // to happen before the panel is built, since widgets take the default locale when they are
        // created.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QString imagePath = folder.filePath(QStringLiteral("cover art.png"));
        QImage(4, 4, QImage::Format_ARGB32).save(imagePath);
        // The panel below is built on *session, so the session has to be started with its design
        // first.
        start(pagesDesign(imagePath));
        InspectorPageTable pages;
        TitleInspectorPage::registerPage(pages);
        GraphicInspectorPage::registerPage(pages);
        panel = std::make_unique<InspectorPanel>(*session, pages);
        panel->resize(320, 900);
        panel->show();
        panel->activateWindow();
        // Key presses and setFocus() depend on an active window. An ASSERT in SetUp also keeps the
        // test body from running without one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    }
    void TearDown() override
    {
        // The panel refers to the session, so it goes while the session is still there.
        panel.reset();
        QLocale::setDefault(QLocale::system());
    }

    // Selecting the title makes the panel change its page, and the page is then looked up below
    // the panel's current one. Null means that the panel shows no title page. Fetch the page again
    // after another item was selected.
    TitleInspectorPage* titlePage(int n)
    {
        session->setRegionSelection(VideoTimelineSelection::title(uid(n)));
        return panel->page() ? panel->page()->findChild<TitleInspectorPage*>() : nullptr;
    }
    GraphicInspectorPage* graphicPage(int n)
    {
        session->setRegionSelection(VideoTimelineSelection::graphic(uid(n)));
        return panel->page() ? panel->page()->findChild<GraphicInspectorPage*>() : nullptr;
    }
    // Looks the title up by id on every call, so each check reads the design after the latest
    // write. An unknown id throws, which gtest reports as a failure.
    const VideoTitle& stored(int n) const
    {
        for (const VideoTitle& t : binding->value().titles)
            if (t.id == uid(n))
                return t;
        throw std::logic_error("no title");
    }
    // The column takes a new page's height once its layout has run.
    void settle() { QTest::qWait(50); }
    // A click reaches only what the scrolling column shows.
    void press(QAbstractButton* button)
    {
        // The first wait gives the button its final place before the column scrolls to it, the
        // second lets the scrolling finish before the click.
        settle();
        panel->frame()->ensureWidgetVisible(button);
        settle();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The page at full height, for a grab.
    void grab(QWidget&, const QString& name)
    {
        // Takes the whole scrolled column, including what lies outside the visible part. The page
        // passed in isn't used.
        QWidget* column = panel->frame()->widget();
        settle();
        saveScreen(*column, name);
    }

    QTemporaryDir folder;
    std::unique_ptr<InspectorPanel> panel;
};

// Both items use the same page class; whether the title is a caption decides which groups the page
// has. A group that doesn't apply isn't built, so its accessor returns null.
TEST_F(TitleGraphicInspectorPagesTest, ATitleShowsThreeDAndNoCaptionItemsACaptionTheReverse)
{
    TitleInspectorPage* page = titlePage(5);
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->threeDGroup(), nullptr);
    EXPECT_EQ(buttonNamed(*page, QStringLiteral("Open Caption Timing…")), nullptr);
    EXPECT_FALSE(showsLabel(*page, QStringLiteral("CAPTION SEQUENCE")));
    EXPECT_TRUE(showsLabel(*page, QStringLiteral("TIMING")));
    // Whole seconds read without decimals: title 5 runs from "0" to "2".
    EXPECT_EQ(page->startField()->field()->text(), QStringLiteral("0"));
    EXPECT_EQ(page->endField()->field()->text(), QStringLiteral("2"));
    EXPECT_EQ(page->finishPicker()->currentText(), QStringLiteral("Plain"));
    EXPECT_EQ(page->sizeSlider()->slider()->minimumValue(), 12);
    EXPECT_EQ(page->sizeSlider()->slider()->maximumValue(), 240);
    grab(*page, QStringLiteral("title"));

    TitleInspectorPage* caption = titlePage(7);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->threeDGroup(), nullptr);
    QPushButton* timing = buttonNamed(*caption, QStringLiteral("Open Caption Timing…"));
    ASSERT_NE(timing, nullptr);
    EXPECT_TRUE(showsLabel(*caption, QStringLiteral("CAPTION SEQUENCE")));
    EXPECT_EQ(caption->captionStylePicker()->currentText(), QStringLiteral("Clean"));
    EXPECT_EQ(caption->captionStylePicker()->count(), 5);
    // On at first: the whole sequence note.
    EXPECT_TRUE(caption->wholeSequenceToggle()->isChecked());
    EXPECT_TRUE(caption->captionNote()->text().startsWith(QStringLiteral("Style, font, size")));
    clickBox(caption->wholeSequenceToggle());
    // The choice is kept in the session, not in the design, and the note changes with it at once.
    EXPECT_FALSE(session->captionWholeSequence());
    EXPECT_TRUE(caption->captionNote()->text().startsWith(QStringLiteral("Appearance edits apply only")));
    EXPECT_FALSE(caption->wordTiming()->isExpanded());
    QTest::mouseClick(timing, Qt::LeftButton);
    EXPECT_EQ(captionTiming->opened, 1);

    caption->captionStylePicker()->setFocus();
    // Down moves the picker one entry on from "Clean", and that is stored without a further
    // confirmation.
    QTest::keyClick(caption->captionStylePicker(), Qt::Key_Down);
    EXPECT_EQ(stored(7).captionStyle, CaptionStyle::wordPop);
    grab(*caption, QStringLiteral("caption"));
}

TEST_F(TitleGraphicInspectorPagesTest, WordTimesStoreTheWordsAndTheNoteFollowsTheCount)
{
    TitleInspectorPage* page = titlePage(7);
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->wordTiming()->header(), Qt::LeftButton);
    // The fields come from the words in the text, "one two three", even though no word times are
    // stored yet.
    ASSERT_EQ(page->wordFields().size(), 3);
    EXPECT_TRUE(page->wordCountNote()->isVisibleTo(page)); // no stored words yet
    NumberField* second = page->wordFields()[1];
    second->setFocus();
    second->selectAll();
    QTest::keyClicks(second, QStringLiteral("1.5"));
    // Return commits the typed value; the checks below read the stored words right after it.
    QTest::keyClick(second, Qt::Key_Return);
    ASSERT_TRUE(stored(7).captionWords.has_value());
    const QList<CaptionWord> words = *stored(7).captionWords;
    // Changing one word stores times for all three. Starts are fractions of the phrase, which runs
    // from 2 to 4 s: 1.5 / 2 = 0.75. If the third word began at 0.667, the second would be held at
    // 0.666, so that the order of the words is kept.
    ASSERT_EQ(words.size(), 3);
    // 1.5 s of a 2 s phrase, held below the next word's start.
    EXPECT_NEAR(words[1].start, std::min(0.75, words[2].start - 0.001), 1e-9);
    EXPECT_FALSE(page->wordCountNote()->isVisibleTo(page));
    grab(*page, QStringLiteral("words"));

    // An extra word typed: the note shows until the words are stored with the new count.
    page->textInput()->textView()->setFocus();
    // The cursor goes to the end so that " four" becomes a word of its own and doesn't split an
    // existing one.
    page->textInput()->textView()->moveCursor(QTextCursor::End);
    QTest::keyClicks(page->textInput()->textView(), QStringLiteral(" four"));
    // The input buffers what is typed; flush() writes it now, so the design can be read on the
    // next line.
    page->textInput()->flush();
    EXPECT_EQ(stored(7).text, QStringLiteral("one two three four"));
    // The text has four words and the stored times still cover three. That mismatch brings the
    // note back, while the fields already follow the text.
    EXPECT_TRUE(page->wordCountNote()->isVisibleTo(page));
    EXPECT_EQ(page->wordFields().size(), 4);
}

TEST_F(TitleGraphicInspectorPagesTest, AMovementTakeLeavesOnlyTheAnimationButton)
{
    // Two session states count as a take: motion being prepared, and a motion start that is
    // pending. Each function switches its state on and off, and the same checks run for both.
    // hold(false) has to clear the state fully, or the second pass would begin with it.
    for (const auto& hold : std::initializer_list<std::function<void(bool)>>{
             [this](bool on) { session->setPreparingMotion(on); },
             [this](bool on) {
                 if (on)
                     session->setPendingMotionStart(
                         VideoTimelineEditorSession::PendingMotionStart{CreatorMotionItem::title(uid(5)), session->editedProfileID().value()});
                 else
                     session->setPendingMotionStart(std::nullopt);
             }}) {
        TitleInspectorPage* page = titlePage(5);
        ASSERT_NE(page, nullptr);
        hold(true);
        EXPECT_TRUE(page->animationButton()->isVisibleTo(page));
        EXPECT_FALSE(page->body()->isVisibleTo(page));
        int visibleButtons = 0;
        // Adds 1 for each visible button. Check boxes and tool buttons are QAbstractButtons too,
        // so a control left outside the hidden body would be counted.
        for (QAbstractButton* button : page->findChildren<QAbstractButton*>())
            visibleButtons += button->isVisibleTo(page);
        EXPECT_EQ(visibleButtons, 1);
        hold(false);
        EXPECT_TRUE(page->body()->isVisibleTo(page));
    }
    // With both states cleared the same button opens the animation workspace.
    QTest::mouseClick(titlePage(5)->animationButton(), Qt::LeftButton);
    EXPECT_EQ(session->creativeWorkspace(), CreatorEditingWorkspace::animation);
}

TEST_F(TitleGraphicInspectorPagesTest, TypeTimingAndTextWritesReachTheDesign)
{
    TitleInspectorPage* page = titlePage(5);
    ASSERT_NE(page, nullptr);
    TitleTextView* text = page->textInput()->textView();
    text->setFocus();
    // Selecting everything makes the typed words replace "Hello" and not add to it.
    text->selectAll();
    QTest::keyClicks(text, QStringLiteral("New words"));
    page->textInput()->flush();
    EXPECT_EQ(stored(5).text, QStringLiteral("New words"));

    NumberField* end = page->endField()->field();
    end->setFocus();
    end->selectAll();
    QTest::keyClicks(end, QStringLiteral("1.5"));
    QTest::keyClick(end, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(stored(5).end, 1.5);

    page->finishPicker()->setFocus();
    QTest::keyClick(page->finishPicker(), Qt::Key_Down);
    // Outline follows "Plain" in the picker. Going back up stores no treatment at all, as plain
    // has no value of its own.
    EXPECT_EQ(stored(5).treatment, VideoTextTreatment::outline);
    QTest::keyClick(page->finishPicker(), Qt::Key_Up);
    EXPECT_EQ(stored(5).treatment, std::nullopt);

    page->sizeSlider()->slider()->setFocus();
    // End jumps to the slider's maximum, 240.
    QTest::keyClick(page->sizeSlider()->slider(), Qt::Key_End);
    EXPECT_DOUBLE_EQ(stored(5).size, 240);
    clickBox(page->backdropToggle());
    EXPECT_TRUE(stored(5).backdrop);

    // No project style in force: no follow toggle.
    EXPECT_FALSE(page->followToggle()->isVisibleTo(page));
    // Changes the design from outside the page. The `page` pointer stays in use, so the open page
    // has to pick up the new project style by itself.
    edit([this](VideoDesign& d) {
        CaptionStyles::toggleProjectStyle(d, VideoProjectStyle::starters().first(), session->editedProfileID());
    });
    ASSERT_TRUE(binding->value().projectStyle(session->editedProfileID()).has_value());
    EXPECT_TRUE(page->followToggle()->isVisibleTo(page));
    // The title has made no choice of its own yet, and that shows as following.
    EXPECT_TRUE(page->followToggle()->isChecked());
    EXPECT_EQ(page->followNote()->text(),
              QStringLiteral("Changing font, fill, or animation creates an individual override."));
    clickBox(page->followToggle());
    // An explicit false is stored, which tells an override from a title that has made no choice.
    EXPECT_EQ(stored(5).followsProjectStyle, false);
    EXPECT_EQ(page->followNote()->text(),
              QStringLiteral("Individual override. Turn on Follow to use the project style again."));
}

TEST_F(TitleGraphicInspectorPagesTest, ThreeDLetteringTurnsOnWithDefaultsAndEditsTheTitleColour)
{
    TitleInspectorPage* page = titlePage(5);
    ASSERT_NE(page, nullptr);
    // The group is opened before its toggle is clicked. Opening alone must not turn 3D on, so
    // there is no editor yet.
    QTest::mouseClick(page->threeDGroup()->header(), Qt::LeftButton);
    EXPECT_EQ(page->threeDEditor(), nullptr);
    clickBox(page->threeDToggle());
    // Turning it on stores a whole default configuration, and the editor exists only while there
    // is one.
    ASSERT_EQ(stored(5).threeD, Creator3DTextConfiguration());
    ASSERT_NE(page->threeDEditor(), nullptr);
    // The face is the title's own colour.
    EXPECT_EQ(page->threeDEditor()->faceColor()->shown(), QColor(255, 128, 0));
    // Stands in for the colour dialog and answers at once; a modal dialog would stop the test.
    page->threeDEditor()->faceColor()->setPicker(
        [](const QColor&, const QString&, QWidget*) { return QColor(0x12, 0x34, 0x56); });
    QTest::mouseClick(page->threeDEditor()->faceColor(), Qt::LeftButton);
    EXPECT_EQ(stored(5).color, QStringLiteral("123456"));
    // The face is drawn from the title's colour, so the well writes there and the configuration's
    // own frontColor keeps its default.
    EXPECT_EQ(stored(5).threeD->frontColor, QStringLiteral("F4EEE2"));

    DoubleSlider* depth = page->threeDEditor()->row(Creator3DTextEditor::depth).slider;
    depth->setFocus();
    // End takes the depth to its maximum, 0.8, so the configuration now differs from the defaults.
    // The check after switching off and on needs that difference.
    QTest::keyClick(depth, Qt::Key_End);
    EXPECT_DOUBLE_EQ(stored(5).threeD->depth, 0.8);
    grab(*page, QStringLiteral("threeD"));

    // Off and on again: the defaults, not the edited settings.
    clickBox(page->threeDToggle());
    EXPECT_EQ(stored(5).threeD, std::nullopt);
    EXPECT_EQ(page->threeDEditor(), nullptr);
    clickBox(page->threeDToggle());
    EXPECT_EQ(stored(5).threeD, Creator3DTextConfiguration());
}

TEST_F(TitleGraphicInspectorPagesTest, PlacementSlidersResetsAndNote)
{
    TitleInspectorPage* page = titlePage(5);
    ASSERT_NE(page, nullptr);
    const QList<InspectorAdjustable*> sliders = page->placementSliders();
    ASSERT_EQ(sliders.size(), 4);
    // The order is the order of the sliders: the first is x and the last the rotation in degrees,
    // as the layout checks below confirm.
    const struct {
        double minimum;
        double maximum;
    } ranges[] = {{0.05, 0.95}, {0.05, 0.95}, {0.2, 0.95}, {-180, 180}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(sliders[i]->slider()->minimumValue(), ranges[i].minimum);
        EXPECT_DOUBLE_EQ(sliders[i]->slider()->maximumValue(), ranges[i].maximum);
    }
    const QString profile = *session->editedProfileID();
    // Takes a pointer to a member, so one helper reads x or rotation of title 5 in the edited
    // output.
    const auto layout = [&](double VideoTextLayout::*key) { return session->textLayout(uid(5), profile, key).value(); };
    sliders[0]->slider()->setFocus();
    QTest::keyClick(sliders[0]->slider(), Qt::Key_Home);
    sliders[3]->slider()->setFocus();
    // Only a change away from 0 is checked below, so the test doesn't depend on the size of a page
    // step.
    QTest::keyClick(sliders[3]->slider(), Qt::Key_PageDown);
    EXPECT_NEAR(layout(&VideoTextLayout::x), 0.05, 1e-9);
    EXPECT_NE(layout(&VideoTextLayout::rotation), 0);

    // Each reset writes the model's reset of this title in this output.
    const VideoDesign edited = binding->value();
    // Both passes start from the same edited design, written back at the top. Otherwise the
    // position reset would begin with the rotation already gone.
    for (const bool rotationOnly : {true, false}) {
        binding->write(edited);
        // The model's own reset on a copy gives the expected result, so the page is compared with
        // the model and not with numbers repeated here.
        VideoDesign expected = edited;
        expected.resetOverlayPlacement(VideoTimelineSelection::title(uid(5)), profile, rotationOnly);
        // Makes sure that the reset changes something. If it didn't, a button that writes the
        // design back unchanged would pass.
        ASSERT_TRUE(expected.titles[0].variants != edited.titles[0].variants);
        // Taken after binding->write(), so that this write can't be mistaken for the button's.
        const int before = writes;
        press(rotationOnly ? page->resetRotationButton() : page->resetPositionButton());
        EXPECT_EQ(writes, before + 1) << rotationOnly;
        EXPECT_TRUE(stored(5).variants == expected.titles[0].variants) << rotationOnly;
    }
    EXPECT_EQ(page->placementNote()->text(), QStringLiteral("Linked edits preserve destination-only overlays."));
    press(page->matchButton()); // one title: nothing to align, no crash

    // A destination edited on its own names itself.
    const std::optional<VideoDestination> shown = binding->value().destination(profile);
    ASSERT_TRUE(shown.has_value());
    // An unlinked destination is edited alone, so the note gives up its general sentence and names
    // the destination.
    edit([&](VideoDesign& d) { d.unlinkedDestinations.insert(*shown); });
    EXPECT_EQ(page->placementNote()->text(), QStringLiteral("Editing only ") + rawValue(*shown));
}

TEST_F(TitleGraphicInspectorPagesTest, TheResetsShowInEachOutputWhateverOutputServesTheOtherDestinations)
{
    using D = VideoDestination;
    // One set of destinations, with those that are edited on their own and those kept separate.
    // `what` goes into the failure messages, where it is joined with the output being viewed.
    struct Case {
        const char* what;
        QList<D> destinations;
        QSet<D> unlinked;
        QSet<D> separate;
    };
    const QList<Case> cases{
        {"three linked portrait platforms and YouTube", {D::tikTok, D::instagramReels, D::youtubeShorts, D::youtube}, {}, {}},
        {"YouTube unlinked", {D::tikTok, D::youtube}, {D::youtube}, {}},
        {"TikTok unlinked in a shared output", {D::tikTok, D::instagramReels, D::youtube}, {D::tikTok}, {}},
        {"the shared vertical output", {D::sharedVertical, D::tikTok, D::youtube}, {}, {}},
        {"TikTok separate", {D::tikTok, D::instagramReels, D::youtube}, {}, {D::tikTok}},
    };
    // The sliders show these in the same order. The first, second and last differ from the 0.5,
    // 0.2 and 0 that the resets give, so a reset that does nothing is noticed.
    const VideoTextLayout placed{0.3, 0.7, 0.6, 12};
    for (const Case& c : cases) {
        VideoDesign base = binding->value();
        base.destinations = c.destinations;
        base.unlinkedDestinations = c.unlinked;
        base.separateDestinations = c.separate;
        // The resets of the case before leave variants behind, and those would hide the layouts
        // set here.
        base.titles[0].variants.reset();
        base.titles[0].layouts.clear();
        // Layouts are stored by output id. Each output of the case gets the same one, so the page
        // starts from the same numbers whichever is viewed.
        for (const VideoOutputProfile& output : base.profiles())
            base.titles[0].layouts.insert(output.id(), placed);
        for (const VideoOutputProfile& output : base.profiles()) {
            const std::string what = std::string(c.what) + ", viewing " + output.id().toStdString();
            // Written again for every output, which undoes the resets made while viewing the last
            // one. It also has to come before setProfileID(), so that the design has the output
            // about to be chosen.
            binding->write(base);
            session->setProfileID(output.id());
            TitleInspectorPage* page = titlePage(5);
            ASSERT_NE(page, nullptr) << what;
            // Stops here if the session edits some other output, since the checks below would then
            // say nothing about this one.
            ASSERT_EQ(session->editedProfileID(), output.id()) << what;
            // Asks the page for its sliders on each call and so keeps no pointer to one across a
            // write.
            const auto shown = [&] {
                QList<double> values;
                for (InspectorAdjustable* slider : page->placementSliders())
                    values.append(slider->slider()->doubleValue());
                return values;
            };
            ASSERT_EQ(shown().size(), 4) << what;
            EXPECT_NEAR(shown()[1], 0.7, 1e-3) << what;
            press(page->resetRotationButton());
            EXPECT_NEAR(shown()[3], 0, 1e-2) << what;
            // The rotation reset must leave the position alone: the second slider stays at 0.7 and
            // reaches 0.2 only with the position reset.
            EXPECT_NEAR(shown()[1], 0.7, 1e-3) << what;
            press(page->resetPositionButton());
            EXPECT_NEAR(shown()[0], 0.5, 1e-3) << what;
            EXPECT_NEAR(shown()[1], 0.2, 1e-3) << what;
            EXPECT_NEAR(shown()[2], 0.6, 1e-3) << what;
            // The page reads what the edit wrote: every destination it reached, under its own output.
            const VideoDesign after = binding->value();
            // Maps each destination to the output that serves it. An edit can reach destinations
            // served by another output, and their layout has to be looked up under that output's
            // id, not under the one being viewed.
            const QMap<VideoDestination, QString> serving = after.servingProfileIDs();
            for (VideoDestination reached : after.editingDestinations(output.id())) {
                const VideoTextLayout layout = stored(5).resolved(reached).layout(serving.value(reached));
                EXPECT_DOUBLE_EQ(layout.x, 0.5) << what << " in " << rawValue(reached).toStdString();
                // Still 0 from the first reset, so the position reset hasn't brought back the 12
                // degrees.
                EXPECT_DOUBLE_EQ(layout.rotation, 0) << what << " in " << rawValue(reached).toStdString();
            }
        }
    }
}

TEST_F(TitleGraphicInspectorPagesTest, TheTextStylesPopoverAppliesAStarter)
{
    TitleInspectorPage* page = titlePage(5);
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->textStylesButton(), Qt::LeftButton);
    // The popover and the session's flag go together in both directions: the click sets the flag,
    // and hiding the popover further down clears it again.
    EXPECT_TRUE(session->textStylesVisible());
    ASSERT_NE(page->textStylesPopover(), nullptr);
    EXPECT_TRUE(page->textStylesPopover()->isVisible());
    EXPECT_EQ(page->popoverNote()->text(), QStringLiteral("Applies to the selected title in linked formats."));
    CreatorTextStyleGallery* gallery = page->gallery();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->styles()->selected(), std::nullopt);

    const VideoProjectStyle third = VideoProjectStyle::starters()[2];
    // An item view takes its mouse events on the viewport, and cellRect() is used in the
    // viewport's coordinates. Cell 2 holds the third starter, counted from zero.
    QTest::mouseClick(gallery->viewport(), Qt::LeftButton, {}, gallery->cellRect(2).center());
    ASSERT_TRUE(stored(5).textPreset.has_value());
    EXPECT_EQ(stored(5).textPreset->name, third.name);
    EXPECT_EQ(gallery->styles()->selected(), third.name);
    // The preview images arrive over time, so this polls for up to 30 seconds until there are ten
    // and the grab shows a full gallery.
    QTRY_COMPARE_WITH_TIMEOUT(gallery->styles()->images().size(), 10, 30000);
    saveScreen(*page->textStylesPopover(), QStringLiteral("popover"));

    // Switched off: none selected.
    edit([](VideoDesign& d) { d.titles[0].textPresetEnabled = false; });
    // The preset is still stored on the title. Being disabled is enough for the gallery to show no
    // selection.
    EXPECT_EQ(gallery->styles()->selected(), std::nullopt);

    page->textStylesPopover()->hide();
    EXPECT_FALSE(session->textStylesVisible());
    EXPECT_EQ(page->textStylesPopover(), nullptr);

    // A caption with the whole sequence on names the sequence.
    TitleInspectorPage* caption = titlePage(7);
    // Opened through the session this time, without a click, so the caption's page has to follow
    // the flag.
    session->setTextStylesVisible(true);
    ASSERT_NE(caption->textStylesPopover(), nullptr);
    EXPECT_EQ(caption->popoverNote()->text(), QStringLiteral("Applies to this caption sequence in linked formats."));
}

TEST_F(TitleGraphicInspectorPagesTest, WithoutAnOutputPlacementHoldsThePickerAndTheNote)
{
    edit([](VideoDesign& d) { d.destinations.clear(); });
    session->setProfileID(std::nullopt);
    // If the session still finds an output, the state under test can't be reached, and the test is
    // skipped rather than failed.
    if (session->editedProfileID())
        GTEST_SKIP() << "the design keeps an output";
    TitleInspectorPage* page = titlePage(5);
    ASSERT_NE(page, nullptr);
    // A placement belongs to an output, so without one there is nothing for the sliders to edit
    // and they aren't built.
    EXPECT_TRUE(page->placementSliders().isEmpty());
    EXPECT_TRUE(page->outputSelector()->isVisibleTo(page));
    EXPECT_EQ(page->placementNote()->text(), QStringLiteral("Linked edits preserve destination-only overlays."));
    // The trailing underscore is needed: a variable named graphicPage would hide the member
    // function in its own initialiser.
    GraphicInspectorPage* graphicPage_ = graphicPage(8);
    ASSERT_NE(graphicPage_, nullptr);
    EXPECT_TRUE(graphicPage_->placementSliders().isEmpty());
    EXPECT_EQ(graphicPage_->allOutputsButton(), nullptr);
    // Stacking order belongs to the design and not to an output, so its buttons stay.
    EXPECT_TRUE(graphicPage_->sendBackwardButton()->isVisibleTo(graphicPage_));
}

TEST_F(TitleGraphicInspectorPagesTest, GraphicPagesShowTheirHeadingAndImageOrFill)
{
    // `image` decides two things at once: an image has a replace button and no fill well, a shape
    // has the reverse.
    const struct {
        int n;
        QString heading;
        bool image;
    } cases[] = {
        {6, QStringLiteral("cover art.png"), true},
        {8, QStringLiteral("Rectangle"), false},
        {9, QStringLiteral("Ellipse"), false},
    };
    for (const auto& c : cases) {
        GraphicInspectorPage* page = graphicPage(c.n);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->headingLabel()->text(), c.heading);
        EXPECT_EQ(buttonNamed(*page, QStringLiteral("Replace image…")) != nullptr, c.image);
        EXPECT_EQ(page->fillWell() != nullptr, !c.image);
        // Names the grab after the first word of the heading, so "cover art.png" is saved as
        // "cover".
        grab(*page, c.heading.section(QLatin1Char(' '), 0, 0));
    }
    // Without a source there is no file name to show, and the heading falls back to the kind.
    VideoGraphic bare;
    bare.kind = VideoGraphicKind::image;
    EXPECT_EQ(GraphicInspectorPage::heading(bare), QStringLiteral("Image"));

    std::optional<VideoTimelineSelection> replacing;
    VideoTimelineEditorSession::ImportRuns runs;
    // Takes the place of the import and records its target. The missing URL shows that the page
    // passes on which graphic to replace and leaves the choice of a file to the import.
    runs.importGraphic = [&](const std::optional<VideoTimelineSelection>& item, const std::optional<QUrl>& url) {
        replacing = item;
        EXPECT_EQ(url, std::nullopt);
    };
    session->setImportRuns(runs);
    QTest::mouseClick(graphicPage(6)->replaceButton(), Qt::LeftButton);
    EXPECT_EQ(replacing, VideoTimelineSelection::graphic(uid(6)));
}

TEST_F(TitleGraphicInspectorPagesTest, FillPlacementAndStackingWrites)
{
    GraphicInspectorPage* page = graphicPage(8);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->fillWell()->shown(), QColor(255, 255, 255)); // unreadable text shows white
    // The 0.5 comes out as 128, which is 80 in hex, hence FF8000 below.
    page->fillWell()->setPicker([](const QColor&, const QString&, QWidget*) { return QColor::fromRgbF(1, 0.5, 0); });
    QTest::mouseClick(page->fillWell(), Qt::LeftButton);
    EXPECT_EQ(binding->value().graphics[1].color, QStringLiteral("FF8000"));

    const QList<InspectorAdjustable*> sliders = page->placementSliders();
    ASSERT_EQ(sliders.size(), 5);
    EXPECT_DOUBLE_EQ(sliders[0]->slider()->minimumValue(), 0);
    EXPECT_DOUBLE_EQ(sliders[2]->slider()->minimumValue(), 0.02);
    EXPECT_DOUBLE_EQ(sliders[3]->slider()->minimumValue(), 0.02);
    sliders[2]->slider()->setFocus();
    // Home takes the third slider to its minimum, 0.02, and the layout check shows that this
    // slider is the width.
    QTest::keyClick(sliders[2]->slider(), Qt::Key_Home);
    const QString profile = *session->editedProfileID();
    EXPECT_NEAR(session->graphicLayout(uid(8), profile).value().width, 0.02, 1e-9);

    // Copies the placement to all outputs by leaving a single layout under "shared". It has to
    // carry the 0.02 just set, and no entry for a single output may remain.
    QTest::mouseClick(page->allOutputsButton(), Qt::LeftButton);
    const QMap<QString, VideoGraphicLayout> layouts = binding->value().graphics[1].layouts;
    EXPECT_EQ(layouts.keys(), QStringList{QStringLiteral("shared")});
    EXPECT_NEAR(layouts.first().width, 0.02, 1e-9);

    // The first cannot go back, the last cannot come forward: nothing is written.
    GraphicInspectorPage* first = graphicPage(6);
    int before = writes;
    QTest::mouseClick(first->sendBackwardButton(), Qt::LeftButton);
    EXPECT_EQ(writes, before);
    GraphicInspectorPage* last = graphicPage(9);
    before = writes;
    QTest::mouseClick(last->bringForwardButton(), Qt::LeftButton);
    EXPECT_EQ(writes, before);
    // Graphic 9 changes places with the one behind it: 6, 8, 9 becomes 6, 9, 8. The two clicks
    // before had no neighbour to change with.
    QTest::mouseClick(last->sendBackwardButton(), Qt::LeftButton);
    EXPECT_EQ(binding->value().graphics[1].id, uid(9));
    EXPECT_EQ(binding->value().graphics[2].id, uid(8));

    // Delete removes the selected graphic.
    GraphicInspectorPage* box = graphicPage(8);
    QPushButton* remove = visibleNamed<QPushButton>(*box, QStringLiteral("Delete overlay"));
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);
    // Three graphics less the deleted rectangle.
    EXPECT_EQ(binding->value().graphics.size(), 2);
}
