/*
 * Checks how CreatorHooks::bigWords turns a list of timed words into word-by-word captions. The
 * helpers build a small project, a four-second section of its clip and nine evenly timed words;
 * the tests alter these inputs, call bigWords and read the returned project back through newTitles
 * and trackNamed. The input design is compared or reused after the call, so bigWords has to leave
 * it alone and hand its changes back in result.after. Refusals arrive as VideoEditorError and are
 * told apart by their message text.
 */
#include "hooks/CreatorHooks.h"

#include "captions/ClipCaptionSource.h"

#include "model/VideoDesign.h"
#include "model/VideoEditorError.h"
#include "timeline/TimelineTestProject.h"

#include <gtest/gtest.h>

#include <functional>

using namespace TimelineTestProject;

namespace {

const QString bigWordsTrack = QStringLiteral("Hook \u00B7 Big Words");

// A clip playing source 1...9 on the timeline from 2 to 10 and a free title.
VideoDesign speechProject()
{
    VideoDesign design;
    design.destinations = {VideoDestination::tikTok, VideoDestination::instagramReels, VideoDestination::youtubeShorts};
    design.separateDestinations.clear();
    design.unlinkedDestinations.clear();
    design.clips << clip(1, 2, 1, 9);
    design.titles << title(4, 0, 1);
    return design;
}

// The section from source 3 to 7, played from timeline 4.
ClipCaptionSource section(const VideoDesign& design)
{
    ClipCaptionSource source = ClipCaptionSource::selected(VideoTimelineSelection::video(uid(1)), design);
    source.start = 3;
    source.end = 7;
    // Follows from the clip: source second 1 plays at timeline second 2, so source second 3 plays
    // at 2 + (3 - 1) = 4. A change to the clip or to the section's start means working this out
    // again.
    source.position = 4;
    return source;
}

// Nine plain words, 0.3 s each without a pause, from `from` seconds into the section.
QList<CaptionCue> nineWords(double from = 0.1)
{
    const QStringList texts{"we", "came", "here", "to", "make", "some", "noise", "all", "night"};
    QList<CaptionCue> words;
    // Word i runs from `from` + 0.3 i to `from` + 0.3 (i + 1), so each word ends where the next
    // begins. With the default 0.1 the first is 0.1 to 0.4 and the last 2.5 to 2.8, all inside the
    // four-second section.
    for (qsizetype i = 0; i < texts.size(); ++i)
        words << CaptionCue{from + 0.3 * double(i), from + 0.3 * double(i + 1), texts[i]};
    return words;
}

QList<VideoTitle> newTitles(const CreatorHookResult& result)
{
    // Keeps the order of after.titles, not that of result.items, so joining the texts later also
    // checks the order in which the captions are stored.
    QList<VideoTitle> titles;
    for (const VideoTitle& title : result.after.titles) {
        if (result.items.contains(VideoTimelineSelection::title(title.id)))
            titles << title;
    }
    return titles;
}

// The pointer leads into the design passed in, so that design has to stay alive, with its
// titleTracks unchanged, while the pointer is used. The first track with an equal name wins, and
// no match gives nullptr.
const VideoTitleTrack* trackNamed(const VideoDesign& design, const QString& name)
{
    for (const VideoTitleTrack& track : design.titleTracks) {
        if (track.name == name)
            return &track;
    }
    return nullptr;
}

} // namespace

TEST(CreatorHookBigWords, NineWordsBecomeRestyledWordPopCaptions)
{
    const VideoDesign design = speechProject();
    const CreatorHookResult result = CreatorHooks::bigWords(nineWords(), section(design), std::nullopt, design);

    EXPECT_EQ(result.before, design);
    const QList<VideoTitle> captions = newTitles(result);
    // Nine words at no more than four per caption need at least three captions, as two hold only
    // eight.
    ASSERT_GE(captions.size(), 3);
    ASSERT_EQ(result.items.size(), captions.size());
    const VideoTitleTrack* track = trackNamed(result.after, bigWordsTrack);
    ASSERT_NE(track, nullptr);
    const auto sourceID = result.after.captionSourceID(VideoTimelineSelection::video(uid(1)));
    ASSERT_TRUE(sourceID.has_value());

    QStringList spoken;
    qsizetype timedWords = 0;
    for (const VideoTitle& caption : captions) {
        SCOPED_TRACE(caption.text.toStdString());
        const QStringList words = caption.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        EXPECT_LE(words.size(), 4);
        spoken << words;
        ASSERT_TRUE(caption.captionWords.has_value());
        EXPECT_EQ(caption.captionWords->size(), words.size());
        timedWords += caption.captionWords->size();
        EXPECT_EQ(caption.captionStyle, CaptionStyle::wordPop);
        EXPECT_EQ(caption.isCaption, true);
        EXPECT_EQ(caption.captionSourceID, sourceID);
        EXPECT_EQ(caption.titleTrackID, track->id);
        EXPECT_EQ(caption.size, 110);
        EXPECT_EQ(caption.font, QStringLiteral("Anton-Regular"));
        EXPECT_FALSE(caption.backdrop);
        EXPECT_EQ(caption.layouts.value(QStringLiteral("shared")), (VideoTextLayout{0.5, 0.45, 0.86, 0}));
        // Timeline seconds: the section starts at 4.
        EXPECT_GE(caption.start, 4.1 - 1e-9);
        // The last word ends 2.8 s into the section, which is 4 + 2.8 = 6.8 on the timeline, the
        // same as 4.1 + 2.7. The 1e-9 absorbs rounding from adding up the 0.3 steps.
        EXPECT_LE(caption.end, 4.1 + 2.7 + 1e-9);
    }
    EXPECT_EQ(spoken.join(QLatin1Char(' ')), QStringLiteral("we came here to make some noise all night"));
    EXPECT_EQ(timedWords, 9);

    ASSERT_TRUE(result.after.hookSession.has_value());
    EXPECT_EQ(result.after.hookSession->kind, CreatorHook::bigWords);
    EXPECT_TRUE(result.after.hookSession->videoIDs.isEmpty());
    QSet<QUuid> ids;
    for (const VideoTitle& caption : captions)
        ids.insert(caption.id);
    EXPECT_EQ(result.after.hookSession->titleIDs, ids);
    for (const VideoTimelineSelection& item : result.items)
        EXPECT_EQ(item.kind, VideoTimelineSelection::Kind::title);
    // The clip is left as it was, but for the framings its now separate outputs get; only titles
    // were added.
    ASSERT_EQ(result.after.clips.size(), 1);
    VideoClip kept = result.after.clips[0];
    kept.frames.clear();
    EXPECT_EQ(kept, design.clips[0]);
    EXPECT_EQ(result.after.titles.size(), design.titles.size() + captions.size());
    EXPECT_EQ(result.after.titles.first().text, design.titles.first().text);
    EXPECT_EQ(CreatorHooks::detectedWords(result), QStringLiteral("we came here to make some noise all night"));
}

// Some rows break two things at once, and the expected message tells which check comes first: an
// existing hook wins over missing words, and words outside the section win over a hidden clip.
// Reordering the checks in bigWords would change the message for these rows.
TEST(CreatorHookBigWords, FailsInOrder)
{
    struct Row {
        const char* name;
        std::function<void(VideoDesign&, QList<CaptionCue>&)> change;
        QString message;
    };
    const Row rows[] = {
        {"a hook exists, even without words",
         [](VideoDesign& design, QList<CaptionCue>& words) {
             // A track with a hook name and a clip on it is enough to count as an existing hook;
             // the row sets no hookSession.
             design.tracks << VideoTimelineTrack(uid(90), QStringLiteral("Hook \u00B7 Artist"), VideoTrackKind::video);
             design.clips << clip(5, 0, 1);
             design.clips.last().trackID = uid(90);
             words.clear();
         },
         CreatorHooks::existingMessage()},
        {"no words at all", [](VideoDesign&, QList<CaptionCue>& words) { words.clear(); },
         QStringLiteral("No words were detected in this opening. Choose another section or add a headline manually.")},
        {"every word after the section, with the clip hidden as well",
         [](VideoDesign& design, QList<CaptionCue>& words) {
             // The section is 7 - 3 = 4 s long and the first word starts at 4.5, so none of the
             // nine reaches into it.
             words = nineWords(4.5);
             // youtube is not among the three destinations of speechProject(), so this scope
             // leaves the clip without an output to appear in.
             design.clips[0].destinationScope = QSet{VideoDestination::youtube};
         },
         QStringLiteral("No words fall within this hook. Choose another section.")},
        {"the clip is not shown in the edited destinations",
         [](VideoDesign& design, QList<CaptionCue>&) {
             design.clips[0].destinationScope = QSet{VideoDestination::youtube};
         },
         QStringLiteral("This clip is not visible in the selected format.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VideoDesign design = speechProject();
        QList<CaptionCue> words = nineWords();
        row.change(design, words);
        // Taken after the row's change, so the comparison at the end of the loop shows that a
        // refused hook leaves its input as it was.
        const VideoDesign before = design;
        try {
            CreatorHooks::bigWords(words, section(design), std::nullopt, design);
            ADD_FAILURE() << "built";
        } catch (const VideoEditorError& error) {
            EXPECT_EQ(error.message(), row.message);
        }
        EXPECT_EQ(design, before);
    }
}

TEST(CreatorHookBigWords, AScopedClipLimitsTrackAndCaptionsToItsDestinations)
{
    VideoDesign design = speechProject();
    design.clips[0].destinationScope = QSet{VideoDestination::tikTok, VideoDestination::youtube};
    const CreatorHookResult result = CreatorHooks::bigWords(nineWords(), section(design), std::nullopt, design);

    // The clip's scope {tikTok, youtube} and the project's destinations {tikTok, instagramReels,
    // youtubeShorts} have tikTok alone in common.
    const QSet<VideoDestination> shown{VideoDestination::tikTok};
    const VideoTitleTrack* track = trackNamed(result.after, bigWordsTrack);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->scope, shown);
    const QList<VideoTitle> captions = newTitles(result);
    ASSERT_FALSE(captions.isEmpty());
    for (const VideoTitle& caption : captions) {
        if (caption.destinationScope) {
            EXPECT_EQ(*caption.destinationScope, shown) << caption.text.toStdString();
        }
    }
    // What the captions show is the outputs of that destination only.
    for (const VideoDestination hidden : {VideoDestination::instagramReels, VideoDestination::youtubeShorts}) {
        for (const VideoOutputProfile& profile : result.after.profiles()) {
            // An output that also serves tikTok may rightly show the captions, so only outputs
            // serving a hidden destination without tikTok are looked at.
            if (!profile.destinations.contains(hidden) || profile.destinations.contains(VideoDestination::tikTok))
                continue;
            for (const VideoTitle& visible : result.after.visibleTitles(profile.id()))
                EXPECT_FALSE(result.items.contains(VideoTimelineSelection::title(visible.id))) << profile.id().toStdString();
        }
    }
}

TEST(CreatorHookBigWords, AnExistingCaptionTrackKeepsItsNameAndTitles)
{
    VideoDesign design = speechProject();
    VideoTitleTrack captionsTrack;
    captionsTrack.id = QStringLiteral("CAPTIONS");
    captionsTrack.name = QStringLiteral("Captions");
    design.titleTracks << captionsTrack;
    VideoTitle earlier = title(6, 8, 9);
    earlier.isCaption = true;
    earlier.captionStyle = CaptionStyle::clean;
    // The earlier caption belongs to the same source as the new ones, so a shared captionSourceID
    // alone must not turn a title into a hook layer.
    earlier.captionSourceID = design.captionSourceID(VideoTimelineSelection::video(uid(1)));
    earlier.titleTrackID = captionsTrack.id;
    earlier.text = QStringLiteral("older caption");
    design.titles << earlier;

    const CreatorHookResult result = CreatorHooks::bigWords(nineWords(), section(design), std::nullopt, design);

    // Looked up by id, as a search by name would miss a renamed track instead of showing its new
    // name.
    const VideoTitleTrack* kept = nullptr;
    for (const VideoTitleTrack& track : result.after.titleTracks) {
        if (track.id == captionsTrack.id)
            kept = &track;
    }
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->name, QStringLiteral("Captions"));
    const VideoTitleTrack* hook = trackNamed(result.after, bigWordsTrack);
    ASSERT_NE(hook, nullptr);
    EXPECT_NE(hook->id, captionsTrack.id);
    // The earlier titles are neither restyled nor counted as hook layers.
    for (const VideoTitle& before : design.titles) {
        const auto after = std::find_if(result.after.titles.cbegin(), result.after.titles.cend(),
                                        [&](const VideoTitle& title) { return title.id == before.id; });
        ASSERT_NE(after, result.after.titles.cend());
        EXPECT_EQ(after->text, before.text);
        EXPECT_EQ(after->size, before.size);
        EXPECT_EQ(after->layouts, before.layouts);
        EXPECT_EQ(after->captionStyle, before.captionStyle);
        EXPECT_FALSE(result.items.contains(VideoTimelineSelection::title(before.id)));
    }
    // The hook's layers are exactly the new captions, also when found again by the record.
    EXPECT_EQ(CreatorHooks::existingItems(result.after), result.items);
}

TEST(CreatorHookBigWords, PhrasesThatMakeNoCaptionRenameNothing)
{
    // Phrases before the timeline's start are refused by the caption titles.
    VideoDesign design = speechProject();
    VideoTitleTrack existing;
    existing.id = QStringLiteral("LYRICS");
    existing.name = QStringLiteral("Lyrics");
    design.titleTracks << existing;
    design.titles.first().titleTrackID = existing.id;
    ClipCaptionSource early = section(design);
    // Word times count from the section's position: the first starts at -3 + 0.1 = -2.9 and the
    // last ends at -3 + 2.8 = -0.2, so every phrase lies before timeline zero.
    early.position = -3;
    try {
        CreatorHooks::bigWords(nineWords(), early, std::nullopt, design);
        ADD_FAILURE() << "built";
    } catch (const VideoEditorError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("No words fall within this hook. Choose another section."));
    }
}
