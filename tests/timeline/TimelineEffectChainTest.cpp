/*
 * Runs the effect chain and audio filter edits against a value the test owns, and checks both the
 * resulting value and how often it was written. An edit is handed a binding from Held, through
 * which it reads the current value and sets a whole new one. The write count is part of what is
 * checked: an edit that sets several fields one after another shows up as several writes, and a
 * refused edit as none.
 */
#include "timeline/TimelineEffectChain.h"

#include <gtest/gtest.h>

using namespace TimelineEffectChain;

namespace {

// A chain held by the test, recording every write.
template <typename Value>
struct Held {
    Value value;
    QList<Value> writes;
    // Both lambdas capture this, so a binding works only while this object lives and stays where
    // it is.
    TimelineBinding<Value> binding()
    {
        return {[this] { return value; }, [this](const Value& next) {
                    value = next;
                    writes.append(next);
                }};
    }
};

TEST(TimelineEffectChainTest, AddStopsAtSixteenSlots)
{
    Held<VideoVisualEffects> chain;
    // These slots go straight into the value, past the binding, so they leave no writes. With 15
    // here, the vignette below takes the sixteenth and last place.
    for (int n = 0; n < 15; ++n)
        chain.value.effectSlots.append(VideoEffectSlot(VideoEffectKind::blur));
    EXPECT_TRUE(canAdd(chain.value));
    EXPECT_TRUE(add(chain.binding(), VideoEffectKind::vignette));
    EXPECT_FALSE(canAdd(chain.value));
    EXPECT_FALSE(add(chain.binding(), VideoEffectKind::vignette));
    // The refused add must not write the unchanged chain back.
    EXPECT_EQ(chain.writes.size(), 1);
    EXPECT_EQ(chain.value.effectSlots.last().kind, VideoEffectKind::vignette);
    removeAll(chain.binding(), chain.value.effectSlots.first().id);
    EXPECT_TRUE(canAdd(chain.value));
}

TEST(TimelineEffectChainTest, AddableKindsLeaveOutTheLut)
{
    const QList<VideoEffectKind> kinds = addableKinds(allKinds());
    EXPECT_EQ(kinds.size(), 12);
    EXPECT_FALSE(kinds.contains(VideoEffectKind::lut));
    for (VideoEffectKind kind : {VideoEffectKind::greenScreen, VideoEffectKind::personCutout, VideoEffectKind::vignette,
                                 VideoEffectKind::filmGrain})
        EXPECT_TRUE(kinds.contains(kind));
}

TEST(TimelineEffectChainTest, SlotEditsWriteOnce)
{
    Held<VideoVisualEffects> chain;
    chain.value.effectSlots = {VideoEffectSlot(VideoEffectKind::blur), VideoEffectSlot(VideoEffectKind::sepia)};
    const QUuid blur = chain.value.effectSlots.at(0).id;
    toggle(chain.binding(), blur);
    EXPECT_FALSE(chain.value.effectSlots.at(0).enabled);
    move(chain.binding(), blur, 1);
    EXPECT_EQ(chain.value.effectSlots.at(1).id, blur);
    removeFirst(chain.binding(), blur);
    EXPECT_EQ(chain.value.effectSlots.size(), 1);
    EXPECT_EQ(chain.writes.size(), 3);
}

TEST(TimelineEffectChainTest, RemovingLegacyAdjustmentsWritesEachValue)
{
    Held<VideoVisualEffects> chain;
    chain.value.brightness = 0.4;
    chain.value.blur = 12;
    chain.value.legacyEnabled = false;
    ASSERT_TRUE(chain.value.hasLegacyAdjustments());
    removeLegacy(chain.binding());
    // One call makes six writes, although the test changed only three fields: the reset goes out
    // value by value instead of as one new chain.
    EXPECT_EQ(chain.writes.size(), 6);
    EXPECT_FALSE(chain.value.hasLegacyAdjustments());
    EXPECT_TRUE(chain.value.legacyEnabled);
}

struct Preset {
    const char* name;
    double highPass;
    double lowPass;
};

class TimelineAudioPresetTest : public ::testing::TestWithParam<Preset> {};

TEST_P(TimelineAudioPresetTest, PresetsTurnTheFiltersOnInThreeWrites)
{
    Held<VideoAudioEffects> stage;
    stage.value.filtersEnabled = false;
    EXPECT_FALSE(cleanupShown(stage.value));
    setFilters(stage.binding(), GetParam().highPass, GetParam().lowPass);
    EXPECT_EQ(stage.writes.size(), 3);
    EXPECT_TRUE(stage.value.filtersEnabled);
    EXPECT_EQ(stage.value.highPassHz, GetParam().highPass);
    EXPECT_EQ(stage.value.lowPassHz, GetParam().lowPass);
    EXPECT_TRUE(cleanupShown(stage.value));

    stage.value.filtersEnabled = false; // shown whatever the switch says
    EXPECT_TRUE(cleanupShown(stage.value));
    removeCleanup(stage.binding());
    // Three writes from the preset and three from the removal, which sets the cut-offs to 0 and
    // 20000 and turns the switch back on.
    EXPECT_EQ(stage.writes.size(), 6);
    EXPECT_EQ(stage.value.highPassHz, 0);
    EXPECT_EQ(stage.value.lowPassHz, 20000);
    EXPECT_TRUE(stage.value.filtersEnabled);
    // The switch is on here, so the two frequencies alone decide that nothing is shown.
    EXPECT_FALSE(cleanupShown(stage.value));
}

INSTANTIATE_TEST_SUITE_P(Cases, TimelineAudioPresetTest,
                         ::testing::Values(Preset{"VoiceCleanup", 80, 16000}, Preset{"Telephone", 300, 3400}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
