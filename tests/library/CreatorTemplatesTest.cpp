/*
 * Pins the built-in video templates and signature styles, the designs they build and the unsaved
 * projects made from them. Templates and styles both yield a VideoDesign, so the parameterized
 * tests compare its titles, graphics and tracks with tables written out here. Ids are new on each
 * call; where their order matters, a SequentialUuidSource replaces the random ones. Motion is
 * checked twice: the key tables for pop and rise on their own, then which of the two a styled
 * piece uses and with what length.
 */
#include "library/CreatorSignatureStyles.h"
#include "library/CreatorTemplateChoices.h"
#include "library/CreatorVideoTemplate.h"

#include "model/VideoTitle.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

using CreatorSignatureStyles::SignatureStyle;

// The titles' texts in stored order, so comparing the list also checks the order of the lines.
QStringList texts(const VideoDesign& design)
{
    QStringList result;
    for (const VideoTitle& title : design.titles)
        result.append(title.text);
    return result;
}

// Fractions get a looser tolerance than the other values because some expected ones are written
// with seven decimals: 0.15 / 4.88 is 0.030737705 and stands as 0.0307377, about 5e-9 away.
// Positions, scales and rotations are exact decimals, so 1e-12 only absorbs rounding.
void expectKeys(const QList<TitleMotionKeyframe>& actual, const QList<TitleMotionKeyframe>& expected)
{
    // A failed ASSERT leaves this helper, not the calling test. It keeps the loop from reading
    // past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "key " << i);
        EXPECT_NEAR(actual[i].fraction, expected[i].fraction, 5e-8);
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-12);
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-12);
        EXPECT_NEAR(actual[i].scale, expected[i].scale, 1e-12);
        EXPECT_NEAR(actual[i].rotation, expected[i].rotation, 1e-12);
    }
}

// The first title with exactly this text, or null. The pointer leads into the design's own list,
// so the design must be a living, unchanged variable, not a temporary. Callers dereference the
// result directly, so a renamed piece crashes the test instead of failing a check.
const VideoTitle* titled(const VideoDesign& design, const QString& text)
{
    for (const VideoTitle& title : design.titles)
        if (title.text == text)
            return &title;
    return nullptr;
}

} // namespace

TEST(CreatorVideoTemplateTest, TheEightTemplatesInOrder)
{
    const QList<CreatorVideoTemplate>& all = CreatorVideoTemplate::all();
    QStringList ids;
    for (const CreatorVideoTemplate& each : all)
        ids.append(each.id);
    // The order is part of the contract: other tests here pick templates by position, such as 0
    // for the album teaser and 6 for the minimal premiere.
    EXPECT_EQ(ids, (QStringList{"album-teaser", "bold-orange", "release-pink", "lyric-cream", "studio-blue",
                                "cinema-credits", "cinema-minimal", "cinema-poster"}));
    // Stops the test before the indexing below if a template is missing.
    ASSERT_EQ(all.size(), 8);
    // After the font come the size, the headline's height in the frame, the subtitle and the
    // credit. In the credit, COMING SOON takes characters 0 to 10, so the separator checked at the
    // end starts at 11.
    const CreatorVideoTemplate teaser{"album-teaser",    "Album teaser",    "THE NEW ALBUM", "FFF0CF",
                                      "20172C",          "BebasNeue-Regular", 126,         0.3,
                                      "YOUR ARTIST NAME", QString::fromUtf8("COMING SOON \u00B7 YOUR RELEASE DATE")};
    EXPECT_EQ(all[0], teaser);
    // Without subtitle and credit the design holds the headline alone.
    EXPECT_EQ(all[1], (CreatorVideoTemplate{"bold-orange", "Bold orange", "TURN IT UP", "FF851B", "141414",
                                            "Anton-Regular", 150, 0.42, {}, {}}));
    EXPECT_EQ(all[2], (CreatorVideoTemplate{"release-pink", "Release announcement", "OUT NOW", "F33E9F", "17102B",
                                            "HelveticaNeue-Bold", 140, 0.35, {}, {}}));
    EXPECT_EQ(all[3], (CreatorVideoTemplate{"lyric-cream", "Lyric spotlight", "Your words here", "FFF3D9", "20313A",
                                            "Georgia-Bold", 100, 0.5, {}, {}}));
    EXPECT_EQ(all[4], (CreatorVideoTemplate{"studio-blue", "Studio session", "IN THE STUDIO", "5FD5FF", "101B2B",
                                            "HelveticaNeue-Bold", 110, 0.75, {}, {}}));
    EXPECT_EQ(all[5], (CreatorVideoTemplate{"cinema-credits", "Cinematic credits", "AFTER HOURS", "FFF4DE", "14191D",
                                            "BebasNeue-Regular", 132, 0.42, "A FILM BY YOUR NAME",
                                            QString::fromUtf8("NEW MUSIC \u00B7 OUT NOW")}));
    EXPECT_EQ(all[6], (CreatorVideoTemplate{"cinema-minimal", "Minimal premiere", "THE NEXT CHAPTER", "FFFFFF",
                                            "151515", "DMSans-9ptRegular_Regular", 80, 0.44, "YOUR ARTIST NAME",
                                            "WATCH THE FULL VIDEO"}));
    EXPECT_EQ(all[7], (CreatorVideoTemplate{"cinema-poster", "Bold music poster", "TURN IT LOUD", "FF8B42", "101010",
                                            "Anton-Regular", 128, 0.4, "YOUR NEW SINGLE", "AVAILABLE EVERYWHERE"}));
    // Space, middle dot, space.
    EXPECT_EQ(all[0].credit.mid(11, 3), QString(QChar(' ')) + QChar(0x00B7) + QChar(' '));
}

// The parameter is a position in CreatorVideoTemplate::all().
class TemplateDesign : public testing::TestWithParam<int> {};

// Every template: the headline over a full-frame background for 6 s; with a subtitle, the subtitle
// and credit lines below it.
TEST_P(TemplateDesign, BuildsTheHeadlineBackgroundAndLines)
{
    const CreatorVideoTemplate& source = CreatorVideoTemplate::all()[GetParam()];
    const VideoDesign design = source.design();

    // Asserted, since the next line takes the first graphic.
    ASSERT_EQ(design.graphics.size(), 1);
    const VideoGraphic& background = design.graphics[0];
    EXPECT_EQ(background.kind, VideoGraphicKind::rectangle);
    EXPECT_EQ(background.color, source.background);
    EXPECT_EQ(background.start, 0);
    EXPECT_EQ(background.end, 6);
    EXPECT_EQ(background.opacity, 1);
    // One layout under the key "shared" and none for a particular profile. Centre 0.5, 0.5 with
    // width and height 1 fills the frame whatever its shape.
    EXPECT_EQ(background.layouts, (QMap<QString, VideoGraphicLayout>{{"shared", {0.5, 0.5, 1, 1, 0}}}));

    // The subtitle alone decides whether there are extra lines. The credit has no say, so a
    // template with a subtitle and an empty credit still gets three titles.
    const bool lines = !source.subtitle.isEmpty();
    ASSERT_EQ(design.titles.size(), lines ? 3 : 1);
    struct Line {
        QString text;
        QString font;
        double size;
        double y;
    };
    QList<Line> expected{{source.headline, source.font, source.size, source.y}};
    if (lines) {
        // Both lines hang from the headline's height, not from a fixed place. For the album teaser
        // at 0.3 the subtitle sits at 0.43 and the credit at 0.5. Their font and sizes are the
        // same for all templates.
        expected.append({source.subtitle, "DMSans-9ptRegular_Regular", 34, source.y + 0.13});
        expected.append({source.credit, "DMSans-9ptRegular_Regular", 23, source.y + 0.2});
    }
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const VideoTitle& title = design.titles[i];
        SCOPED_TRACE(title.text.toStdString());
        // Starts from a default title, so the comparison also proves that design() leaves the
        // fields not set here at their defaults. A new field on VideoTitle that design() fills
        // must be added here.
        VideoTitle reference;
        // The id is new on each call and cannot be predicted, so it is taken over from the title
        // under test.
        reference.id = title.id;
        reference.text = expected[i].text;
        reference.font = expected[i].font;
        reference.size = expected[i].size;
        reference.color = source.color;
        reference.start = 0;
        reference.end = 6;
        reference.layouts.insert("shared", {0.5, expected[i].y, 0.86, 0});
        EXPECT_EQ(title, reference);
    }
    // Templates put their titles on no added track, unlike the signature styles below.
    EXPECT_TRUE(design.titleTracks.isEmpty());
}

// Range leaves out its end, so this runs positions 0 to 7. A ninth template needs a new bound here
// as well as an entry in the ordered list.
INSTANTIATE_TEST_SUITE_P(All, TemplateDesign, testing::Range(0, 8));

TEST(CreatorVideoTemplateTest, EveryCallMakesNewIdsFromTheSource)
{
    const CreatorVideoTemplate minimal = CreatorVideoTemplate::all()[6];
    const VideoDesign first = minimal.design();
    const VideoDesign second = minimal.design();
    ASSERT_EQ(first.titles.size(), 3);
    // These doubles are compared exactly, so the expected value is written as the same sum. A
    // literal 0.57 need not match 0.44 + 0.13 in the last bit.
    EXPECT_EQ(first.titles[1].layouts["shared"].y, 0.44 + 0.13);
    EXPECT_EQ(first.titles[2].layouts["shared"].y, 0.44 + 0.2);
    // Two designs with three titles and one background each give eight ids. Any id used twice,
    // within a design or across both, would make the set smaller.
    QSet<QUuid> ids;
    for (const VideoDesign& design : {first, second}) {
        for (const VideoTitle& title : design.titles)
            ids.insert(title.id);
        ids.insert(design.graphics[0].id);
    }
    EXPECT_EQ(ids.size(), 8);

    // Hands out 1, 2, 3 and so on, which reveals the order in which design() asks for ids: the
    // headline first, then the background.
    SequentialUuidSource uuids;
    const VideoDesign seeded = minimal.design(uuids);
    EXPECT_EQ(seeded.titles[0].id, QUuid("00000000-0000-0000-0000-000000000001"));
    EXPECT_EQ(seeded.graphics[0].id, QUuid("00000000-0000-0000-0000-000000000002"));

    // A credit without text is still a line.
    CreatorVideoTemplate blankCredit = minimal;
    // Only the credit is emptied. The subtitle remains, and it is what brings in both lines.
    blankCredit.credit.clear();
    const VideoDesign withBlank = blankCredit.design();
    ASSERT_EQ(withBlank.titles.size(), 3);
    EXPECT_TRUE(withBlank.titles[2].text.isEmpty());
}

TEST(CreatorSignatureStylesTest, ThePresetsInOrder)
{
    // The fifth value is the style's length in seconds, the same as the end of its titles in the
    // table further down: 5, 6 and 5.
    EXPECT_EQ(CreatorSignatureStyles::presets(),
              (QList<SignatureStyle>{
                  {"hit-different", "Hit Different", "A bold two-beat hook with a quick pop and lime accent.", "DFFF46",
                   5, 1.6},
                  {"after-hours", "After Hours", "A cinematic release teaser with warm gold and a slow reveal.",
                   "D9B47A", 6, 2.6},
                  {"artist-spotlight", "Artist Spotlight", "An outline headline with open space for your performance.",
                   "FF579D", 5, 1.8}}));
}

// Both functions take the time a piece is on screen and place their keys at fixed seconds, stored
// as fractions of that time. A longer piece therefore moves at the same speed and just rests
// longer.
TEST(CreatorSignatureStylesTest, MotionKeys)
{
    // The keys lie at 0, 0.15 s, 0.3 s and the end: 0.15 / 4.88 = 0.0307 and 0.3 / 4.88 = 0.0615.
    // The second key overshoots, with x past the centre and scale 1.035, before the piece settles.
    expectKeys(CreatorSignatureStyles::pop(4.88, -1), {{0, -0.1, 0.025, 0.82, -3},
                                                       {0.0307377, 0.009, -0.004, 1.035, 0.6},
                                                       {0.0614754, 0, 0, 1, 0},
                                                       {1, 0, 0, 1, 0}});
    // The sign mirrors x and rotation, so the piece comes in from the other side. The vertical
    // offset and the scale stay as they are.
    expectKeys(CreatorSignatureStyles::pop(4.58, 1), {{0, 0.1, 0.025, 0.82, 3},
                                                      {0.15 / 4.58, -0.009, -0.004, 1.035, -0.6},
                                                      {0.3 / 4.58, 0, 0, 1, 0},
                                                      {1, 0, 0, 1, 0}});
    // The keys lie at 0, 0.32 s, 0.7 s and the end: 0.32 / 5.65 = 0.0566 and 0.7 / 5.65 = 0.1239.
    // The second argument is the starting offset in y, of which 0.18 is left at the second key:
    // 0.035 * 0.18 = 0.0063. There is no overshoot.
    expectKeys(CreatorSignatureStyles::rise(5.65, 0.035), {{0, 0, 0.035, 0.97, 0},
                                                           {0.0566372, 0, 0.0063, 0.997, 0},
                                                           {0.1238938, 0, 0, 1, 0},
                                                           {1, 0, 0, 1, 0}});
}

// One expected title. It has no end of its own, because all pieces of a style end together, and
// moves says whether it carries a motion path and has motion switched on.
struct StylePiece {
    const char* text;
    const char* font;
    double size;
    const char* color;
    double start;
    double y;
    double width;
    bool moves;
};

// One expected style. The end applies to the pieces and to the bar alike, while the bar has its
// own start.
struct StyleCase {
    const char* id;
    const char* track;
    double end;
    QList<StylePiece> pieces;
    VideoGraphicLayout bar;
    const char* barColor;
    double barStart;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StyleCase. It makes a failure show the style's id instead of the raw bytes of the struct.
void PrintTo(const StyleCase& style, std::ostream* os)
{
    *os << style.id;
}

// Kept in one place because two cases expect the same pieces: the artist spotlight and an id that
// no style has.
QList<StylePiece> spotlightPieces()
{
    return {{"IN THE", "BebasNeue-Regular", 66, "F5F1E8", 0.1, 0.205, 0.88, false},
            {"SPOTLIGHT", "Anton-Regular", 184, "F5F1E8", 0.25, 0.295, 0.94, true},
            {"YOUR NAME", "Anton-Regular", 90, "FF579D", 0.7, 0.705, 0.88, true},
            {"NEW SINGLE  /  OUT NOW", "DMSans-9ptRegular_Regular", 29, "F5F1E8", 1.0, 0.78, 0.88, false}};
}

class StyleDesign : public testing::TestWithParam<StyleCase> {};

// Every style: its pieces on one added track in one linked group, and its accent bar.
TEST_P(StyleDesign, BuildsLinkedPiecesOnTheirTrack)
{
    const StyleCase& style = GetParam();
    const VideoDesign design = CreatorSignatureStyles::make(style.id);

    ASSERT_EQ(design.titleTracks.size(), 1);
    EXPECT_EQ(design.titleTracks[0].name, style.track);
    const QString trackID = design.titleTracks[0].id;
    // The track stores its id as text, so it is parsed to prove that it is a real UUID. Text that
    // is not one would give a null UUID.
    EXPECT_FALSE(QUuid(trackID).isNull());

    // Also protects the access to the first title below, since no style in the table is without
    // pieces.
    ASSERT_EQ(design.titles.size(), style.pieces.size());
    // Taken from the first piece and required of all the others, which is what makes them one
    // group.
    const std::optional<QUuid> link = design.titles[0].pieceLinkID;
    ASSERT_TRUE(link);
    for (qsizetype i = 0; i < style.pieces.size(); ++i) {
        const StylePiece& piece = style.pieces[i];
        const VideoTitle& title = design.titles[i];
        SCOPED_TRACE(piece.text);
        EXPECT_EQ(title.text, piece.text);
        EXPECT_EQ(title.font, piece.font);
        EXPECT_EQ(title.size, piece.size);
        EXPECT_EQ(title.color, piece.color);
        EXPECT_EQ(title.start, piece.start);
        EXPECT_EQ(title.end, style.end);
        // The pieces stand directly on the picture, without a box behind the text.
        EXPECT_FALSE(title.backdrop);
        EXPECT_EQ(title.titleTrackID, trackID);
        EXPECT_EQ(title.pieceLinkID, link);
        EXPECT_EQ(title.layouts, (QMap<QString, VideoTextLayout>{{"shared", {0.5, piece.y, piece.width, 0}}}));
        EXPECT_EQ(title.motionEnabled, piece.moves);
        // Path and switch must agree: a still piece has no path at all, not an empty one.
        EXPECT_EQ(title.motionPath.has_value(), piece.moves);
        if (title.motionPath) {
            // The keys fall at fixed times after the piece starts.
            const double length = style.end - piece.start;
            // The third key is where the piece comes to rest. Turned back into seconds it must be
            // 0.3 for a pop or 0.7 for a rise. For HIT, on screen for 4.88 s, the fraction 0.0615
            // gives 0.3 s again.
            const double settled = title.motionPath->at(2).fraction * length;
            EXPECT_TRUE(std::abs(settled - 0.3) < 1e-9 || std::abs(settled - 0.7) < 1e-9) << settled;
        }
        // HOURS is the one piece with a gradient. It still has its plain color, checked above.
        const std::optional<VideoTextGradient> gradient =
            title.text == QStringLiteral("HOURS") ? std::optional(VideoTextGradient{"FFF2D5", "BA874A", 90})
                                                  : std::nullopt;
        EXPECT_EQ(title.gradient, gradient);
        // SPOTLIGHT is the one piece drawn as an outline. Other titles must leave the treatment
        // unset.
        const std::optional<VideoTextTreatment> treatment =
            title.text == QStringLiteral("SPOTLIGHT") ? std::optional(VideoTextTreatment::outline) : std::nullopt;
        EXPECT_EQ(title.treatment, treatment);
    }

    ASSERT_EQ(design.graphics.size(), 1);
    const VideoGraphic& bar = design.graphics[0];
    EXPECT_EQ(bar.kind, VideoGraphicKind::rectangle);
    EXPECT_EQ(bar.color, style.barColor);
    EXPECT_EQ(bar.start, style.barStart);
    // The bar comes in later than the first piece but leaves together with all of them.
    EXPECT_EQ(bar.end, style.end);
    EXPECT_EQ(bar.opacity, 1);
    EXPECT_EQ(bar.layouts, (QMap<QString, VideoGraphicLayout>{{"shared", style.bar}}));
}

// Test names may hold only letters, digits and underscores, so the naming function at the end
// takes the hyphens out of the id: hit-different becomes hitdifferent. Two ids that differ only in
// hyphens would clash.
INSTANTIATE_TEST_SUITE_P(
    Styles, StyleDesign,
    testing::Values(
        StyleCase{"hit-different",
                  "Hit Different",
                  5,
                  {{"MAKE THEM STOP SCROLLING", "DMSans-9ptRegular_Regular", 28, "F5F1E8", 0.12, 0.265, 0.88, false},
                   {"HIT", "Anton-Regular", 240, "F5F1E8", 0.12, 0.385, 0.88, true},
                   {"DIFFERENT.", "Anton-Regular", 176, "DFFF46", 0.42, 0.51, 0.94, true},
                   {"YOUR NEXT RELEASE", "DMSans-9ptRegular_Regular", 34, "F5F1E8", 0.9, 0.68, 0.88, true}},
                  {0.5, 0.635, 0.13, 0.0025, 0},
                  "DFFF46",
                  0.75},
        StyleCase{"after-hours",
                  "After Hours",
                  6,
                  {{"A  N E W  C H A P T E R", "DMSans-9ptRegular_Regular", 28, "D9B47A", 0.12, 0.25, 0.88, false},
                   {"AFTER", "BebasNeue-Regular", 220, "F5F1E8", 0.35, 0.38, 0.88, true},
                   {"HOURS", "BebasNeue-Regular", 220, "D9B47A", 0.65, 0.49, 0.88, true},
                   {"YOUR ARTIST NAME", "DMSans-9ptRegular_Regular", 36, "F5F1E8", 1.1, 0.64, 0.88, true},
                   {"NEW SINGLE  /  COMING SOON", "DMSans-9ptRegular_Regular", 25, "D9B47A", 1.4, 0.735, 0.88, false}},
                  {0.5, 0.695, 0.24, 0.0025, 0},
                  "D9B47A",
                  1.2},
        StyleCase{"artist-spotlight",
                  "Artist Spotlight",
                  5,
                  spotlightPieces(),
                  {0.5, 0.65, 0.12, 0.0025, 0},
                  "FF579D",
                  0.65},
        // Any other id: the spotlight pieces on a track of their own name.
        StyleCase{"no-such-style",
                  "Signature titles",
                  5,
                  spotlightPieces(),
                  {0.5, 0.65, 0.12, 0.0025, 0},
                  "FF579D",
                  0.65}),
    [](const testing::TestParamInfo<StyleCase>& info) { return QString(info.param.id).remove('-').toStdString(); });

TEST(CreatorSignatureStylesTest, EveryCallMakesNewIdsAndTheMotionMatchesTheTable)
{
    // One design comes through the preset and the other through its id, so both ways have to lead
    // to the same style with new ids.
    const VideoDesign first = CreatorSignatureStyles::presets()[0].design();
    const VideoDesign second = CreatorSignatureStyles::make("hit-different");
    EXPECT_NE(first.titleTracks[0].id, second.titleTracks[0].id);
    EXPECT_NE(first.titles[0].pieceLinkID, second.titles[0].pieceLinkID);
    for (qsizetype i = 0; i < first.titles.size(); ++i)
        EXPECT_NE(first.titles[i].id, second.titles[i].id);
    // The length is the style's end minus the piece's start: HIT runs from 0.12 to 5, which is
    // 4.88 s, and DIFFERENT. from 0.42, which is 4.58 s. Opposite signs bring the two words in
    // from opposite sides.
    EXPECT_EQ(*titled(first, "HIT")->motionPath, CreatorSignatureStyles::pop(4.88, -1));
    EXPECT_EQ(*titled(first, "DIFFERENT.")->motionPath, CreatorSignatureStyles::pop(4.58, 1));
    EXPECT_EQ(*titled(first, "YOUR NEXT RELEASE")->motionPath, CreatorSignatureStyles::rise(4.1, 0.016));

    const VideoDesign hours = CreatorSignatureStyles::make("after-hours");
    // The same subtraction with an end of 6: 6 - 0.35 = 5.65, 6 - 0.65 = 5.35 and 6 - 1.1 = 4.9.
    // Changing a piece's start in the table means changing its length here.
    EXPECT_EQ(*titled(hours, "AFTER")->motionPath, CreatorSignatureStyles::rise(5.65, 0.035));
    EXPECT_EQ(*titled(hours, "HOURS")->motionPath, CreatorSignatureStyles::rise(5.35, 0.035));
    EXPECT_EQ(*titled(hours, "YOUR ARTIST NAME")->motionPath, CreatorSignatureStyles::rise(4.9, 0.012));
    const VideoDesign spotlight = CreatorSignatureStyles::make("artist-spotlight");
    EXPECT_EQ(*titled(spotlight, "SPOTLIGHT")->motionPath, CreatorSignatureStyles::rise(4.75, 0.025));
    EXPECT_EQ(*titled(spotlight, "YOUR NAME")->motionPath, CreatorSignatureStyles::rise(4.3, 0.02));
    EXPECT_EQ(texts(spotlight).size(), 4);

    // The ids come from the source: the track, the link, then the pieces and the bar.
    SequentialUuidSource uuids;
    // The track takes 1, the link 2, the five pieces 3 to 7 and the bar 8. Asking for ids in
    // another order would shift these numbers.
    const VideoDesign seeded = CreatorSignatureStyles::make("after-hours", uuids);
    // Both sides are compared as UUIDs, so the way the track writes its id as text does not
    // matter.
    EXPECT_EQ(QUuid(seeded.titleTracks[0].id), QUuid("00000000-0000-0000-0000-000000000001"));
    EXPECT_EQ(seeded.titles[0].pieceLinkID, QUuid("00000000-0000-0000-0000-000000000002"));
    EXPECT_EQ(seeded.titles[0].id, QUuid("00000000-0000-0000-0000-000000000003"));
    EXPECT_EQ(seeded.graphics[0].id, QUuid("00000000-0000-0000-0000-000000000008"));
}

TEST(CreatorTemplateChoicesTest, ACardOrButtonMakesAnUnsavedVideoTitledAfterIt)
{
    const CreationProject teaser = CreatorTemplateChoices::creation(CreatorVideoTemplate::all()[0]);
    EXPECT_EQ(teaser.title, QStringLiteral("Album teaser"));
    EXPECT_EQ(teaser.kind, CreationKind::video);
    // No revision means that the project has not been saved.
    EXPECT_EQ(teaser.revision, std::nullopt);
    EXPECT_EQ(texts(teaser.video), (QStringList{"THE NEW ALBUM", "YOUR ARTIST NAME",
                                               QString::fromUtf8("COMING SOON \u00B7 YOUR RELEASE DATE")}));
    // A style goes through the same call as a template and also gives its name to the project. The
    // name appears again on the title track.
    const CreationProject look = CreatorTemplateChoices::creation(CreatorSignatureStyles::presets()[1]);
    EXPECT_EQ(look.title, QStringLiteral("After Hours"));
    EXPECT_EQ(look.kind, CreationKind::video);
    EXPECT_EQ(look.video.titleTracks[0].name, QStringLiteral("After Hours"));
    EXPECT_EQ(texts(look.video).size(), 5);
}

TEST(CreatorTemplateChoicesTest, CardColoursReadHexadecimalTextOrFallBack)
{
    using CreatorTemplateChoices::cardColor;
    // The fallback of 0 is black, unlike the expected orange, so a color that was not read could
    // not pass by chance.
    EXPECT_EQ(cardColor("FF851B", 0).toQColor(), QColor(0xFF, 0x85, 0x1B));
    EXPECT_EQ(cardColor("ff851b", 0).toQColor(), QColor(0xFF, 0x85, 0x1B));
    // Only the low 24 bits of a 32-bit number count.
    EXPECT_EQ(cardColor("80FF851B", 0).toQColor(), QColor(0xFF, 0x85, 0x1B));
    // A leading hash is not skipped, and empty text or a word is no number. The last one has nine
    // digits and exceeds 32 bits: it is refused, not cut down to its low 24 bits.
    for (const char* unreadable : {"#FF851B", "", "orange", "1FFFFFFFF"}) {
        SCOPED_TRACE(unreadable);
        // Text and background have different fallbacks, white on near black, so a card with
        // unreadable colors can still be read.
        EXPECT_EQ(cardColor(unreadable, CreatorTemplateChoices::fallbackText).toQColor(), QColor(Qt::white));
        EXPECT_EQ(cardColor(unreadable, CreatorTemplateChoices::fallbackBackground).toQColor(), QColor(0x14, 0x14, 0x14));
    }
}
