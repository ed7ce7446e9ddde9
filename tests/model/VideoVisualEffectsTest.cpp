/*
 * Checks how video effect slots and the chain that holds them are built, validated, stored as
 * JSON, judged active and reordered. The tables compare full error texts, so they also show which
 * check fires first when two could. Two kinds of failure are kept apart: JSON of the wrong shape
 * raises JsonError, while a readable value that breaks a limit raises VideoEffectError. Slot
 * behaviour is covered before the chain, because the chain passes a slot's own failure on and adds
 * rules about count and distinct ids. Reading runs the range checks as well, so many cases go
 * through the small readers rather than a direct call to validated.
 */
#include "model/VideoEffectError.h"
#include "model/VideoVisualEffects.h"

#include "support/FailureMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using P = VideoEffectParameter;
using K = VideoEffectKind;

// NaN compares false with every bound, so a check written as "below lower or above upper" would
// let it through. The tests use it to prove that finiteness is checked too.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Serves both as a rejected value and as the direction for std::nextafter.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Reading also validates, so callers can drop the result and look only at the exception.
VideoVisualEffects readChain(const Json& json)
{
    return StoredJson::fromJson<VideoVisualEffects>(json);
}

VideoEffectSlot readSlot(const Json& json)
{
    return StoredJson::fromJson<VideoEffectSlot>(json);
}

// One text covers each chain-level failure: a legacy number out of range, too many slots, or a
// repeated id.
const QString chainMessage = QStringLiteral("Check the video effect settings (up to 16 distinct slots per clip or track).");
const QString lutMessage = QStringLiteral("Import a .cube file for this LUT, or bypass/remove its effect slot.");

// Leaves out all other keys so they take the defaults of the kind. The id is explicit because the
// duplicate test has to use the same one twice.
Json slotJson(const char* kind, const QUuid& id)
{
    return Json{{"kind", kind}, {"id", StoredJson::uuidText(id).toStdString()}};
}

} // namespace

TEST(VideoEffectKind, ControlTableDefaultsRangesAndMessages)
{
    struct Range {
        P parameter;
        double lower, upper;
    };
    // Expected facts for one kind. An empty range list means the kind offers no controls, not that
    // its numbers go unchecked.
    struct Row {
        K kind;
        const char* raw;
        const char* title;
        double amount, secondary, tertiary; // a new slot's numbers
        std::vector<Range> ranges;
    };
    // Row order matters: rows are matched by index with allCases, so a new kind needs its row at
    // the same position as in the enumeration.
    const std::vector<Row> rows = {
        {K::colorControls, "colorControls", "Color correction", 0, 1, 1,
         {{P::amount, -1, 1}, {P::secondary, 0, 3}, {P::tertiary, 0, 3}}},
        {K::colorWheels, "colorWheels", "Color adjustments", 0, 0, 0, {}},
        {K::exposure, "exposure", "Exposure", 0, 0, 0, {{P::amount, -5, 5}}},
        {K::whiteBalance, "whiteBalance", "White balance", 6500, 0, 0, {{P::amount, 2000, 12000}, {P::secondary, -100, 100}}},
        {K::highlightsShadows, "highlightsShadows", "Highlights and shadows", 1, 0, 0, {{P::amount, 0, 1}, {P::secondary, -1, 1}}},
        {K::vignette, "vignette", "Vignette", 0.6, 1, 0, {{P::amount, 0, 2}, {P::secondary, 0.1, 2}}},
        {K::sepia, "sepia", "Sepia", 0.5, 0, 0, {{P::amount, 0, 1}}},
        {K::blur, "blur", "Blur", 6, 0, 0, {{P::amount, 0, 100}}},
        {K::sharpen, "sharpen", "Sharpen", 0.6, 0, 0, {{P::amount, 0, 2}}},
        {K::lut, "lut", "Color LUT", 1, 0, 0, {{P::amount, 0, 1}}},
        {K::greenScreen, "greenScreen", "Green / blue screen", 0.35, 0.12, 0.5,
         {{P::amount, 0, 1}, {P::secondary, 0.01, 0.5}, {P::tertiary, 0, 1}}},
        {K::personCutout, "personCutout", "Person cutout", 0, 0, 0, {}},
        {K::filmGrain, "filmGrain", "Film grain", 0.15, 1.5, 0, {{P::amount, 0, 1}, {P::secondary, 1, 6}}},
    };
    // Stops the test here on a mismatch, since the loop below indexes allCases by row number.
    ASSERT_EQ(allCases<K>().size(), qsizetype(rows.size()));
    for (qsizetype index = 0; index < qsizetype(rows.size()); ++index) {
        const Row& row = rows[size_t(index)];
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(allCases<K>()[index], row.kind);
        EXPECT_EQ(rawValue(row.kind), QString::fromUtf8(row.raw));
        EXPECT_EQ(title(row.kind), QString::fromUtf8(row.title));

        const VideoEffectSlot slot(row.kind);
        EXPECT_EQ(slot.kind, row.kind);
        EXPECT_TRUE(slot.enabled);
        EXPECT_EQ(slot.amount, row.amount);
        EXPECT_EQ(slot.secondary, row.secondary);
        EXPECT_EQ(slot.tertiary, row.tertiary);
        EXPECT_FALSE(slot.lut.has_value());
        EXPECT_EQ(slot.keyColor, VideoChromaKeyColor::green);
        EXPECT_EQ(slot.wheels, VideoColorWheels());
        // Passing false leaves out the demand for a LUT. Without that, the new lut slot, which has
        // none yet, would fail here.
        EXPECT_NO_THROW(slot.validated(false));

        // The stored form with "kind" alone reads as the same new slot, under a new id.
        VideoEffectSlot read = readSlot(Json{{"kind", row.raw}});
        EXPECT_NE(read.id, slot.id);
        // The id is the one expected difference. Levelling it lets a single comparison cover the
        // remaining fields.
        read.id = slot.id;
        EXPECT_EQ(read, slot);

        const QList<VideoEffectControl>& table = controls(row.kind);
        ASSERT_EQ(table.size(), qsizetype(row.ranges.size()));
        // The text is built from the lowercased title, so "Color LUT" gives "Check the color lut
        // settings."
        const QString message = QStringLiteral("Check the %1 settings.").arg(QString::fromUtf8(row.title).toLower());
        for (qsizetype c = 0; c < table.size(); ++c) {
            const Range& range = row.ranges[size_t(c)];
            EXPECT_EQ(table[c].id, range.parameter);
            EXPECT_EQ(table[c].range, (VideoEffectControl::Range{range.lower, range.upper}));
            // A control's default must agree with the number a new slot starts with, which is read
            // here through the same parameter index.
            EXPECT_EQ(table[c].defaultValue, slot[range.parameter]);
            // Both ends of a range are allowed, for example exactly 2000 and 12000 for the white
            // balance amount.
            for (double accepted : {range.lower, range.upper}) {
                VideoEffectSlot edge = slot;
                edge[range.parameter] = accepted;
                EXPECT_NO_THROW(edge.validated(false)) << accepted;
            }
            // These are the closest doubles outside the range. For blur, with 0 to 100, the lower
            // one is a tiny negative number just below zero, so even a very small tolerance in the
            // check would make this fail.
            for (double rejected : {std::nextafter(range.lower, -kInfinity), std::nextafter(range.upper, kInfinity)}) {
                VideoEffectSlot outside = slot;
                outside[range.parameter] = rejected;
                EXPECT_EQ(failureMessage<VideoEffectError>([&] { outside.validated(false); }), message) << rejected;
                // Writing does not validate: toJson runs outside the failure check and must
                // succeed. The same message then has to come from reading the stored form.
                Json stored = outside.toJson();
                EXPECT_EQ(failureMessage<VideoEffectError>([&] { readSlot(stored); }), message) << rejected;
            }
        }
        // Unused parameters need only be finite.
        for (P parameter : allCases<P>()) {
            // Covers parameters without a control as well, such as the tertiary number of
            // exposure, and kinds with no controls at all, such as personCutout.
            for (double bad : {kNaN, kInfinity}) {
                VideoEffectSlot broken = slot;
                broken[parameter] = bad;
                EXPECT_EQ(failureMessage<VideoEffectError>([&] { broken.validated(false); }), message);
            }
        }
    }
    EXPECT_EQ(controls(K::exposure).first().label, QStringLiteral("Exposure · stops"));
    EXPECT_EQ(controls(K::whiteBalance).first().label, QStringLiteral("Temperature · K"));
    EXPECT_EQ(controls(K::greenScreen).last().label, QStringLiteral("Spill reduction"));
    // Raw names are case sensitive; a capital first letter matches no kind and gives an empty
    // result instead of an error.
    EXPECT_EQ(fromRaw<K>(QStringLiteral("ColorControls")), std::nullopt);
}

TEST(VideoEffectSlot, ReadsOptionalKeysAndWritesEveryKeyButAMissingLut)
{
    const VideoEffectSlot vignette = readSlot(Json::parse(R"({"kind": "vignette"})"));
    EXPECT_TRUE(vignette.enabled);
    EXPECT_EQ(vignette.amount, 0.6);
    EXPECT_EQ(vignette.secondary, 1);
    EXPECT_EQ(vignette.tertiary, 0);
    EXPECT_EQ(vignette.keyColor, VideoChromaKeyColor::green);
    EXPECT_EQ(vignette.wheels, VideoColorWheels());
    EXPECT_FALSE(vignette.id.isNull());
    const Json written = vignette.toJson();
    // Alphabetical, which is the order items() yields the keys in. There is no "lut" entry,
    // because a slot without a LUT leaves the key out rather than writing null.
    const std::vector<std::string> keys = {"amount", "enabled", "id", "keyColor", "kind", "secondary", "tertiary", "wheels"};
    std::vector<std::string> writtenKeys;
    for (const auto& item : written.items())
        writtenKeys.push_back(item.key());
    EXPECT_EQ(writtenKeys, keys);
    EXPECT_EQ(written["id"], StoredJson::uuidText(vignette.id).toStdString());
    EXPECT_EQ(written["kind"], "vignette");
    EXPECT_EQ(readSlot(written), vignette);

    // Every read of a slot without an id makes a new one; the written form then keeps it.
    EXPECT_NE(readSlot(Json::parse(R"({"kind": "vignette"})")).id, vignette.id);

    // Each optional value here differs from the greenScreen defaults, so a key that was ignored
    // would show. The unknown key must be skipped without an error.
    const VideoEffectSlot full = readSlot(Json::parse(R"({"kind": "greenScreen", "id": "0a1b2c3d-0000-4000-8000-00000000abcd",
        "enabled": false, "amount": 0.2, "secondary": 0.3, "tertiary": 0.4, "keyColor": "blue",
        "wheels": {"mix": 0.5}, "unknownKey": [1, 2]})"));
    // The stored id is in lower case and still reads as the same UUID; writing it back below gives
    // upper case.
    EXPECT_EQ(full.id, QUuid::fromString(QStringLiteral("0A1B2C3D-0000-4000-8000-00000000ABCD")));
    EXPECT_FALSE(full.enabled);
    EXPECT_EQ(full.amount, 0.2);
    EXPECT_EQ(full.secondary, 0.3);
    EXPECT_EQ(full.tertiary, 0.4);
    EXPECT_EQ(full.keyColor, VideoChromaKeyColor::blue);
    EXPECT_EQ(full.wheels.mix, 0.5);
    EXPECT_EQ(full.toJson()["id"], "0A1B2C3D-0000-4000-8000-00000000ABCD");

    // The range checks of the engine, on read, never clamped.
    EXPECT_EQ(failureMessage<VideoEffectError>([] { readSlot(Json::parse(R"({"kind": "whiteBalance", "amount": 1999})")); }),
              QStringLiteral("Check the white balance settings."));
    EXPECT_EQ(readSlot(Json::parse(R"({"kind": "whiteBalance", "amount": 12000})")).amount, 12000);
    // The smallest allowed secondary value is 0.01 for this kind, so 0.005 fails rather than being
    // raised to the limit.
    EXPECT_EQ(failureMessage<VideoEffectError>([] { readSlot(Json::parse(R"({"kind": "greenScreen", "secondary": 0.005})")); }),
              QStringLiteral("Check the green / blue screen settings."));
    // The wheels have limits and a message of their own: "adjustment" is singular here, while a
    // bad number in the slot itself gives the text built from the title, "color adjustments".
    EXPECT_EQ(failureMessage<VideoEffectError>([] { readSlot(Json::parse(R"({"kind": "colorWheels", "wheels": {"contrast": 1.6}})")); }),
              QStringLiteral("Check the color adjustment settings."));
    // Reading accepts a LUT slot with no LUT, so a stored chain stays readable while its file has
    // yet to be imported.
    EXPECT_NO_THROW(readSlot(Json::parse(R"({"kind": "lut"})")));

    // Shape errors, not range errors: a missing kind, wrong case in a raw name, a number for a
    // boolean, text that is no UUID and a number given as text. No value is converted to fit.
    for (const char* bad : {R"({})", R"({"kind": "Vignette"})", R"({"kind": "vignette", "keyColor": "Green"})",
                            R"({"kind": "vignette", "enabled": 1})", R"({"kind": "vignette", "id": "slot-1"})",
                            R"({"kind": "vignette", "amount": "0.5"})"})
        EXPECT_THROW(readSlot(Json::parse(bad)), JsonError) << bad;
}

TEST(VideoEffectSlot, RequiresALutOnlyWhenAskedAndEnabled)
{
    // Counts up from one, which makes the new slot's id predictable.
    SequentialUuidSource uuids;
    VideoEffectSlot slot(K::lut, uuids);
    EXPECT_EQ(slot.id, QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-000000000001")));
    EXPECT_TRUE(slot.isActive());
    EXPECT_NO_THROW(slot.validated(false));
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { slot.validated(true); }), lutMessage);
    // A disabled slot needs no LUT even when one is asked for, which is what the message means by
    // bypassing the slot.
    slot.enabled = false;
    EXPECT_NO_THROW(slot.validated(true));
    // A LUT slot's mix is still checked before the LUT.
    slot.enabled = true;
    // The slot now has two faults, a mix of 2 outside 0 to 1 and no LUT. The message shows that
    // the range check runs first.
    slot.amount = 2;
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { slot.validated(true); }), QStringLiteral("Check the color lut settings."));

    VideoVisualEffects chain(true, 0, 1, 1, 0, 0, {VideoEffectSlot(K::lut, uuids)});
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { chain.validated(true); }), lutMessage);
    EXPECT_NO_THROW(chain.validated(false));
    // Turning the whole chain off lifts the LUT demand too, although the slot inside is still
    // enabled.
    chain.enabled = false;
    EXPECT_NO_THROW(chain.validated(true));
    EXPECT_FALSE(chain.isActive());
}

TEST(VideoEffectSlot, Activity)
{
    // One parameter is changed from the defaults of the kind; the others keep their starting
    // values.
    struct Case {
        K kind;
        P parameter;
        double value;
        bool active;
    };
    // Neutral is not the same number for each kind: highlightsShadows rests at amount 1, vignette
    // at 0. White balance is inactive at its default 6500 and active at 6501. Green screen and
    // person cutout count as active even at amount 0. Film grain with secondary 6 is active
    // because its amount is still the default 0.15.
    const Case cases[] = {
        {K::whiteBalance, P::tertiary, 0, false},  {K::whiteBalance, P::amount, 6501, true},
        {K::whiteBalance, P::secondary, 1, true},  {K::colorControls, P::amount, 0, false},
        {K::colorControls, P::tertiary, 0.9, true}, {K::highlightsShadows, P::amount, 1, false},
        {K::highlightsShadows, P::secondary, -0.2, true}, {K::vignette, P::amount, 0.6, true},
        {K::vignette, P::amount, 0, false},        {K::lut, P::amount, 1, true},
        {K::lut, P::amount, 0, false},             {K::exposure, P::amount, 0, false},
        {K::exposure, P::amount, 0.5, true},       {K::greenScreen, P::amount, 0, true},
        {K::personCutout, P::amount, 0, true},     {K::colorWheels, P::amount, 3, false},
        {K::filmGrain, P::secondary, 6, true},     {K::filmGrain, P::amount, 0, false},
    };
    for (const Case& c : cases) {
        VideoEffectSlot slot(c.kind);
        slot[c.parameter] = c.value;
        EXPECT_EQ(slot.isActive(), c.active) << rawValue(c.kind).toStdString() << " " << c.value;
        // The slot's switch overrides whatever its numbers say.
        slot.enabled = false;
        EXPECT_FALSE(slot.isActive());
    }
    // For this kind only the wheels count. The table above shows that an amount of 3 leaves it
    // inactive.
    VideoEffectSlot wheels(K::colorWheels);
    wheels.wheels.tint = 0.2;
    EXPECT_TRUE(wheels.isActive());
}

TEST(VideoVisualEffects, ReadsDefaultsAndWritesAllEightKeys)
{
    const VideoVisualEffects empty = readChain(Json::object());
    EXPECT_EQ(empty, VideoVisualEffects());
    EXPECT_EQ(empty, VideoVisualEffects(true, 0, 1, 1, 0, 0));
    EXPECT_TRUE(empty.enabled);
    EXPECT_TRUE(empty.legacyEnabled);
    EXPECT_TRUE(empty.effectSlots.isEmpty());
    EXPECT_EQ(empty.toJson(), Json::parse(R"({"enabled": true, "legacyEnabled": true, "brightness": 0, "contrast": 1,
        "saturation": 1, "blur": 0, "sharpness": 0, "slots": []})"));

    // No number keeps its default, so a key that is lost on the way out or in makes the comparison
    // fail.
    VideoVisualEffects chain(false, -0.5, 2, 0, 12, 1.5, {VideoEffectSlot(K::sepia), VideoEffectSlot(K::colorWheels)});
    chain.legacyEnabled = false;
    chain.effectSlots[1].wheels.master.setTint(0.3, -0.4);
    const VideoVisualEffects back = StoredJson::decode<VideoVisualEffects>(StoredJson::encode(chain));
    EXPECT_EQ(back, chain);
    EXPECT_EQ(back.effectSlots[0].id, chain.effectSlots[0].id);

    // The constructor takes no argument for legacyEnabled; it starts true and has to be changed
    // afterwards.
    const VideoVisualEffects legacy(true, 0.1, 1, 1, 0, 0);
    EXPECT_TRUE(legacy.legacyEnabled);

    EXPECT_THROW(readChain(Json::parse(R"({"enabled": "yes"})")), JsonError);
    EXPECT_THROW(readChain(Json::parse(R"({"slots": {}})")), JsonError);
    EXPECT_THROW(readChain(Json::parse(R"([])")), JsonError);
}

TEST(VideoVisualEffects, ReadingRunsTheChainChecks)
{
    struct Case {
        const char* json;
        bool accepted;
    };
    // Pairs a limit with a value just past it, so both an exclusive bound and a loose one would be
    // caught.
    const Case cases[] = {
        {R"({"brightness": -1})", true},
        {R"({"brightness": 1})", true},
        {R"({"brightness": 1.0000001})", false},
        {R"({"brightness": -1.0000001})", false},
        {R"({"contrast": 0})", true},
        {R"({"contrast": 3.5})", false},
        {R"({"saturation": 3})", true},
        {R"({"saturation": -0.1})", false},
        {R"({"blur": 100})", true},
        {R"({"blur": 100.5})", false},
        {R"({"sharpness": 2})", true},
        {R"({"sharpness": 2.01})", false},
        // Range checks run whatever the switches say.
        {R"({"legacyEnabled": false, "enabled": false, "blur": -1})", false},
    };
    for (const Case& c : cases) {
        // The helper gives this fixed text when nothing is thrown, so accepted and rejected cases
        // share one comparison.
        const QString expected = c.accepted ? QStringLiteral("<no failure>") : chainMessage;
        EXPECT_EQ(failureMessage<VideoEffectError>([&] { readChain(Json::parse(c.json)); }), expected) << c.json;
    }

    SequentialUuidSource uuids;
    Json sixteen = Json::array();
    for (int i = 0; i < 16; ++i)
        sixteen.push_back(slotJson("sepia", uuids.make()));
    EXPECT_EQ(readChain(Json{{"slots", sixteen}}).effectSlots.size(), 16);
    Json seventeen = sixteen;
    seventeen.push_back(slotJson("sepia", uuids.make()));
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { readChain(Json{{"slots", seventeen}}); }), chainMessage);
    const QUuid shared = uuids.make();
    // The kinds differ and only the id is shared, so uniqueness is judged by id alone.
    const Json twins = Json::array({slotJson("sepia", shared), slotJson("blur", shared)});
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { readChain(Json{{"slots", twins}}); }), chainMessage);

    // Slots without ids get distinct new ones, so sixteen of them still read.
    const Json anonymous = Json::array({Json{{"kind", "sepia"}}, Json{{"kind", "sepia"}}});
    const VideoVisualEffects read = readChain(Json{{"slots", anonymous}});
    EXPECT_NE(read.effectSlots[0].id, read.effectSlots[1].id);
    // Reading the same JSON twice gives different ids. A slot stored without an id has no lasting
    // identity until it is written back.
    EXPECT_NE(readChain(Json{{"slots", anonymous}}).effectSlots[0].id, read.effectSlots[0].id);

    // A slot's own failure passes through the chain unchanged.
    EXPECT_EQ(failureMessage<VideoEffectError>([] { readChain(Json::parse(R"({"slots": [{"kind": "sepia", "amount": 1.5}]})")); }),
              QStringLiteral("Check the sepia settings."));
    // A slot without a kind is a shape error, and it stays a JsonError when raised from inside the
    // chain.
    EXPECT_THROW(readChain(Json::parse(R"({"slots": [{"amount": 0.5}]})")), JsonError);

    // JSON has no NaN, so the value is set directly. Validation rejects it with the chain message,
    // and encoding fails instead of storing something else.
    VideoVisualEffects nonFinite;
    nonFinite.contrast = kNaN;
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { nonFinite.validated(false); }), chainMessage);
    EXPECT_THROW(StoredJson::encode(nonFinite), JsonError);
}

// Three related questions with different answers. Legacy adjustments look only at the numbers and
// ignore both switches, activity respects the switches, and the composited preview is also needed
// for an enabled slot whose settings are neutral.
TEST(VideoVisualEffects, ActivityQueries)
{
    VideoEffectSlot neutralSepia(K::sepia);
    neutralSepia.amount = 0;
    VideoEffectSlot disabledBlur(K::blur);
    disabledBlur.enabled = false;
    struct Case {
        const char* name;
        VideoVisualEffects chain;
        bool legacyAdjustments, active, compositedPreview;
    };
    // Takes the chain by value and returns the changed copy, so a field that has no constructor
    // argument can be set inside the table below.
    auto with = [](VideoVisualEffects chain, auto change) {
        change(chain);
        return chain;
    };
    // In the constructor calls the first number is brightness and the fourth is blur. With legacy
    // off, a blur of 20 still counts as a legacy adjustment, yet the chain is inactive. The
    // neutral sepia slot is inactive but still asks for the composited preview.
    const Case cases[] = {
        {"default", VideoVisualEffects(), false, false, false},
        {"brightness", VideoVisualEffects(true, 0.1, 1, 1, 0, 0), true, true, true},
        {"legacy off, blur 20", with(VideoVisualEffects(true, 0, 1, 1, 20, 0), [](auto& c) { c.legacyEnabled = false; }),
         true, false, false},
        {"chain off", VideoVisualEffects(false, 0.5, 1, 1, 0, 0, {VideoEffectSlot(K::vignette)}), true, false, false},
        {"neutral enabled slot", VideoVisualEffects(true, 0, 1, 1, 0, 0, {neutralSepia}), false, false, true},
        {"disabled slot only", VideoVisualEffects(true, 0, 1, 1, 0, 0, {disabledBlur}), false, false, false},
        {"active slot", VideoVisualEffects(true, 0, 1, 1, 0, 0, {disabledBlur, VideoEffectSlot(K::vignette)}), false,
         true, true},
        {"legacy off, active slot",
         with(VideoVisualEffects(true, 0, 2, 1, 0, 0, {VideoEffectSlot(K::greenScreen)}), [](auto& c) { c.legacyEnabled = false; }),
         true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.chain.hasLegacyAdjustments(), c.legacyAdjustments);
        EXPECT_EQ(c.chain.isActive(), c.active);
        EXPECT_EQ(c.chain.requiresCompositedPreview(), c.compositedPreview);
    }
}

TEST(VideoVisualEffects, MovesAndRemovesSlotsById)
{
    SequentialUuidSource uuids;
    const VideoEffectSlot a(K::sepia, uuids), b(K::blur, uuids), c(K::vignette, uuids);
    const VideoVisualEffects start(true, 0, 1, 1, 0, 0, {a, b, c});
    struct Case {
        QUuid id;
        int offset;
        bool moved;
        QList<QUuid> order;
    };
    // A move past either end is refused, not shortened: slot b at index 1 with offset 2 would land
    // on 3, beyond the last index 2. An offset of 0 and an unknown id also report false.
    const Case cases[] = {
        {a.id, 1, true, {b.id, a.id, c.id}},  {c.id, -1, true, {a.id, c.id, b.id}},
        {b.id, -1, true, {b.id, a.id, c.id}}, {b.id, 1, true, {a.id, c.id, b.id}},
        {a.id, -1, false, {a.id, b.id, c.id}}, {c.id, 1, false, {a.id, b.id, c.id}},
        {b.id, 2, false, {a.id, b.id, c.id}}, {b.id, 0, false, {a.id, b.id, c.id}},
        {uuids.make(), 1, false, {a.id, b.id, c.id}},
    };
    for (const Case& m : cases) {
        VideoVisualEffects chain = start;
        EXPECT_EQ(chain.moveSlot(m.id, m.offset), m.moved) << m.offset;
        QList<QUuid> order;
        for (const VideoEffectSlot& slot : chain.effectSlots)
            order.append(slot.id);
        EXPECT_EQ(order, m.order) << m.offset;
        // A refused move must leave the whole chain as it was, not only the order of its slots.
        if (!m.moved) {
            EXPECT_EQ(chain, start);
        }
    }

    VideoVisualEffects chain = start;
    EXPECT_TRUE(chain.removeSlot(b.id));
    EXPECT_EQ(chain.effectSlots, (QList<VideoEffectSlot>{a, c}));
    // Removing an id that is already gone reports false and changes nothing.
    EXPECT_FALSE(chain.removeSlot(b.id));
    EXPECT_EQ(chain.effectSlots.size(), 2);
    EXPECT_EQ(VideoVisualEffects::maximumSlots, 16);
}
