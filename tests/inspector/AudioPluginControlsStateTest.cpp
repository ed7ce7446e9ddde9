/*
 * Tests the state that reads a plug-in's parameters in the background and turns them into sliders
 * and pickers for one slot. start(), sync() and tryAgain() lead to a reading when the request key,
 * made of slot id, preset and retry count, is a new one; the reading runs an Inspect function on
 * another thread, and its result or error comes back through the event loop. Edits go to the
 * slot's binding. Some tests read test plug-ins through AudioPluginHost, the timing tests pass in
 * readings they can hold back, and the last one checks the number rules.
 */
#include "inspector/AudioPluginControlsState.h"

#include "audio/AudioPluginHost.h"
#include "pluginrecords/AudioPluginError.h"

#include "base/Cancellation.h"

#include "../audio/AudioJobEnvironment.h"
#include "support/EventLoopWait.h"
#include "RecordedValue.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>

namespace {

// A slot held here and the writes that reached it.
using Slot = RecordedValue<AudioPluginSlot>;

// The closure runs on the reading's thread while the test polls count(), so the list is guarded by
// the lock. The closure points at this object, which therefore has to outlive the state; the tests
// declare it first.
struct Readings {
    std::mutex lock;
    QList<AudioPluginSlot> asked;

    // The worker's reading, remembering what it was asked.
    AudioPluginControlsState::Inspect throughTheWorker()
    {
        return [this](const AudioPluginSlot& slot, std::stop_token stop) {
            {
                // The slot is noted before the plug-in is read, so a reading counts as soon as it
                // starts, even if it fails later. The inner block gives up the lock before the
                // slow call, or count() would block for as long as the reading lasts.
                const std::lock_guard guard(lock);
                asked.append(slot);
            }
            return AudioPluginHost::inspect(slot, stop);
        };
    }

    qsizetype count()
    {
        const std::lock_guard guard(lock);
        return asked.size();
    }
};

bool settled(const AudioPluginControlsState& state)
{
    // Not loading is also true before the first reading has begun, so a result or an error is
    // required as well.
    return !state.loading() && (state.details() || state.error());
}

// Turns of the event loop, so a reading that was due has started.
void turn()
{
    // Several passes, so that work queued during one still gets its turn in the next. The tests
    // also use this to give an unwanted reading the chance to show itself.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The address is fixed at "4", so whatever a test stores for such a parameter lands under that
// key. Leaving out the values means no names at all, which is not the same argument as an empty
// list.
AudioPluginParameter named(const char* name, float minimum, float maximum, std::optional<QList<QString>> values = {})
{
    AudioPluginParameter parameter;
    parameter.address = QStringLiteral("4");
    parameter.name = QLatin1String(name);
    parameter.minimum = minimum;
    parameter.maximum = maximum;
    parameter.values = std::move(values);
    return parameter;
}

const QList<QString> abc{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};

} // namespace

class PluginControlsReading : public AudioJobs::Environment {};

TEST_F(PluginControlsReading, ReadsTheGainThroughTheWorkerAndItsPresetChoiceReadsAgain)
{
    Slot slot{AudioJobs::testSlot("gain")};
    Readings readings;
    AudioPluginControlsState state(slot.binding(), readings.throughTheWorker());
    const QString id = slot.value.id.toString(QUuid::WithoutBraces).toUpper();
    // The key is the id in upper case without braces, the preset or "default", and the retry
    // count. Parameter values are not part of it, which is why moving a slider below starts no
    // reading.
    EXPECT_EQ(state.requestKey(), id + QStringLiteral(":default:0"));
    EXPECT_FALSE(state.loading());
    state.start();
    turn();
    EXPECT_TRUE(state.loading());
    ASSERT_TRUE(waitUntil([&] { return settled(state); }));
    ASSERT_TRUE(state.details()) << state.error().value_or(QString()).toStdString();
    // "Default" is put in front of the plug-in's own presets, so a title's index is one more than
    // the stored preset: choosing 2, "Quiet", stores 1, and no preset shows as index 0.
    EXPECT_EQ(state.presetTitles(), (QStringList{"Default", "Boost", "Quiet"}));
    EXPECT_EQ(state.presetIndex(), 0);
    const QList<AudioPluginControlsState::Control> controls = state.controls();
    ASSERT_EQ(controls.size(), 2);
    EXPECT_EQ(controls[0].parameter.name, QStringLiteral("Gain"));
    EXPECT_EQ(controls[0].kind, AudioPluginControlsState::ControlKind::slider);
    EXPECT_EQ(controls[1].kind, AudioPluginControlsState::ControlKind::picker);
    EXPECT_EQ(controls[1].shownItem, 0);

    // A slider move or a value choice is stored and starts no reading.
    state.setValue(controls[0].parameter, -3.5);
    state.chooseItem(controls[1].parameter, 2);
    turn();
    EXPECT_EQ(slot.value.parameterValues, (QMap<QString, float>{{"4", -3.5f}, {"5", 2.0f}}));
    EXPECT_EQ(state.controls()[1].shownItem, 2);
    EXPECT_FALSE(state.loading());
    EXPECT_EQ(readings.count(), 1);

    // "Quiet": the preset, then the values emptied; the reading sees both.
    slot.writes.clear();
    state.choosePreset(2);
    // Both writes are done before the event loop turns again, and the reading starts only on a
    // later turn. Had it started with the first write, it would have been asked with the old -3.5
    // still in the slot.
    ASSERT_EQ(slot.writes.size(), 2);
    EXPECT_EQ(slot.writes[0].factoryPreset, 1);
    EXPECT_FALSE(slot.writes[0].parameterValues.isEmpty());
    EXPECT_TRUE(slot.writes[1].parameterValues.isEmpty());
    EXPECT_EQ(state.requestKey(), id + QStringLiteral(":1:0"));
    turn();
    EXPECT_TRUE(state.loading());
    // The old details go as soon as the new reading starts, so the controls of the former preset
    // are not shown for the new one.
    EXPECT_FALSE(state.details());
    ASSERT_TRUE(waitUntil([&] { return settled(state); }));
    ASSERT_EQ(readings.count(), 2);
    EXPECT_EQ(readings.asked[1].factoryPreset, 1);
    EXPECT_TRUE(readings.asked[1].parameterValues.isEmpty());
    ASSERT_TRUE(state.details());
    EXPECT_EQ(state.controls()[0].current, -12.0);
    EXPECT_EQ(state.presetIndex(), 2);

    // Reset: values emptied, preset cleared, counter up, read again from the defaults.
    state.setValue(state.controls()[0].parameter, 4);
    slot.writes.clear();
    state.resetParameters();
    ASSERT_EQ(slot.writes.size(), 2);
    EXPECT_TRUE(slot.writes[0].parameterValues.isEmpty());
    EXPECT_EQ(slot.writes[0].factoryPreset, 1);
    EXPECT_FALSE(slot.writes[1].factoryPreset);
    // Raising the counter changes the key even for a slot that has no preset to clear, so a reset
    // reads again in that case too.
    EXPECT_EQ(state.retry(), 1);
    EXPECT_EQ(state.requestKey(), id + QStringLiteral(":default:1"));
    // The count is part of the wait because the state is still settled from the previous reading
    // until the new one starts.
    ASSERT_TRUE(waitUntil([&] { return readings.count() == 3 && settled(state); }));
    EXPECT_EQ(state.controls()[0].current, 0.0);
}

TEST_F(PluginControlsReading, NamedStepsStandForMinimumPlusTheirPosition)
{
    Slot slot{AudioJobs::testSlot("steps")};
    // The letters start at a minimum of 1, so 2.5 lies 1.5 above it; the fraction is cut off and
    // position 1, "B", is shown. The stored 2.5 itself is left as it is.
    slot.value.parameterValues = {{QStringLiteral("4"), 2.5f}};
    AudioPluginControlsState state(slot.binding());
    state.start();
    ASSERT_TRUE(waitUntil([&] { return settled(state); }));
    ASSERT_TRUE(state.details()) << state.error().value_or(QString()).toStdString();
    EXPECT_EQ(state.presetTitles(), QStringList{QStringLiteral("Default")});
    const QList<AudioPluginControlsState::Control> controls = state.controls();
    ASSERT_EQ(controls.size(), 4);
    EXPECT_EQ(controls[0].parameter.name, QStringLiteral("Letter"));
    EXPECT_EQ(controls[0].kind, AudioPluginControlsState::ControlKind::picker);
    EXPECT_EQ(controls[0].current, 2.5);
    EXPECT_EQ(controls[0].shownItem, 1) << "B";
    // Names that skip a step come as plain ranges.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(controls[i].kind, AudioPluginControlsState::ControlKind::slider) << i;
    state.chooseItem(controls[0].parameter, 2);
    // Position 2 is stored as the minimum plus 2, which is 3.
    EXPECT_EQ(slot.value.parameterValues.value(QStringLiteral("4")), 3.0f);
}

TEST_F(PluginControlsReading, AFailedReadingShowsItsMessageAndTryAgainReadsAgain)
{
    AudioPluginSlot missing = AudioJobs::testSlot("gain");
    // Flipping bits of the sub type makes the slot ask for a component that is not there. Its name
    // stays, and the expected message is built from that name.
    missing.componentSubType ^= 0x5a5a5a5a;
    Slot slot{missing};
    Readings readings;
    AudioPluginControlsState state(slot.binding(), readings.throughTheWorker());
    state.start();
    ASSERT_TRUE(waitUntil([&] { return settled(state); }));
    EXPECT_FALSE(state.details());
    ASSERT_TRUE(state.error());
    EXPECT_EQ(*state.error(), AudioPluginError::missing(QStringLiteral("Test gain")).message());
    // The reading starts with the error cleared; its failure comes right back.
    QList<bool> erroredWhileLoading;
    // Records, at each signal sent during loading, whether an error was still set. Polling from
    // outside could miss this, since the second failure may follow quickly.
    QObject::connect(&state, &AudioPluginControlsState::changed, &state, [&] {
        if (state.loading())
            erroredWhileLoading.append(state.error().has_value());
    });
    state.tryAgain();
    EXPECT_EQ(state.retry(), 1);
    // The state is still settled from the first failure right after tryAgain(), so the wait also
    // asks for proof that a new loading phase has begun.
    ASSERT_TRUE(waitUntil([&] { return !erroredWhileLoading.isEmpty() && settled(state); }));
    EXPECT_EQ(erroredWhileLoading, QList<bool>{false});
    EXPECT_TRUE(state.error());
    EXPECT_EQ(readings.count(), 2);
    EXPECT_TRUE(slot.writes.isEmpty()) << "the slot keeps its values and preset";
}

TEST_F(PluginControlsReading, ReadsAnInstalledSystemEffect)
{
    if (!QDir(QStringLiteral("/usr/lib/lv2/fast_lookahead_limiter-swh.lv2")).exists())
        GTEST_SKIP() << "swh-lv2 is not installed";
#if defined(__SANITIZE_ADDRESS__)
    // The installed plug-in's library keeps allocations of its own past unloading, which ends the
    // sanitized worker.
    GTEST_SKIP() << "an installed plug-in runs in the normal build only";
#endif
    const QString path = AudioJobs::pluginFolder + QStringLiteral(":/usr/lib/lv2");
    // The path is set twice: the environment variable reaches processes started from here on,
    // while the override below gives the same path to Lv2World in this process. The test plug-ins'
    // folder stays in front of the system one.
    qputenv("LV2_PATH", QFile::encodeName(path));
    Lv2World::setSearchPathOverride(path);
    // A slot carries numeric codes and no URI, so the codes are worked out from the URI to make
    // the slot point at this effect.
    const Lv2ComponentCodes codes =
        Lv2ComponentCodes::forUri(QStringLiteral("http://plugin.org.uk/swh-plugins/fastLookaheadLimiter"));
    Slot slot{{QUuid::createUuid(), QStringLiteral("Limiter"), AudioPluginSlot::effectComponentType, codes.subType,
               codes.manufacturer, true, {}, std::nullopt}};
    AudioPluginControlsState state(slot.binding());
    state.start();
    ASSERT_TRUE(waitUntil([&] { return settled(state); }));
    ASSERT_TRUE(state.details()) << state.error().value_or(QString()).toStdString();
    const QList<AudioPluginControlsState::Control> controls = state.controls();
    ASSERT_FALSE(controls.isEmpty());
    for (const AudioPluginControlsState::Control& control : controls)
        EXPECT_EQ(control.kind, AudioPluginControlsState::ControlKind::slider) << control.parameter.name.toStdString();
    // The minimum is a value the parameter accepts whatever its range, so the test does not depend
    // on the numbers of the installed plug-in.
    state.setValue(controls[0].parameter, controls[0].parameter.minimum);
    EXPECT_EQ(slot.value.parameterValues.value(controls[0].parameter.address), controls[0].parameter.minimum);
}

// Readings that wait until they are let go or stopped.
struct HeldReadings {
    std::mutex lock;
    QList<AudioPluginSlot> asked;
    // How many readings may finish, counted from the first: reading i waits while released <= i,
    // so a value of 2 lets readings 0 and 1 go.
    std::atomic<int> released{0};
    std::atomic<int> stopped{0};
    // Counts readings that are over, whether they returned or were stopped.
    std::atomic<int> ended{0};

    AudioPluginControlsState::Inspect inspect()
    {
        return [this](const AudioPluginSlot& slot, std::stop_token stop) {
            int index = 0;
            {
                const std::lock_guard guard(lock);
                // Taken under the same lock as the append, so readings that start together get
                // different indexes and index i always belongs to asked[i].
                index = int(asked.size());
                asked.append(slot);
            }
            // A destructor does the counting, so the throw on a stop is counted like a normal
            // return. It is also the reading's last use of this object, which lets a test wait on
            // the count before the object goes away.
            struct End {
                std::atomic<int>& ended;
                ~End() { ++ended; }
            } end{ended};
            while (released <= index) {
                if (stop.stop_requested()) {
                    ++stopped;
                    throw CancellationError();
                }
                QThread::msleep(2);
            }
            AudioPluginInspection inspection;
            // The index in the name lets a test tell which reading's result the state is showing.
            inspection.name = slot.name + QStringLiteral(" #%1").arg(index);
            return inspection;
        };
    }

    qsizetype count()
    {
        const std::lock_guard guard(lock);
        return asked.size();
    }
};

TEST(AudioPluginControlsTiming, ANewKeyStopsTheOldReadingAndOnlyTheNewestIsShown)
{
    Slot slot{AudioJobs::testSlot("gain")};
    HeldReadings held;
    AudioPluginControlsState state(slot.binding(), held.inspect());
    state.start();
    ASSERT_TRUE(waitUntil([&] { return held.count() == 1; }));
    // A preset written elsewhere: the next sync starts another reading on the next turn.
    slot.value.factoryPreset = 0;
    state.sync();
    ASSERT_TRUE(waitUntil([&] { return held.stopped == 1; })) << "the old reading was told to stop";
    ASSERT_TRUE(waitUntil([&] { return held.count() == 2; }));
    EXPECT_EQ(held.asked[1].factoryPreset, 0);
    EXPECT_TRUE(state.loading());
    // Another sync with the same key starts nothing.
    state.sync();
    turn();
    EXPECT_EQ(held.count(), 2);
    // Lets both readings through, although only the second is still waiting; the first has already
    // left by its stop.
    held.released = 2;
    ASSERT_TRUE(waitUntil([&] { return settled(state); }));
    EXPECT_EQ(state.details()->name, QStringLiteral("Test gain #1"));
    // Both readings use held until they end, so the test waits for them before its locals are
    // destroyed.
    ASSERT_TRUE(waitUntil([&] { return held.ended == 2; }));
    turn();
}

TEST(AudioPluginControlsTiming, DestroyingTheStateStopsItsReading)
{
    Slot slot{AudioJobs::testSlot("gain")};
    HeldReadings held;
    auto state = std::make_unique<AudioPluginControlsState>(slot.binding(), held.inspect());
    state->start();
    // The reading has to be running before the state is destroyed, otherwise there would be
    // nothing to stop and the counts below would stay at 0.
    ASSERT_TRUE(waitUntil([&] { return held.count() == 1; }));
    state.reset();
    ASSERT_TRUE(waitUntil([&] { return held.stopped == 1 && held.ended == 1; }));
    turn();
}

TEST(AudioPluginControlsTiming, ALateResultOfAStoppedReadingIsDropped)
{
    Slot slot{AudioJobs::testSlot("gain")};
    // The first reading ignores its stop and returns late.
    std::atomic<int> calls{0};
    std::atomic<bool> letFirstGo{false};
    std::atomic<int> ended{0};
    // The stop token is left unnamed and unused: the state cannot rely on a reading obeying its
    // stop and has to reject the late result itself.
    AudioPluginControlsState state(slot.binding(), [&](const AudioPluginSlot& asked, std::stop_token) {
        const int index = calls++;
        if (index == 0)
            while (!letFirstGo)
                QThread::msleep(2);
        AudioPluginInspection inspection;
        inspection.name = asked.name + QStringLiteral(" #%1").arg(index);
        ++ended;
        return inspection;
    });
    state.start();
    ASSERT_TRUE(waitUntil([&] { return calls == 1; }));
    state.tryAgain();
    // The one reading that has ended must be the second, since the first is still held in its
    // loop.
    ASSERT_TRUE(waitUntil([&] { return ended == 1 && settled(state); }));
    EXPECT_EQ(state.details()->name, QStringLiteral("Test gain #1"));
    letFirstGo = true;
    // The first result, "#0", exists only from here on. The turns that follow give it the chance
    // to arrive, and only then does the check on "#1" mean that it was dropped.
    ASSERT_TRUE(waitUntil([&] { return ended == 2; }));
    turn();
    EXPECT_EQ(state.details()->name, QStringLiteral("Test gain #1"));
}

TEST(AudioPluginControlsNumbers, WorkerNumbersAreCheckedBeforeAControlShowsOrStores)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    using Kind = AudioPluginControlsState::ControlKind;
    // A slider needs finite limits with the maximum above the minimum. Names make a picker even
    // when both limits are 2, because positions count up from the minimum alone; an empty list of
    // names counts as having none.
    const struct {
        AudioPluginParameter parameter;
        Kind kind;
    } kinds[] = {
        {named("range", 0, 1), Kind::slider},        {named("equal", 2, 2), Kind::none},
        {named("reversed", 3, 1), Kind::none},       {named("open", 0, inf), Kind::none},
        {named("nan", nan, 1), Kind::none},          {named("empty names", 0, 1, QList<QString>{}), Kind::slider},
        {named("names", 2, 2, abc), Kind::picker},
    };
    for (const auto& c : kinds)
        EXPECT_EQ(AudioPluginControlsState::kindOf(c.parameter), c.kind) << c.parameter.name.toStdString();

    const AudioPluginParameter letters = named("letters", 1, 3, abc);
    // The position is the value minus the minimum of 1, cut towards zero, and must lie in 0 to 2.
    // So 3.99 gives 2 and 0.5 gives 0, while 4 gives 3, past the last name, and -1 gives -2.
    // Values such as 1e300 have to be refused before the conversion, as an int cannot hold them.
    const struct {
        double current;
        std::optional<int> item;
    } items[] = {{2.5, 1}, {1, 0}, {3.99, 2}, {4, std::nullopt}, {0.5, 0}, {-1, std::nullopt},
                 {double(nan), std::nullopt}, {double(inf), std::nullopt}, {1e300, std::nullopt}};
    for (const auto& c : items)
        EXPECT_EQ(AudioPluginControlsState::shownItem(letters, c.current), c.item) << c.current;
    // The value 1 is fine here, but with a minimum that is not a number there is nothing to count
    // from.
    EXPECT_EQ(AudioPluginControlsState::shownItem(named("nan", nan, 1, abc), 1), std::nullopt);

    // Items beyond the names and values that are not finite are not stored.
    Slot slot{AudioJobs::testSlot("gain")};
    AudioPluginControlsState state(slot.binding(), [](const AudioPluginSlot&, std::stop_token) {
        return AudioPluginInspection();
    });
    state.chooseItem(letters, 3);
    state.chooseItem(letters, -1);
    state.chooseItem(named("nan", nan, 1, abc), 0);
    state.setValue(letters, double(nan));
    // Finite as a double but beyond what a float can hold, and the slot stores floats, so the
    // check has to cover the narrowed value too.
    state.setValue(letters, 1e300);
    EXPECT_TRUE(slot.writes.isEmpty());
    // A valid choice on the same state does get through, 1 + 2 stored as 3, which shows that the
    // calls above were refused for their numbers and not because the binding was idle.
    state.chooseItem(letters, 2);
    EXPECT_EQ(slot.value.parameterValues, (QMap<QString, float>{{"4", 3.0f}}));
}
