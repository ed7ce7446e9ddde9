/*
 * Checks how captions stay tied to the media they were made from. A clock maps timeline time to
 * source time for a clip, and the other functions build on it or on the link by captionSourceID.
 * Reconcile compares a design before and after an edit and moves captions with their source.
 * Visible, effectiveEnd and cropped work out what is left of a caption within a range, without
 * altering the title passed in. Split and reassign change the design itself, handing captions to a
 * new source id. Expected times follow from one clip that covers 5 to 15 s of the timeline.
 */
#include "model/CaptionSourceTiming.h"
#include "model/VideoDesign.h"

#include <gtest/gtest.h>

namespace {

using D = VideoDestination;

const QUuid clipID{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const QUuid newClipID{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const QUuid soundID{3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

VideoMediaReference media(const QString& path)
{
    VideoMediaReference reference;
    reference.path = path;
    return reference;
}

// A clip playing source 10 s to 20 s from timeline 5 s.
VideoClip sourceClip()
{
    // The speed keeps its default, which the clock test shows to be 1, so source time is 10 + (t -
    // 5): timeline 7 is source 12.
    VideoClip clip;
    clip.id = clipID;
    clip.source = media(QStringLiteral("/media/interview.mov"));
    clip.sourceDuration = 60;
    clip.inPoint = 10;
    clip.outPoint = 20;
    clip.position = 5;
    return clip;
}

VideoTitle caption(int n, const QString& text, double start, double end, const QUuid& source = clipID)
{
    VideoTitle title;
    // The number gives each caption a fixed id, so a test can tell a kept id from a new one. No
    // word timing is stored, so words share the caption's length evenly.
    title.id = QUuid(quint32(n), 9, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    title.text = text;
    title.start = start;
    title.end = end;
    title.isCaption = true;
    title.captionSourceID = source;
    return title;
}

VideoDesign captioned(QList<VideoTitle> titles)
{
    VideoDesign design;
    design.clips = {sourceClip()};
    design.titles = std::move(titles);
    return design;
}

QList<QString> wordTexts(const VideoTitle& title)
{
    QList<QString> texts;
    // Dereferences captionWords without a check, so the title must have stored words.
    for (const CaptionWord& word : *title.captionWords)
        texts.append(word.text);
    return texts;
}

} // namespace

TEST(CaptionSourceTimingClock, AudioClipsComeFirstAndFreezeFramesHaveNone)
{
    VideoDesign design = captioned({});
    design.clips[0].destinationScope = QSet<D>{D::tikTok};
    auto clock = CaptionSourceTiming::clock(clipID, design);
    ASSERT_TRUE(clock.has_value());
    EXPECT_EQ(*clock, (CaptionSourceTiming::Clock{design.clips[0].source, 10, 20, 5, 1, QSet<D>{D::tikTok}}));
    // The end is 5 + (20 - 10) / 1 = 15. The next two checks are inverses: timeline 7 gives source
    // 12, and 12 gives 7 again.
    EXPECT_EQ(clock->timelineEnd(), 15);
    EXPECT_EQ(clock->sourceTime(7), 12);
    EXPECT_EQ(clock->timelineTime(12), 7);

    VideoAudioClip sound;
    sound.id = clipID; // same id: the audio clip wins
    sound.source = media(QStringLiteral("/media/song.wav"));
    sound.outPoint = 3;
    design.audio = {sound};
    clock = CaptionSourceTiming::clock(clipID, design);
    ASSERT_TRUE(clock.has_value());
    EXPECT_EQ(clock->source, sound.source);
    EXPECT_EQ(clock->scope, std::nullopt);

    design.audio.clear();
    // A frozen clip shows one moment of its source for its whole length, so there is no mapping
    // between the two times and no clock.
    design.clips[0].freezeDuration = 2;
    EXPECT_FALSE(CaptionSourceTiming::clock(clipID, design).has_value());
    EXPECT_FALSE(CaptionSourceTiming::clock(newClipID, design).has_value());
}

TEST(CaptionSourceTimingClock, Validity)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double start, end, position, speed;
        bool valid;
    };
    // Valid needs finite values, a start and position of at least 0, an end after the start and a
    // speed above 0. The empty source reference does not count against it.
    for (const Case& c : {Case{0, 1, 0, 1, true}, Case{1, 1, 0, 1, false}, Case{-1, 1, 0, 1, false},
                          Case{0, 1, -0.5, 1, false}, Case{0, 1, 0, 0, false}, Case{0, inf, 0, 1, false},
                          Case{0, 1, 0, std::nan(""), false}, Case{2, 1, 0, 1, false}}) {
        const CaptionSourceTiming::Clock clock{{}, c.start, c.end, c.position, c.speed, std::nullopt};
        EXPECT_EQ(clock.valid(), c.valid) << c.start << " " << c.end << " " << c.position << " " << c.speed;
    }
}

TEST(CaptionSourceTimingReconcile, CaptionsFollowAMovedClip)
{
    const VideoDesign before = captioned({caption(1, "one two", 6, 8), caption(2, "early", 4, 6)});
    VideoDesign after = before;
    // Moving the clip from 5 to 7 shifts captions by 2 s. The second caption starts at 4, before
    // the clip does, yet it follows as well: the mapping is applied beyond the clip's own range.
    after.clips[0].position = 7;
    CaptionSourceTiming::reconcile(before, after, {});
    EXPECT_EQ(after.titles[0].start, 8);
    EXPECT_EQ(after.titles[0].end, 10);
    EXPECT_EQ(after.titles[1].start, 6);

    // Moved so that a caption would start before 0: it starts at 0 with its length kept.
    after = before;
    // The shift is now -5 s. The first caption goes from 6 to 1; the second would run from -1 to 1
    // and becomes 0 to 2.
    after.clips[0].position = 0;
    CaptionSourceTiming::reconcile(before, after, {});
    EXPECT_EQ(after.titles[0].start, 1);
    EXPECT_EQ(after.titles[0].end, 3);
    EXPECT_EQ(after.titles[1].start, 0);
    EXPECT_EQ(after.titles[1].end, 2);
}

TEST(CaptionSourceTimingReconcile, SpeedChangesScaleCaptionsAboutTheClip)
{
    VideoTitle title = caption(1, "one two", 7, 9);
    title.captionWords = QList<CaptionWord>{{"one", 0, 0.25}, {"two", 0.5, 1}};
    const VideoDesign before = captioned({title});
    VideoDesign after = before;
    // Each edge goes through source time. Timeline 7 was source 12, which at double speed plays at
    // 5 + 2 / 2 = 6, and 9 was source 14, now at 7. The word times are fractions of the caption,
    // so they need no change.
    after.clips[0].speed = 2;
    CaptionSourceTiming::reconcile(before, after, {});
    EXPECT_EQ(after.titles[0].start, 6);
    EXPECT_EQ(after.titles[0].end, 7);
    EXPECT_EQ(after.titles[0].captionWords, title.captionWords);
}

TEST(CaptionSourceTimingReconcile, TrimsAndOwnEditsLeaveCaptionsAlone)
{
    const VideoDesign before = captioned({caption(1, "one two", 6, 8), caption(2, "three", 9, 10), caption(3, "four", 11, 12)});

    // Head trim: in point and position move together, so the mapping is unchanged.
    VideoDesign after = before;
    // With speed 1 the mapping depends on position minus in point, and 5 - 10 equals 7 - 12. Each
    // source moment keeps its timeline place, so no caption moves.
    after.clips[0].inPoint = 12;
    after.clips[0].position = 7;
    CaptionSourceTiming::reconcile(before, after, {});
    EXPECT_EQ(after.titles, before.titles);
    // Displayed, the first caption is cut to the new head; only words ending after it stay.
    const auto shown = CaptionSourceTiming::visible(after.titles[0], after, QStringLiteral("none"));
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->start, 7);
    EXPECT_EQ(shown->end, 8);
    EXPECT_EQ(shown->text, QStringLiteral("two"));

    // A caption the edit retimed itself, and one listed as excluded, are not moved again.
    after = before;
    // The clip moves by 1 s and each caption tests a different rule. The first had its end changed
    // by the edit, the second is passed as excluded, and the third is the one that follows, from
    // 11 to 12.
    after.clips[0].position = 6;
    after.titles[0].end = 8.5;
    CaptionSourceTiming::reconcile(before, after, {before.titles[1].id});
    EXPECT_EQ(after.titles[0].start, 6);
    EXPECT_EQ(after.titles[0].end, 8.5);
    EXPECT_EQ(after.titles[1].start, 9);
    EXPECT_EQ(after.titles[2].start, 12);

    // Titles that are not captions never move.
    VideoDesign plain = before;
    plain.titles[0].isCaption.reset();
    after = plain;
    after.clips[0].position = 6;
    CaptionSourceTiming::reconcile(plain, after, {});
    // The first title still names the clip as its source, but without isCaption it stays at 6,
    // while the real caption beside it goes from 9 to 10.
    EXPECT_EQ(after.titles[0].start, 6);
    EXPECT_EQ(after.titles[1].start, 10);
}

TEST(CaptionSourceTimingReconcile, MissingOrFrozenOrReplacedSourcesLeaveCaptionsWhereTheyAre)
{
    const VideoDesign before = captioned({caption(1, "one two", 6, 8)});

    VideoDesign gone = before;
    gone.clips.clear();
    CaptionSourceTiming::reconcile(before, gone, {});
    EXPECT_EQ(gone.titles, before.titles);
    // A caption whose source has no clock is shown whole: with no range to cut it to, it is not
    // hidden.
    EXPECT_EQ(CaptionSourceTiming::visible(gone.titles[0], gone, QString()), gone.titles[0]);

    VideoDesign frozen = before;
    frozen.clips[0].freezeDuration = 1;
    // The clip moves as well as freezes, so a caption that followed the position would show up
    // here as a difference.
    frozen.clips[0].position = 8;
    CaptionSourceTiming::reconcile(before, frozen, {});
    EXPECT_EQ(frozen.titles, before.titles);
    EXPECT_EQ(CaptionSourceTiming::visible(frozen.titles[0], frozen, QString()), frozen.titles[0]);

    VideoDesign relinked = before;
    // The id is the same but the media is not, and times in one recording say nothing about
    // another. The move from 5 to 8 is therefore not passed on to the captions.
    relinked.clips[0].source = media(QStringLiteral("/media/other.mov"));
    relinked.clips[0].position = 8;
    CaptionSourceTiming::reconcile(before, relinked, {});
    EXPECT_EQ(relinked.titles, before.titles);
}

TEST(CaptionSourceTimingVisible, CaptionsAreCutToTheClipsRangeAndScope)
{
    // The first caption's words last 1 s each from 3 to 7, so "a" and "b" end by 5 and "c" begins
    // exactly there.
    VideoDesign design = captioned({caption(1, "a b c d", 3, 7), caption(2, "outside", 20, 22), caption(3, "inside", 6, 8)});
    design.destinations = {D::tikTok, D::youtube};

    // 3..7 against the clip's 5..15: cut to 5..7, the words wholly before 5 dropped.
    const auto cut = CaptionSourceTiming::visible(design.titles[0], design, QStringLiteral("1080x1920-30-High-h264"));
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->start, 5);
    EXPECT_EQ(cut->end, 7);
    EXPECT_EQ(cut->text, QStringLiteral("c d"));
    EXPECT_EQ(cut->id, design.titles[0].id);
    EXPECT_EQ(CaptionSourceTiming::effectiveEnd(design.titles[0], design), 7);

    EXPECT_FALSE(CaptionSourceTiming::visible(design.titles[1], design, QString()).has_value());
    // A caption that is never shown has an effective end of 0, so it adds nothing when a latest
    // end is sought.
    EXPECT_EQ(CaptionSourceTiming::effectiveEnd(design.titles[1], design), 0);
    // A caption that lies wholly inside the clip comes back equal to the input, with no word
    // timing written into it.
    EXPECT_EQ(CaptionSourceTiming::visible(design.titles[2], design, QString()), design.titles[2]);

    // A clip shown only on TikTok hides its captions in YouTube's output, not in one standing for no destination.
    design.clips[0].destinationScope = QSet<D>{D::tikTok};
    EXPECT_FALSE(CaptionSourceTiming::visible(design.titles[2], design, QStringLiteral("1920x1080-30-High-h264")).has_value());
    EXPECT_TRUE(CaptionSourceTiming::visible(design.titles[2], design, QStringLiteral("1080x1920-30-High-h264")).has_value());
    EXPECT_TRUE(CaptionSourceTiming::visible(design.titles[2], design, QStringLiteral("shared")).has_value());

    // A caption that is cut to nothing shows nothing: here no word reaches past the clip's end.
    design.titles = {caption(4, "late words", 14, 16)};
    // The caption runs from 14 to 16 and the clip ends at 15, which is fraction 0.5. The ranges
    // overlap for a second, but the first word starts just as the clip ends, so no word is left to
    // show.
    design.titles[0].captionWords = QList<CaptionWord>{{"late", 0.5, 0.75}, {"words", 0.75, 1}};
    EXPECT_FALSE(CaptionSourceTiming::visible(design.titles[0], design, QString()).has_value());
}

TEST(CaptionSourceTimingCropped, KeepsOverlappingWordsWithNewFractions)
{
    VideoTitle title = caption(1, "alpha beta gamma delta", 0, 4);
    // Each word lasts 1 s. "beta" keeps 1.5 to 2, the first 0.5 s of a 1.5 s piece, so it becomes
    // 0 to 1/3, and "gamma" fills the rest. The fractions are worked out anew against the cropped
    // range.
    const auto middle = CaptionSourceTiming::cropped(title, 1.5, 3);
    ASSERT_TRUE(middle.has_value());
    EXPECT_EQ(middle->text, QStringLiteral("beta gamma"));
    EXPECT_EQ(middle->captionWords, (QList<CaptionWord>{{"beta", 0, 1.0 / 3}, {"gamma", 1.0 / 3, 1}}));
    EXPECT_EQ(middle->start, 1.5);
    EXPECT_EQ(middle->end, 3);

    // The filter sees each word's timeline start.
    const auto filtered = CaptionSourceTiming::cropped(title, 0, 4, [](double start) { return start >= 2; });
    ASSERT_TRUE(filtered.has_value());
    EXPECT_EQ(filtered->text, QStringLiteral("gamma delta"));

    // A touch within 1e-9 s is no overlap; empty ranges and empty titles give nothing.
    EXPECT_EQ(CaptionSourceTiming::cropped(title, 1 - 1e-10, 2)->text, QStringLiteral("beta"));
    EXPECT_FALSE(CaptionSourceTiming::cropped(title, 2, 2).has_value());
    title.text = QStringLiteral("  ");
    EXPECT_FALSE(CaptionSourceTiming::cropped(title, 0, 4).has_value());
    title.text = QStringLiteral("x");
    title.end = 0;
    EXPECT_FALSE(CaptionSourceTiming::cropped(title, 0, 4).has_value());
}

TEST(CaptionSourceTimingSplit, CaptionsAtTheCutMoveOrStay)
{
    VideoDesign design = captioned({caption(1, "before", 6, 8), caption(2, "after", 8, 9), caption(3, "other", 6, 9, soundID)});
    // The map leads from the old source id to the id of the clip right of the cut. Captions of
    // sources missing from it are left alone, so "other" is not divided although 8 lies inside it.
    CaptionSourceTiming::split({{clipID, newClipID}}, 8, design);
    ASSERT_EQ(design.titles.size(), 3);
    EXPECT_EQ(design.titles[0].captionSourceID, clipID); // ends at the cut
    EXPECT_EQ(design.titles[1].captionSourceID, newClipID); // starts at the cut
    EXPECT_EQ(design.titles[1].start, 8);
    EXPECT_EQ(design.titles[2].captionSourceID, soundID); // another source
    EXPECT_EQ(design.titles[2].start, 6);
}

TEST(CaptionSourceTimingSplit, DividesACaptionWordByWord)
{
    VideoDesign design = captioned({caption(1, "one two three", 6, 9), caption(2, "solo", 10, 11)});
    // Ids from this source are predictable, which lets the test name the exact id of the new right
    // piece.
    SequentialUuidSource uuids;
    // The words span 6 to 7, 7 to 8 and 8 to 9, so 7.5 falls inside "two". That word goes to the
    // left piece, which therefore runs past the cut to 8.
    CaptionSourceTiming::split({{clipID, newClipID}}, 7.5, design, uuids);
    ASSERT_EQ(design.titles.size(), 3);
    // These references point into design.titles and must not be used after design is assigned anew
    // further down.
    const VideoTitle& left = design.titles[0];
    const VideoTitle& right = design.titles[1];
    EXPECT_EQ(left.id, QUuid(1, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(left.captionSourceID, clipID);
    EXPECT_EQ(left.text, QStringLiteral("one two"));
    EXPECT_EQ(left.start, 6);
    EXPECT_EQ(left.end, 8); // the word the cut falls in stays whole
    EXPECT_EQ(right.id, QUuid(QStringLiteral("00000000-0000-0000-0000-000000000001")));
    EXPECT_EQ(right.captionSourceID, newClipID);
    EXPECT_EQ(right.text, QStringLiteral("three"));
    // The right piece begins at the cut and not at its first word. It lasts 1.5 s and "three"
    // starts 0.5 s in, hence the fraction of 1/3 below.
    EXPECT_EQ(right.start, 7.5);
    EXPECT_EQ(right.end, 9);
    EXPECT_EQ(wordTexts(right), QList<QString>{"three"});
    EXPECT_DOUBLE_EQ(right.captionWords->at(0).start, 1.0 / 3);

    // The caption after the cut moved whole.
    EXPECT_EQ(design.titles[2].captionSourceID, newClipID);
    EXPECT_EQ(design.titles[2].start, 10);

    // A one-word caption cut inside its word keeps only the left piece, with its own id.
    design = captioned({caption(2, "solo", 10, 11)});
    // No word begins after the cut, so there is nothing for a right piece. The caption remains
    // whole, 10 to 11, and is not reassigned.
    CaptionSourceTiming::split({{clipID, newClipID}}, 10.5, design, uuids);
    ASSERT_EQ(design.titles.size(), 1);
    EXPECT_EQ(design.titles[0].id, QUuid(2, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(design.titles[0].captionSourceID, clipID);
    EXPECT_EQ(design.titles[0].start, 10);
    EXPECT_EQ(design.titles[0].end, 11);
}

TEST(CaptionSourceTimingSplit, VariantsAreDividedWithTheCaption)
{
    VideoTitle title = caption(1, "one two", 6, 8);
    VideoTitle variant = title;
    // Four words in the same 2 s last 0.5 s each, starting at 6, 6.5, 7 and 7.5. The variant thus
    // divides at other points than the two-word caption.
    variant.text = QStringLiteral("uno dos tres cuatro");
    variant.color = QStringLiteral("FF0000");
    title.variants = QMap<QString, VideoTitle>{{QStringLiteral("TikTok"), variant}};
    VideoDesign design = captioned({title});
    CaptionSourceTiming::split({{clipID, newClipID}}, 7.2, design);
    ASSERT_EQ(design.titles.size(), 2);

    // Every version keeps whole the words it began before the cut: "two" of the caption (7 to 8 s)
    // and "tres" of the variant (7 to 7.5 s).
    const VideoTitle& left = design.titles[0];
    EXPECT_EQ(left.end, 8);
    EXPECT_EQ(left.text, QStringLiteral("one two"));
    EXPECT_EQ(left.variants->value(QStringLiteral("TikTok")).text, QStringLiteral("uno dos tres"));
    EXPECT_EQ(left.variants->value(QStringLiteral("TikTok")).color, QStringLiteral("FF0000"));

    // The right piece exists for the variant's words alone; the caption itself is empty there.
    const VideoTitle& right = design.titles[1];
    EXPECT_NE(right.id, left.id);
    EXPECT_EQ(right.captionSourceID, newClipID);
    EXPECT_EQ(right.text, QString());
    EXPECT_EQ(right.start, 7.2);
    EXPECT_EQ(right.end, 8);
    // A copy, unlike the references above, taken because value returns a temporary.
    const VideoTitle rightVariant = right.variants->value(QStringLiteral("TikTok"));
    EXPECT_EQ(rightVariant.text, QStringLiteral("cuatro"));
    EXPECT_EQ(rightVariant.start, 7.2);

    // A variant's longer word stretches the left piece of every version; a version without words
    // on one side is kept empty there.
    title = caption(1, "one two three four", 6, 8);
    variant = title;
    // The caption's words now last 0.5 s and the variant's 1 s. At 7.2 the cut falls in "three",
    // which ends at 7.5, and in "dos", which ends at 8.
    variant.text = QStringLiteral("uno dos");
    title.variants = QMap<QString, VideoTitle>{{QStringLiteral("YouTube"), variant}};
    design = captioned({title});
    CaptionSourceTiming::split({{clipID, newClipID}}, 7.2, design);
    ASSERT_EQ(design.titles.size(), 2);
    // The caption's own words would end the left piece at 7.5. It runs to 8 because the variant
    // needs that long for "dos", and all versions share one range.
    EXPECT_EQ(design.titles[0].end, 8);
    EXPECT_EQ(design.titles[0].text, QStringLiteral("one two three"));
    EXPECT_EQ(design.titles[1].text, QStringLiteral("four"));
    const VideoTitle emptyVariant = design.titles[1].variants->value(QStringLiteral("YouTube"));
    EXPECT_EQ(emptyVariant.text, QString());
    // The empty version has no stored words at all rather than an empty list, yet it still takes
    // the right piece's start and end.
    EXPECT_EQ(emptyVariant.captionWords, std::nullopt);
    EXPECT_EQ(emptyVariant.start, 7.2);
    EXPECT_EQ(emptyVariant.end, 8);
}

TEST(CaptionSourceTimingReassign, CaptionsMoveToTheNewSource)
{
    VideoDesign design = captioned({caption(1, "one", 6, 7), caption(2, "two", 7, 8, soundID)});
    // Just the link changes: the times stay as they are, even though the design holds no clip with
    // the new id. The caption of the other source is not touched.
    CaptionSourceTiming::reassign(clipID, newClipID, design);
    EXPECT_EQ(design.titles[0].captionSourceID, newClipID);
    EXPECT_EQ(design.titles[0].start, 6);
    EXPECT_EQ(design.titles[1].captionSourceID, soundID);
}
