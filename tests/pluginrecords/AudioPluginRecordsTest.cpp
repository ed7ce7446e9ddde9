/*
 * Pins the stored form and the validation rules of the audio plug-in records. The tests start from
 * one valid slot and change a single aspect at a time, so a refusal can be traced to that change.
 * Reading JSON and validating are separate steps: a wrong type or a missing key throws JsonError
 * while reading, whereas a value that is out of bounds passes until validated() throws
 * AudioPluginError. Round trips through encode and decode show that a record comes back equal, and
 * missing-key loops show which keys are required.
 */
#include "pluginrecords/AudioPluginDescriptor.h"
#include "pluginrecords/AudioPluginError.h"
#include "pluginrecords/AudioPluginExchange.h"
#include "pluginrecords/AudioPluginInspection.h"
#include "pluginrecords/AudioPluginSlot.h"
#include "pluginrecords/AudioPluginWorkerRequest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// A slot that passes validation, with no parameter values and no preset. The fixed id and codes
// let the JSON test compare against literal text.
AudioPluginSlot effectSlot()
{
    AudioPluginSlot slot;
    slot.id = QUuid::fromString(QStringLiteral("6f1c2a9e-0b3d-4c57-8e21-9a4f0d3b7c15"));
    slot.name = QStringLiteral("Plate Reverb");
    slot.componentType = AudioPluginSlot::effectComponentType;
    slot.componentSubType = 0x72766262;
    slot.componentManufacturer = 0x56746964;
    return slot;
}

// Turns the outcome of validation into a string that can be compared: empty when the slot is
// accepted, otherwise the error's message. Exceptions of other types pass through and fail the
// test.
QString validationMessage(const AudioPluginSlot& slot)
{
    try {
        slot.validated();
    } catch (const AudioPluginError& error) {
        return error.message();
    }
    return {};
}

// The message contains the slot's name, so it fits just those slots that keep the name given by
// effectSlot.
const QString invalidReverb = QStringLiteral("The saved settings for Plate Reverb are invalid. Remove or reset this audio plug-in.");

} // namespace

TEST(AudioPluginSlot, ParameterAddressesAreUnsigned64BitDecimals)
{
    // A sign and leading zeros are allowed as long as the value fits: 18446744073709551615 is 2^64
    // - 1, the largest address. A minus sign is accepted in front of zero alone.
    const char* accepted[] = {"0", "+12", "-0", "-000", "18446744073709551615", "007"};
    for (const char* key : accepted) {
        AudioPluginSlot slot = effectSlot();
        slot.parameterValues.insert(QString::fromLatin1(key), 0.5f);
        EXPECT_EQ(validationMessage(slot), QString()) << key;
    }
    // 18446744073709551616 is one past the largest address. Blanks, fractions, exponents,
    // hexadecimal and a sign without digits are refused rather than read in part.
    const char* refused[] = {"-1", "", "+", "-", " 1", "1 ", "1.5", "0x10", "18446744073709551616",
                             "99999999999999999999", "+-1", "1e3"};
    for (const char* key : refused) {
        AudioPluginSlot slot = effectSlot();
        slot.parameterValues.insert(QString::fromLatin1(key), 0.5f);
        EXPECT_EQ(validationMessage(slot), invalidReverb) << '"' << key << '"';
    }
    // Digits outside ASCII do not count.
    EXPECT_FALSE(AudioPluginSlot::isParameterAddress(QStringLiteral("\u0661\u0662")));
}

TEST(AudioPluginSlot, ValidationLimitsCountValuesAndType)
{
    AudioPluginSlot full = effectSlot();
    for (int address = 0; address < AudioPluginSlot::maximumParameterValues; ++address)
        full.parameterValues.insert(QString::number(address), float(address));
    EXPECT_EQ(validationMessage(full), QString());
    // With a limit of 4096 the loop has used the addresses 0 to 4095, so this key is new and makes
    // 4097 entries. Under a higher limit it would merely replace a value already there, and the
    // expected refusal would not come.
    full.parameterValues.insert(QStringLiteral("4096"), 1.0f);
    EXPECT_EQ(validationMessage(full), invalidReverb);

    for (float value : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::quiet_NaN()}) {
        AudioPluginSlot slot = effectSlot();
        slot.parameterValues.insert(QStringLiteral("1"), value);
        EXPECT_EQ(validationMessage(slot), invalidReverb) << value;
    }
    // The largest and lowest floats are still finite, so they are accepted: the rule is about
    // being finite, not about magnitude.
    AudioPluginSlot largest = effectSlot();
    largest.parameterValues.insert(QStringLiteral("1"), std::numeric_limits<float>::max());
    largest.parameterValues.insert(QStringLiteral("2"), std::numeric_limits<float>::lowest());
    EXPECT_EQ(validationMessage(largest), QString());

    AudioPluginSlot instrument = effectSlot();
    // Any type other than the effect type is refused, even a well-formed one, and the message
    // still goes by the slot's name.
    instrument.componentType = 0x61756d75; // "aumu"
    EXPECT_EQ(validationMessage(instrument), invalidReverb);

    // Name, codes other than the type, the switch and the preset play no part.
    AudioPluginSlot other = effectSlot();
    other.componentSubType = 0;
    other.componentManufacturer = 0;
    other.enabled = false;
    other.factoryPreset = -7;
    EXPECT_EQ(validationMessage(other), QString());
}

TEST(AudioPluginSlot, JsonKeysAndOptionalPreset)
{
    AudioPluginSlot slot = effectSlot();
    slot.parameterValues.insert(QStringLiteral("3"), 0.25f);
    // The id is written in upper case without braces and the codes as unsigned decimals, so
    // 0x72766262 becomes 1920361058. An unset preset leaves no key behind. The value 0.25 is exact
    // in binary, so it can be compared with parsed text.
    const Json written = StoredJson::toJson(slot);
    EXPECT_EQ(written, Json::parse(R"({"id": "6F1C2A9E-0B3D-4C57-8E21-9A4F0D3B7C15", "name": "Plate Reverb",
        "componentType": 1635083896, "componentSubType": 1920361058, "componentManufacturer": 1450469732,
        "enabled": true, "parameterValues": {"3": 0.25}})"));
    EXPECT_EQ(StoredJson::fromJson<AudioPluginSlot>(written), slot);

    slot.factoryPreset = 4;
    // 0.1 has no exact binary form, so this value shows that going through text and back restores
    // the same float bit for bit.
    slot.parameterValues.insert(QStringLiteral("7"), 0.1f);
    const AudioPluginSlot back = StoredJson::decode<AudioPluginSlot>(StoredJson::encode(slot, -1));
    EXPECT_EQ(back, slot);
    EXPECT_EQ(back.parameterValues.value(QStringLiteral("7")), 0.1f);
    EXPECT_EQ(StoredJson::toJson(slot)["factoryPreset"], 4);

    Json withoutPreset = written;
    // An explicit null reads the same as an absent key.
    withoutPreset["factoryPreset"] = nullptr;
    EXPECT_EQ(StoredJson::fromJson<AudioPluginSlot>(withoutPreset).factoryPreset, std::nullopt);

    // These keys have no default: leaving one out is an error, unlike the optional preset.
    for (const char* key : {"id", "name", "componentType", "enabled", "parameterValues"}) {
        Json missing = written;
        missing.erase(key);
        EXPECT_THROW(StoredJson::fromJson<AudioPluginSlot>(missing), JsonError) << key;
    }
    for (const char* bad : {R"({"componentType": -1})", R"({"componentType": 4294967296})", R"({"componentType": 1.5})",
                            R"({"enabled": 1})", R"({"parameterValues": {"1": "0.5"}})", R"({"id": "not-a-uuid"})"}) {
        Json changed = written;
        // update replaces the named top-level key and keeps the rest valid. 4294967296 is 2^32,
        // one past what an unsigned 32-bit code holds; 1 is not taken for true, nor a quoted
        // number for a number.
        changed.update(Json::parse(bad));
        EXPECT_THROW(StoredJson::fromJson<AudioPluginSlot>(changed), JsonError) << bad;
    }
    // Reading does not validate.
    Json unchecked = written;
    unchecked["componentType"] = 0;
    // validated() would refuse the address -1, so code that loads a slot has to call it as a step
    // of its own.
    unchecked["parameterValues"] = Json::parse(R"({"-1": 1})");
    EXPECT_NO_THROW(StoredJson::fromJson<AudioPluginSlot>(unchecked));
}

TEST(AudioPluginDescriptor, IdAndNewSlot)
{
    const AudioPluginDescriptor descriptor{QStringLiteral("Delay 2"), QStringLiteral("Vellum Labs"), QStringLiteral("1.2.0"),
                                           AudioPluginSlot::effectComponentType, 2, 3};
    // The id joins type, subtype and manufacturer in that order, as decimals. The case of
    // 4294967295 below needs unsigned formatting; a signed one would print -1.
    EXPECT_EQ(descriptor.id(), QStringLiteral("1635083896:2:3"));
    EXPECT_EQ((AudioPluginDescriptor{{}, {}, {}, 1, 2, 3}.id()), QStringLiteral("1:2:3"));
    EXPECT_EQ((AudioPluginDescriptor{{}, {}, {}, 4294967295u, 0, 0}.id()), QStringLiteral("4294967295:0:0"));

    // A source that counts up makes the new id predictable: the first one ends in 1.
    SequentialUuidSource uuids;
    const AudioPluginSlot slot = descriptor.makeSlot(uuids);
    EXPECT_EQ(slot.id, QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-000000000001")));
    EXPECT_EQ(slot.name, descriptor.name);
    EXPECT_EQ(slot.componentSubType, 2u);
    EXPECT_EQ(slot.componentManufacturer, 3u);
    EXPECT_TRUE(slot.enabled);
    EXPECT_TRUE(slot.parameterValues.isEmpty());
    EXPECT_EQ(slot.factoryPreset, std::nullopt);
    EXPECT_NO_THROW(slot.validated());
    // Without a given source, two slots made from one descriptor must still get different ids.
    EXPECT_NE(descriptor.makeSlot().id, descriptor.makeSlot().id);
}

TEST(AudioPluginError, MessagesNameThePlugIn)
{
    EXPECT_EQ(AudioPluginError::missing(QStringLiteral("Plate Reverb")).message(),
              QStringLiteral("Audio plug-in \u2018Plate Reverb\u2019 is missing on this computer. Install it, or bypass/remove its "
                             "slot before preview or export."));
    // The per cent sign in the name has to come through unchanged and not be mistaken for a
    // placeholder when the text is put together.
    EXPECT_EQ(AudioPluginError::invalidSettings(QStringLiteral("50% Mix")).message(),
              QStringLiteral("The saved settings for 50% Mix are invalid. Remove or reset this audio plug-in."));
    // what() carries the same text as UTF-8 bytes. The literal is split before EQ because a
    // hexadecimal escape takes in every hex digit that follows, and E is one.
    EXPECT_STREQ(AudioPluginError::missing(QStringLiteral("EQ")).what(),
                 "Audio plug-in \xE2\x80\x98" "EQ\xE2\x80\x99 is missing on this computer. Install it, or bypass/remove its slot "
                 "before preview or export.");
}

TEST(AudioPluginWorkerRequest, PathsOnlyWhenSet)
{
    const AudioPluginWorkerRequest inspect{AudioPluginWorkerRequest::inspectOperation, effectSlot(), std::nullopt, std::nullopt};
    // An indent of -1 gives compact JSON on one line, which the next check relies on.
    const QByteArray compact = StoredJson::encode(inspect, -1);
    EXPECT_FALSE(compact.contains('\n'));
    const Json written = Json::parse(compact.toStdString());
    // An unset path is left out altogether, not written as null.
    EXPECT_FALSE(written.contains("inputPath"));
    EXPECT_FALSE(written.contains("outputPath"));
    EXPECT_EQ(written["operation"], "inspect");
    EXPECT_EQ(StoredJson::decode<AudioPluginWorkerRequest>(compact), inspect);

    const AudioPluginWorkerRequest render{AudioPluginWorkerRequest::renderOperation, effectSlot(),
                                          QStringLiteral("/tmp/in.wav"), QStringLiteral("/tmp/out.wav")};
    EXPECT_EQ(StoredJson::decode<AudioPluginWorkerRequest>(StoredJson::encode(render, -1)), render);

    EXPECT_THROW(StoredJson::decode<AudioPluginWorkerRequest>(R"({"operation": "inspect"})"), JsonError);
    // Splices an encoded slot into otherwise valid JSON, so the missing operation is the one thing
    // that can fail.
    EXPECT_THROW(StoredJson::decode<AudioPluginWorkerRequest>(
                     QByteArray(R"({"slot": )") + StoredJson::encode(effectSlot(), -1) + "}"),
                 JsonError);
    EXPECT_EQ(AudioPluginExchange::renderResult, QByteArray("{}"));
}

TEST(AudioPluginInspection, RoundTripAndRequiredKeys)
{
    AudioPluginInspection inspection;
    inspection.name = QStringLiteral("Plate Reverb");
    // The first parameter is a plain range and the second a choice with named values, three names
    // for the range 0 to 2. Between them they cover the optional list both absent and present.
    inspection.parameters = {
        {QStringLiteral("0"), QStringLiteral("Mix"), 0, 100, 35.5f, QStringLiteral("%"), std::nullopt},
        {QStringLiteral("1"), QStringLiteral("Mode"), 0, 2, 1, QString(),
         QList<QString>{QStringLiteral("Hall"), QStringLiteral("Room"), QStringLiteral("Plate")}},
    };
    inspection.presets = {{0, QStringLiteral("Default")}, {3, QStringLiteral("Vocal")}};
    inspection.latency = 0.0125;

    const Json written = StoredJson::toJson(inspection);
    // A parameter without named values has no such key, which is why it is also missing from the
    // required keys below.
    EXPECT_FALSE(written["parameters"][0].contains("values"));
    EXPECT_EQ(written["parameters"][1]["values"].size(), 3u);
    EXPECT_EQ(written["presets"][1], Json::parse(R"({"number": 3, "name": "Vocal"})"));
    EXPECT_EQ(StoredJson::decode<AudioPluginInspection>(StoredJson::encode(inspection, -1)), inspection);

    for (const char* key : {"name", "parameters", "presets", "latency"}) {
        Json missing = written;
        missing.erase(key);
        EXPECT_THROW(StoredJson::fromJson<AudioPluginInspection>(missing), JsonError) << key;
    }
    for (const char* key : {"address", "name", "minimum", "maximum", "value", "unit"}) {
        Json missing = written;
        // Just the first parameter is damaged: one bad entry makes the whole inspection
        // unreadable.
        missing["parameters"][0].erase(key);
        EXPECT_THROW(StoredJson::fromJson<AudioPluginInspection>(missing), JsonError) << key;
    }
    Json presetWithoutName = written;
    presetWithoutName["presets"][0].erase("name");
    EXPECT_THROW(StoredJson::fromJson<AudioPluginInspection>(presetWithoutName), JsonError);
}
