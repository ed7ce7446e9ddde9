/*
 * Checks how creator preferences are read, written and announced, and how timeline choices reach
 * the project an editor has lent. Preferences go through the process-wide UserDefaults, which the
 * tests replace with an in-memory store, so a value set by key is what the static readers return.
 * Timeline choices take another path: the state asks its context for the attached project, changes
 * a copy and hands it back through the setter. Font categories and the compatibility lines are
 * checked against expected texts.
 */
#include "settings/CreatorSettingsState.h"
#include "assets/CreatorFontCategory.h"
#include "base/UserDefaults.h"
#include "model/CreatorPreferences.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QSysInfo>

namespace {

using D = VideoDestination;

// Every test starts with preferences never written and ends without them.
class CreatorSettingsStateTest : public ::testing::Test {
protected:
    // Runs after the members are built, so `state` exists before this store does and has to follow
    // the replacement, as the announcement test shows.
    void SetUp() override { UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>()); }
    void TearDown() override { UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>()); }

    CreatorTimelineSettingsContext context;
    // Built on `context`, which is declared first so that it outlives the state.
    CreatorSettingsState state{context};
    QUuid editor = QUuid::createUuid();
};

TEST_F(CreatorSettingsStateTest, PreferencesNeverWrittenReadAsTheirDefaults)
{
    EXPECT_FALSE(CreatorSettingsState::sectionHelp());
    EXPECT_FALSE(CreatorSettingsState::safeAreas());
    // Unlike the two flags above, thumbnails default to on, so a plain false for a missing key
    // would fail here.
    EXPECT_TRUE(CreatorSettingsState::flag(CreatorSettingsState::timelineThumbnailsKey,
                                           CreatorSettingsState::timelineThumbnailsDefault));
    EXPECT_EQ(CreatorSettingsState::number(CreatorSettingsState::timelineShortEdgeKey,
                                           CreatorSettingsState::timelineShortEdgeDefault), 1080);
    EXPECT_EQ(CreatorSettingsState::number(CreatorSettingsState::timelineFPSKey,
                                           CreatorSettingsState::timelineFPSDefault), 30);
    EXPECT_EQ(CreatorSettingsState::number(CreatorPreferences::previewQualityKey,
                                           CreatorSettingsState::previewQualityDefault), 540);
}

TEST_F(CreatorSettingsStateTest, StoredNumbersReadAsStoredSoOddValuesMatchNoChoice)
{
    // 541 is one off an offered size: number() returns it untouched, while
    // defaultPreviewShortEdge() falls back to 540.
    UserDefaults::standard().setValue(CreatorPreferences::previewQualityKey, 541);
    EXPECT_EQ(CreatorSettingsState::number(CreatorPreferences::previewQualityKey, 540), 541);
    // New projects still get a valid preview size from it.
    EXPECT_EQ(CreatorPreferences::defaultPreviewShortEdge(), 540);
}

TEST_F(CreatorSettingsStateTest, AnnouncesWrittenPreferencesOnly)
{
    QSignalSpy changed(&state, &CreatorSettingsState::preferenceChanged);
    CreatorSettingsState::setFlag(CreatorSettingsState::safeAreasKey, true);
    // A key outside the creator settings changes the same store but must not raise the count,
    // which stays at 1.
    UserDefaults::standard().setValue(QStringLiteral("desktop.other"), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().first().toString(), QStringLiteral("creator.safeAreas"));
    EXPECT_TRUE(CreatorSettingsState::safeAreas());
}

// One category with the texts, key and default it must report; the strings are read as UTF-8
// because some details hold a middle dot.
struct FontCase {
    CreatorFontCategory category;
    const char* title;
    const char* key;
    bool enabledByDefault;
    const char* detail;
};

TEST(CreatorFontCategoryTest, CasesTitlesKeysDefaultsAndDetails)
{
    // This test has no fixture, so it swaps the store itself, here and again at the end.
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
    const FontCase cases[] = {
        {CreatorFontCategory::starter, "Starter", "creator.fonts.starter", true,
         "Anton, Bebas Neue and DM Sans · included with the app"},
        {CreatorFontCategory::artsy, "Artsy", "creator.fonts.artsy", true,
         "Space Grotesk, Syne, Fraunces and Bungee · plus expressive fonts on this computer"},
        {CreatorFontCategory::standard, "Standard", "creator.fonts.standard", false,
         "Other installed typefaces, including language-specific fonts"},
        {CreatorFontCategory::symbols, "Symbols", "creator.fonts.symbols", false,
         "Symbols and pictograms · these fonts may not spell words"},
        {CreatorFontCategory::imported, "Imported", "creator.fonts.imported", false,
         "Your personal .otf and .ttf font library"},
    };
    QList<CreatorFontCategory> order;
    for (const FontCase& c : cases)
        order.append(c.category);
    // The table order doubles as the expected order of allCases, so a new or moved category fails
    // here first.
    EXPECT_EQ(allCases<CreatorFontCategory>(), order);
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(CreatorFontCategories::title(c.category), QString::fromUtf8(c.title));
        EXPECT_EQ(CreatorFontCategories::key(c.category), QString::fromUtf8(c.key));
        EXPECT_EQ(CreatorFontCategories::enabledByDefault(c.category), c.enabledByDefault);
        EXPECT_EQ(CreatorFontCategories::detail(c.category), QString::fromUtf8(c.detail));
        EXPECT_EQ(CreatorFontCategories::isEnabled(c.category), c.enabledByDefault);
        // Storing the opposite of the default proves that isEnabled reads the key: starter goes
        // from true to false, standard from false to true.
        UserDefaults::standard().setValue(QString::fromUtf8(c.key), !c.enabledByDefault);
        EXPECT_EQ(CreatorFontCategories::isEnabled(c.category), !c.enabledByDefault);
    }
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
}

TEST_F(CreatorSettingsStateTest, TimelineChoicesWriteACopyOfTheAttachedProject)
{
    VideoDesign design;
    design.destinations = {D::tikTok, D::youtube};
    design.setTimelineSettings(1080, 60);
    int writes = 0;
    QSignalSpy timeline(&state, &CreatorSettingsState::timelineChanged);
    context.attach(editor, {[&design] { return design; }, [&design, &writes](const VideoDesign& next) {
                                ++writes;
                                design = next;
                            }});
    EXPECT_EQ(timeline.count(), 1);
    // The short edge is the smaller side in both shapes: 1080 gives 1080 × 1920 at 9:16 and 1920 ×
    // 1080 at 16:9.
    EXPECT_EQ(CreatorSettingsState::outputLines(design),
              QStringList({"9:16 · 1080 × 1920 · 60 fps", "16:9 · 1920 × 1080 · 60 fps"}));

    state.chooseTimelineShortEdge(2160);
    EXPECT_EQ(design.timelineShortEdge, 2160);
    EXPECT_EQ(design.timelineFPS, 60);
    EXPECT_EQ(CreatorSettingsState::outputLines(design),
              QStringList({"9:16 · 2160 × 3840 · 60 fps", "16:9 · 3840 × 2160 · 60 fps"}));
    state.chooseTimelineFPS(24);
    EXPECT_EQ(design.timelineShortEdge, 2160);
    EXPECT_EQ(design.timelineFPS, 24);
    state.choosePlaybackDetail(720);
    EXPECT_EQ(design.previewShortEdge, 720);
    state.choosePlaybackDetail(541); // not offered: nothing written
    EXPECT_EQ(design.previewShortEdge, 720);
    // Three accepted choices, 2160, 24 and 720, make three writes; the refused 541 adds none.
    EXPECT_EQ(writes, 3);

    context.detach(editor);
    EXPECT_EQ(state.project(), std::nullopt);
    // With nobody attached the choice has no project to go to, so the design keeps 2160 and the
    // count stays at 3.
    state.chooseTimelineShortEdge(720);
    EXPECT_EQ(design.timelineShortEdge, 2160);
    EXPECT_EQ(writes, 3);
}

TEST(CreatorSettingsStateCompatibilityTest, DescribesThisBuildTruthfully)
{
    const QStringList lines = CreatorSettingsState::compatibilityLines();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("This build: Linux on x86_64"));
    EXPECT_EQ(lines[1], QStringLiteral("System: ") + QSysInfo::prettyProductName());
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("Windows: not yet available.")));
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QStringLiteral("Mac"))) << line.toStdString();
}

} // namespace
