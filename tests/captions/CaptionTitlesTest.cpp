/*
 * Turns lists of caption cues into titles on a VideoDesign and checks what the design holds
 * afterwards. The tests go through the add helper, which hands CaptionTitles::addCaptionCues a
 * fresh id source, so ids count up from 1 in each call and can be named exactly. The call changes
 * the design in place and returns an optional id, so the tests read both. The scope test reuses
 * one design variable and resets it before each new setup.
 */
#include "captions/CaptionTitles.h"

#include "model/VideoDesign.h"

#include <gtest/gtest.h>

namespace {

using D = VideoDestination;

// The id has n in its last byte and zeros before it, which is the form the tests expect from the
// n-th id of SequentialUuidSource.
QUuid sequential(quint8 n)
{
    return QUuid(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, n);
}

// Returns the id of the first caption added, or nullopt when nothing was added. The id source is
// local, so numbering restarts at 1 in each call, and a second successful add to the same design
// would repeat ids. The caption source id is 99, well clear of the small counted ids, so the two
// cannot be mixed up unnoticed.
std::optional<QUuid> add(VideoDesign& design, const QList<CaptionCue>& cues, CaptionStyle style = CaptionStyle::clean,
                         const QList<CaptionCue>& words = {}, const std::optional<QString>& profileID = std::nullopt,
                         const std::optional<QString>& target = std::nullopt)
{
    SequentialUuidSource uuids;
    return CaptionTitles::addCaptionCues(design, cues, profileID, style, words, sequential(99), target, uuids);
}

} // namespace

TEST(CaptionTitles, CuesBecomeCaptionsOnANewTrack)
{
    VideoDesign design;
    // Two of the five cues survive: the others are blank, start before zero or have no length. The
    // survivors keep the order given here and are not sorted by start, so the cue at 2 s comes
    // before the one at 1 s.
    const QList<CaptionCue> cues{{2, 4, "one two"}, {1, 1.5, " \n "}, {-1, 1, "early"}, {3, 3, "empty"},
                                 {1, 3, " overlap "}};
    // For the cue from 2 to 4 s a time t becomes (t - 2) / 2, so 2.5 gives 0.25. The word at 4 s
    // starts at the cue's end and the one at 0.5 s starts before the cue, so neither belongs to
    // it.
    const QList<CaptionCue> words{{1.9995, 2.5, "one"}, {2.5, 4.5, "two"}, {4, 5, "next"}, {0.5, 1.2, "before"}};
    const auto first = add(design, cues, CaptionStyle::highlight, words);

    ASSERT_EQ(first, sequential(3)); // the track takes 1 and the sequence 2
    ASSERT_EQ(design.titleTracks.size(), 1);
    EXPECT_EQ(design.titleTracks[0].id, sequential(1).toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(design.titleTracks[0].name, "Captions");
    EXPECT_FALSE(design.titleTracks[0].scope.has_value());
    ASSERT_EQ(design.titles.size(), 2);

    const VideoTitle& title = design.titles[0];
    EXPECT_EQ(title.isCaption, true);
    EXPECT_EQ(title.text, "one two");
    EXPECT_EQ(title.start, 2);
    EXPECT_EQ(title.end, 4);
    EXPECT_EQ(title.titleTrackID, design.titleTracks[0].id);
    EXPECT_FALSE(title.destinationScope.has_value());
    EXPECT_EQ(title.font, "Anton-Regular");
    EXPECT_EQ(title.size, 54);
    EXPECT_EQ(title.color, "FFFFFF");
    EXPECT_FALSE(title.backdrop);
    EXPECT_EQ(title.captionSequenceID, sequential(2));
    EXPECT_EQ(title.captionStyle, CaptionStyle::highlight);
    EXPECT_EQ(title.captionSourceID, sequential(99));
    // A word starting half a millisecond early belongs with fraction 0; one ending after the cue stops at 1.
    EXPECT_EQ(title.captionWords, (QList<CaptionWord>{{"one", 0, 0.25}, {"two", 0.25, 1}}));
    EXPECT_EQ(title.layouts, (QMap<QString, VideoTextLayout>{{"shared", VideoTextLayout{0.46, 0.7, 0.74, 0}}}));

    // Overlapping cues stay as they are, untrimmed; words that do not fit are spread evenly.
    const VideoTitle& second = design.titles[1];
    EXPECT_EQ(second.id, sequential(4));
    EXPECT_EQ(second.text, " overlap ");
    EXPECT_EQ(second.start, 1);
    EXPECT_EQ(second.end, 3);
    // Both captions carry the sequence id 2, as they come from one call, while their own ids go on
    // to 3 and 4.
    EXPECT_EQ(second.captionSequenceID, sequential(2));
    EXPECT_EQ(second.captionWords, (QList<CaptionWord>{{"overlap", 0, 1}}));
}

TEST(CaptionTitles, AWordStartingAtTheCueEndIsNotInIt)
{
    VideoDesign design;
    // The first "b" starts exactly at the cue's end, 2 s, and is passed over for the later entry
    // at 1 s, which gives 1 / 2 = 0.5. An even spread would be 0 to 0.5 and 0.5 to 1, so the
    // expected fractions also show that the real timings were used.
    add(design, {{0, 2, "a b"}}, CaptionStyle::wordPop, {{0.5, 1, "a"}, {2, 2.5, "b"}, {1, 1.5, "b"}});
    EXPECT_EQ(design.titles[0].captionWords, (QList<CaptionWord>{{"a", 0.25, 0.5}, {"b", 0.5, 0.75}}));
}

TEST(CaptionTitles, FontAndSizeFollowTheStyle)
{
    const QList<std::tuple<CaptionStyle, QString, double>> cases{
        {CaptionStyle::clean, "DMSans-9ptRegular_Regular", 54}, {CaptionStyle::wordPop, "Anton-Regular", 88},
        {CaptionStyle::highlight, "Anton-Regular", 54},         {CaptionStyle::wordShake, "Anton-Regular", 88},
        {CaptionStyle::wordRise, "Anton-Regular", 88}};
    for (const auto& [style, font, size] : cases) {
        VideoDesign design;
        add(design, {{0, 1, "x"}}, style);
        EXPECT_EQ(design.titles[0].font, font) << rawValue(style).toStdString();
        EXPECT_EQ(design.titles[0].size, size) << rawValue(style).toStdString();
    }
}

TEST(CaptionTitles, NothingToAddLeavesTheProjectUnchanged)
{
    VideoDesign design;
    // Comparing the whole design, not just its titles, also catches an empty caption track left
    // behind by a call that added nothing.
    const VideoDesign before = design;
    EXPECT_EQ(add(design, {{0, 1, " "}, {1, 2, "\n\t"}, {2, 1, "backwards"}}), std::nullopt);
    // The cue is good here, but the target names a track the design lacks. The call gives up
    // instead of falling back to a new track.
    EXPECT_EQ(add(design, {{0, 1, "x"}}, CaptionStyle::clean, {}, std::nullopt, QStringLiteral("no-such-track")),
              std::nullopt);
    EXPECT_EQ(design, before);
}

TEST(CaptionTitles, ScopeComesFromTheTargetTrackOrTheEditedOutput)
{
    // A target track keeps its name and gives its scope, whose destinations get outputs of their own.
    VideoDesign design;
    VideoTitleTrack track;
    track.id = QStringLiteral("track");
    track.name = QStringLiteral("Mine");
    track.scope = QSet<D>{D::tikTok};
    design.titleTracks = {track};
    add(design, {{0, 1, "x"}}, CaptionStyle::clean, {}, std::nullopt, QStringLiteral("track"));
    // Equality with the original list shows that the track is untouched and that no second one was
    // added.
    EXPECT_EQ(design.titleTracks, QList<VideoTitleTrack>{track});
    EXPECT_EQ(design.titles[0].titleTrackID, "track");
    EXPECT_EQ(design.titles[0].destinationScope, QSet<D>{D::tikTok});
    EXPECT_TRUE(design.separateDestinations.contains(D::tikTok));

    // Editing an unlinked output scopes the new track to its destination.
    design = VideoDesign();
    design.unlinkedDestinations = {D::youtubeShorts};
    design.separateDestinations = {D::youtubeShorts};
    // The edited output is named by the profile that serves the destination, so the id is looked
    // up in the design itself.
    add(design, {{0, 1, "x"}}, CaptionStyle::clean, {}, design.servingProfileIDs().value(D::youtubeShorts));
    EXPECT_EQ(design.titleTracks[0].scope, QSet<D>{D::youtubeShorts});
    EXPECT_EQ(design.titles[0].destinationScope, QSet<D>{D::youtubeShorts});

    // The linked destinations alone are a scope too, unless they are every destination.
    design = VideoDesign();
    design.unlinkedDestinations = {D::youtubeShorts};
    // No profile is given, so the scope is what remains linked once YouTube Shorts is taken out.
    add(design, {{0, 1, "x"}});
    EXPECT_EQ(design.titles[0].destinationScope, (QSet<D>{D::tikTok, D::instagramReels}));

    // Every destination, but an unlinked one among them, keeps its scope.
    design = VideoDesign();
    // One destination is in use and it is unlinked. The scope covers the whole design, yet it must
    // stay set.
    design.destinations = {D::tikTok};
    design.unlinkedDestinations = {D::tikTok};
    add(design, {{0, 1, "x"}}, CaptionStyle::clean, {}, design.servingProfileIDs().value(D::tikTok));
    EXPECT_EQ(design.titles[0].destinationScope, QSet<D>{D::tikTok});
}
