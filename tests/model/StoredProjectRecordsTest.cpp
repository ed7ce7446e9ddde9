/*
 * Checks how three small project records pass between C++ values and stored JSON: a preview
 * presentation enum, a hook session with two id sets, and a reframe keyframe with optional framing
 * values. The tests go both ways through StoredJson, then feed it altered JSON and expect
 * JsonError. Together they pin the stored spelling, the required keys and the keys that may be
 * absent, so a change that breaks one of them could make saved projects unreadable.
 */
#include "model/CreatorHookSession.h"
#include "model/CreatorPreviewPresentation.h"
#include "model/ReframeKeyframe.h"

#include <gtest/gtest.h>

namespace {

// Lower case with hex letters on purpose: the upper-case ids expected in written JSON then show a
// real change of case.
const QUuid clipID = QUuid::fromString(QStringLiteral("0a1b2c3d-4e5f-4061-8273-8495a6b7c8d9"));
const QUuid titleID = QUuid::fromString(QStringLiteral("f0e1d2c3-b4a5-4697-8879-6a5b4c3d2e1f"));

} // namespace

TEST(CreatorPreviewPresentation, RawTextsOnly)
{
    // The raw string keeps its inner quotes, because decode takes JSON text and a bare word would
    // not parse.
    EXPECT_EQ(StoredJson::decode<CreatorPreviewPresentation>(R"("guided")"), CreatorPreviewPresentation::guided);
    EXPECT_EQ(StoredJson::toJson(CreatorPreviewPresentation::multiformat), Json("multiformat"));
    // Matching is exact: a different capital, an empty text and a number are all refused instead
    // of falling back to a default case.
    for (const char* bad : {R"("Guided")", R"("multiFormat")", R"("")", "1"})
        EXPECT_THROW(StoredJson::decode<CreatorPreviewPresentation>(bad), JsonError) << bad;
}

TEST(CreatorPreviewPresentation, CasesAndVocabulary)
{
    using P = CreatorPreviewPresentation;
    EXPECT_EQ(allCases<P>(), (QList<P>{P::multiformat, P::guided}));
    EXPECT_EQ(fromRaw<P>(QStringLiteral("multiformat")), P::multiformat);
    EXPECT_EQ(fromRaw<P>(QStringLiteral("guided")), P::guided);
    // fromRaw reports an unknown text as nullopt where decode throws. The trailing space in the
    // last entry shows that nothing is trimmed.
    for (const char* other : {"Guided", "", "Multiformat", "guided "})
        EXPECT_EQ(fromRaw<P>(QString::fromUtf8(other)), std::nullopt) << other;

    EXPECT_EQ(label(P::multiformat), QStringLiteral("Multiple previews"));
    EXPECT_EQ(label(P::guided), QStringLiteral("Guided canvas"));
    EXPECT_EQ(symbol(P::multiformat), QStringLiteral("rectangle.split.3x1"));
    EXPECT_EQ(symbol(P::guided), QStringLiteral("rectangle.dashed"));
    EXPECT_EQ(detail(P::multiformat),
              QStringLiteral("See and frame your selected platforms side by side. Link their edits or adjust each version."));
    EXPECT_EQ(detail(P::guided),
              QStringLiteral("Compose on one widescreen canvas. Platform guides show the center crops that will be exported."));
}

TEST(CreatorHookSession, KindAndIdSets)
{
    const CreatorHookSession empty = StoredJson::decode<CreatorHookSession>(R"({"kind": "Big Words Intro", "videoIDs": [], "titleIDs": []})");
    EXPECT_EQ(empty, (CreatorHookSession{CreatorHook::bigWords, {}, {}}));

    // clipID sits in both sets, so the two id lists are independent and an id may appear in each.
    const CreatorHookSession session{CreatorHook::freeze, {clipID}, {titleID, clipID}};
    const Json written = StoredJson::toJson(session);
    EXPECT_EQ(written["kind"], "Freeze-frame Hook");
    EXPECT_EQ(written["videoIDs"], Json::parse(R"(["0A1B2C3D-4E5F-4061-8273-8495A6B7C8D9"])"));
    // Compares the count alone, which keeps the test free of the order in which two set members
    // are written.
    EXPECT_EQ(written["titleIDs"].size(), 2u);
    EXPECT_EQ(StoredJson::fromJson<CreatorHookSession>(written), session);
    // Lower-case ids read; duplicates collapse into the set.
    EXPECT_EQ(StoredJson::decode<CreatorHookSession>(R"({"kind": "Replace Background",
        "videoIDs": ["0a1b2c3d-4e5f-4061-8273-8495a6b7c8d9", "0A1B2C3D-4E5F-4061-8273-8495A6B7C8D9"], "titleIDs": []})"),
              (CreatorHookSession{CreatorHook::replaceBackground, {clipID}, {}}));

    // In turn: no titleIDs, no kind, a kind in the wrong case, and an id that is not a UUID. An
    // empty list is fine, as above, but a missing one is not.
    for (const char* bad : {R"({"kind": "Big Words Intro", "videoIDs": []})", R"({"videoIDs": [], "titleIDs": []})",
                            R"({"kind": "Big words intro", "videoIDs": [], "titleIDs": []})",
                            R"({"kind": "Freeze-frame Hook", "videoIDs": ["clip"], "titleIDs": []})"})
        EXPECT_THROW(StoredJson::decode<CreatorHookSession>(bad), JsonError) << bad;
}

TEST(ReframeKeyframe, OptionalFramingValuesOnlyWhenPresent)
{
    ReframeKeyframe key;
    key.id = clipID;
    key.time = 2.5;
    key.x = -0.1;
    key.y = 0.2;
    key.zoom = 1.4;
    key.hold = true;
    key.panX = 0.05;
    const Json written = StoredJson::toJson(key);
    // Comparing the whole object proves that the unset panY and rotation are left out, not written
    // as null.
    EXPECT_EQ(written, Json::parse(R"({"id": "0A1B2C3D-4E5F-4061-8273-8495A6B7C8D9", "time": 2.5, "x": -0.1, "y": 0.2,
        "zoom": 1.4, "hold": true, "panX": 0.05})"));
    EXPECT_EQ(StoredJson::fromJson<ReframeKeyframe>(written), key);

    key.panY = -0.3;
    key.rotation = 12;
    EXPECT_EQ(StoredJson::decode<ReframeKeyframe>(StoredJson::encode(key)), key);

    // The JSON in written dates from before panY and rotation were set. Each pass erases one key
    // from a fresh copy, so a failure points to that key.
    for (const char* required : {"id", "time", "x", "y", "zoom", "hold"}) {
        Json missing = written;
        missing.erase(required);
        EXPECT_THROW(StoredJson::fromJson<ReframeKeyframe>(missing), JsonError) << required;
    }
    // An optional key may be absent, but once present it must have the right type: the text "12"
    // is not converted to a number.
    Json badRotation = written;
    badRotation["rotation"] = "12";
    EXPECT_THROW(StoredJson::fromJson<ReframeKeyframe>(badRotation), JsonError);
}
