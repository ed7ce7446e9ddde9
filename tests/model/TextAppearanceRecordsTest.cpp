/*
 * Pins the stored form and the behaviour of the records that describe how text looks: caption
 * styles and words, gradients, treatments, project styles, title appearances and saved style
 * presets. The smaller records are tested first, since the later ones nest them and fail to read
 * when a nested part is bad. Title appearances are followed from a title through snapshot and JSON
 * and back through restore. Presets are followed through an in-memory defaults store, where the
 * order matters: what is already stored decides whether a save replaces entries or first sets
 * unreadable bytes aside.
 */
#include "model/CaptionStyle.h"
#include "model/CaptionWord.h"
#include "model/CreatorStylePreset.h"
#include "model/VideoProjectStyle.h"
#include "model/VideoTextGradient.h"
#include "model/VideoTextTreatment.h"
#include "model/VideoTitle.h"
#include "model/VideoTitleAppearance.h"

#include "base/UserDefaults.h"
#include "base/UuidSource.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Collects the top-level keys of a JSON object. Nested objects count as one key, so the sizes
// checked below are numbers of fields in the outer record.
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
    // Asserts instead of expecting, because the loop indexes both lists up to 4 and must not run
    // on a shorter one.
    ASSERT_EQ(allCases<CaptionStyle>().size(), 5);
    for (qsizetype i = 0; i < 5; ++i) {
        EXPECT_EQ(allCases<CaptionStyle>()[i], table[i].style);
        EXPECT_EQ(rawValue(table[i].style), QString::fromUtf8(table[i].raw));
        EXPECT_EQ(detail(table[i].style), QString::fromUtf8(table[i].detail));
    }
    EXPECT_EQ(StoredJson::fromJson<CaptionStyle>(Json("Word Pop")), CaptionStyle::wordPop);
    // "wordPop" and "Highlight" resemble the enumerator names, but the stored texts are "Word Pop"
    // and "Word Highlight". Renaming an enumerator is therefore harmless to stored data, while
    // changing its raw text is not.
    for (const char* bad : {"word pop", "Word pop", "wordPop", "Highlight"})
        EXPECT_THROW(StoredJson::fromJson<CaptionStyle>(Json(bad)), JsonError) << bad;
}

TEST(CaptionWord, EveryKeyIsRequired)
{
    const auto word = StoredJson::decode<CaptionWord>(R"({"text": "hey", "start": 0.25, "end": 0.5})");
    EXPECT_EQ(word, (CaptionWord{QStringLiteral("hey"), 0.25, 0.5}));
    EXPECT_EQ(StoredJson::toJson(word), Json::parse(R"({"text": "hey", "start": 0.25, "end": 0.5})"));
    // The first two lack end and text. The last has start as the text "0", which is refused and
    // not converted.
    for (const char* bad : {R"({"text": "hey", "start": 0.25})", R"({"start": 0, "end": 1})",
                            R"({"text": "hey", "start": "0", "end": 1})"})
        EXPECT_THROW(StoredJson::decode<CaptionWord>(bad), JsonError) << bad;
}

TEST(VideoTextGradient, DefaultsAndRequiredKeys)
{
    const VideoTextGradient gradient;
    EXPECT_EQ(gradient, (VideoTextGradient{QStringLiteral("A855F7"), QStringLiteral("22D3EE"), 90}));
    EXPECT_EQ(StoredJson::decode<VideoTextGradient>(StoredJson::encode(gradient)), gradient);
    // The third value starts at 90 in a new gradient, yet leaving it out of the JSON is an error:
    // that default serves construction, not reading.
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
    // The same wrong text fails in two ways: reading from JSON throws, while fromRaw returns
    // nullopt and leaves the decision to the caller.
    EXPECT_THROW(StoredJson::fromJson<VideoTextTreatment>(Json("outline")), JsonError);
    EXPECT_EQ(fromRaw<VideoTextTreatment>(QStringLiteral("outline")), std::nullopt);
    EXPECT_EQ(fromRaw<VideoTextTreatment>(QStringLiteral("Neon")), VideoTextTreatment::neon);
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
    // An unset gradient or treatment gets no key at all, so a plain style is stored with four
    // keys.
    EXPECT_EQ(StoredJson::toJson(style),
              Json::parse(R"({"name": "My style", "font": "Anton-Regular", "color": "FFFFFF", "animation": "Word Pop"})"));

    // Sets both optional parts as well, so the round trip covers all six fields.
    const VideoProjectStyle full{QStringLiteral("Loud"), QStringLiteral("Impact"), QStringLiteral("FF0000"),
                                 VideoTextGradient{}, VideoTextTreatment::neon, CaptionStyle::wordRise};
    EXPECT_EQ(StoredJson::decode<VideoProjectStyle>(StoredJson::encode(full)), full);

    // A missing animation is an error even though a new style starts with wordPop.
    EXPECT_THROW(StoredJson::decode<VideoProjectStyle>(R"({"name": "A", "font": "B", "color": "FFFFFF"})"), JsonError);
    // All required keys are present here, so the failure comes from "neon" alone. An optional
    // field with an unknown text is refused, not read as absent.
    EXPECT_THROW(StoredJson::decode<VideoProjectStyle>(
                     R"({"name": "A", "font": "B", "color": "FFFFFF", "animation": "Clean", "treatment": "neon"})"),
                 JsonError);
}

TEST(VideoProjectStyle, TheTenStarters)
{
    const struct {
        const char* name;
        const char* font;
        const char* color;
        const char* gradient; // "first second", or empty
        const char* treatment;
        CaptionStyle animation;
    } table[] = {
        {"Clean", "DMSans-9ptRegular_Regular", "FFFFFF", "", "", CaptionStyle::clean},
        {"Bold Pop", "Anton-Regular", "FFFFFF", "", "", CaptionStyle::wordPop},
        {"Electric", "Anton-Regular", "FFFFFF", "A855F7 22D3EE", "", CaptionStyle::wordRise},
        {"Warm Highlight", "DMSans-9ptRegular_Regular", "FFF3DC", "", "", CaptionStyle::highlight},
        {"Sunset", "BebasNeue-Regular", "FFFFFF", "FF5C96 FFD36B", "", CaptionStyle::wordRise},
        {"Ice", "Anton-Regular", "FFFFFF", "70AEFF F2FBFF", "", CaptionStyle::wordPop},
        {"Outline", "Anton-Regular", "FFFFFF", "", "Outline", CaptionStyle::clean},
        {"Neon", "Anton-Regular", "52F6DB", "", "Neon", CaptionStyle::wordRise},
        {"Offset", "Anton-Regular", "FFE556", "", "Offset", CaptionStyle::wordPop},
        {"Editorial", "Baskerville-Bold", "FFF3DC", "", "", CaptionStyle::clean},
    };
    const QList<VideoProjectStyle> starters = VideoProjectStyle::starters();
    // The table has ten rows and is indexed by the position of the starter, so a different count
    // must stop the test here. Order is part of the check too.
    ASSERT_EQ(starters.size(), 10);
    for (qsizetype i = 0; i < starters.size(); ++i) {
        const auto& row = table[i];
        std::optional<VideoTextGradient> gradient;
        // An empty text leaves the optional unset. For Electric, "A855F7 22D3EE" splits at the
        // space into the first and second colour, with 90 as the third value.
        if (*row.gradient) {
            const QStringList colours = QString::fromUtf8(row.gradient).split(u' ');
            gradient = VideoTextGradient{colours[0], colours[1], 90};
        }
        // The treatment needs no such branch: fromRaw turns the empty text into nullopt, which is
        // what a style without a treatment holds. Clean thus expects four stored keys, and
        // Electric and Neon five.
        const VideoProjectStyle expected{QString::fromUtf8(row.name), QString::fromUtf8(row.font),
                                         QString::fromUtf8(row.color), gradient,
                                         fromRaw<VideoTextTreatment>(QString::fromUtf8(row.treatment)), row.animation};
        EXPECT_EQ(starters[i], expected) << row.name;
        // Each stored form holds exactly the keys the style has.
        EXPECT_EQ(keysOf(StoredJson::toJson(starters[i])).size(), 4 + (*row.gradient ? 1 : 0) + (*row.treatment ? 1 : 0))
            << row.name;
    }
    // Calling again gives an equal list, so the starters do not vary from call to call.
    EXPECT_EQ(VideoProjectStyle::starters(), starters);
}

TEST(VideoTitleAppearance, SnapshotOfTheDefaultTitle)
{
    const VideoTitleAppearance appearance = VideoTitleAppearance::snapshot(VideoTitle{});
    // Names four fields and leaves the other eight at their unset defaults, which is what a title
    // without extra styling must produce.
    EXPECT_EQ(appearance, (VideoTitleAppearance{.font = QStringLiteral("HelveticaNeue-Bold"),
                                                .size = 72,
                                                .color = QStringLiteral("FFFFFF"),
                                                .backdrop = false}));
    EXPECT_EQ(StoredJson::toJson(appearance),
              Json::parse(R"({"font": "HelveticaNeue-Bold", "size": 72, "color": "FFFFFF", "backdrop": false})"));
    EXPECT_EQ(StoredJson::decode<VideoTitleAppearance>(StoredJson::encode(appearance)), appearance);
    // backdrop is missing. It is not taken as false, although false is its value in a default
    // title.
    EXPECT_THROW(StoredJson::decode<VideoTitleAppearance>(R"({"font": "A", "size": 72, "color": "FFFFFF"})"),
                 JsonError);
}

TEST(VideoTitleAppearance, FullRecordRoundTripsAndComparesNestedStyles)
{
    // The values are positional, so they follow the declared field order; inserting a field in the
    // record shifts what they mean.
    VideoTitleAppearance appearance{QStringLiteral("Anton-Regular"), 64, QStringLiteral("00FF00"), true,
                                    VideoTextGradient{QStringLiteral("000000"), QStringLiteral("FFFFFF"), 45},
                                    VideoTextTreatment::offset, Creator3DTextConfiguration{}, true,
                                    CaptionStyle::highlight, false, VideoProjectStyle{}, false};
    // All twelve fields get a key. The optional flags set to false are written as well, which
    // keeps an explicit false apart from a flag that was never set.
    EXPECT_EQ(keysOf(StoredJson::toJson(appearance)).size(), 12);
    EXPECT_EQ(StoredJson::decode<VideoTitleAppearance>(StoredJson::encode(appearance)), appearance);

    // Works on a copy and changes a single field two levels down, from wordPop to clean. Equality
    // has to look inside the preset to notice it.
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
    // Two fields change name on the way: captionStyle of the title becomes animation, and
    // followsProjectStyle becomes follows. The mapping has to be kept in step in both snapshot and
    // restore.
    EXPECT_EQ(snapshot.animation, CaptionStyle::wordShake);
    EXPECT_EQ(snapshot.follows, false);

    VideoTitle plain;
    // The text and the timed words are content, not appearance, so restore must leave them alone.
    plain.text = QStringLiteral("keep me");
    plain.captionWords = QList<CaptionWord>{{QStringLiteral("keep"), 0, 0.5}, {QStringLiteral("me"), 0.5, 1}};
    // Starts from the styled title and puts back the id, text and words of the plain one.
    // Comparing whole titles then catches both an appearance field that was not copied and a
    // content field that was overwritten.
    VideoTitle expected = styled;
    expected.id = plain.id;
    expected.text = plain.text;
    expected.captionWords = plain.captionWords;
    snapshot.restore(plain);
    EXPECT_EQ(plain, expected);

    // Absent fields of the appearance clear the title's.
    VideoTitleAppearance::snapshot(VideoTitle{}).restore(plain);
    // The title was fully styled by the first restore, so these values can be empty only if
    // restore assigns absent fields instead of skipping them. The size likewise goes from 40 back
    // to 72.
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
    // A default preset gets a new id every time it is constructed, so two of them never compare
    // equal by accident.
    EXPECT_NE(CreatorStylePreset{}.id, CreatorStylePreset{}.id);

    MemoryUserDefaults defaults;
    EXPECT_TRUE(CreatorStylePreset::saved(defaults).isEmpty());
    // Spells the key out instead of using savedKey, which ties the test to the name under which
    // existing lists are stored.
    defaults.setValue(QStringLiteral("creator.savedProjectStyles"),
                      StoredJson::encode(QList<CreatorStylePreset>{preset, preset}));
    // Reading neither merges nor drops repeated entries, even with the same id and name.
    // Replacement by name belongs to save.
    EXPECT_EQ(CreatorStylePreset::saved(defaults), (QList<CreatorStylePreset>{preset, preset}));

    // One bad preset spoils the whole list.
    Json noLook = Json::array({json, json});
    // Damages the second entry and keeps the first one good, so a reader that returned the good
    // part would fail the test.
    noLook[1].erase("look");
    Json noAnimation = Json::array({json, json});
    // Here the damage is in the first entry and one level deeper, inside its style.
    noAnimation[0]["style"].erase("animation");
    Json lowerTreatment = Json::array({json});
    lowerTreatment[0]["style"]["treatment"] = "outline";
    Json noAmount = Json::array({json});
    noAmount[0]["look"].erase("amount");
    // Covers text that does not parse, an object where an array is expected, and the four damaged
    // lists. All of them read as an empty list without an exception reaching the caller.
    for (const QByteArray& bad :
         {QByteArray("not json"), QByteArray("{}"), StoredJson::serialize(noLook), StoredJson::serialize(noAnimation),
          StoredJson::serialize(lowerTreatment), StoredJson::serialize(noAmount)}) {
        defaults.setValue(QStringLiteral("creator.savedProjectStyles"), bad);
        EXPECT_TRUE(CreatorStylePreset::saved(defaults).isEmpty()) << bad.toStdString();
        EXPECT_EQ(defaults.data(QStringLiteral("creator.savedProjectStyles")), bad); // reading leaves it
    }
}

namespace {

// Builds a preset with a predictable id for the tests below. The number fills the first eight hex
// digits, so 100 gives 00000064 followed by zeros.
CreatorStylePreset preset(int n, const char* name)
{
    VideoProjectStyle style;
    style.name = QString::fromUtf8(name);
    return {QUuid(quint32(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), style, VideoLookSettings{}};
}

// Reduces a list to its names in stored order, so that expected results can be written as plain
// strings.
QStringList names(const QList<CreatorStylePreset>& presets)
{
    QStringList result;
    for (const CreatorStylePreset& preset : presets)
        result.append(preset.style.name);
    return result;
}

} // namespace

TEST(CreatorStylePreset, WritingTheListStoresCompactJsonWithUpperCaseIds)
{
    MemoryUserDefaults defaults;
    // 0xABCDEF supplies hex letters, without which the upper-case check on the stored id would
    // prove nothing.
    const QList<CreatorStylePreset> two{preset(0xABCDEF, "Ice"), preset(2, "Neon")};
    CreatorStylePreset::setSaved(two, defaults);
    const QByteArray stored = defaults.data(QStringLiteral("creator.savedProjectStyles"));
    // Compact output has neither line breaks nor a space after a colon. None of the names used
    // here contains either, so a match could come only from the formatting.
    EXPECT_FALSE(stored.contains('\n'));
    EXPECT_FALSE(stored.contains(": "));
    EXPECT_TRUE(stored.contains("\"id\":\"00ABCDEF-0000-0000-0000-000000000000\"")) << stored.toStdString();
    EXPECT_EQ(CreatorStylePreset::saved(defaults), two);

    // A list that cannot be encoded leaves the stored one.
    QList<CreatorStylePreset> broken{preset(3, "Broken")};
    // JSON has no way to write infinity, so this list fails while being encoded. setSaved must
    // find that out before it touches the store.
    broken[0].look.amount = std::numeric_limits<double>::infinity();
    CreatorStylePreset::setSaved(broken, defaults);
    EXPECT_EQ(CreatorStylePreset::saved(defaults), two);
    // The stored list was readable throughout, so nothing was set aside under the second key.
    EXPECT_FALSE(defaults.contains(CreatorStylePreset::unreadableKey));
}

// Saving trims the name, removes the entries whose name equals the result, and appends the new
// preset. For "  Ice " and a line break, both old "Ice" entries go and the new one lands after
// "Neon". An empty name is matched as empty and becomes "My style" only afterwards: an existing
// "My style" therefore stays beside the new one, while an entry with an empty name is removed.
TEST(CreatorStylePreset, SavingReplacesPresetsOfTheTrimmedName)
{
    const struct {
        const char* name;
        QStringList before;
        QStringList after;
    } table[] = {
        {"  Ice \n", {"Ice", "Neon", "Ice"}, {"Neon", "Ice"}},
        {"Ice", {"ice", "Ice "}, {"ice", "Ice ", "Ice"}}, // exact, case-sensitive match only
        {"", {"My style", "Neon"}, {"My style", "Neon", "My style"}},
        {" \t ", {"", "Neon"}, {"Neon", "My style"}},
        {"Fresh", {}, {"Fresh"}},
    };
    for (const auto& row : table) {
        // A new store for every row, so no preset carries over from the row before.
        MemoryUserDefaults defaults;
        QList<CreatorStylePreset> before;
        for (qsizetype i = 0; i < row.before.size(); ++i)
            before.append(preset(int(i) + 100, row.before[i].toUtf8().constData()));
        CreatorStylePreset::setSaved(before, defaults);

        // Restarting the id source in each row makes the new id the same every time. It cannot
        // clash with the prepared presets, whose numbers sit at the front of the id and not at the
        // end.
        SequentialUuidSource uuids;
        // The sixth starter has a gradient, which gives the gradient check at the end of the loop
        // something to find. Its own name is replaced by the one from the row.
        VideoProjectStyle style = VideoProjectStyle::starters()[5];
        style.name = QString::fromUtf8(row.name);
        const VideoLookSettings look{VideoLook::golden, 0.25, false};
        const CreatorStylePreset saved = CreatorStylePreset::save(style, look, defaults, uuids);

        const QList<CreatorStylePreset> after = CreatorStylePreset::saved(defaults);
        EXPECT_EQ(names(after), row.after) << row.name;
        // Must stop the test on an empty list, since calling last() on one is not allowed.
        ASSERT_FALSE(after.isEmpty());
        // The returned preset equals the stored one, including the trimmed or substituted name, so
        // a caller can use it without reading the list again.
        EXPECT_EQ(after.last(), saved);
        EXPECT_EQ(saved.id, QUuid(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1)) << row.name;
        EXPECT_EQ(saved.look, look);
        EXPECT_EQ(saved.style.gradient, style.gradient);
    }
}

TEST(CreatorStylePreset, UnreadableStoredBytesAreSetAsideBeforeTheFirstWrite)
{
    MemoryUserDefaults defaults;
    // Valid JSON, but the style and look objects lack their required keys, so it cannot be read as
    // a list of presets.
    const QByteArray newer = R"([{"id": "6F1C2D7E-92B4-4A57-9C11-3D2E8B8F0A01", "style": {}, "look": {}}])";
    // An earlier copy is already in place, to show that the newest unreadable bytes replace it.
    defaults.setValue(CreatorStylePreset::unreadableKey, QByteArray("older copy"));
    defaults.setValue(CreatorStylePreset::savedKey, newer);
    // Reading alone gives an empty list. The copy is made by the save that follows, just before it
    // would overwrite the bytes.
    EXPECT_TRUE(CreatorStylePreset::saved(defaults).isEmpty());

    SequentialUuidSource uuids;
    CreatorStylePreset::save(VideoProjectStyle{}, VideoLookSettings{}, defaults, uuids);
    // The copy is byte for byte what was stored, not a rewritten form of it.
    EXPECT_EQ(defaults.data(CreatorStylePreset::unreadableKey), newer);
    // Nothing from the unreadable list is merged in; the saved list starts over with the new
    // preset.
    EXPECT_EQ(names(CreatorStylePreset::saved(defaults)), QStringList{"My style"});

    // Later writes go over readable data and keep the copy.
    CreatorStylePreset::save(VideoProjectStyle{}, VideoLookSettings{}, defaults, uuids);
    EXPECT_EQ(defaults.data(CreatorStylePreset::unreadableKey), newer);
    // Still a single entry, because the second save has the same name and replaces the first.
    EXPECT_EQ(names(CreatorStylePreset::saved(defaults)), (QStringList{"My style"}));
}
