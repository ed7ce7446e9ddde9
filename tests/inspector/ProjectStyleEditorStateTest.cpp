/*
 * Exercises the state behind a project style editor: switching the text style on and off, editing
 * its fields, the look settings, the saved presets and the master effects. The fixture owns the
 * project, the current output, the preset store and the id source, and the state reaches them
 * through callbacks and pointers. Each change to the project replaces the whole design and is
 * logged, so tests can check the number, order and content of writes. Presets take another path:
 * saving writes to the preset store and leaves the project alone.
 */
#include "inspector/ProjectStyleEditorState.h"

#include "base/EnumRaw.h"
#include "base/UserDefaults.h"
#include "base/UuidSource.h"

#include <gtest/gtest.h>

namespace {

// The project held here, every write that reached it, and the presets' store.
class ProjectStyleEditorStateTest : public ::testing::Test {
protected:
    // Taken from the default design. The state asks for the output through a callback, so a test
    // may switch it later without making a new state.
    void SetUp() override { profile = design.profiles().first().id(); }

    // The state refers to this fixture and does not copy the project, so a test can change the
    // design or the output behind it. The empty frame loader leaves the look gallery without a
    // frame source, which these tests do not need.
    std::unique_ptr<ProjectStyleEditorState> make()
    {
        return std::make_unique<ProjectStyleEditorState>(
            EditorBinding<VideoDesign>{[this] { return design; },
                                       [this](const VideoDesign& next) {
                                           design = next;
                                           writes.append(next);
                                       }},
            [this] { return profile; }, LookGalleryRun::LoadFrame{}, [this] { ++dismissed; }, &defaults, &uuids);
    }

    static VideoProjectStyle named(const QString& name)
    {
        VideoProjectStyle style;
        style.name = name;
        return style;
    }
    static CreatorStylePreset preset(int id, const QString& name)
    {
        // The id is padded to two digits, so 7 becomes 07 and fills the last group to its twelve
        // digits. Keep ids between 0 and 99.
        return {QUuid(QStringLiteral("00000000-0000-0000-0000-0000000000%1").arg(id, 2, 10, QLatin1Char('0'))),
                named(name), {}};
    }
    // Reads the store and not the state, so it shows what was really kept.
    QStringList savedNames() const
    {
        QStringList names;
        for (const CreatorStylePreset& each : CreatorStylePreset::saved(defaults))
            names.append(each.style.name);
        return names;
    }

    VideoDesign design;
    QList<VideoDesign> writes;
    std::optional<QString> profile;
    // The state gets plain pointers to the store and the id source. Each test keeps its state in a
    // local variable, which is gone before these members are.
    MemoryUserDefaults defaults;
    SequentialUuidSource uuids;
    int dismissed = 0;
};

// With nothing stored the fields show a default style, but it is not in force, has no selected
// name and cannot be saved. Switching on writes that default to the project in a single step.
TEST_F(ProjectStyleEditorStateTest, AFormatWithNothingStoredStartsOffAndSwitchingOnStoresTheDefault)
{
    auto state = make();
    EXPECT_EQ(state->page(), QStringLiteral("Text Styles"));
    EXPECT_FALSE(state->enabled());
    EXPECT_EQ(state->selectedStyleName(), std::nullopt);
    EXPECT_FALSE(state->canSave());
    EXPECT_EQ(state->style(), VideoProjectStyle());
    EXPECT_FALSE(state->savedNotice());
    EXPECT_TRUE(state->saved().isEmpty());

    state->setTextStyleApplied(true);
    ASSERT_EQ(writes.size(), 1);
    EXPECT_TRUE(state->enabled());
    EXPECT_EQ(CaptionStyles::projectStyleChoice(design, profile), VideoProjectStyle());
    const VideoProjectStyle stored = *CaptionStyles::projectStyleChoice(design, profile);
    EXPECT_EQ(stored.name, QStringLiteral("My style"));
    EXPECT_EQ(stored.font, QStringLiteral("Anton-Regular"));
    EXPECT_EQ(stored.color, QStringLiteral("FFFFFF"));
    EXPECT_EQ(stored.animation, CaptionStyle::wordPop);
    EXPECT_EQ(state->selectedStyleName(), QStringLiteral("My style"));
    EXPECT_TRUE(state->canSave());
}

// Being off does not discard the style: the name and the treatment return when it is switched on
// again. Editing a text style field while it is off also switches it on, because otherwise the
// edit would have no visible effect.
TEST_F(ProjectStyleEditorStateTest, OffKeepsTheStyleForOnAndAnEditWhileOffSwitchesItOn)
{
    auto state = make();
    state->setTextStyleApplied(true);
    state->value(&VideoProjectStyle::name).setValue(QStringLiteral("Bold"));
    state->value(&VideoProjectStyle::treatment).setValue(VideoTextTreatment::neon);
    state->setTextStyleApplied(false);
    EXPECT_FALSE(state->enabled());
    EXPECT_EQ(state->selectedStyleName(), std::nullopt);
    EXPECT_EQ(state->style().name, QStringLiteral("Bold")) << "the fields show the stored style while off";
    state->setTextStyleApplied(true);
    EXPECT_EQ(state->style().name, QStringLiteral("Bold"));
    EXPECT_EQ(state->style().treatment, VideoTextTreatment::neon);

    state->saveStyle();
    ASSERT_TRUE(state->savedNotice());
    state->setTextStyleApplied(false);
    state->setPage(ProjectStyleEditorState::videoLooksPage);
    state->setLookAmount(0.4);
    EXPECT_TRUE(state->savedNotice()) << "switching pages and editing the look keep the notice";
    // A change to the text style itself ends the saved notice, since the preset just saved no
    // longer matches the fields.
    state->value(&VideoProjectStyle::name).setValue(QStringLiteral("Bolder"));
    EXPECT_TRUE(state->enabled());
    EXPECT_FALSE(state->savedNotice());
    EXPECT_EQ(state->value(&VideoProjectStyle::name).value(), QStringLiteral("Bolder"));
}

TEST_F(ProjectStyleEditorStateTest, AGalleryClickAppliesTheStyleAndAClickOnTheOneInForceTurnsItOff)
{
    auto state = make();
    const VideoProjectStyle starter = VideoProjectStyle::starters()[3];
    state->chooseTextStyle(starter);
    EXPECT_TRUE(state->enabled());
    EXPECT_EQ(state->style(), starter);
    EXPECT_EQ(state->selectedStyleName(), starter.name);
    // The same style is now in force, so this click means off. It is a second write, not a repeat
    // of the first.
    state->chooseTextStyle(starter);
    EXPECT_FALSE(state->enabled());
    EXPECT_EQ(writes.size(), 2);
}

// An edit is stored once for each destination that is edited together with the current output.
// Cutting the first destination loose gives two groups, and an edit in one must not show up in the
// other.
TEST_F(ProjectStyleEditorStateTest, EditsReachTheLinkedFormatsOnlyAndFollowTheCurrentOutput)
{
    design.separateDestinations.insert(design.destinations.first());
    design.unlinkedDestinations.insert(design.destinations.first());
    const QList<VideoOutputProfile> profiles = design.profiles();
    // At least two outputs are needed, so that the search below for one with another id has
    // something to find.
    ASSERT_GE(profiles.size(), 2);
    auto state = make();
    const auto separate = std::find_if(profiles.cbegin(), profiles.cend(), [&](const VideoOutputProfile& each) {
        // The output looked for is the one whose edits reach the first destination and no other.
        return design.editingDestinations(each.id()) == QSet<VideoDestination>{design.destinations.first()};
    });
    ASSERT_NE(separate, profiles.cend());
    profile = separate->id();
    state->value(&VideoProjectStyle::color).setValue(QStringLiteral("FF0000"));
    // Styles are stored under the raw text of the destination. Exactly one key shows that the edit
    // did not spread to the linked formats.
    EXPECT_EQ(design.projectStyles.keys(), QStringList{rawValue(design.destinations.first())});

    // The same state, now on a linked output.
    const auto linked = std::find_if(profiles.cbegin(), profiles.cend(),
                                     [&](const VideoOutputProfile& each) { return each.id() != separate->id(); });
    profile = linked->id();
    // The red style belongs to the other group, so this output still has nothing stored and shows
    // the default.
    EXPECT_FALSE(state->enabled());
    EXPECT_EQ(state->style(), VideoProjectStyle());
    state->value(&VideoProjectStyle::color).setValue(QStringLiteral("00FF00"));
    for (const VideoDestination destination : design.editingDestinations(profile))
        EXPECT_EQ(design.projectStyles.value(rawValue(destination)).color, QStringLiteral("00FF00"));
    EXPECT_EQ(design.projectStyles.value(rawValue(design.destinations.first())).color, QStringLiteral("FF0000"));

    // No output: nothing in force, an edit still stores the style.
    profile = std::nullopt;
    EXPECT_FALSE(state->enabled());
    const qsizetype before = writes.size();
    state->value(&VideoProjectStyle::name).setValue(QStringLiteral("Everywhere"));
    EXPECT_EQ(writes.size(), before + 1);
}

TEST_F(ProjectStyleEditorStateTest, SaveMyStyleKeepsOnePresetPerTrimmedNameAndLeavesTheProjectAlone)
{
    struct Case {
        QString name;
        QStringList expected; // stored names after saving
        QString savedAs;
    };
    // The store starts as Neon, My style, Other. Saving "  Neon" with a line break trims to Neon,
    // drops the old entry and puts the new one last. A blank name falls back to "My style" and
    // replaces that entry in the same way. The name "neon" differs in case, so it replaces nothing
    // and the list grows to four.
    const QList<Case> cases{
        {QStringLiteral("  Neon\n"), {QStringLiteral("My style"), QStringLiteral("Other"), QStringLiteral("Neon")},
         QStringLiteral("Neon")},
        {QStringLiteral("   "),
         {QStringLiteral("Neon"), QStringLiteral("My style"), QStringLiteral("Other"), QStringLiteral("My style")},
         QStringLiteral("My style")},
        {QStringLiteral("neon"),
         {QStringLiteral("Neon"), QStringLiteral("My style"), QStringLiteral("Other"), QStringLiteral("neon")},
         QStringLiteral("neon")},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name.toStdString());
        // The store outlives each round of the loop, so it is refilled here; otherwise the presets
        // saved by one case would change the next.
        CreatorStylePreset::setSaved(
            {preset(91, QStringLiteral("Neon")), preset(92, QStringLiteral("My style")), preset(93, QStringLiteral("Other"))},
            defaults);
        design = VideoDesign();
        // The look is saved together with the style, so it gets values that are easy to recognise
        // in the new preset.
        design.look = {VideoLook::teal, 0.6, false};
        auto state = make();
        state->setTextStyleApplied(true);
        state->value(&VideoProjectStyle::name).setValue(each.name);
        state->value(&VideoProjectStyle::font).setValue(QStringLiteral("Bungee-Regular"));
        // Taken after the edits, so what follows measures the save alone. The equal design also
        // shows that the untrimmed name stays in the project and only the preset gets the trimmed
        // one.
        const VideoDesign before = design;
        const qsizetype writesBefore = writes.size();

        state->saveStyle();
        EXPECT_EQ(design, before);
        EXPECT_EQ(writes.size(), writesBefore);
        EXPECT_EQ(savedNames(), each.expected);
        const QList<CreatorStylePreset> stored = CreatorStylePreset::saved(defaults);
        EXPECT_EQ(state->saved(), stored);
        EXPECT_TRUE(state->savedNotice());
        const CreatorStylePreset added = stored.last();
        EXPECT_EQ(added.style.name, each.savedAs);
        EXPECT_EQ(added.style.font, QStringLiteral("Bungee-Regular"));
        EXPECT_EQ(added.look, (VideoLookSettings{VideoLook::teal, 0.6, false}));
        // Compares the new preset with all those before it: a replacement gets a new id and does
        // not take over that of the entry it replaces.
        for (int n = 0; n + 1 < stored.size(); ++n)
            EXPECT_NE(stored[n].id, added.id);
        EXPECT_FALSE(defaults.value(CreatorStylePreset::savedKey).isNull());
    }
}

TEST_F(ProjectStyleEditorStateTest, SavingKeepsAPresetStoredMeanwhileByAnotherWindow)
{
    auto state = make(); // reads an empty list
    state->setTextStyleApplied(true);
    SequentialUuidSource elsewhere;
    // Goes straight to the store, so the state still holds its old empty list. Saving must read
    // the store again before adding; writing back the old list plus one would lose this preset.
    CreatorStylePreset::save(named(QStringLiteral("From the other window")), {}, defaults, elsewhere);

    state->value(&VideoProjectStyle::name).setValue(QStringLiteral("Mine"));
    state->saveStyle();
    EXPECT_EQ(savedNames(), (QStringList{QStringLiteral("From the other window"), QStringLiteral("Mine")}));
    EXPECT_EQ(state->saved(), CreatorStylePreset::saved(defaults));
}

TEST_F(ProjectStyleEditorStateTest, SaveIsRefusedWhileTheStyleIsOff)
{
    auto state = make();
    // The fields show a default style while it is off, but the call must not save it as a preset
    // and must not show the notice.
    state->saveStyle();
    EXPECT_TRUE(savedNames().isEmpty());
    EXPECT_FALSE(state->savedNotice());
}

// Applying takes two writes, and the intermediate design is checked too: the first has the new
// style with the old look, the second has both. The starting look differs from the preset in all
// three parts, so the step between is visible.
TEST_F(ProjectStyleEditorStateTest, ApplyingAPresetWritesTheStyleThenTheLook)
{
    CreatorStylePreset chosen = preset(7, QStringLiteral("Stage"));
    chosen.style.color = QStringLiteral("FFD700");
    chosen.look = {VideoLook::golden, 0.3, true};
    design.look = {VideoLook::mono, 1, false};
    auto state = make();
    state->applyPreset(chosen);
    ASSERT_EQ(writes.size(), 2);
    EXPECT_EQ(CaptionStyles::projectStyleChoice(writes[0], profile), chosen.style);
    EXPECT_EQ(writes[0].look, (VideoLookSettings{VideoLook::mono, 1, false}));
    EXPECT_EQ(writes[1].look, chosen.look);
    EXPECT_EQ(CaptionStyles::projectStyleChoice(writes[1], profile), chosen.style);
    EXPECT_TRUE(state->enabled());
}

// Choosing a look in the gallery changes the look first and enables it in a second write, keeping
// the amount of 0.35. The row's own controls change one part each, so altering the amount does not
// switch the look back on.
TEST_F(ProjectStyleEditorStateTest, TheLookRowAndTheGalleryEditTheProjectLook)
{
    design.look = {VideoLook::cool, 0.35, false};
    auto state = make();
    LookGalleryRun::choose(state->lookBinding(), VideoLook::rose);
    ASSERT_EQ(writes.size(), 2);
    EXPECT_EQ(writes[0].look, (VideoLookSettings{VideoLook::rose, 0.35, false}));
    EXPECT_EQ(writes[1].look, (VideoLookSettings{VideoLook::rose, 0.35, true}));

    state->setLookEnabled(false);
    state->setLookAmount(0.8);
    EXPECT_EQ(design.look, (VideoLookSettings{VideoLook::rose, 0.8, false}));

    // The percentage is cut off, not rounded: 0.999 gives 99.9 and shows 99%, and 0.355 shows 35%.
    // So 100% appears only when the amount is really full.
    for (const auto& [amount, text] : QList<std::pair<double, QString>>{{0.999, QStringLiteral("99%")},
                                                                        {1, QStringLiteral("100%")},
                                                                        {0, QStringLiteral("0%")},
                                                                        {0.355, QStringLiteral("35%")}})
        EXPECT_EQ(ProjectStyleEditorState::intensityText(amount), text) << amount;
}

TEST_F(ProjectStyleEditorStateTest, PagesMasterChainsAndDone)
{
    auto state = make();
    EXPECT_TRUE(state->showsPresets());
    state->setPage(ProjectStyleEditorState::videoLooksPage);
    EXPECT_TRUE(state->showsPresets());
    state->setPage(ProjectStyleEditorState::masterFXPage);
    EXPECT_FALSE(state->showsPresets());
    // A name that is no page is ignored, and the page shown before stays.
    state->setPage(QStringLiteral("Elsewhere"));
    EXPECT_EQ(state->page(), ProjectStyleEditorState::masterFXPage);

    VideoAudioEffects audio = state->masterAudioEffects().value();
    // Flipped rather than set to a fixed value, so the write is a change whatever the default is.
    audio.enabled = !audio.enabled;
    state->masterAudioEffects().setValue(audio);
    EXPECT_EQ(design.masterAudioEffects, audio);
    VideoVisualEffects video = state->masterVideoEffects().value();
    video.enabled = !video.enabled;
    state->masterVideoEffects().setValue(video);
    EXPECT_EQ(design.masterVideoEffects, video);

    // Done only calls the dismiss callback given at construction; closing is left to the owner.
    state->done();
    EXPECT_EQ(dismissed, 1);
}

} // namespace
