/*
 * Checks how a caption's text is cut into words, how those words get their times, and what is
 * drawn at a given moment. Word times are fractions of the title's length, while the moment passed
 * to activeWord and presentation is on the timeline, so the expected values convert between the
 * two. The presentation tests build on this: the active word picks the text or the highlight, its
 * age drives scale, offset and rotation, and a motion path is applied on top. The last test turns
 * such a presentation into an affine transform about the layout's anchor. The titles are built in
 * memory, and the tests share no state.
 */
#include "model/CaptionAnimation.h"
#include "model/CaptionPresentation.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {

// Leaves captionWords unset, so words get equal shares of the title. With the default 1.5 s, three
// words last 0.5 s each and begin at 10, 10.5 and 11.
VideoTitle caption(const QString& text, CaptionStyle style, double start = 10, double end = 11.5)
{
    VideoTitle title;
    title.text = text;
    title.isCaption = true;
    title.captionStyle = style;
    title.start = start;
    title.end = end;
    return title;
}

// Each entry carries the text "stored", which occurs in no title here. A result that shows it
// would mean the text came from the stored words instead of the title's own tokens.
QList<CaptionWord> timed(std::initializer_list<std::pair<double, double>> spans)
{
    QList<CaptionWord> words;
    for (const auto& [start, end] : spans)
        words.append({QStringLiteral("stored"), start, end});
    return words;
}

void expectWords(const QList<CaptionWord>& actual, const QList<CaptionWord>& expected)
{
    // The sizes must match before the loop indexes both lists. ASSERT_EQ leaves this helper alone;
    // the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].text, expected[i].text) << i;
        EXPECT_DOUBLE_EQ(actual[i].start, expected[i].start) << i;
        EXPECT_DOUBLE_EQ(actual[i].end, expected[i].end) << i;
    }
}

} // namespace

TEST(CaptionAnimation, TokensSplitAtUnicodeWhiteSpace)
{
    EXPECT_EQ(CaptionAnimation::tokens(QStringLiteral("  one\t two\n\r\nthree  ")),
              (QList<QString>{"one", "two", "three"}));
    // No-break and ideographic spaces separate; a zero-width space does not.
    EXPECT_EQ(CaptionAnimation::tokens(QString::fromUtf8("a\u00A0b\u3000c\u2028d e\u200Bf")),
              (QList<QString>{"a", "b", "c", "d", QString::fromUtf8("e\u200Bf")}));
    // White space alone gives an empty list, not one empty token, and an empty text gives no words
    // either.
    EXPECT_TRUE(CaptionAnimation::tokens(QStringLiteral(" \n\t ")).isEmpty());
    EXPECT_TRUE(CaptionAnimation::words(caption(QString(), CaptionStyle::wordPop)).isEmpty());
}

TEST(CaptionAnimation, WordsUseStoredTimingOnlyWhenItFits)
{
    VideoTitle title = caption(QStringLiteral("one  two\tthree"), CaptionStyle::wordPop);
    // Without stored timing, each of the three tokens gets a third of the title: 0 to 1/3, 1/3 to
    // 2/3, 2/3 to 1.
    const QList<CaptionWord> even = {{"one", 0, 1.0 / 3}, {"two", 1.0 / 3, 2.0 / 3}, {"three", 2.0 / 3, 1}};
    expectWords(CaptionAnimation::words(title), even);

    title.captionWords = timed({{0, 0.2}, {0.2, 0.3}, {0.5, 0.9}});
    // The gap from 0.3 to 0.5 is kept: stored times are taken as they are and not stretched to
    // fill the title.
    expectWords(CaptionAnimation::words(title), {{"one", 0, 0.2}, {"two", 0.2, 0.3}, {"three", 0.5, 0.9}});

    // Overlaps are allowed as long as starts do not decrease.
    title.captionWords = timed({{0, 0.6}, {0.2, 0.7}, {0.2, 1}});
    expectWords(CaptionAnimation::words(title), {{"one", 0, 0.6}, {"two", 0.2, 0.7}, {"three", 0.2, 1}});

    // One bad entry discards the stored timing as a whole, so the good entries beside it are
    // replaced by the even split too. NaN needs its own row because every ordered comparison with
    // it is false, which a plain range test can let through.
    const QList<CaptionWord> unusable[] = {
        timed({{0, 0.5}, {0.5, 1}}),                         // the text was edited
        timed({{0, 0.2}, {0.2, 0.3}, {0.5, 0.9}, {0.9, 1}}), // likewise
        timed({{0, 0.2}, {0.4, 0.3}, {0.5, 0.9}}),           // start after end
        timed({{0, 0.2}, {0.2, 0.3}, {0.5, 1.1}}),           // end above 1
        timed({{0, 0.2}, {0.3, 0.4}, {0.25, 0.9}}),          // start decreases
        timed({{-0.1, 0.2}, {0.2, 0.3}, {0.5, 0.9}}),        // start below 0
        timed({{0, 0.2}, {0.2, 0.2}, {0.5, 0.9}}),           // empty word
        timed({{0, 0.2}, {0.2, std::nan("")}, {0.5, 0.9}}),
    };
    for (const auto& stored : unusable) {
        title.captionWords = stored;
        expectWords(CaptionAnimation::words(title), even);
    }
}

TEST(CaptionAnimation, ActiveWord)
{
    // Three words over 3 s last 1 s each. A word includes its start and excludes its end, so 11
    // already belongs to "b" and 13 to no word.
    VideoTitle title = caption(QStringLiteral("a b c"), CaptionStyle::wordPop, 10, 13);
    EXPECT_EQ(CaptionAnimation::activeWord(title, 10), 0);
    EXPECT_EQ(CaptionAnimation::activeWord(title, 11), 1);
    EXPECT_EQ(CaptionAnimation::activeWord(title, 12.999), 2);
    for (double outside : {9.999, 13.0, 14.0, std::nan("")})
        EXPECT_EQ(CaptionAnimation::activeWord(title, outside), std::nullopt) << outside;

    // Gaps have no word; where words overlap the later one wins.
    title.captionWords = timed({{0, 0.5}, {0.4, 0.6}, {0.8, 1}});
    // The times are written as 10 + fraction * 3. Fraction 0.3 lies in the first word alone, 0.45
    // lies in both 0 to 0.5 and 0.4 to 0.6, and 0.7 falls between 0.6 and 0.8.
    EXPECT_EQ(CaptionAnimation::activeWord(title, 10 + 0.3 * 3), 0);
    EXPECT_EQ(CaptionAnimation::activeWord(title, 10 + 0.45 * 3), 1);
    EXPECT_EQ(CaptionAnimation::activeWord(title, 10 + 0.7 * 3), std::nullopt);

    // A title of no length has no fractions to look up, so even its own start time yields no word.
    title.end = title.start;
    EXPECT_EQ(CaptionAnimation::activeWord(title, 10), std::nullopt);
    EXPECT_EQ(CaptionAnimation::activeWord(caption(QStringLiteral(" "), CaptionStyle::wordPop), 10.5), std::nullopt);
}

TEST(CaptionAnimation, WordPopScalesUpThenSettles)
{
    // Three words of 0.5 s each: the attack is capped at 0.16 s.
    const VideoTitle title = caption(QStringLiteral("one two three"), CaptionStyle::wordPop, 10, 11.5);
    // Progress is elapsed / 0.16. The scale climbs from 0.82 to 1.08 until progress 0.55, then
    // falls to 1 at progress 1. At 0.044 s progress is 0.275, half of the climb, giving 0.95. At
    // 0.1 s it is 0.625, a sixth of the way down, giving about 1.067.
    const struct {
        double elapsed;
        double scale;
    } table[] = {
        {0, 0.82}, {0.044, 0.95}, {0.088, 1.08}, {0.1, 1.08 - 0.08 * (0.625 - 0.55) / 0.45}, {0.16, 1}, {0.3, 1},
    };
    for (const auto& row : table) {
        // 10.5 is where "two" begins, so elapsed counts from the word's start and not from the
        // title's.
        const CaptionPresentation shown = CaptionAnimation::presentation(title, 10.5 + row.elapsed);
        EXPECT_EQ(shown.title.text, QStringLiteral("two"));
        EXPECT_NEAR(shown.scale, row.scale, 1e-9) << row.elapsed;
        EXPECT_EQ(shown.highlight, std::nullopt);
        EXPECT_EQ(shown.x, 0);
        EXPECT_EQ(shown.y, 0);
        EXPECT_EQ(shown.rotation, 0);
    }

    // Nothing is drawn without an active word.
    for (double t : {9.0, 11.5, 12.0}) {
        const CaptionPresentation shown = CaptionAnimation::presentation(title, t);
        EXPECT_TRUE(shown.title.text.isEmpty()) << t;
        EXPECT_EQ(shown.scale, 1);
    }
}

TEST(CaptionAnimation, WordShakeSettlesAndWordRiseEases)
{
    // Two words of 1 s each: the shake's attack is 0.24 s, the rise's 0.2 s.
    VideoTitle title = caption(QStringLiteral("one two"), CaptionStyle::wordShake, 0, 2);
    // The shake is zero at three points for different reasons: at 1.0 the sines are zero, at 1.24
    // the damping factor reaches zero, and 1.5 lies past the attack. Rounding in 1.24 - 1 is why
    // the comparisons are near rather than exact.
    for (double t : {1.0, 1.24, 1.5}) {
        const CaptionPresentation shown = CaptionAnimation::presentation(title, t);
        EXPECT_EQ(shown.title.text, QStringLiteral("two"));
        EXPECT_NEAR(shown.x, 0, 1e-12) << t;
        EXPECT_NEAR(shown.y, 0, 1e-12) << t;
        EXPECT_NEAR(shown.rotation, 0, 1e-12) << t;
        EXPECT_EQ(shown.scale, 1);
    }
    // The factor k damps the swing from 1 down to 0 over the attack. Here p is about 0.208 and k
    // about 0.627. The x offset and the rotation share one sine of four cycles, y has five, so at
    // this moment the rotation is about -1.36 degrees while y is slightly positive.
    const double p = 0.05 / 0.24;
    const double k = (1 - p) * (1 - p);
    const CaptionPresentation shaking = CaptionAnimation::presentation(title, 1.05);
    EXPECT_NEAR(shaking.x, k * 0.006 * std::sin(8 * std::numbers::pi * p), 1e-12);
    EXPECT_NEAR(shaking.y, k * 0.003 * std::sin(10 * std::numbers::pi * p), 1e-12);
    EXPECT_NEAR(shaking.rotation, k * 2.5 * std::sin(8 * std::numbers::pi * p), 1e-12);
    // Guards against a moment where the sine happens to be zero, at which the checks above would
    // pass without any shake.
    EXPECT_NE(shaking.rotation, 0);

    title.captionStyle = CaptionStyle::wordRise;
    // The word's first instant shows the full starting offset: 4 percent smaller and 0.055 away in
    // y.
    const CaptionPresentation rising = CaptionAnimation::presentation(title, 1.0);
    EXPECT_DOUBLE_EQ(rising.scale, 0.96);
    EXPECT_DOUBLE_EQ(rising.y, 0.055);
    // Halfway through the 0.2 s attack the remainder is (1 - 0.5) cubed, or 0.125, so most of the
    // movement is already done: scale 0.995 and y 0.006875.
    const CaptionPresentation halfway = CaptionAnimation::presentation(title, 1.1);
    EXPECT_NEAR(halfway.scale, 1 - 0.04 * 0.125, 1e-12);
    EXPECT_NEAR(halfway.y, 0.055 * 0.125, 1e-12);
    const CaptionPresentation endOfAttack = CaptionAnimation::presentation(title, 1.2);
    EXPECT_NEAR(endOfAttack.scale, 1, 1e-12);
    EXPECT_NEAR(endOfAttack.y, 0, 1e-12);
    const CaptionPresentation settled = CaptionAnimation::presentation(title, 1.5);
    EXPECT_EQ(settled.scale, 1);
    EXPECT_EQ(settled.y, 0);
    EXPECT_TRUE(CaptionAnimation::presentation(title, 2).title.text.isEmpty());
}

TEST(CaptionAnimation, WordHighlightKeepsThePhrase)
{
    VideoTitle title = caption(QStringLiteral("one two three"), CaptionStyle::highlight, 0, 3);
    CaptionPresentation shown = CaptionAnimation::presentation(title, 1.5);
    EXPECT_EQ(shown.title, title);
    EXPECT_EQ(shown.highlight, 1);
    EXPECT_EQ(shown.scale, 1);

    // Once no word is active the highlight goes but the phrase stays, unlike the word pop style,
    // whose text becomes empty.
    shown = CaptionAnimation::presentation(title, 3);
    EXPECT_EQ(shown.title, title);
    EXPECT_EQ(shown.highlight, std::nullopt);

    // A one-word caption inside a phrase shows the phrase.
    VideoTitle word = caption(QStringLiteral("so"), CaptionStyle::highlight, 0, 1);
    word.highlightContext = QList<QString>{"not", "so", "fast"};
    // The highlight follows this index into the context. The caption's own active word would be 0,
    // so the expected 1 shows which of the two is used.
    word.highlightContextIndex = 1;
    shown = CaptionAnimation::presentation(word, 0.5);
    EXPECT_EQ(shown.title.text, QStringLiteral("not so fast"));
    EXPECT_EQ(shown.highlight, 1);
    // The context needs both fields. With the index gone, the caption falls back to its own text
    // and its own active word, 0.
    word.highlightContextIndex.reset();
    shown = CaptionAnimation::presentation(word, 0.5);
    EXPECT_EQ(shown.title.text, QStringLiteral("so"));
    EXPECT_EQ(shown.highlight, 0);
}

TEST(CaptionAnimation, PlainTitlesMoveOnlyAlongTheirPath)
{
    VideoTitle plain = caption(QStringLiteral("hello there"), CaptionStyle::clean, 2, 4);
    VideoTitle notCaption = caption(QStringLiteral("hello there"), CaptionStyle::wordPop, 2, 4);
    // The style alone does not animate a title: with isCaption unset, word pop is ignored and the
    // full text is shown.
    notCaption.isCaption.reset();
    for (const VideoTitle& title : {plain, notCaption}) {
        const CaptionPresentation shown = CaptionAnimation::presentation(title, 3);
        EXPECT_EQ(shown, (CaptionPresentation{title, std::nullopt, 1, 0, 0, 0}));
    }

    // A single keyframe holds for all times, including 1.0, which is before the title starts, and
    // its fraction of 0.5 makes no difference.
    plain.motionPath = QList<TitleMotionKeyframe>{{0.5, 0.1, 0, 1, 0}};
    for (double t : {1.0, 2.0, 3.0, 4.0})
        EXPECT_DOUBLE_EQ(CaptionAnimation::presentation(plain, t).x, 0.1) << t;

    // Values run linearly between keyframes. The title lasts from 2 to 4, so 2.5 is fraction 0.25:
    // x is 0.25 * 0.2 = 0.05, y is -0.1, the scale is 1 + 0.25 * 2 = 1.5 and the rotation 22.5.
    plain.motionPath = QList<TitleMotionKeyframe>{{0, 0, 0, 1, 0}, {1, 0.2, -0.4, 3, 90}};
    const CaptionPresentation moved = CaptionAnimation::presentation(plain, 2.5);
    EXPECT_DOUBLE_EQ(moved.x, 0.05);
    EXPECT_DOUBLE_EQ(moved.y, -0.1);
    EXPECT_DOUBLE_EQ(moved.scale, 1.5);
    EXPECT_DOUBLE_EQ(moved.rotation, 22.5);

    VideoTitle off = plain;
    off.motionEnabled = false;
    EXPECT_EQ(CaptionAnimation::presentation(off, 2.5), (CaptionPresentation{off, std::nullopt, 1, 0, 0, 0}));
    VideoTitle rejected = plain;
    // A scale of 6 makes the path unusable as a whole: even its x of 0.1 is not applied.
    rejected.motionPath = QList<TitleMotionKeyframe>{{0, 0.1, 0, 6, 0}};
    EXPECT_EQ(CaptionAnimation::presentation(rejected, 2.5), (CaptionPresentation{rejected, std::nullopt, 1, 0, 0, 0}));
    VideoTitle sameFraction = plain;
    // Two keyframes at one fraction leave no span to interpolate over, so the path is ignored and
    // x is neither 0.1 nor 0.2.
    sameFraction.motionPath = QList<TitleMotionKeyframe>{{0.5, 0.1, 0, 1, 0}, {0.5, 0.2, 0, 1, 0}};
    EXPECT_EQ(CaptionAnimation::presentation(sameFraction, 2.5).x, 0);
    // The fraction of a title without length would be 0 / 0. The offset must come out as 0 and not
    // as NaN.
    VideoTitle instant = plain;
    instant.end = instant.start;
    EXPECT_EQ(CaptionAnimation::presentation(instant, 2).x, 0);
}

TEST(CaptionAnimation, PathAppliesOnTopOfTheWordAnimation)
{
    VideoTitle title = caption(QStringLiteral("one two three"), CaptionStyle::wordPop, 10, 11.5);
    // The keyframe's scale multiplies the word's own, 0.82 * 2 = 1.64 at the first instant of
    // "two". Word pop has no offset or rotation, so the path's values appear there as they are.
    title.motionPath = QList<TitleMotionKeyframe>{{0, 0.1, 0.2, 2, 10}};
    const CaptionPresentation shown = CaptionAnimation::presentation(title, 10.5);
    EXPECT_EQ(shown.title.text, QStringLiteral("two"));
    EXPECT_DOUBLE_EQ(shown.scale, 0.82 * 2);
    EXPECT_DOUBLE_EQ(shown.x, 0.1);
    EXPECT_DOUBLE_EQ(shown.y, 0.2);
    EXPECT_DOUBLE_EQ(shown.rotation, 10);
}

TEST(CaptionPresentation, TransformAboutTheAnchor)
{
    const Geometry::Size size{1080, 1920};
    const VideoTextLayout layout{0.25, 0.2, 0.86, 30};

    // A presentation at rest must give the exact identity, whatever the layout. The layout's own
    // rotation, -170 in the second case, therefore plays no part in this transform.
    const CaptionPresentation still{VideoTitle{}};
    EXPECT_TRUE(still.transform(size, layout).isIdentity());
    EXPECT_TRUE(still.transform({640, 360}, VideoTextLayout{0.9, 0.95, 0.1, -170}).isIdentity());

    const CaptionPresentation shown{VideoTitle{}, std::nullopt, 1.5, 0.1, 0.05, 30};
    const Geometry::AffineTransform t = shown.transform(size, layout);
    const double W = size.width, H = size.height;
    // The layout measures y from the top and image coordinates from the bottom, hence 1 - 0.2. The
    // anchor lands at (270, 1536).
    const double px = W * 0.25, py = H * (1 - 0.2);
    // Negative because the presentation's degrees run clockwise on screen, while a positive angle
    // turns counterclockwise when y points up.
    const double theta = -30 * std::numbers::pi / 180;
    const double a = 1.5 * std::cos(theta), b = 1.5 * std::sin(theta), c = -1.5 * std::sin(theta),
                 d = 1.5 * std::cos(theta);
    EXPECT_NEAR(t.a, a, 1e-12);
    EXPECT_NEAR(t.b, b, 1e-12);
    EXPECT_NEAR(t.c, c, 1e-12);
    EXPECT_NEAR(t.d, d, 1e-12);
    // This is a turn and scale about the anchor written out: move the anchor to the origin, apply
    // the matrix, move back, then add the offset. The y offset is subtracted since a positive
    // value means down on screen.
    EXPECT_NEAR(t.tx, px - a * px - c * py + W * 0.1, 1e-9);
    EXPECT_NEAR(t.ty, py - b * px - d * py - H * 0.05, 1e-9);

    // The anchor (image coordinates, y up) moves by the offset: right and down on screen.
    const Geometry::Point anchor = t.apply(Geometry::Point{px, py});
    EXPECT_NEAR(anchor.x, px + 108, 1e-9);
    EXPECT_NEAR(anchor.y, py - 96, 1e-9);

    // A quarter turn is clockwise on screen: a point right of the anchor ends up below it.
    const CaptionPresentation turned{VideoTitle{}, std::nullopt, 1, 0, 0, 90};
    const Geometry::Point right = turned.transform(size, layout).apply(Geometry::Point{px + 10, py});
    EXPECT_NEAR(right.x, px, 1e-9);
    EXPECT_NEAR(right.y, py - 10, 1e-9);
}
