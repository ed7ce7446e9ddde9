/*
 * Checks which single sentence CreatorHooks::requirement gives when a hook cannot be made yet, and
 * how CreatorHooks::detectedWords joins the words of a finished hook. The first test builds one
 * design in which Big Words has all it needs, then lets each table row break one or more
 * conditions on its own copy before asking. Rows that break several conditions at once pin down
 * the order of the checks, because the sentence that comes back belongs to the earliest one. The
 * second test builds a result by hand, so it needs neither a media file nor a design with clips.
 */
#include "hooks/CreatorHooks.h"

#include "model/VideoDesign.h"
#include "timeline/TimelineTestProject.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace TimelineTestProject;

namespace {

const QString chooseClip = QStringLiteral("Choose the video clip you want this hook to use.");
const QString movePlayhead = QStringLiteral("Move the playhead inside this clip, or choose Use clip start.");
const QString chooseBackground = QStringLiteral("Choose a background image or video before previewing this hook.");

// The arguments of one requirement call, preset so that Big Words passes with the base design. A
// row then changes just what it is about.
struct Ask {
    CreatorHook kind = CreatorHook::bigWords;
    std::optional<QUuid> clipID = uid(1);
    // The clip's first instant, which counts as inside: the clip covers 2 up to but not including
    // 6, so 2 passes while 6 and 1.9 are refused.
    double at = 2;
    bool hasBackground = false;
    bool loadingLanguages = false;
    bool speechAvailable = true;
    bool hasLanguages = true;
};

} // namespace

TEST(CreatorHookRequirement, FirstUnmetConditionInOrder)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("take.mov"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte is enough because the file only has to exist and be readable; the "all in place"
    // row would fail if the check tried to decode it as a movie.
    file.write("x");
    file.close();

    // A 4 s clip of a readable file on the timeline from 2 to 6, linked to its sound.
    VideoDesign base;
    VideoClip take = clip(1, 2, 4);
    take.source.path = path;
    VideoAudioClip voice = sound(2, 2, 0, 4);
    pair(take, voice);
    // The rows reach the clip and its sound as clips[0] and audio[0], so both must stay first in
    // their lists.
    base.clips << take;
    base.audio << voice;

    struct Row {
        const char* name;
        std::function<void(Ask&, VideoDesign&)> change;
        std::optional<QString> sentence;
    };
    const Row rows[] = {
        {"all in place", [](Ask&, VideoDesign&) {}, std::nullopt},
        {"existing hook without a clip",
         [](Ask& ask, VideoDesign& design) {
             // Without a clip the answer would be the choose-a-clip sentence, so getting the
             // existing-hook message shows that this check comes first.
             ask.clipID.reset();
             design.titleTracks << VideoTitleTrack(std::nullopt, QStringLiteral("h"), QStringLiteral("Hook \u00B7 Big Words"));
             VideoTitle word = title(5, 0, 1);
             // The row sets no hookSession, so the hook has to be recognised by the track's name
             // and by this title lying on that track.
             word.titleTrackID = QStringLiteral("h");
             design.titles << word;
         },
         CreatorHooks::existingMessage()},
        {"no clip", [](Ask& ask, VideoDesign&) { ask.clipID.reset(); }, chooseClip},
        {"unknown clip", [](Ask& ask, VideoDesign&) { ask.clipID = uid(9); }, chooseClip},
        {"still image", [](Ask&, VideoDesign& design) { design.clips[0].source.path = QStringLiteral("/gone/a.png"); },
         chooseClip},
        {"missing file before timing and background",
         [](Ask& ask, VideoDesign& design) {
             // Three conditions fail together here: the file is gone, 100 lies past the clip's end
             // at 6, and freeze has no background. The missing file must be the one reported.
             ask.kind = CreatorHook::freeze;
             ask.at = 100;
             design.clips[0].source.path = QStringLiteral("/gone/take.mov");
         },
         QStringLiteral("This video is missing. Relink it before creating a hook.")},
        {"at the clip's end", [](Ask& ask, VideoDesign&) { ask.at = 6; }, movePlayhead},
        {"before the clip", [](Ask& ask, VideoDesign&) { ask.at = 1.9; }, movePlayhead},
        {"at not finite", [](Ask& ask, VideoDesign&) { ask.at = std::numeric_limits<double>::quiet_NaN(); },
         movePlayhead},
        {"replace without background", [](Ask& ask, VideoDesign&) { ask.kind = CreatorHook::replaceBackground; },
         chooseBackground},
        {"freeze ignores speech conditions",
         [](Ask& ask, VideoDesign& design) {
             // Speech is unavailable, no language is listed and the clip has no source audio, yet
             // nothing is reported, since those conditions belong to Big Words alone among the
             // kinds tested here.
             ask.kind = CreatorHook::freeze;
             ask.hasBackground = true;
             ask.speechAvailable = false;
             ask.hasLanguages = false;
             design.clips[0].hasSourceAudio = false;
         },
         std::nullopt},
        {"held clip", [](Ask&, VideoDesign& design) { design.clips[0].freezeDuration = 4; },
         QStringLiteral("Big Words needs a moving video with speech. Choose another clip.")},
        {"no source audio", [](Ask&, VideoDesign& design) { design.clips[0].hasSourceAudio = false; },
         QStringLiteral("This video has no source audio. Choose a video with recorded speech.")},
        {"source audio present", [](Ask&, VideoDesign& design) { design.clips[0].hasSourceAudio = true; },
         std::nullopt},
        {"no speech channel", [](Ask&, VideoDesign& design) { design.audio[0].sourceChannels = QList<EmbeddedAudioChannel>{}; },
         QStringLiteral("Enable a speech channel in this clip\u2019s audio inspector first.")},
        {"no speech channel but unlinked",
         [](Ask&, VideoDesign& design) {
             design.audio[0].sourceChannels = QList<EmbeddedAudioChannel>{};
             // The same empty channel list as in the row before, but without the link the sound no
             // longer speaks for the clip and its channels are not held against it.
             design.clips[0].linkedAV = false;
         },
         std::nullopt},
        {"one speech channel",
         [](Ask&, VideoDesign& design) { design.audio[0].sourceChannels = QList<EmbeddedAudioChannel>{{0, 0}}; },
         std::nullopt},
        {"no transcription while loading",
         [](Ask& ask, VideoDesign&) {
             ask.speechAvailable = false;
             ask.loadingLanguages = true;
         },
         QStringLiteral("Big Words requires local speech transcription with the on-device speech model installed.")},
        {"loading languages", [](Ask& ask, VideoDesign&) { ask.loadingLanguages = true; },
         QStringLiteral("Checking available speech languages\u2026")},
        {"no languages", [](Ask& ask, VideoDesign&) { ask.hasLanguages = false; },
         QStringLiteral(
             "No local speech languages are available on this computer. Big Words cannot transcribe this clip yet.")},
    };
    for (const Row& row : rows) {
        Ask ask;
        // A fresh copy per row keeps one row's edits from reaching the next.
        VideoDesign design = base;
        row.change(ask, design);
        EXPECT_EQ(CreatorHooks::requirement(ask.kind, design, ask.clipID, ask.at, ask.hasBackground,
                                            ask.loadingLanguages, ask.speechAvailable, ask.hasLanguages),
                  row.sentence)
            << row.name;
    }
}

// Words are ordered by start time: "Hello" at 1 comes before "world" and "again", which both start
// at 2 and keep their order in the design's title list.
TEST(CreatorHookRequirement, DetectedWordsByStartInDesignOrderForTies)
{
    EXPECT_EQ(CreatorHooks::detectedWords(std::nullopt), QString());

    CreatorHookResult result;
    const auto word = [](int n, double start, const char* text) {
        VideoTitle made = title(n, start, start + 1);
        made.text = QString::fromUtf8(text);
        return made;
    };
    result.after.titles << word(1, 2, "world") << word(2, 1, "Hello") << word(3, 0, "unrelated") << word(4, 2, "again");
    // The items are a set without an order of their own, so the tie can only be settled by the
    // design. Id 3 is listed as a video and not as a title, which keeps "unrelated" out although
    // it starts first, at 0.
    result.items = {VideoTimelineSelection::title(uid(1)), VideoTimelineSelection::title(uid(2)),
                    VideoTimelineSelection::title(uid(4)), VideoTimelineSelection::video(uid(3))};
    EXPECT_EQ(CreatorHooks::detectedWords(result), QStringLiteral("Hello world again"));
}
