/*
 * Drives the auto-caption sheet from its choices through generation and review to the apply
 * action. Most tests use a fake generator, which they can hold, fail or leave without languages,
 * so states that would pass quickly can be looked at. The sheet's callbacks append to one events
 * list and keep their arguments, which lets a test compare the order of apply, close, manual and
 * import. Languages load when the sheet is shown, so show() waits for them before a test touches
 * the widgets. The last test replaces the fake with real recognition of synthetic speech and
 * applies the result through an editor session.
 */
#include "captions/ui/ClipCaptionSheet.h"

#include "captions/LocalClipCaptions.h"
#include "captions/ui/CaptionStylePreview.h"
#include "captions/ui/ClipCaptionPhraseList.h"

#include "../ClipCaptionWords.h"

#include "editor/session/EditorSessionFixture.h"

#include "model/VideoEditorError.h"

#include "support/EventLoopWait.h"
#include "support/FakeClipCaptionGenerator.h"
#include "support/LayoutFaults.h"
#include "ui/AppStyle.h"
#include "support/ScreenGrab.h"
#include "support/SpokenSpeech.h"

#include "base/UserDefaults.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <unicode/locid.h>

namespace {

// Picks the item from the open list, as the user does.
void choose(QComboBox* box, const QString& text)
{
    // findText gives -1 for a missing text, and the assertion below prints the text that was
    // looked for.
    const int target = box->findText(text);
    ASSERT_GE(target, 0) << text.toStdString();
    // The popup has to be open before the item's rectangle is read, since the click goes to the
    // list inside it.
    box->showPopup();
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(list->isVisible());
    const QRect item = list->visualRect(box->model()->index(target, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    // Confirms that the click really chose the item, so a missed click fails here and not in a
    // later check.
    ASSERT_EQ(box->currentIndex(), target);
}

// Lets the scroll area take the content's new height, as the event loop does between inputs,
// then saves the grab.
void shot(QWidget& sheet, const QString& name = {})
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    saveScreen(sheet, name);
}

QStringList items(const QComboBox* box)
{
    // Keeps the box's own order, so comparisons cover order as well as content.
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// A click on a disabled button is ignored without a word, so the state is checked first and the
// message names the button. A failed ASSERT returns from this helper only, and the test carries
// on.
void click(QPushButton* button)
{
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isVisible()) << button->text().toStdString();
    ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

// Each call builds an equal value, so tests can compute the cues they expect from a fresh copy
// instead of reaching into the sheet.
ClipCaptionSource clipSource()
{
    ClipCaptionSource source;
    source.item = VideoTimelineSelection::audio(QUuid(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    source.media.path = QStringLiteral("/media/Interview with the band, take 3.wav");
    // The trimmed part runs from 1 to 7.5, which at speed 1 gives the 6.5 seconds the sheet shows
    // as clip length.
    source.start = 1;
    source.end = 7.5;
    source.position = 10;
    source.speed = 1;
    return source;
}

// Owns what the sheet works on: the fake generator, the stored defaults and the record of
// callbacks. A sheet's callbacks point back into the fixture, so it must not outlive the test
// body.
class ClipCaptionSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ICU calls do nothing when the status they are given already holds an error, so it has to
        // start at U_ZERO_ERROR.
        UErrorCode status = U_ZERO_ERROR;
        // The ICU default locale belongs to the whole process, so it is saved here and put back in
        // TearDown. Otherwise tests that run later would inherit en_US.
        previousLocale = icu::Locale::getDefault();
        // The tests compare language names in English, such as "German (Germany)", whatever the
        // machine's own locale is.
        icu::Locale::setDefault(icu::Locale("en_US"), status);
        generator->words = spokenWords();
        generator->progress = {QStringLiteral("Preparing this clip's source audio\u2026")};
    }
    void TearDown() override
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(previousLocale, status);
    }

    // The sheet shown, its languages loaded.
    std::unique_ptr<ClipCaptionSheet> show(std::optional<ClipCaptionSource> source = clipSource())
    {
        // Passing nullopt as the source gives the sheet for an item that has nothing to listen to.
        // The tracks and callbacks are the same in both cases.
        ClipCaptionSheetState::Inputs inputs;
        inputs.source = std::move(source);
        inputs.directory = QStringLiteral("/creations/ABC/Caption-cache");
        // "T1" has no destinations and is listed as "shared", while "T2" is limited to TikTok and
        // is listed with that name. Together they cover both kinds of label.
        inputs.tracks = {VideoTitleTrack(std::nullopt, QStringLiteral("T1"), QStringLiteral("Lyrics")),
                         VideoTitleTrack(std::nullopt, QStringLiteral("T2"), QStringLiteral("Words"),
                                         QSet<VideoDestination>{VideoDestination::tikTok})};
        inputs.apply = [this](const QList<CaptionCue>& phrases, const ClipCaptionSource&, CaptionStyle style,
                              const QList<CaptionCue>& words, const std::optional<QString>& track) {
            // Recorded before the possible throw, so a failed attempt is in the list too. The
            // throw then skips the assignments below, and the applied values stay as they were.
            events.append(QStringLiteral("apply"));
            if (applyFailure)
                throw VideoEditorError(*applyFailure);
            appliedPhrases = phrases;
            appliedStyle = style;
            appliedWords = words;
            appliedTrack = track;
        };
        inputs.addManual = [this] { events.append(QStringLiteral("manual")); };
        inputs.importSRT = [this] { events.append(QStringLiteral("import")); };
        inputs.close = [this] { events.append(QStringLiteral("close")); };
        // The fixture keeps its own handle on the generator, so a test can change it while the
        // sheet is using it. The defaults are passed by address and have to live longer than the
        // sheet.
        auto sheet = std::make_unique<ClipCaptionSheet>(std::move(inputs), generator, &defaults);
        sheet->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
        // Loading starts with show(). Without the wait the language box could still be empty and
        // the generate button disabled.
        EXPECT_TRUE(waitUntil([&] { return !sheet->state().loading(); }));
        return sheet;
    }

    // Presses the generate button and waits for the phrases.
    void generate(ClipCaptionSheet& sheet)
    {
        click(sheet.generateButton());
        // Waits for the end of the run, not for success. A failed generation also gets past here,
        // so callers that need phrases have to look for them.
        ASSERT_TRUE(waitUntil([&] { return !sheet.state().generating(); }));
    }

    std::shared_ptr<FakeClipCaptionGenerator> generator = std::make_shared<FakeClipCaptionGenerator>();
    // Each test gets a new fixture, so a style remembered by one test does not become the starting
    // choice of another.
    MemoryUserDefaults defaults;
    icu::Locale previousLocale;
    QStringList events;
    // While this is set, apply throws a VideoEditorError with this sentence. Left empty, apply
    // succeeds.
    std::optional<QString> applyFailure;
    QList<CaptionCue> appliedPhrases;
    QList<CaptionCue> appliedWords;
    // Optional, so that "apply was never reached" differs from any real style.
    std::optional<CaptionStyle> appliedStyle;
    // Empty both before apply has run and when apply got no track, so check events first to tell
    // the two apart.
    std::optional<QString> appliedTrack;
};

// Pins the untouched sheet: its measures, the starting choices, and which notes and buttons stay
// hidden until something has been generated.
TEST_F(ClipCaptionSheetTest, ShowsTheChoicesAndTheClipInOneScrollingColumn)
{
    const auto sheet = show();
    EXPECT_EQ(sheet->size(), QSize(668, 720));
    EXPECT_TRUE(sheet->scrollArea()->widgetResizable());
    const QMargins margins = sheet->scrollArea()->widget()->layout()->contentsMargins();
    EXPECT_EQ(margins, QMargins(24, 24, 24, 24));
    EXPECT_EQ(sheet->scrollArea()->widget()->layout()->spacing(), 14);

    QStringList labels;
    // findChildren also returns hidden labels, such as notes for other states, so they are
    // filtered out before the texts are compared.
    for (const QLabel* label : sheet->findChildren<QLabel*>())
        if (label->isVisible())
            labels.append(label->text());
    for (const char* text : {"Captions", "Add captions to", "Caption style", "Style", "Phrase length", "Spoken language"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(sheet->headerButton()->text(), "Done");
    EXPECT_EQ(items(sheet->destinationPicker()),
              (QStringList{"New caption track", "Lyrics \u00B7 shared", "Words \u00B7 TikTok"}));
    EXPECT_EQ(sheet->destinationNote()->text(), ClipCaptionSheetState::newTrackNote);
    EXPECT_EQ(items(sheet->stylePicker()),
              (QStringList{"Clean", "Word Pop", "Word Highlight", "Word Shake", "Word Rise"}));
    EXPECT_EQ(sheet->preview()->height(), 90);
    EXPECT_EQ(sheet->styleDetail()->text(), detail(CaptionStyle::clean));
    QStringList lengths;
    for (const QPushButton* button : sheet->phraseLengthButtons())
        lengths.append(button->text());
    EXPECT_EQ(lengths, (QStringList{"One word", "Short phrases", "Longer phrases"}));
    // Index 1 is "Short phrases", the starting choice, which groups four words to a phrase.
    EXPECT_TRUE(sheet->phraseLengthButtons()[1]->isChecked());

    EXPECT_EQ(sheet->mediaName()->text(), "Interview with the band, take 3.wav");
    // Plain text keeps a file name with characters such as "<" from being read as markup.
    EXPECT_EQ(sheet->mediaName()->textFormat(), Qt::PlainText);
    EXPECT_EQ(sheet->clipLength()->text(), "Only this trimmed clip \u00B7 6.5 seconds on the timeline");
    EXPECT_EQ(items(sheet->languagePicker()), QStringList{"English (United States)"});
    // The item's data holds the locale id and its text the readable name. Code that needs the
    // language has to take the data.
    EXPECT_EQ(sheet->languagePicker()->currentData().toString(), "en_US");
    EXPECT_TRUE(sheet->languagePicker()->isEnabled());
    EXPECT_TRUE(sheet->speechNote()->isVisible());
    EXPECT_FALSE(sheet->languageProgress()->isVisible());
    EXPECT_FALSE(sheet->noLanguages()->isVisible());
    EXPECT_EQ(sheet->generateButton()->text(), "Auto-caption this clip");
    EXPECT_TRUE(sheet->generateButton()->isEnabled());
    EXPECT_FALSE(sheet->unavailableNote()->isVisible());
    EXPECT_FALSE(sheet->noSourceHint()->isVisible());
    EXPECT_FALSE(sheet->phaseRow()->isVisible());
    EXPECT_FALSE(sheet->errorLabel()->isVisible());
    EXPECT_FALSE(sheet->phraseList()->isVisible());
    EXPECT_FALSE(sheet->addButton()->isVisible());
    EXPECT_EQ(sheet->addManualButton()->text(), "Add caption manually");
    EXPECT_EQ(sheet->importButton()->text(), "Import SRT\u2026");
    // Compared with an empty list instead of tested for emptiness, so a failure prints the faults
    // that were found.
    EXPECT_EQ(layoutFaults(*sheet), QStringList{});
    shot(*sheet);
}

// Covers three reasons why captions cannot be generated, each with its own note. A block's sheet
// is destroyed before the next one starts, but the generator is shared, so each block sets the
// fields it depends on.
TEST_F(ClipCaptionSheetTest, WithoutASourceOrSpeechModelOrLanguagesItExplains)
{
    {
        SCOPED_TRACE("a title, graphic or freeze frame");
        const auto sheet = show(std::nullopt);
        EXPECT_TRUE(sheet->noSourceHint()->isVisible());
        EXPECT_EQ(sheet->noSourceHint()->text(), ClipCaptionSheetState::noSourceHint);
        // The casts give the list one element type, since the accessors return different widget
        // classes.
        for (QWidget* hidden : {static_cast<QWidget*>(sheet->mediaName()), static_cast<QWidget*>(sheet->clipLength()),
                                sheet->languageRow(), static_cast<QWidget*>(sheet->generateButton()),
                                static_cast<QWidget*>(sheet->unavailableNote())})
            EXPECT_FALSE(hidden->isVisible());
        // The destination, style, phrase length and footer stay.
        EXPECT_TRUE(sheet->destinationPicker()->isEnabled());
        EXPECT_TRUE(sheet->stylePicker()->isEnabled());
        EXPECT_TRUE(sheet->phraseLengthPicker()->isEnabled());
        EXPECT_TRUE(sheet->importButton()->isVisible());
        EXPECT_EQ(layoutFaults(*sheet), QStringList{});
        shot(*sheet, QStringLiteral("no-source"));
    }
    {
        SCOPED_TRACE("no speech model");
        // Here the language list is empty as well, and still the note about the missing model must
        // show alone. The language note is for an available model without languages.
        generator->isAvailable = false;
        generator->locales = {};
        const auto sheet = show();
        EXPECT_TRUE(sheet->unavailableNote()->isVisible());
        EXPECT_EQ(sheet->unavailableNote()->text(), ClipCaptionSheetState::unavailableNote);
        EXPECT_FALSE(sheet->languageRow()->isVisible());
        EXPECT_FALSE(sheet->generateButton()->isVisible());
        EXPECT_FALSE(sheet->noLanguages()->isVisible());
        shot(*sheet, QStringLiteral("unavailable"));
    }
    {
        SCOPED_TRACE("no languages");
        // Turns the model back on after the block above, so that the empty list is the one thing
        // missing.
        generator->isAvailable = true;
        generator->locales = {};
        const auto sheet = show();
        EXPECT_TRUE(sheet->noLanguages()->isVisible());
        EXPECT_EQ(sheet->noLanguages()->text(), ClipCaptionSheetState::noLanguagesNote);
        EXPECT_TRUE(sheet->noLanguages()->styleSheet().contains(AppStyle::colors().orange.name()));
        // The button stays visible but disabled in this case, whereas without a model it is
        // hidden.
        EXPECT_FALSE(sheet->generateButton()->isEnabled());
        EXPECT_FALSE(sheet->languagePicker()->isEnabled());
        EXPECT_EQ(layoutFaults(*sheet), QStringList{});
        shot(*sheet, QStringLiteral("no-languages"));
    }
}

TEST_F(ClipCaptionSheetTest, LanguagesLoadEachTimeTheSheetIsShown)
{
    // Holds the load so that the progress state can be seen. For the same reason the sheet is
    // built here and not by show(), which waits until loading is over.
    generator->holdLanguages = true;
    generator->locales = {QStringLiteral("de_DE"), QStringLiteral("en_GB")};
    ClipCaptionSheetState::Inputs inputs;
    inputs.source = clipSource();
    ClipCaptionSheet sheet(std::move(inputs), generator, &defaults);
    // Building the sheet must not ask for languages. The first request comes with show().
    EXPECT_EQ(generator->languageCalls, 0);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    EXPECT_EQ(generator->languageCalls, 1);
    EXPECT_TRUE(sheet.languageProgress()->isVisible());
    EXPECT_FALSE(sheet.generateButton()->isEnabled());
    generator->holdLanguages = false;
    ASSERT_TRUE(waitUntil([&] { return !sheet.state().loading(); }));
    EXPECT_FALSE(sheet.languageProgress()->isVisible());
    EXPECT_EQ(items(sheet.languagePicker()), (QStringList{"German (Germany)", "English (United Kingdom)"}));
    // The en_US entry of the other tests is not on offer here, and the first of the two languages
    // is selected.
    EXPECT_EQ(sheet.languagePicker()->currentText(), "German (Germany)");
    choose(sheet.languagePicker(), QStringLiteral("English (United Kingdom)"));
    EXPECT_EQ(sheet.state().locale(), "en_GB");
    sheet.hide();
    sheet.show();
    // Showing the sheet again asks a second time, even though the languages are already known.
    EXPECT_EQ(generator->languageCalls, 2);
    // Waits for the generator's own count, so the second list has been delivered before the choice
    // is read. The language picked by the user must survive that reload.
    ASSERT_TRUE(waitUntil([&] { return generator->languagesRunning == 0; }));
    EXPECT_EQ(sheet.state().locale(), "en_GB");
}

TEST_F(ClipCaptionSheetTest, GeneratingShowsProgressThenThePhrasesForReview)
{
    const auto sheet = show();
    // Keeps the run from finishing, so the checks below see the sheet in the middle of it.
    generator->hold = true;
    click(sheet->generateButton());
    EXPECT_TRUE(sheet->phaseRow()->isVisible());
    // Read straight after the click, before the event loop has run, so this is the sheet's own
    // first phase. The generator's first message replaces it in the wait further down.
    EXPECT_EQ(sheet->phaseLabel()->text(), "Checking local language support\u2026");
    EXPECT_EQ(sheet->headerButton()->text(), "Cancel");
    EXPECT_FALSE(sheet->generateButton()->isEnabled());
    EXPECT_FALSE(sheet->languagePicker()->isEnabled());
    // The inputs of a running generation are locked, so its result matches the choices on view.
    EXPECT_FALSE(sheet->phraseLengthPicker()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return sheet->phaseLabel()->text() == generator->progress[0]; }));
    shot(*sheet, QStringLiteral("generating"));

    generator->hold = false;
    ASSERT_TRUE(waitUntil([&] { return !sheet->state().generating(); }));
    EXPECT_FALSE(sheet->phaseRow()->isVisible());
    EXPECT_EQ(sheet->headerButton()->text(), "Done");
    EXPECT_EQ(sheet->generateButton()->text(), "Generate again");
    EXPECT_TRUE(sheet->reviewNote()->isVisible());
    EXPECT_FALSE(sheet->lockNote()->isVisible());
    ClipCaptionPhraseList* list = sheet->phraseList();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->height(), 210);
    EXPECT_EQ(list->columnWidth(ClipCaptionPhraseModel::timeColumn), 115);
    // The expected phrases come from the same grouping with four words each, which is what "Short
    // phrases" stands for.
    const QList<CaptionCue> cues = clipSource().timelineCues(spokenWords(), 4);
    // Ends the test on a wrong count, because the rows and cues read below rely on it.
    ASSERT_EQ(list->model()->rowCount(), cues.size());
    const QAbstractItemModel& model = *list->model();
    // Both times have two decimals and share one unit at the end: a cue from 10 to 11.5 would read
    // "10.00–11.50s".
    EXPECT_EQ(model.index(0, 0).data().toString(), QString::asprintf("%.2f\u2013%.2fs", cues[0].start, cues[0].end));
    EXPECT_EQ(model.index(0, 1).data().toString(), cues[0].text);
    EXPECT_TRUE(sheet->addButton()->isVisible());
    EXPECT_TRUE(sheet->addButton()->isEnabled());
    EXPECT_EQ(layoutFaults(*sheet), QStringList{});
    // The column is taller than the window at this point, so it is scrolled to bring the button
    // into the grab.
    sheet->scrollArea()->ensureWidgetVisible(sheet->addButton());
    shot(*sheet, QStringLiteral("review"));
}

TEST_F(ClipCaptionSheetTest, PhraseLengthRegroupsUntilATypedCorrectionLocksIt)
{
    const auto sheet = show();
    generate(*sheet);
    ClipCaptionPhraseList* list = sheet->phraseList();
    // Pairs a button's index with the words per phrase it stands for: one, seven and four. The
    // last step goes back to four words, the grouping the typing below starts from.
    const struct {
        int button;
        int words;
    } steps[] = {{0, 1}, {2, 7}, {1, 4}};
    for (const auto& step : steps) {
        click(sheet->phraseLengthButtons()[step.button]);
        EXPECT_EQ(list->model()->rowCount(), clipSource().timelineCues(spokenWords(), step.words).size());
    }
    // Three regroupings and still one call: the recognized words are kept and grouped anew,
    // without listening again.
    EXPECT_EQ(generator->calls.size(), 1);

    // Typing in a phrase writes it at once.
    sheet->scrollArea()->ensureWidgetVisible(list);
    // The rectangle is read after the scroll above, in the viewport coordinates that the click
    // uses.
    const QRect field = list->visualRect(list->model()->index(0, ClipCaptionPhraseModel::textColumn));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, field.center());
    // The line edit exists in the viewport only while a phrase is being edited. One click has to
    // be enough to open it.
    auto* editor = list->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->placeholderText(), "Caption");
    // Selects the old text so that typing replaces it instead of adding to it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Thanks all"));
    // No Return has been pressed yet. Each key must reach the state, or a click on the add button
    // could miss the last words.
    EXPECT_EQ(sheet->state().cues()[0].text, "Thanks all");
    // "Thanks all" has ten characters, so the cursor must stand behind the last of them after the
    // writes.
    EXPECT_EQ(editor->cursorPosition(), 10);
    EXPECT_TRUE(sheet->lockNote()->isVisible());
    // Regrouping would rebuild the phrases from the recognized words and lose the correction, so
    // the length is locked from now on.
    EXPECT_FALSE(sheet->phraseLengthPicker()->isEnabled());
    shot(*sheet, QStringLiteral("corrected"));

    EXPECT_EQ(layoutFaults(*sheet), QStringList{});

    // Erasing a phrase leaves it to the apply action to drop.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_TRUE(sheet->state().cues()[0].text.isEmpty());
    // Return ends the editing before the button is clicked.
    QTest::keyClick(editor, Qt::Key_Return);
    click(sheet->addButton());
    EXPECT_EQ(events, (QStringList{"apply", "close"}));
    ASSERT_FALSE(appliedPhrases.isEmpty());
    // The sheet passes the erased phrase on with its empty text. An apply action therefore has to
    // expect empty phrases.
    EXPECT_TRUE(appliedPhrases[0].text.isEmpty());
}

TEST_F(ClipCaptionSheetTest, StyleAndDestinationReachTheApplyAction)
{
    const auto sheet = show();
    choose(sheet->stylePicker(), QStringLiteral("Word Pop"));
    EXPECT_EQ(sheet->preview()->style(), CaptionStyle::wordPop);
    EXPECT_EQ(sheet->styleDetail()->text(), detail(CaptionStyle::wordPop));
    // The style is stored by its shown name, so renaming a style would also change what stored
    // defaults mean.
    EXPECT_EQ(defaults.string(ClipCaptionSheetState::styleKey), "Word Pop");
    choose(sheet->destinationPicker(), QStringLiteral("Words \u00B7 TikTok"));
    EXPECT_EQ(sheet->destinationNote()->text(), ClipCaptionSheetState::existingTrackNote);
    generate(*sheet);
    click(sheet->addButton());
    EXPECT_EQ(events, (QStringList{"apply", "close"}));
    EXPECT_EQ(appliedStyle, CaptionStyle::wordPop);
    // The callback gets the track's id, not the label shown in the box.
    EXPECT_EQ(appliedTrack, "T2");
    // The same words go out twice: one by one for word timing, and in groups of four as the
    // phrases to show.
    EXPECT_EQ(appliedWords, clipSource().timelineCues(spokenWords(), 1));
    EXPECT_EQ(appliedPhrases, clipSource().timelineCues(spokenWords(), 4));
}

TEST_F(ClipCaptionSheetTest, FailuresShowInOrangeAndKeepTheSheetOpen)
{
    const auto sheet = show();
    generate(*sheet);
    // A copy taken before the failures, to show that none of them changes the phrases.
    const QList<CaptionCue> phrases = sheet->state().cues();
    const QStringList sentences = {
        QStringLiteral("The clip changed while captions were being prepared. Close this panel and generate captions "
                       "again for its current timing."),
        QStringLiteral("This clip\u2019s captions changed while recognition was running. Open Auto captions again to "
                       "start a new generation."),
        QStringLiteral(
            "That title track is no longer available. Choose another track or create a new caption track."),
    };
    for (const QString& sentence : sentences) {
        events.clear();
        applyFailure = sentence;
        click(sheet->addButton());
        // There is no "close" in the list: after a failed apply the sheet stays open, with the
        // phrases still there for another try.
        EXPECT_EQ(events, QStringList{"apply"});
        EXPECT_TRUE(sheet->errorLabel()->isVisible());
        EXPECT_EQ(sheet->errorLabel()->text(), sentence);
        EXPECT_EQ(sheet->state().cues(), phrases);
        EXPECT_TRUE(sheet->phraseList()->isVisible());
    }
    sheet->scrollArea()->ensureWidgetVisible(sheet->errorLabel());
    shot(*sheet, QStringLiteral("apply-failed"));

    // A failed generation: its sentence in orange over an empty review.
    generator->failure = QStringLiteral("No speech was detected. Check the language and selected source audio channels.");
    click(sheet->generateButton());
    // Checked before the event loop runs again, so the click itself has to clear the sentence.
    EXPECT_FALSE(sheet->errorLabel()->isVisible()) << "a new generation clears the old sentence";
    ASSERT_TRUE(waitUntil([&] { return !sheet->state().generating(); }));
    EXPECT_EQ(sheet->errorLabel()->text(), *generator->failure);
    EXPECT_TRUE(sheet->errorLabel()->styleSheet().contains(AppStyle::colors().orange.name()));
    // A failed run also drops the earlier phrases. That is why the add button goes and the
    // generate button returns to its first text.
    EXPECT_FALSE(sheet->phraseList()->isVisible());
    EXPECT_FALSE(sheet->addButton()->isVisible());
    EXPECT_EQ(sheet->generateButton()->text(), "Auto-caption this clip");
    EXPECT_EQ(layoutFaults(*sheet), QStringList{});
    shot(*sheet, QStringLiteral("generation-failed"));
}

TEST_F(ClipCaptionSheetTest, CancelStopsTheGenerationAndClosesWithoutAnError)
{
    const auto sheet = show();
    generator->hold = true;
    click(sheet->generateButton());
    // During a generation the header button is "Cancel". It has to request the stop and close the
    // sheet in the same click.
    click(sheet->headerButton());
    EXPECT_EQ(events, QStringList{"close"});
    ASSERT_EQ(generator->calls.size(), 1);
    // The fake keeps each call's stop token, so the test can see that the request reached that
    // very run.
    EXPECT_TRUE(generator->calls[0].stop.stop_requested());
    // The run ends some time after the stop was requested. The error is looked at after that,
    // since a late failure could otherwise go unseen.
    ASSERT_TRUE(waitUntil([&] { return generator->running == 0; }));
    EXPECT_FALSE(sheet->state().error());
    EXPECT_FALSE(sheet->errorLabel()->isVisible());

    // Hiding the sheet stops a generation as well; "Done" only closes.
    events.clear();
    // The generator is still on hold, so this second run is certain to be going when the sheet is
    // hidden.
    click(sheet->generateButton());
    sheet->hide();
    EXPECT_TRUE(generator->calls[1].stop.stop_requested());
    sheet->show();
    ASSERT_TRUE(waitUntil([&] { return generator->running == 0; }));
    // With the run over, the same button is "Done" again and its click adds a single "close".
    EXPECT_EQ(sheet->headerButton()->text(), "Done");
    click(sheet->headerButton());
    EXPECT_EQ(events, QStringList{"close"});
}

// Here the sheet closes before the action runs, the reverse of the add button, which applies first
// because a failure has to keep the sheet open.
TEST_F(ClipCaptionSheetTest, FooterButtonsCloseThenAct)
{
    const auto sheet = show();
    click(sheet->addManualButton());
    EXPECT_EQ(events, (QStringList{"close", "manual"}));
    events.clear();
    click(sheet->importButton());
    EXPECT_EQ(events, (QStringList{"close", "import"}));
}

// The real speech layer on espeak-ng speech, through the editor session's apply action.
class ClipCaptionSheetSpeech : public EditorSessionFixture {};

TEST_F(ClipCaptionSheetSpeech, CaptionsSpokenWordsAndAddsThemToTheClip)
{
    // An empty path means the program was not found. The test then skips, since it cannot run
    // without the speech or, below, without the model.
    if (QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty())
        GTEST_SKIP() << "espeak-ng is not installed (tools/deps installs it)";
    if (!LocalClipCaptions::available())
        GTEST_SKIP() << "the English speech model is not installed (tools/deps installs it)";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::optional<SpokenSpeech::Recording> recording =
        SpokenSpeech::record(SpokenSpeech::standardPhrases(), folder.path());
    ASSERT_TRUE(recording);

    VideoDesign design;
    VideoAudioClip sound = TimelineTestProject::sound(1, 2, 0, recording->duration);
    // The test clip is pointed at the recorded file, and its source length is set to match, so the
    // sheet listens to the whole recording.
    sound.source = VideoMediaReference(QUrl::fromLocalFile(recording->path));
    sound.sourceDuration = recording->duration;
    design.audio = {sound};
    VideoTimelineEditorSession::Inputs editorInputs;
    editorInputs.outputDirectory = folder.path();
    makeSession(design, editorInputs);
    const VideoTimelineSelection item = VideoTimelineSelection::audio(sound.id);
    // The session has to open captions for the clip first. The source the sheet needs is read from
    // it afterwards.
    session->openCaptions(item);
    ASSERT_TRUE(session->captionSource());

    ClipCaptionSheetState::Inputs inputs;
    inputs.source = session->captionSource();
    inputs.directory = session->outputDirectory() + QStringLiteral("/Caption-cache");
    inputs.tracks = session->design().titleTracks;
    inputs.apply = [this](const QList<CaptionCue>& phrases, const ClipCaptionSource& source, CaptionStyle style,
                          const QList<CaptionCue>& words, const std::optional<QString>& track) {
        session->applyClipCaptions(phrases, source, style, words, track);
    };
    inputs.close = [this] { session->setCaptionsVisible(false); };
    // No generator is passed, so the sheet works with the real speech layer instead of the fake.
    ClipCaptionSheet sheet(std::move(inputs), nullptr, &defaults);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    ASSERT_TRUE(waitUntil([&] { return !sheet.state().loading(); }));
    EXPECT_EQ(sheet.languagePicker()->currentData().toString(), "en_US");
    click(sheet.generateButton());
    // Real recognition takes far longer than the fake, hence a limit of its own.
    ASSERT_TRUE(waitUntil([&] { return !sheet.state().generating(); }, 180));
    // The streamed part is evaluated only when the assertion fails, which is when there is an
    // error to dereference.
    ASSERT_FALSE(sheet.state().error()) << sheet.state().error()->toStdString();
    ASSERT_FALSE(sheet.state().cues().isEmpty());
    shot(sheet);
    const QList<CaptionCue> phrases = sheet.state().cues();
    // Set back to zero so that the count below covers the add button alone: all captions must
    // arrive in one write.
    writes = 0;

    click(sheet.addButton());
    EXPECT_FALSE(session->captionsVisible());
    EXPECT_EQ(writes, 1);
    QList<VideoTitle> captions;
    // Leaves out titles that are not marked as captions before they are counted against the
    // phrases.
    for (const VideoTitle& title : binding->value().titles)
        if (title.isCaption == true)
            captions.append(title);
    // One title per phrase. The phrases are known not to be empty, so this also makes captions[0]
    // below valid.
    ASSERT_EQ(captions.size(), phrases.size());
    QStringList texts;
    for (const VideoTitle& caption : captions) {
        texts.append(caption.text);
        EXPECT_EQ(caption.captionSourceID, sound.id);
        // The small tolerance allows for rounding when times in the source are converted to the
        // timeline.
        EXPECT_GE(caption.start, sound.position - 0.01);
        // The optional word list has to hold a value before the next line looks into it.
        ASSERT_TRUE(caption.captionWords);
        EXPECT_FALSE(caption.captionWords->isEmpty());
    }
    const QString all = texts.join(QLatin1Char(' ')).toLower();
    // Recognition of synthetic speech is not exact, so one of two words is enough. The text is in
    // lower case to ignore how sentences are capitalized.
    EXPECT_TRUE(all.contains(QStringLiteral("tomorrow")) || all.contains(QStringLiteral("listening"))) << all.toStdString();
    // Applying selects the first new caption and shows the inspector, so the user can go on with
    // it at once.
    EXPECT_EQ(session->selection(), VideoTimelineSelection::title(captions[0].id));
    EXPECT_TRUE(session->inspectorVisible());
}

} // namespace
