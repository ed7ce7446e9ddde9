/*
 * Checks how far VideoDesign::setCaptionAppearance carries a change made to one title. Small
 * designs are built in memory, a copy is edited, and changed() reports which title indices differ
 * from the untouched original. The first test covers captions sharing a sequence id, the second
 * captions grouped by title track, captions with no group, a free title and an unknown id.
 */
#include "model/VideoDesign.h"

#include <gtest/gtest.h>

namespace {

using D = VideoDestination;

const QString portraitID = QStringLiteral("1080x1920-30-High-h264");
const QUuid sequenceID{70, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

QUuid uid(int n)
{
    return QUuid(quint32(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

VideoTitle caption(int n, std::optional<QUuid> sequence, std::optional<QString> track = std::nullopt)
{
    VideoTitle title;
    title.id = uid(n);
    title.text = QStringLiteral("word%1").arg(n);
    title.isCaption = true;
    title.captionSequenceID = sequence;
    title.titleTrackID = track;
    return title;
}

// Captions 1..5 of one sequence, with a free title and a caption of another sequence between them.
VideoDesign sequenceProject()
{
    // Positions matter because the tests name titles by index. Captions 1, 2, 3, 4 and 5 land at
    // indices 0, 1, 2, 5 and 6, while index 3 holds the free title and index 4 the caption of the
    // other sequence.
    VideoDesign design;
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.destinations = {D::tikTok};
    design.titles = {caption(1, sequenceID), caption(2, sequenceID), caption(3, sequenceID)};
    VideoTitle free;
    free.id = uid(6);
    free.captionSequenceID = sequenceID; // not a caption: never part of the sequence
    design.titles.append(free);
    design.titles.append(caption(7, uid(99)));
    design.titles.append(caption(4, sequenceID));
    design.titles.append(caption(5, sequenceID));
    return design;
}

QList<int> changed(const VideoDesign& before, const VideoDesign& after)
{
    // Compares by position, so both designs need the same titles in the same order; an edit that
    // inserted or removed one would shift the result or index past the end.
    QList<int> result;
    for (qsizetype i = 0; i < before.titles.size(); ++i) {
        if (!(before.titles[i] == after.titles[i]))
            result.append(int(i));
    }
    return result;
}

} // namespace

TEST(CaptionAppearance, StylingKeysSpreadOverTheWholeSequence)
{
    const VideoDesign design = sequenceProject();
    const QList<int> sequence{0, 1, 2, 5, 6};

    VideoDesign edited = design;
    edited.setCaptionAppearance(uid(2), &VideoTitle::font, QStringLiteral("Anton-Regular"), portraitID, true);
    EXPECT_EQ(changed(design, edited), sequence);
    for (int i : sequence)
        EXPECT_EQ(edited.titles[i].font, QStringLiteral("Anton-Regular"));

    // Every styling key spreads; other keys, or the flag off, reach the title alone.
    const std::function<void(VideoDesign&, bool)> edits[] = {
        [](VideoDesign& d, bool w) { d.setCaptionAppearance(uid(2), &VideoTitle::size, 40.0, portraitID, w); },
        [](VideoDesign& d, bool w) { d.setCaptionAppearance(uid(2), &VideoTitle::color, QStringLiteral("FF0000"), portraitID, w); },
        [](VideoDesign& d, bool w) { d.setCaptionAppearance(uid(2), &VideoTitle::backdrop, true, portraitID, w); },
        [](VideoDesign& d, bool w) {
            d.setCaptionAppearance(uid(2), &VideoTitle::captionStyle, std::optional(CaptionStyle::wordPop), portraitID, w);
        },
        [](VideoDesign& d, bool w) {
            d.setCaptionAppearance(uid(2), &VideoTitle::treatment, std::optional(VideoTextTreatment::neon), portraitID, w);
        },
        [](VideoDesign& d, bool w) {
            d.setCaptionAppearance(uid(2), &VideoTitle::gradient,
                                   std::optional(VideoTextGradient{QStringLiteral("000000"), QStringLiteral("FFFFFF"), 0}),
                                   portraitID, w);
        },
    };
    // Fresh copies keep one edit from affecting the next. A title counts as changed only if the
    // new value differs from the fixture's, so a lambda added above must set something the
    // captions don't already have.
    for (const auto& edit : edits) {
        VideoDesign whole = design;
        edit(whole, true);
        EXPECT_EQ(changed(design, whole), sequence);
        VideoDesign single = design;
        edit(single, false);
        EXPECT_EQ(changed(design, single), QList<int>{1});
    }

    VideoDesign text = design;
    text.setCaptionAppearance(uid(2), &VideoTitle::text, QStringLiteral("new"), portraitID, true);
    EXPECT_EQ(changed(design, text), QList<int>{1});
    VideoDesign applied = design;
    applied.setCaptionAppearance(uid(2), &VideoTitle::appliedCaptionStyle, std::optional(CaptionStyle::clean), portraitID, true);
    EXPECT_EQ(changed(design, applied), QList<int>{1});
}

TEST(CaptionAppearance, WithoutASequenceTheTitleTrackIsTheSequence)
{
    VideoDesign design;
    design.destinations = {D::tikTok};
    const QString track = QStringLiteral("T1");
    design.titles = {caption(1, std::nullopt, track), caption(2, std::nullopt, QStringLiteral("T2")),
                     caption(3, sequenceID, track), caption(4, std::nullopt, std::nullopt), caption(5, std::nullopt, std::nullopt)};

    VideoDesign edited = design;
    // Caption 1 has no sequence id, so its track T1 decides: index 2 matches on T1 although it
    // also carries a sequence id, and index 1 on T2 stays as it was.
    edited.setCaptionAppearance(uid(1), &VideoTitle::size, 40.0, std::nullopt, true);
    EXPECT_EQ(changed(design, edited), (QList<int>{0, 2})); // the track, whatever their sequence ids

    // Neither a sequence nor a track: the caption alone (it is always part of its own sequence).
    VideoDesign alone = design;
    // Indices 3 and 4 both lack a sequence and a track. Two missing values must not count as a
    // match, or this edit would also reach index 4.
    alone.setCaptionAppearance(uid(4), &VideoTitle::size, 40.0, std::nullopt, true);
    EXPECT_EQ(changed(design, alone), QList<int>{3});

    // A free title never spreads.
    VideoDesign free = design;
    free.titles[0].isCaption = false;
    // Taken after the caption flag is cleared; measured against design, index 0 would differ
    // through the flag even if the size edit did nothing. Index 2 still shares track T1 and must
    // stay unchanged.
    VideoDesign before = free;
    free.setCaptionAppearance(uid(1), &VideoTitle::size, 40.0, std::nullopt, true);
    EXPECT_EQ(changed(before, free), QList<int>{0});

    VideoDesign unknown = design;
    unknown.setCaptionAppearance(uid(42), &VideoTitle::size, 40.0, std::nullopt, true);
    EXPECT_EQ(unknown, design);
}
