#include "model/CaptionStyle.h"
#include "model/CaptionWord.h"
#include "model/CreatorStylePreset.h"
#include "model/VideoProjectStyle.h"
#include "model/VideoTextGradient.h"
#include "model/VideoTextTreatment.h"
#include "model/VideoTitle.h"
#include "model/VideoTitleAppearance.h"

#include "base/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

QSet<QString> keysOf(const Json& object)
{
    QSet<QString> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.insert(QString::fromStdString(it.key()));
    return keys;
}

} // namespace

TEST(CaptionStyle, CasesRawValuesAndDetails)
{
    const struct {
        CaptionStyle style;
        const char* raw;
        const char* detail;
    } table[] = {
        {CaptionStyle::clean, "Clean", "Whole phrase, no motion"},
        {CaptionStyle::wordPop, "Word Pop", "One timed word with a small pop"},
        {CaptionStyle::highlight, "Word Highlight", "Whole phrase, active word in orange"},
        {CaptionStyle::wordShake, "Word Shake", "One timed word with a quick, settling shake"},
        {CaptionStyle::wordRise, "Word Rise", "Each timed word rises into place"},
    };
    ASSERT_EQ(allCases<CaptionStyle>().size(), 5);
    for (qsizetype i = 0; i < 5; ++i) {
        EXPECT_EQ(allCases<CaptionStyle>()[i], table[i].style);
        EXPECT_EQ(rawValue(table[i].style), QString::fromUtf8(table[i].raw));
        EXPECT_EQ(detail(table[i].style), QString::fromUtf8(table[i].detail));
    }
    EXPECT_EQ(StoredJson::fromJson<CaptionStyle>(Json("Word Pop")), CaptionStyle::wordPop);
    for (const char* bad : {"word pop", "Word pop", "wordPop", "Highlight"})
        EXPECT_THROW(StoredJson::fromJson<CaptionStyle>(Json(bad)), JsonError) << bad;
}

TEST(CaptionWord, EveryKeyIsRequired)
{
    const auto word = StoredJson::decode<CaptionWord>(R"({"text": "hey", "start": 0.25, "end": 0.5})");
    EXPECT_EQ(word, (CaptionWord{QStringLiteral("hey"), 0.25, 0.5}));
    EXPECT_EQ(StoredJson::toJson(word), Json::parse(R"({"text": "hey", "start": 0.25, "end": 0.5})"));
    for (const char* bad : {R"({"text": "hey", "start": 0.25})", R"({"start": 0, "end": 1})",
                            R"({"text": "hey", "start": "0", "end": 1})"})
        EXPECT_THROW(StoredJson::decode<CaptionWord>(bad), JsonError) << bad;
}

TEST(VideoTextGradient, DefaultsAndRequiredKeys)
{
    const VideoTextGradient gradient;
    EXPECT_EQ(gradient, (VideoTextGradient{QStringLiteral("A855F7"), QStringLiteral("22D3EE"), 90}));
    EXPECT_EQ(StoredJson::decode<VideoTextGradient>(StoredJson::encode(gradient)), gradient);
    EXPECT_THROW(StoredJson::decode<VideoTextGradient>(R"({"first": "A855F7", "second": "22D3EE"})"), JsonError);
}

TEST(VideoTextTreatment, RawValuesMatchExactly)
{
    EXPECT_EQ(allCases<VideoTextTreatment>(),
              (QList<VideoTextTreatment>{VideoTextTreatment::outline, VideoTextTreatment::neon,
                                         VideoTextTreatment::offset}));
    EXPECT_EQ(rawValue(VideoTextTreatment::neon), QStringLiteral("Neon"));
    EXPECT_EQ(StoredJson::fromJson<VideoTextTreatment>(Json("Outline")), VideoTextTreatment::outline);
    EXPECT_EQ(StoredJson::fromJson<VideoTextTreatment>(Json("Offset")), VideoTextTreatment::offset);
    EXPECT_THROW(StoredJson::fromJson<VideoTextTreatment>(Json("outline")), JsonError);
}

TEST(VideoProjectStyle, DefaultsAndStoredForm)
{
    const VideoProjectStyle style;
    EXPECT_EQ(style.name, QStringLiteral("My style"));
    EXPECT_EQ(style.font, QStringLiteral("Anton-Regular"));
    EXPECT_EQ(style.color, QStringLiteral("FFFFFF"));
    EXPECT_EQ(style.gradient, std::nullopt);
    EXPECT_EQ(style.treatment, std::nullopt);
    EXPECT_EQ(style.animation, CaptionStyle::wordPop);
    EXPECT_EQ(StoredJson::toJson(style),
              Json::parse(R"({"name": "My style", "font": "Anton-Regular", "color": "FFFFFF", "animation": "Word Pop"})"));

    const VideoProjectStyle full{QStringLiteral("Loud"), QStringLiteral("Impact"), QStringLiteral("FF0000"),
                                 VideoTextGradient{}, VideoTextTreatment::neon, CaptionStyle::wordRise};
    EXPECT_EQ(StoredJson::decode<VideoProjectStyle>(StoredJson::encode(full)), full);

    EXPECT_THROW(StoredJson::decode<VideoProjectStyle>(R"({"name": "A", "font": "B", "color": "FFFFFF"})"), JsonError);
    EXPECT_THROW(StoredJson::decode<VideoProjectStyle>(
                     R"({"name": "A", "font": "B", "color": "FFFFFF", "animation": "Clean", "treatment": "neon"})"),
                 JsonError);
}

TEST(VideoTitleAppearance, SnapshotOfTheDefaultTitle)
{
    const VideoTitleAppearance appearance = VideoTitleAppearance::snapshot(VideoTitle{});
    EXPECT_EQ(appearance, (VideoTitleAppearance{.font = QStringLiteral("HelveticaNeue-Bold"),
                                                .size = 72,
                                                .color = QStringLiteral("FFFFFF"),
                                                .backdrop = false}));
    EXPECT_EQ(StoredJson::toJson(appearance),
              Json::parse(R"({"font": "HelveticaNeue-Bold", "size": 72, "color": "FFFFFF", "backdrop": false})"));
    EXPECT_EQ(StoredJson::decode<VideoTitleAppearance>(StoredJson::encode(appearance)), appearance);
    EXPECT_THROW(StoredJson::decode<VideoTitleAppearance>(R"({"font": "A", "size": 72, "color": "FFFFFF"})"),
                 JsonError);
}

TEST(VideoTitleAppearance, FullRecordRoundTripsAndComparesNestedStyles)
{
    VideoTitleAppearance appearance{QStringLiteral("Anton-Regular"), 64, QStringLiteral("00FF00"), true,
                                    VideoTextGradient{QStringLiteral("000000"), QStringLiteral("FFFFFF"), 45},
                                    VideoTextTreatment::offset, Creator3DTextConfiguration{}, true,
                                    CaptionStyle::highlight, false, VideoProjectStyle{}, false};
    EXPECT_EQ(keysOf(StoredJson::toJson(appearance)).size(), 12);
    EXPECT_EQ(StoredJson::decode<VideoTitleAppearance>(StoredJson::encode(appearance)), appearance);

    VideoTitleAppearance other = appearance;
    other.preset->animation = CaptionStyle::clean;
    EXPECT_NE(other, appearance);
}

TEST(VideoTitleAppearance, RestoreWritesBackTheTwelveFieldsOnly)
{
    VideoTitle styled;
    styled.font = QStringLiteral("Anton-Regular");
    styled.size = 40;
    styled.color = QStringLiteral("112233");
    styled.backdrop = true;
    styled.gradient = VideoTextGradient{};
    styled.treatment = VideoTextTreatment::outline;
    styled.threeD = Creator3DTextConfiguration{};
    styled.isCaption = true;
    styled.captionStyle = CaptionStyle::wordShake;
    styled.followsProjectStyle = false;
    styled.textPreset = VideoProjectStyle{};
    styled.textPresetEnabled = false;
    const VideoTitleAppearance snapshot = VideoTitleAppearance::snapshot(styled);
    EXPECT_EQ(snapshot.animation, CaptionStyle::wordShake);
    EXPECT_EQ(snapshot.follows, false);

    VideoTitle plain;
    plain.text = QStringLiteral("keep me");
    plain.captionWords = QList<CaptionWord>{{QStringLiteral("keep"), 0, 0.5}, {QStringLiteral("me"), 0.5, 1}};
    VideoTitle expected = styled;
    expected.id = plain.id;
    expected.text = plain.text;
    expected.captionWords = plain.captionWords;
    snapshot.restore(plain);
    EXPECT_EQ(plain, expected);

    // Absent fields of the appearance clear the title's.
    VideoTitleAppearance::snapshot(VideoTitle{}).restore(plain);
    EXPECT_EQ(plain.gradient, std::nullopt);
    EXPECT_EQ(plain.captionStyle, std::nullopt);
    EXPECT_EQ(plain.textPresetEnabled, std::nullopt);
    EXPECT_EQ(plain.size, 72);
}

TEST(CreatorStylePreset, StoredFormAndSavedList)
{
    const CreatorStylePreset preset{QUuid::fromString(QStringLiteral("6F1C2D7E-92B4-4A57-9C11-3D2E8B8F0A01")),
                                    VideoProjectStyle{}, VideoLookSettings{VideoLook::golden, 0.5, true}};
    const Json json = StoredJson::toJson(preset);
    EXPECT_EQ(keysOf(json), (QSet<QString>{"id", "style", "look"}));
    EXPECT_EQ(json["id"], "6F1C2D7E-92B4-4A57-9C11-3D2E8B8F0A01");
    EXPECT_EQ(StoredJson::fromJson<CreatorStylePreset>(json), preset);
    EXPECT_NE(CreatorStylePreset{}.id, CreatorStylePreset{}.id);

    MemoryUserDefaults defaults;
    EXPECT_TRUE(CreatorStylePreset::saved(defaults).isEmpty());
    defaults.setValue(QStringLiteral("creator.savedProjectStyles"),
                      StoredJson::encode(QList<CreatorStylePreset>{preset, preset}));
    EXPECT_EQ(CreatorStylePreset::saved(defaults), (QList<CreatorStylePreset>{preset, preset}));

    // One bad preset spoils the whole list.
    Json broken = Json::array({json, json});
    broken[1].erase("look");
    for (const QByteArray& bad : {QByteArray("not json"), QByteArray("{}"), StoredJson::serialize(broken)}) {
        defaults.setValue(QStringLiteral("creator.savedProjectStyles"), bad);
        EXPECT_TRUE(CreatorStylePreset::saved(defaults).isEmpty()) << bad.toStdString();
    }
}
