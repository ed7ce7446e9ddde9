/*
 * Checks how neighbouring one-word highlight captions are joined into phrases, with each caption
 * receiving the phrase's words and its own index among them. The tests build a row of captions,
 * change a field or a gap, pass the list through applying, and compare a compact text form of the
 * result. Length, pauses, sentence ends, origin and look decide where a phrase stops, and a phrase
 * of one word is not written to its caption.
 */
#include "model/CaptionHighlightContext.h"

#include <gtest/gtest.h>

namespace {

// Shared by the captions that word builds, so they can group unless a test changes something.
const QUuid sequence{5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// The title meets the conditions for joining a phrase: one word, marked as a caption, highlight
// style and a sequence. Tests take one of these away at a time.
VideoTitle word(const QString& text, double start, double length = 0.3)
{
    VideoTitle title;
    title.text = text;
    title.start = start;
    title.end = start + length;
    title.isCaption = true;
    title.captionStyle = CaptionStyle::highlight;
    title.captionSequenceID = sequence;
    return title;
}

// Words laid one after another with the given gap between them.
QList<VideoTitle> run(const QStringList& texts, double gap = 0.2)
{
    QList<VideoTitle> titles;
    double start = 0;
    for (const QString& text : texts) {
        titles.append(word(text, start));
        // The start is derived from the previous end, so a negative gap produces overlapping
        // captions.
        start = titles.last().end + gap;
    }
    return titles;
}

// Each title's phrase as "text@index", or "-" without one.
QStringList phrases(const QList<VideoTitle>& titles)
{
    QStringList result;
    for (const VideoTitle& title : titles) {
        // A title with just one of the two fields set also counts as having no phrase.
        if (title.highlightContext && title.highlightContextIndex)
            result.append(title.highlightContext->join(QLatin1Char(' ')) + QLatin1Char('@')
                          + QString::number(*title.highlightContextIndex));
        else
            result.append(QStringLiteral("-"));
    }
    return result;
}

} // namespace

TEST(CaptionHighlightContext, PhrasesHoldAtMostFourWords)
{
    // The fifth word starts a new phrase but stays alone in it, so it gets no context at all.
    const QList<VideoTitle> titles = CaptionHighlightContext::applying(run({"we", "are", "the", "ones", "now"}));
    EXPECT_EQ(phrases(titles), (QStringList{"we are the ones@0", "we are the ones@1", "we are the ones@2",
                                            "we are the ones@3", "-"}));
}

TEST(CaptionHighlightContext, GapsAndOverlapsBetweenWords)
{
    struct Case {
        double gap;
        bool grouped;
    };
    // The longest pause that still joins lies between 0.65 and 0.66 s. Overlaps are nearly ruled
    // out: half a millisecond passes, two milliseconds do not.
    for (const Case& c : {Case{0.5, true}, Case{0.65, true}, Case{0.66, false}, Case{-0.0005, true}, Case{-0.002, false}}) {
        const QList<VideoTitle> titles = CaptionHighlightContext::applying(run({"one", "two"}, c.gap));
        EXPECT_EQ(titles[0].highlightContext.has_value(), c.grouped) << c.gap;
        EXPECT_EQ(titles[1].highlightContext.has_value(), c.grouped) << c.gap;
    }
}

TEST(CaptionHighlightContext, SentenceEndsClosePhrases)
{
    // The closing mark belongs to the phrase it ends, so "you?" is still grouped with "are", and
    // "there" opens the next phrase.
    EXPECT_EQ(phrases(CaptionHighlightContext::applying(run({"are", "you?", "there", "now"}))),
              (QStringList{"are you?@0", "are you?@1", "there now@0", "there now@1"}));
    // A question alone gets nothing, and the next word starts afresh.
    EXPECT_EQ(phrases(CaptionHighlightContext::applying(run({"why?", "because", "so!"}))),
              (QStringList{"-", "because so!@0", "because so!@1"}));
}

TEST(CaptionHighlightContext, OnlyOneWordHighlightCaptionsTakePart)
{
    // A passed-over title leaves the phrase open; the gap is measured between the one-word captions.
    QList<VideoTitle> titles = run({"one", "two words", "three"}, 0.1);
    EXPECT_EQ(phrases(CaptionHighlightContext::applying(titles)), (QStringList{"one three@0", "-", "one three@1"}));

    titles = run({"one", "two", "three"}, 0.1);
    titles[1].captionStyle = CaptionStyle::clean;
    EXPECT_EQ(phrases(CaptionHighlightContext::applying(titles)), (QStringList{"one three@0", "-", "one three@1"}));
    for (VideoTitle& title : titles)
        title.captionStyle = CaptionStyle::clean;
    EXPECT_EQ(phrases(CaptionHighlightContext::applying(titles)), (QStringList{"-", "-", "-"}));
    titles = run({"one", "two"});
    // Once "one" is no caption, "two" has no partner left, so neither gets a phrase.
    titles[0].isCaption.reset();
    EXPECT_EQ(phrases(CaptionHighlightContext::applying(titles)), (QStringList{"-", "-"}));
}

TEST(CaptionHighlightContext, WordsWithoutASequenceGroupOnAStyledTrack)
{
    QList<VideoTitle> titles = run({"one", "two"});
    for (VideoTitle& title : titles) {
        // Without a sequence the track takes its place, but sharing a track is not enough: some
        // caption on it must carry an applied highlight style.
        title.captionSequenceID.reset();
        title.titleTrackID = QStringLiteral("T1");
    }
    EXPECT_EQ(phrases(CaptionHighlightContext::applying(titles)), (QStringList{"-", "-"}));
    // Setting the style on the second caption lets the first one join as well, so the mark counts
    // for the track and not just for its own title.
    titles[1].appliedCaptionStyle = CaptionStyle::highlight;
    EXPECT_EQ(phrases(CaptionHighlightContext::applying(titles)), (QStringList{"one two@0", "one two@1"}));
    titles[1].titleTrackID = QStringLiteral("T2");
    EXPECT_EQ(phrases(CaptionHighlightContext::applying(titles)), (QStringList{"-", "-"}));

    // Different sequences never group.
    titles = run({"one", "two"});
    titles[1].captionSequenceID = QUuid(6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(phrases(CaptionHighlightContext::applying(titles)), (QStringList{"-", "-"}));
}

TEST(CaptionHighlightContext, AChangeOfLookEndsThePhrase)
{
    QList<VideoTitle> titles = run({"one", "two", "three", "four"});
    // Four words would fit in one phrase; the new size at "three" splits them two and two. In the
    // font and layout cases below, each side of the split has one word, so nothing is written.
    titles[2].size = 80;
    titles[3].size = 80;
    EXPECT_EQ(phrases(CaptionHighlightContext::applying(titles)),
              (QStringList{"one two@0", "one two@1", "three four@0", "three four@1"}));
    titles = run({"one", "two"});
    titles[1].font = QStringLiteral("Anton-Regular");
    EXPECT_EQ(phrases(CaptionHighlightContext::applying(titles)), (QStringList{"-", "-"}));
    titles = run({"one", "two"});
    titles[1].layouts.insert(QStringLiteral("shared"), VideoTextLayout{0.5, 0.5, 0.8, 0});
    EXPECT_EQ(phrases(CaptionHighlightContext::applying(titles)), (QStringList{"-", "-"}));
}

TEST(CaptionHighlightContext, KeepsTheInputOrderAndOtherFields)
{
    QList<VideoTitle> titles = run({"one", "two", "three"});
    // Grouping follows the start times while the result keeps the list order: "three" now stands
    // first in the list but has index 2.
    std::swap(titles[0], titles[2]);
    // At 50 s this caption is too far from the others to group. The context it already has must
    // survive, since captions without a phrase are passed through and not cleared.
    VideoTitle loner = word(QStringLiteral("far"), 50);
    loner.highlightContext = QList<QString>{"kept"};
    loner.highlightContextIndex = 0;
    titles.append(loner);
    const QList<VideoTitle> result = CaptionHighlightContext::applying(titles);
    EXPECT_EQ(phrases(result), (QStringList{"one two three@2", "one two three@1", "one two three@0", "kept@0"}));
    ASSERT_EQ(result.size(), titles.size());
    for (qsizetype i = 0; i < result.size(); ++i) {
        VideoTitle stripped = result[i];
        // Putting the two context fields back lets one equality check show that nothing else in
        // the title changed.
        stripped.highlightContext = titles[i].highlightContext;
        stripped.highlightContextIndex = titles[i].highlightContextIndex;
        EXPECT_EQ(stripped, titles[i]);
    }
}
