/*
 * Covers a title's defaults, its JSON form, the choice of layout for a profile and the merging of
 * per-destination variants. Two helpers supply the data: defaultTitleJson gives a minimal valid
 * record to damage one key at a time, and fullTitle fills every optional field so that a round
 * trip misses nothing. Nine keys are required and the rest appear only when set. Variants may not
 * hold variants of their own, which the reader enforces and resolving relies on for a flat result.
 */
#include "model/VideoTitle.h"

#include "base/StoredJson.h"

#include "support/FailureMessage.h"

#include <gtest/gtest.h>

namespace {

// Fixed so that every JSON sample has a valid id; nested samples share it, as reading does not
// demand distinct ids.
const QUuid baseID = QUuid::fromString(QStringLiteral("11111111-2222-3333-4444-555555555555"));

// Comparing sets ignores the order in which keys are written. The argument must be a JSON object,
// since array elements have no keys.
QSet<QString> keysOf(const Json& object)
{
    QSet<QString> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.insert(QString::fromStdString(it.key()));
    return keys;
}

Json defaultTitleJson()
{
    VideoTitle title;
    title.id = baseID;
    return StoredJson::toJson(title);
}

// A title with every optional field set.
VideoTitle fullTitle()
{
    VideoTitle variant;
    variant.text = QStringLiteral("Variant text");
    variant.layouts.insert(QStringLiteral("shared"), VideoTextLayout{0.3, 0.7, 0.5, 10});

    VideoTitle title;
    title.pieceLinkID = QUuid::createUuid();
    title.isCaption = true;
    title.captionSourceID = QUuid::createUuid();
    // Set to false instead of left unset, as are motionEnabled and followsProjectStyle, so that a
    // writer skipping false values would be caught.
    title.captionHidden = false;
    title.rememberedTrackCaptionStyle = CaptionStyle::wordRise;
    title.rememberedTrackAppearance = VideoTitleAppearance::snapshot(VideoTitle{});
    title.highlightContext = QList<QString>{QStringLiteral("one"), QStringLiteral("two")};
    // Index 1 picks "two" from the list above, matching the caption word and the title's text.
    title.highlightContextIndex = 1;
    title.captionSequenceID = QUuid::createUuid();
    title.captionStyle = CaptionStyle::highlight;
    title.captionWords = QList<CaptionWord>{{QStringLiteral("two"), 0, 1}};
    title.motionPath = QList<TitleMotionKeyframe>{{0, 0.1, 0.2, 1.5, 30}};
    title.motionEnabled = false;
    title.gradient = VideoTextGradient{};
    title.treatment = VideoTextTreatment::neon;
    title.threeD = Creator3DTextConfiguration{};
    title.followsProjectStyle = false;
    title.textPreset = VideoProjectStyle{};
    title.textPresetEnabled = true;
    // Captures the title as it stands at this point; fields assigned further down are not part of
    // this snapshot.
    title.captionStyleBaseline = VideoTitleAppearance::snapshot(title);
    title.appliedCaptionStyle = CaptionStyle::wordPop;
    title.titleTrackID = QStringLiteral("track-1");
    title.destinationScope = QSet<VideoDestination>{VideoDestination::youtube, VideoDestination::tikTok};
    title.variants = QMap<QString, VideoTitle>{{QStringLiteral("TikTok"), variant}};
    title.text = QStringLiteral("two");
    title.start = 1.5;
    title.end = 4.25;
    title.backdrop = true;
    title.layouts.insert(QStringLiteral("1080x1920-30-High-h264"), VideoTextLayout{0.1, 0.9, 0.4, -45});
    return title;
}

} // namespace

TEST(VideoTitle, DefaultTitleWritesExactlyTheRequiredKeys)
{
    const VideoTitle title;
    EXPECT_EQ(title.text, QStringLiteral("Your story starts here"));
    EXPECT_EQ(title.start, 0);
    EXPECT_EQ(title.end, 3);
    EXPECT_EQ(title.font, QStringLiteral("HelveticaNeue-Bold"));
    EXPECT_EQ(title.size, 72);
    EXPECT_EQ(title.color, QStringLiteral("FFFFFF"));
    EXPECT_FALSE(title.backdrop);
    EXPECT_TRUE(title.layouts.isEmpty());
    EXPECT_FALSE(title.id.isNull());
    EXPECT_NE(VideoTitle{}.id, VideoTitle{}.id);

    const Json json = StoredJson::toJson(title);
    // The sets must match exactly, so an optional written as null would fail here as much as a
    // missing required key.
    EXPECT_EQ(keysOf(json),
              (QSet<QString>{"id", "text", "start", "end", "font", "size", "color", "backdrop", "layouts"}));
    // An empty map is still written, because the reader refuses a title without layouts.
    EXPECT_EQ(json["layouts"], Json::object());
    EXPECT_EQ(json["id"], StoredJson::uuidText(title.id).toStdString());
    EXPECT_EQ(StoredJson::fromJson<VideoTitle>(json), title);
}

TEST(VideoTitle, EveryFieldRoundTrips)
{
    const VideoTitle title = fullTitle();
    const Json json = StoredJson::toJson(title);
    // Nine required keys plus the 24 optional fields set in fullTitle. A new optional field has to
    // be added there and counted here, or its round trip goes untested.
    EXPECT_EQ(keysOf(json).size(), 33);
    EXPECT_EQ(json["destinationScope"], Json::parse(R"(["TikTok", "YouTube"])"));
    EXPECT_EQ(json["captionStyle"], "Word Highlight");
    EXPECT_EQ(json["treatment"], "Neon");
    // Goes through encoded text, not just the JSON tree, so number and string formatting are
    // covered as well.
    EXPECT_EQ(StoredJson::decode<VideoTitle>(StoredJson::encode(title)), title);

    // Equality reaches into variants.
    VideoTitle changed = title;
    (*changed.variants)[QStringLiteral("TikTok")].text = QStringLiteral("Other");
    EXPECT_NE(changed, title);
}

TEST(VideoTitle, RequiredKeysWrongTypesAndBadRawValuesFail)
{
    for (const char* key : {"id", "text", "start", "end", "font", "size", "color", "backdrop", "layouts"}) {
        // A fresh record for each key keeps earlier removals from causing the failure.
        Json json = defaultTitleJson();
        json.erase(key);
        EXPECT_THROW(StoredJson::fromJson<VideoTitle>(json), JsonError) << key;
    }
    // The entries cover wrong types, raw values in the wrong spelling, a fractional index, and
    // nested records lacking a key or holding a bad value. An optional field may be absent, but a
    // malformed one fails the whole title.
    const struct {
        const char* key;
        Json value;
    } bad[] = {
        {"id", "not-a-uuid"},
        {"start", "0"},
        {"backdrop", 0},
        {"isCaption", "true"},
        {"captionStyle", "word pop"},
        {"treatment", "outline"},
        {"destinationScope", Json::array({"Tiktok"})},
        {"highlightContextIndex", 1.5},
        {"captionWords", Json::array({Json::object({{"text", "a"}, {"start", 0}})})},
        {"motionPath", Json::array({Json::object({{"fraction", 0}, {"x", 0}, {"y", 0}, {"scale", 1}})})},
        {"layouts", Json::object({{"shared", Json::object({{"x", "0.5"}})}})},
        {"variants", Json::array()},
        {"variants", Json::object({{"TikTok", Json::object({{"text", "no id"}})}})},
    };
    for (const auto& [key, value] : bad) {
        Json json = defaultTitleJson();
        // Replaces a good value for the required keys and adds one for the optional keys, which
        // the minimal record does not contain.
        json[key] = value;
        // EXPECT_THROW matches the way a catch clause does, so exceptions derived from
        // UserFacingError pass too.
        EXPECT_THROW(StoredJson::fromJson<VideoTitle>(json), UserFacingError) << key << " " << value.dump();
    }
    // A nested record's own checks fail the title too.
    Json json = defaultTitleJson();
    json["threeD"] = Json::object({{"depth", 5}});
    EXPECT_THROW(StoredJson::fromJson<VideoTitle>(json), UserFacingError);

    // Null counts as missing; unknown keys are ignored.
    json = defaultTitleJson();
    json["captionStyle"] = nullptr;
    json["somethingNewer"] = 1;
    // Only an optional key may be null in this way; for a required one, being missing is an error.
    EXPECT_EQ(StoredJson::fromJson<VideoTitle>(json).captionStyle, std::nullopt);
}

TEST(VideoTitle, VariantsAreReadOneLevelDeep)
{
    Json variant = defaultTitleJson();
    variant["text"] = "Variant";
    Json nested = defaultTitleJson();
    nested["variants"] = Json::object({{"TikTok", variant}});

    // One level reads; an empty map inside a variant is harmless.
    Json emptyInside = variant;
    // The depth rule counts actual entries, so a variants key with nothing in it is accepted.
    emptyInside["variants"] = Json::object();
    Json title = defaultTitleJson();
    title["variants"] = Json::object({{"TikTok", emptyInside}});
    const auto read = StoredJson::fromJson<VideoTitle>(title);
    EXPECT_EQ(read.variants->value(QStringLiteral("TikTok")).text, QStringLiteral("Variant"));

    // Now the TikTok variant holds a filled map of its own, which is the second level. The message
    // spells out the way down to the offending key, joined by dots.
    title["variants"] = Json::object({{"TikTok", nested}});
    const QString message = failureMessage<JsonError>([&] { StoredJson::fromJson<VideoTitle>(title); });
    EXPECT_EQ(message, QStringLiteral("The saved data could not be read: “variants.TikTok.variants” is nested too deeply."));

    // A deep chain fails the same way instead of exhausting the stack.
    Json chain = defaultTitleJson();
    for (int i = 0; i < 5000; ++i) {
        Json outer = defaultTitleJson();
        // Moving the chain avoids copying everything built so far on each of the 5000 passes.
        outer["variants"] = Json::object({{"YouTube", std::move(chain)}});
        chain = std::move(outer);
    }
    EXPECT_THROW(StoredJson::fromJson<VideoTitle>(chain), JsonError);
}

TEST(VideoTextLayout, DefaultsAndTolerantRead)
{
    EXPECT_EQ(VideoTextLayout{}, (VideoTextLayout{0.5, 0.2, 0.86, 0}));
    EXPECT_EQ(StoredJson::decode<VideoTextLayout>("{}"), (VideoTextLayout{0.5, 0.2, 0.86, 0}));
    // Keys fall back one by one: y is read as 0.8 while x, width and rotation keep their defaults.
    EXPECT_EQ(StoredJson::decode<VideoTextLayout>(R"({"y": 0.8})"), (VideoTextLayout{0.5, 0.8, 0.86, 0}));
    EXPECT_EQ(StoredJson::toJson(VideoTextLayout{}),
              Json::parse(R"({"x": 0.5, "y": 0.2, "width": 0.86, "rotation": 0})"));
    EXPECT_THROW(StoredJson::decode<VideoTextLayout>(R"({"rotation": "90"})"), JsonError);
}

TEST(VideoTitle, PlacementFallsBackToSharedThenDefault)
{
    const QString profile = QStringLiteral("1080x1920-30-High-h264");
    const QString other = QStringLiteral("1920x1080-30-High-h264");
    const VideoTextLayout own{0.1, 0.1, 0.5, 0};
    const VideoTextLayout shared{0.9, 0.9, 0.3, 15};

    VideoTitle title;
    EXPECT_EQ(title.layout(profile), VideoTextLayout{});
    title.layouts.insert(QStringLiteral("shared"), shared);
    // One shared entry serves any profile without its own, so both names give the same layout
    // here.
    EXPECT_EQ(title.layout(profile), shared);
    EXPECT_EQ(title.layout(other), shared);
    title.layouts.insert(profile, own);
    EXPECT_EQ(title.layout(profile), own);
    EXPECT_EQ(title.layout(other), shared);
}

TEST(VideoTitle, ResolvedKeepsIdentityAndDropsVariants)
{
    VideoTitle title = fullTitle();
    // Clearing leaves an empty map in place, whereas reset below removes the map itself. The two
    // compare as different, so resolving has to drop even an empty one.
    title.variants->clear();
    VideoTitle plain = title;
    plain.variants.reset();

    // Without a destination, and with an empty map, the title itself comes back without variants.
    EXPECT_EQ(title.resolved(std::nullopt), plain);
    EXPECT_EQ(title.resolved(VideoDestination::tikTok), plain);
    EXPECT_EQ(plain.resolved(VideoDestination::tikTok), plain);

    VideoTitle variant;
    variant.id = QUuid::createUuid();
    variant.start = 9;
    variant.end = 12;
    // Differs from the title's own source id, so the test can tell which of the two wins.
    variant.captionSourceID = QUuid::createUuid();
    variant.text = QStringLiteral("Only on YouTube");
    variant.font = QStringLiteral("Anton-Regular");
    variant.layouts.insert(QStringLiteral("shared"), VideoTextLayout{0.2, 0.8, 0.5, 0});
    variant.captionHidden = true;
    // The map is keyed by the destination's raw value, the same text that is used in the stored
    // JSON.
    title.variants->insert(rawValue(VideoDestination::youtube), variant);

    const VideoTitle shown = title.resolved(VideoDestination::youtube);
    // Resolving starts from the variant and takes six fields back from the title: id, start, end
    // and the three linking ids. All else comes from the variant, such as captionHidden, which is
    // true here though the title says false. Nothing is merged field by field, so optionals the
    // variant leaves unset end up unset.
    VideoTitle expected = variant;
    expected.id = title.id;
    expected.start = title.start;
    expected.end = title.end;
    expected.pieceLinkID = title.pieceLinkID;
    expected.captionSequenceID = title.captionSequenceID;
    expected.captionSourceID = title.captionSourceID;
    EXPECT_EQ(shown, expected);

    // Entries for other destinations leave this one unchanged.
    EXPECT_EQ(title.resolved(VideoDestination::tikTok), plain);
    EXPECT_EQ(title.resolved(std::nullopt), plain);
}
