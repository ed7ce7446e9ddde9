/*
 * Drives ClipCaptionSheetState from its first values through language loading, generation,
 * regrouping, correction and the final hand-over. The fixture gives it a fake generator, defaults
 * kept in memory, and callbacks that log their names, so the tests can check the order of calls as
 * well as the results. Loading and generating finish later through the event loop, which is why
 * the tests wait on state flags or on the fake's running counts. The fake's hold flags keep a call
 * open so that the state in between can be read. A run that is cancelled or replaced is asked to
 * stop and must leave no error behind.
 */
#include "captions/ClipCaptionSheetState.h"

#include "base/UserDefaults.h"
#include "model/VideoEditorError.h"

#include "../support/EventLoopWait.h"
#include "../support/FakeClipCaptionGenerator.h"
#include "ClipCaptionWords.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <unicode/locid.h>

namespace {

// Takes seconds 1 to 7 of the media at double speed, so (7 - 1) / 2 = 3 seconds remain on the
// timeline. Since start, speed and position are all away from their neutral values, source times
// and timeline times differ and cannot be swapped unnoticed. Separate calls return equal values,
// so tests compare against a fresh one.
ClipCaptionSource clipSource()
{
    ClipCaptionSource source;
    source.item = VideoTimelineSelection::audio(QUuid(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    source.media.path = QStringLiteral("/media/interview.wav");
    source.start = 1;
    source.end = 7;
    source.position = 10;
    source.speed = 2;
    return source;
}

// Holds the arguments of the last apply that went through. The track is nullopt when the captions
// are to go on a new track.
struct Applied {
    QList<CaptionCue> phrases;
    ClipCaptionSource source;
    CaptionStyle style;
    QList<CaptionCue> words;
    std::optional<QString> track;
};

class ClipCaptionSheetStateTest : public ::testing::Test {
protected:
    // Prepares a successful run before each test; a test that needs a failure, a pause or other
    // languages changes the fake afterwards.
    void SetUp() override
    {
        generator->words = spokenWords();
        generator->progress = {QStringLiteral("Preparing this clip's source audio\u2026"),
                               QStringLiteral("Transcribing on this computer\u2026")};
    }

    // The callbacks capture the fixture and the state gets a pointer to its defaults, so a state
    // must not outlive the fixture. States made within one test share those defaults, which lets a
    // second one read the style saved by the first.
    std::unique_ptr<ClipCaptionSheetState> make(std::optional<ClipCaptionSource> source = clipSource())
    {
        ClipCaptionSheetState::Inputs inputs;
        inputs.source = std::move(source);
        inputs.directory = QStringLiteral("/creations/ABC/Caption-cache");
        inputs.tracks = {VideoTitleTrack(std::nullopt, QStringLiteral("T1"), QStringLiteral("Lyrics"))};
        inputs.apply = [this](const QList<CaptionCue>& phrases, const ClipCaptionSource& source, CaptionStyle style,
                              const QList<CaptionCue>& words, const std::optional<QString>& track) {
            // Logged before the possible throw, so a failed add still shows up in events while
            // applied stays unset.
            events.append(QStringLiteral("apply"));
            if (applyFailure)
                throw VideoEditorError(*applyFailure);
            applied = Applied{phrases, source, style, words, track};
        };
        inputs.addManual = [this] { events.append(QStringLiteral("manual")); };
        inputs.importSRT = [this] { events.append(QStringLiteral("import")); };
        inputs.close = [this] { events.append(QStringLiteral("close")); };
        return std::make_unique<ClipCaptionSheetState>(std::move(inputs), generator, &defaults);
    }

    // Loads the languages and runs one generation to its end.
    std::unique_ptr<ClipCaptionSheetState> generated()
    {
        // Returns with the run finished, and the waits use EXPECT because ASSERT works only in
        // functions that return void.
        auto state = make();
        state->loadLanguages();
        EXPECT_TRUE(waitUntil([&] { return !state->loading(); }));
        state->generate();
        EXPECT_TRUE(waitUntil([&] { return !state->generating(); }));
        return state;
    }

    // Shared with the state, so the fake lives on after the state is destroyed and its running
    // count can still be read.
    std::shared_ptr<FakeClipCaptionGenerator> generator = std::make_shared<FakeClipCaptionGenerator>();
    MemoryUserDefaults defaults;
    QStringList events;
    std::optional<Applied> applied;
    std::optional<QString> applyFailure;
};

TEST_F(ClipCaptionSheetStateTest, StartsWithThePartsInitialValues)
{
    const auto state = make();
    EXPECT_EQ(state->locale(), "en_US");
    EXPECT_EQ(state->wordsPerCaption(), 4);
    EXPECT_EQ(state->style(), CaptionStyle::clean);
    // Loading is already true although nothing has been asked of the generator yet. The empty list
    // before the first load can therefore be told from a finished load that found no language.
    EXPECT_TRUE(state->loading());
    EXPECT_TRUE(state->locales().isEmpty());
    EXPECT_FALSE(state->generating());
    EXPECT_FALSE(state->corrected());
    EXPECT_TRUE(state->destinationTrack().isEmpty());
    EXPECT_EQ(state->headerButtonTitle(), "Done");
    EXPECT_EQ(state->generateTitle(), "Auto-caption this clip");
    EXPECT_EQ(state->destinationNote(), ClipCaptionSheetState::newTrackNote);
    // (7 − 1) / 2 seconds on the timeline.
    EXPECT_EQ(state->clipLength(), "Only this trimmed clip \u00B7 3.0 seconds on the timeline");
    EXPECT_EQ(generator->languageCalls, 0) << "languages load when the sheet is shown";

    state->setDestinationTrack(QStringLiteral("T1"));
    EXPECT_EQ(state->destinationNote(), ClipCaptionSheetState::existingTrackNote);
    EXPECT_TRUE(make(std::nullopt)->clipLength().isEmpty());
}

TEST_F(ClipCaptionSheetStateTest, TheStyleIsRememberedAndUnknownValuesReadAsClean)
{
    // Stored names must match exactly, letter case included, so "word pop" falls back to clean
    // just as an unknown name does.
    const struct {
        std::optional<QString> stored;
        CaptionStyle expected;
    } cases[] = {
        {std::nullopt, CaptionStyle::clean},
        {QStringLiteral("Word Pop"), CaptionStyle::wordPop},
        {QStringLiteral("Word Rise"), CaptionStyle::wordRise},
        {QStringLiteral("word pop"), CaptionStyle::clean},
        {QStringLiteral("Sparkle"), CaptionStyle::clean},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.stored.value_or("(none)").toStdString());
        // The defaults carry over from row to row, so the previous value has to go before the row
        // without one can mean anything.
        defaults.remove(ClipCaptionSheetState::styleKey);
        if (each.stored)
            defaults.setValue(ClipCaptionSheetState::styleKey, *each.stored);
        EXPECT_EQ(make()->style(), each.expected);
    }
    const auto state = make();
    state->setStyle(CaptionStyle::highlight);
    // Setting the style saves it at once, under its display name. The next state reads it back
    // without captions having been added.
    EXPECT_EQ(defaults.string(ClipCaptionSheetState::styleKey), "Word Highlight");
    EXPECT_EQ(make()->style(), CaptionStyle::highlight);
}

TEST_F(ClipCaptionSheetStateTest, LanguagesKeepEnglishWhenOfferedElseTakeTheFirst)
{
    // With no language offered the locale stays en_US, so the locale alone does not tell whether
    // generating is possible; the enabled flags do.
    const struct {
        const char* name;
        QStringList offered;
        QString locale;
        bool canGenerate;
    } cases[] = {
        {"English among others", {"de_DE", "en_US", "fr_FR"}, "en_US", true},
        {"no US English", {"de_DE", "en_GB"}, "de_DE", true},
        {"none", {}, "en_US", false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        generator->locales = each.offered;
        const auto state = make();
        state->loadLanguages();
        // The answer comes through the event loop, so the state is still loading right after the
        // call.
        EXPECT_TRUE(state->loading());
        ASSERT_TRUE(waitUntil([&] { return !state->loading(); }));
        EXPECT_EQ(state->locales(), each.offered);
        EXPECT_EQ(state->locale(), each.locale);
        EXPECT_EQ(state->generateEnabled(), each.canGenerate);
        EXPECT_EQ(state->languageEnabled(), each.canGenerate);
    }
}

TEST_F(ClipCaptionSheetStateTest, OnlyTheLatestLanguageLoadCounts)
{
    const auto state = make();
    generator->holdLanguages = true;
    generator->locales = {QStringLiteral("fr_FR")};
    state->loadLanguages();
    // Lets the first load get under way, while it is held, before the offered list changes and the
    // second load begins.
    QCoreApplication::processEvents();
    generator->locales = {QStringLiteral("de_DE"), QStringLiteral("en_US")};
    state->loadLanguages(); // shown again
    generator->holdLanguages = false;
    // Waits for both calls to end, not just for loading to turn false. A late first answer would
    // then have had its chance to replace the list with fr_FR.
    ASSERT_TRUE(waitUntil([&] { return generator->languagesRunning == 0; }));
    EXPECT_EQ(generator->languageCalls, 2);
    EXPECT_EQ(state->locales(), (QStringList{"de_DE", "en_US"}));
    EXPECT_EQ(state->locale(), "en_US");
}

TEST_F(ClipCaptionSheetStateTest, GeneratingShowsTheCheckingPhaseThenProgressThenThePhrases)
{
    const auto state = make();
    state->loadLanguages();
    ASSERT_TRUE(waitUntil([&] { return !state->loading(); }));
    // The fake reports its progress and then stays open, so the controls can be checked in the
    // middle of a run.
    generator->hold = true;
    QStringList phases;
    // The signal also fires for other changes, so a phase is noted only when it differs from the
    // last one. On the empty list value(-1) gives an empty string instead of reading out of range.
    QObject::connect(state.get(), &ClipCaptionSheetState::changed, [&] {
        if (phases.value(phases.size() - 1) != state->phase())
            phases.append(state->phase());
    });

    state->generate();
    EXPECT_TRUE(state->generating());
    // The checking phase is set inside generate() itself, before the generator has reported
    // anything.
    EXPECT_EQ(state->phase(), ClipCaptionSheetState::checking);
    EXPECT_EQ(state->headerButtonTitle(), "Cancel");
    EXPECT_FALSE(state->generateEnabled());
    EXPECT_FALSE(state->languageEnabled());
    EXPECT_FALSE(state->phraseLengthEnabled());
    EXPECT_FALSE(state->addEnabled());
    ASSERT_TRUE(waitUntil([&] { return state->phase() == generator->progress.last(); }));
    EXPECT_EQ(phases, (QStringList{ClipCaptionSheetState::checking, generator->progress[0], generator->progress[1]}));

    generator->hold = false;
    ASSERT_TRUE(waitUntil([&] { return !state->generating(); }));
    ASSERT_EQ(generator->calls.size(), 1);
    EXPECT_EQ(generator->calls[0].source, clipSource());
    EXPECT_EQ(generator->calls[0].locale, "en_US");
    EXPECT_EQ(generator->calls[0].directory, "/creations/ABC/Caption-cache");
    EXPECT_EQ(state->words(), spokenWords());
    // The words stay as the generator returned them, and the phrases are derived from them on the
    // clip's timeline, four words at a time by default.
    EXPECT_EQ(state->cues(), clipSource().timelineCues(spokenWords(), 4));
    EXPECT_FALSE(state->cues().isEmpty());
    EXPECT_FALSE(state->error());
    EXPECT_EQ(state->headerButtonTitle(), "Done");
    EXPECT_EQ(state->generateTitle(), "Generate again");
}

TEST_F(ClipCaptionSheetStateTest, AFailureShowsItsSentenceWithAnEmptyReview)
{
    const auto state = generated();
    ASSERT_FALSE(state->cues().isEmpty());
    const QString sentence = QStringLiteral("No speech was detected. Check the language and selected source audio channels.");
    // Set after a good run, so the test starts from a review that has phrases to lose.
    generator->failure = sentence;
    state->generate();
    EXPECT_TRUE(state->cues().isEmpty()) << "the previous phrases go as the generation starts";
    EXPECT_TRUE(state->words().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !state->generating(); }));
    EXPECT_EQ(state->error(), sentence);
    EXPECT_TRUE(state->cues().isEmpty());
    // With no phrases left the button goes back to the wording of a first run.
    EXPECT_EQ(state->generateTitle(), "Auto-caption this clip");

    // The next press clears the sentence.
    generator->failure.reset();
    state->generate();
    EXPECT_FALSE(state->error());
    ASSERT_TRUE(waitUntil([&] { return !state->generating(); }));
    EXPECT_FALSE(state->cues().isEmpty());
}

TEST_F(ClipCaptionSheetStateTest, ACancelledGenerationShowsNothing)
{
    const auto state = make();
    generator->hold = true;
    state->generate();
    ASSERT_TRUE(waitUntil([&] { return state->phase() == generator->progress.last(); }));
    // A stop token is a handle on shared stop state, so this copy still reports the request after
    // the state has let go of the run.
    const std::stop_token stop = generator->calls.at(0).stop;

    state->cancel();
    EXPECT_TRUE(stop.stop_requested());
    EXPECT_FALSE(state->generating());
    // The run must really have ended before the checks below, as its outcome could otherwise
    // arrive after them.
    ASSERT_TRUE(waitUntil([&] { return generator->running == 0; }));
    EXPECT_FALSE(state->error());
    EXPECT_TRUE(state->cues().isEmpty());
    EXPECT_TRUE(events.isEmpty()) << "cancelling alone does not close";
}

TEST_F(ClipCaptionSheetStateTest, ANewGenerationAndTheStateGoingAwayStopTheRunningOne)
{
    auto state = make();
    generator->hold = true;
    state->generate();
    state->generate();
    // Both calls are recorded as soon as generate() returns. The size is asserted because the next
    // lines index into the list.
    ASSERT_EQ(generator->calls.size(), 2);
    EXPECT_TRUE(generator->calls[0].stop.stop_requested());
    EXPECT_FALSE(generator->calls[1].stop.stop_requested());
    EXPECT_TRUE(state->generating());

    generator->hold = false;
    ASSERT_TRUE(waitUntil([&] { return !state->generating(); }));
    // The replaced run ends on its own time, so its end is awaited separately before looking for
    // an error it might have left.
    ASSERT_TRUE(waitUntil([&] { return generator->running == 0; }));
    EXPECT_FALSE(state->error()) << "the stopped first run shows nothing";
    EXPECT_EQ(state->cues(), clipSource().timelineCues(spokenWords(), 4));

    generator->hold = true;
    state->generate();
    // Destroying the state asks the third run to stop, and the run then ends without a state to
    // report to.
    state.reset();
    EXPECT_TRUE(generator->calls[2].stop.stop_requested());
    EXPECT_TRUE(waitUntil([&] { return generator->running == 0; }));
}

TEST_F(ClipCaptionSheetStateTest, PhraseLengthRegroupsTheSameWordsUntilAPhraseIsCorrected)
{
    const auto state = generated();
    // Created after the first generation, so it counts the regroupings alone.
    QSignalSpy regrouped(state.get(), &ClipCaptionSheetState::cuesChanged);
    // The loop ends with a length of 7, which the checks below rely on.
    for (const ClipCaptionSheetState::PhraseLength& length : ClipCaptionSheetState::phraseLengths()) {
        SCOPED_TRACE(length.title.toStdString());
        state->setWordsPerCaption(length.words);
        EXPECT_EQ(state->wordsPerCaption(), length.words);
        EXPECT_EQ(state->cues(), clipSource().timelineCues(spokenWords(), length.words));
    }
    EXPECT_EQ(state->cues().size(), clipSource().timelineCues(spokenWords(), 7).size());
    // A length of 1 gives one phrase per spoken word.
    EXPECT_EQ(clipSource().timelineCues(spokenWords(), 1).size(), spokenWords().size());
    EXPECT_EQ(generator->calls.size(), 1) << "regrouping never transcribes";
    EXPECT_EQ(regrouped.count(), 3);

    QSignalSpy edited(state.get(), &ClipCaptionSheetState::phraseChanged);
    state->setPhraseText(0, QStringLiteral("Thank you all"));
    EXPECT_EQ(state->cues()[0].text, "Thank you all");
    EXPECT_TRUE(state->corrected());
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited[0][0].value<qsizetype>(), 0);
    EXPECT_FALSE(state->phraseLengthEnabled());
    const QList<CaptionCue> corrected = state->cues();
    // Regrouping rebuilds the phrases from the spoken words and would discard the corrected text.
    // Once a phrase is corrected the call is ignored altogether, so the length also stays at 7.
    state->setWordsPerCaption(1);
    EXPECT_EQ(state->wordsPerCaption(), 7);
    EXPECT_EQ(state->cues(), corrected);

    // Rows outside the list and unchanged texts are no edit.
    state->setPhraseText(corrected.size(), QStringLiteral("x"));
    state->setPhraseText(0, QStringLiteral("Thank you all"));
    EXPECT_EQ(edited.count(), 1);

    // Generating again starts a new version.
    state->generate();
    // The correction mark goes as soon as the new run starts, not when it ends. The length of 7 is
    // kept and applies to the new phrases.
    EXPECT_FALSE(state->corrected());
    ASSERT_TRUE(waitUntil([&] { return !state->generating(); }));
    EXPECT_EQ(state->cues(), clipSource().timelineCues(spokenWords(), 7));
    EXPECT_TRUE(state->phraseLengthEnabled());
}

TEST_F(ClipCaptionSheetStateTest, AddingHandsOverPhrasesWordTimingsAndTrackThenCloses)
{
    // An empty track stands for a new caption track and reaches apply as nullopt; a chosen one is
    // passed on by its id.
    for (const QString& track : {QString(), QStringLiteral("T1")}) {
        SCOPED_TRACE(track.toStdString());
        events.clear();
        applied.reset();
        const auto state = generated();
        state->setStyle(CaptionStyle::wordPop);
        state->setDestinationTrack(track);
        state->setPhraseText(1, QStringLiteral("tonight!"));
        const QList<CaptionCue> phrases = state->cues();
        // Setting the style has already saved it, so the key is removed here. Its presence at the
        // end shows that adding saves the style again.
        defaults.remove(ClipCaptionSheetState::styleKey);

        state->addCaptions();
        // The captions are applied before the sheet closes, because a failed apply has to leave
        // the sheet open with its message.
        EXPECT_EQ(events, (QStringList{"apply", "close"}));
        ASSERT_TRUE(applied);
        EXPECT_EQ(applied->phrases, phrases);
        EXPECT_EQ(applied->source, clipSource());
        EXPECT_EQ(applied->style, CaptionStyle::wordPop);
        // The word timings come from the spoken words, one per cue, and not from the phrases, so
        // the corrected text "tonight!" does not appear among them.
        EXPECT_EQ(applied->words, clipSource().timelineCues(spokenWords(), 1));
        EXPECT_EQ(applied->track, track.isEmpty() ? std::nullopt : std::optional(track));
        EXPECT_EQ(defaults.string(ClipCaptionSheetState::styleKey), "Word Pop");
    }
}

TEST_F(ClipCaptionSheetStateTest, AFailedAddShowsItsSentenceAndKeepsEverything)
{
    const auto state = generated();
    state->setPhraseText(0, QStringLiteral("Edited"));
    const QList<CaptionCue> phrases = state->cues();
    const QString sentence = QStringLiteral(
        "That title track is no longer available. Choose another track or create a new caption track.");
    applyFailure = sentence;
    state->addCaptions();
    // No close follows the failed apply. Phrases, words and the correction mark remain, so the
    // user can pick another track and add again.
    EXPECT_EQ(events, QStringList{"apply"});
    EXPECT_EQ(state->error(), sentence);
    EXPECT_EQ(state->cues(), phrases);
    EXPECT_EQ(state->words(), spokenWords());
    EXPECT_TRUE(state->corrected());
}

TEST_F(ClipCaptionSheetStateTest, WithoutASourceNothingGeneratesOrAdds)
{
    const auto state = make(std::nullopt);
    state->loadLanguages();
    ASSERT_TRUE(waitUntil([&] { return !state->loading(); }));
    // The languages have loaded, so the lack of a source is what keeps generating disabled.
    EXPECT_FALSE(state->generateEnabled());
    state->generate();
    EXPECT_FALSE(state->generating());
    EXPECT_TRUE(generator->calls.isEmpty());
    state->addCaptions();
    EXPECT_TRUE(events.isEmpty());
    // The phrase length still changes, with nothing to regroup.
    state->setWordsPerCaption(1);
    EXPECT_EQ(state->wordsPerCaption(), 1);
}

TEST_F(ClipCaptionSheetStateTest, TheHeaderAndFooterCloseFirst)
{
    const struct {
        const char* name;
        // Member function pointers let one loop run the three actions against the same
        // expectations.
        void (ClipCaptionSheetState::*action)();
        QStringList events;
    } cases[] = {
        {"Cancel", &ClipCaptionSheetState::done, {"close"}},
        {"Add caption manually", &ClipCaptionSheetState::addManually, {"close", "manual"}},
        {"Import SRT", &ClipCaptionSheetState::importCaptions, {"close", "import"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        events.clear();
        generator->hold = true;
        const auto state = make();
        state->generate();
        // The fake keeps the calls of earlier rows too, so the current run is the last one. Its
        // token is taken before the action, which ends the run.
        const std::stop_token stop = generator->calls.last().stop;
        (state.get()->*each.action)();
        // The close comes first in each row, before the manual or import step that follows it, the
        // reverse of adding captions, where apply comes before close.
        EXPECT_EQ(events, each.events);
        EXPECT_TRUE(stop.stop_requested());
        EXPECT_FALSE(state->generating());
        ASSERT_TRUE(waitUntil([&] { return generator->running == 0; }));
        EXPECT_FALSE(state->error());
    }
}

TEST(ClipCaptionSheetLanguageNames, NameInTheDefaultLocaleElseTheIdentifier)
{
    UErrorCode status = U_ZERO_ERROR;
    // The default ICU locale belongs to the whole process. It is saved here and put back at the
    // end so that tests running later do not inherit en_US.
    const icu::Locale previous = icu::Locale::getDefault();
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    // An identifier for which ICU knows no name comes back as it is, and an empty one stays empty.
    const struct {
        QString identifier;
        QString name;
    } cases[] = {
        {"en_US", "English (United States)"},
        {"en_GB", "English (United Kingdom)"},
        {"de_DE", "German (Germany)"},
        {"qq_ZZ", "qq_ZZ"},
        {"", ""},
    };
    // EXPECT lets the test go on after a mismatch, so the line that restores the locale is still
    // reached.
    for (const auto& each : cases)
        EXPECT_EQ(ClipCaptionSheetState::languageName(each.identifier), each.name) << each.identifier.toStdString();
    icu::Locale::setDefault(previous, status);
}

} // namespace
