/*
 * Covers three ways captions enter the design: adding one at the playhead, importing an SRT file,
 * and applying recognised phrases to a clip. The import tests write a real file, queue it as the
 * answer of a fake open panel and check the resulting titles, notice or message. The clip tests
 * open the caption sheet first, keep the source it recorded, then change the design and check that
 * applying against the stale source is refused. Import failures appear as a session message,
 * whereas `applyClipCaptions` throws `VideoEditorError`. Both fixtures compare the whole design
 * before and after to prove a refusal changed nothing.
 */
#include "EditorSessionFixture.h"

#include "base/EditorTextBuffers.h"
#include "base/FileDialogs.h"
#include "base/ScopeExit.h"
#include "model/VideoEditorError.h"

#include <QFile>
#include <QTemporaryDir>

class EditorSessionCaptions : public EditorSessionFixture {
protected:
    // A file of the folder holding the bytes, answered by the next open panel.
    QUrl offer(const QByteArray& bytes)
    {
        // The name is the same for each call and the file is truncated, so one offer has to be
        // imported before the next is made.
        const QString path = folder.filePath(QStringLiteral("captions.srt"));
        // Closed by its destructor on return, which flushes the bytes before the import reads
        // them.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        const QUrl url = QUrl::fromLocalFile(path);
        dialogs.enqueue({url});
        return url;
    }

    // Runs the import and expects it to change nothing but the message.
    void expectRefused(const QString& sentence)
    {
        const VideoDesign before = binding->value();
        session->importCaptions(dialogs);
        EXPECT_EQ(session->message(), sentence);
        // Compares with zero rather than an earlier count, so this helper fits only tests that
        // have written nothing yet.
        EXPECT_EQ(writes, 0);
        EXPECT_EQ(binding->value(), before);
        EXPECT_FALSE(session->notice());
        EXPECT_FALSE(session->selection());
    }

    QTemporaryDir folder;
    FakeFileDialogs dialogs;
};

TEST_F(EditorSessionCaptions, AddCaptionPutsOneCleanCaptionAtThePlayhead)
{
    // Minus one means the buffer was not flushed. A result of 0 proves that pending text was
    // committed before the caption was written; 1 would mean it came after.
    int writesWhenFlushed = -1;
    const QUuid buffer = QUuid::createUuid();
    EditorTextBuffers::commits().insert(buffer, [&] { writesWhenFlushed = writes; });
    // The registry outlives this test and the callback refers to its locals. A failed `ASSERT`
    // returns early, so removal is tied to the scope and not to a last statement.
    const ScopeExit unregister([&] { EditorTextBuffers::commits().remove(buffer); });
    // The new caption lasts two seconds from here, 1.5 to 3.5 s.
    controller.setPosition(1.5);

    session->addCaption();
    EXPECT_EQ(writesWhenFlushed, 0);
    EXPECT_EQ(writes, 1);
    ASSERT_EQ(binding->value().titles.size(), 1);
    const VideoTitle& caption = binding->value().titles[0];
    EXPECT_EQ(caption.text, "Your caption");
    EXPECT_EQ(caption.start, 1.5);
    EXPECT_EQ(caption.end, 3.5);
    EXPECT_EQ(caption.captionStyle, CaptionStyle::clean);
    EXPECT_EQ(binding->value().titleTracks.last().name, "Captions");
    EXPECT_EQ(session->selection(), VideoTimelineSelection::title(caption.id));
    EXPECT_TRUE(session->inspectorVisible());
}

TEST_F(EditorSessionCaptions, ImportAddsTheFilesCuesInOneWrite)
{
    // The cues are out of order on purpose: "Second" at 4 s precedes "First" at 1 s, and the
    // titles must come out sorted by start. The tags around "First" are dropped, and the third cue
    // is blank once its tags are gone.
    offer("2\n00:00:04,000 --> 00:00:05,000\nSecond\n\n1\n00:00:01,000 --> 00:00:02,500\n<i>First</i>\n\n"
          "3\n00:00:06,000 --> 00:00:07,000\n<b> </b>\n");
    session->importCaptions(dialogs);

    // `value(0)` gives an empty string when nothing was called, so a missing pause fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(controller.calls.value(0), "pause");
    ASSERT_EQ(dialogs.asked().size(), 1);
    const FileDialogRequest& request = dialogs.asked()[0].request;
    EXPECT_EQ(request.title, "Import captions");
    EXPECT_EQ(request.nameFilters, QStringList{"SubRip captions (*.srt)"});
    EXPECT_FALSE(request.multipleSelection);

    EXPECT_EQ(writes, 1);
    const QList<VideoTitle>& titles = binding->value().titles;
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[0].text, "First");
    EXPECT_EQ(titles[0].start, 1);
    EXPECT_EQ(titles[1].text, "Second");
    // The blank third cue made no caption and is not counted.
    EXPECT_EQ(session->notice(), "Imported 2 editable captions. Timing starts at the beginning of the timeline.");
    EXPECT_FALSE(session->message());
    EXPECT_EQ(session->selection(), VideoTimelineSelection::title(titles[0].id));
    EXPECT_TRUE(session->inspectorVisible());
}

TEST_F(EditorSessionCaptions, ACueShorterThanOneFrameOfTheProjectLastsOneFrame)
{
    // The cue lasts 0.00002 s, far less than a frame, so its end moves to 1 s plus one frame. It
    // also has no number line and uses a dot before the fraction, and both are accepted.
    offer("00:00:01,000 --> 00:00:01.00002\nBlink\n");
    session->importCaptions(dialogs);
    ASSERT_EQ(binding->value().titles.size(), 1);
    EXPECT_DOUBLE_EQ(binding->value().titles[0].end, 1 + 1.0 / binding->value().timelineFPS);
}

TEST_F(EditorSessionCaptions, ImportFailuresOnlySetTheMessage)
{
    offer("1a\n00:00:01,000 --> 00:00:02,000\nHi\n");
    expectRefused("Invalid caption timing near line 1. Use HH:MM:SS,mmm --> HH:MM:SS,mmm.");
    // Cues that are blank once their tags are gone add nothing.
    offer("00:00:01,000 --> 00:00:02,000\n<i> </i>\n");
    expectRefused("This SRT file contains no captions.");
    // One byte over two million, all of them newlines. The size message is expected rather than
    // the one about no captions, so size is judged before content.
    offer(QByteArray(2'000'001, '\n'));
    expectRefused("Choose a UTF-8 SRT file smaller than 2 MB.");
}

TEST_F(EditorSessionCaptions, CancellingTheImportDoesNothing)
{
    dialogs.enqueueCancel();
    session->importCaptions(dialogs);
    EXPECT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(writes, 0);
    EXPECT_FALSE(session->message());
    EXPECT_FALSE(session->notice());
}

// ---- the auto-caption sheet's apply action ----

namespace {

// These sentences are compared word for word with the thrown error's message, so a change to the
// wording must be made in both places.
const QString clipChanged = QStringLiteral(
    "The clip changed while captions were being prepared. Close this panel and generate captions again for its "
    "current timing.");
// The apostrophe is the curly U+2019; a straight one would not compare equal.
const QString captionsChanged = QStringLiteral(
    "This clip\u2019s captions changed while recognition was running. Open Auto captions again to start a new "
    "generation.");
const QString trackGone = QStringLiteral(
    "That title track is no longer available. Choose another track or create a new caption track.");

} // namespace

class EditorSessionClipCaptions : public EditorSessionFixture {
protected:
    // The fixture's video clip, a sound 2 at 1 s playing 0.5 to 3.5 s of its file, and the title
    // track "T1" holding title 9.
    void SetUp() override
    {
        // Tests also call this again midway to get a fresh design, session and source.
        VideoDesign design = initialDesign();
        design.audio.append(TimelineTestProject::sound(2, 1, 0.5, 3.5));
        design.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("T1"), QStringLiteral("Lyrics"))};
        VideoTitle lyric = TimelineTestProject::title(9, 0, 1);
        lyric.titleTrackID = QStringLiteral("T1");
        design.titles.append(lyric);
        makeSession(design);
        // Opening the sheet records the clip as it is now, along with the captions it already has.
        // Later edits are measured against that state.
        session->openCaptions(sound);
        ASSERT_TRUE(session->captionSource());
        // A copy, so it keeps describing the clip as it was when a test edits the design
        // afterwards.
        source = *session->captionSource();
        writes = 0;
    }

    void apply(const std::optional<QString>& track = std::nullopt)
    {
        session->applyClipCaptions(phrases, source, CaptionStyle::wordPop, words, track);
    }

    // Expects the apply to fail with the sentence and to change nothing.
    void expectRefused(const QString& sentence, const std::optional<QString>& track = std::nullopt)
    {
        const VideoDesign before = binding->value();
        // Relative to the current count, because tests reach this after an `edit`, which counts as
        // a write itself.
        const int writesBefore = writes;
        // Only `VideoEditorError` is caught; another exception type would escape and fail the
        // test.
        try {
            apply(track);
            ADD_FAILURE() << "no failure";
        } catch (const VideoEditorError& error) {
            EXPECT_EQ(error.message(), sentence);
        }
        EXPECT_EQ(writes, writesBefore);
        EXPECT_EQ(binding->value(), before);
    }

    const VideoTimelineSelection sound = VideoTimelineSelection::audio(TimelineTestProject::uid(2));
    ClipCaptionSource source;
    // The middle phrase is only white space and must be dropped, while the trailing space of the
    // last one must survive.
    QList<CaptionCue> phrases = {{1.2, 2.0, QStringLiteral("thank you")},
                                 {2.0, 2.6, QStringLiteral(" \n ")},
                                 {2.6, 3.4, QStringLiteral("see you ")}};
    // The first two words fall within the phrase from 1.2 to 2.0 s and the last two within the one
    // from 2.6 to 3.4 s. The first caption is therefore expected to carry two words.
    QList<CaptionCue> words = {{1.2, 1.5, QStringLiteral("thank")}, {1.6, 2.0, QStringLiteral("you")},
                               {2.6, 2.9, QStringLiteral("see")},   {3.0, 3.4, QStringLiteral("you")}};
};

TEST_F(EditorSessionClipCaptions, AddsTheNonBlankPhrasesTiedToTheClipInOneWrite)
{
    int writesWhenFlushed = -1;
    const QUuid buffer = QUuid::createUuid();
    EditorTextBuffers::commits().insert(buffer, [&] { writesWhenFlushed = writes; });
    const ScopeExit unregister([&] { EditorTextBuffers::commits().remove(buffer); });
    // Marks two items so that the test can show that applying clears the multiple selection in
    // favour of the first new caption.
    session->setTimelineSelection({VideoTimelineSelection::video(TimelineTestProject::uid(1)), sound});

    apply();
    EXPECT_EQ(writesWhenFlushed, 0);
    EXPECT_EQ(writes, 1);
    const VideoDesign& design = binding->value();
    QList<VideoTitle> captions;
    for (const VideoTitle& title : design.titles)
        if (title.isCaption == true)
            captions.append(title);
    ASSERT_EQ(captions.size(), 2);
    EXPECT_EQ(captions[0].text, "thank you");
    EXPECT_EQ(captions[1].text, "see you ") << "kept phrases keep their text unchanged";
    for (const VideoTitle& caption : captions) {
        EXPECT_EQ(caption.captionSourceID, design.captionSourceID(sound));
        EXPECT_EQ(caption.captionStyle, CaptionStyle::wordPop);
        EXPECT_EQ(caption.titleTrackID, design.titleTracks.last().id);
    }
    ASSERT_TRUE(captions[0].captionWords);
    EXPECT_EQ(captions[0].captionWords->size(), 2);
    EXPECT_EQ(design.titleTracks.size(), 2);
    EXPECT_EQ(design.titleTracks.last().name, "Captions");
    EXPECT_EQ(session->selection(), VideoTimelineSelection::title(captions[0].id));
    EXPECT_TRUE(session->timelineSelection().isEmpty());
    EXPECT_TRUE(session->inspectorVisible());
}

TEST_F(EditorSessionClipCaptions, AddsToTheChosenTrackBesideItsTitles)
{
    apply(QStringLiteral("T1"));
    EXPECT_EQ(writes, 1);
    const VideoDesign& design = binding->value();
    // Still one track: naming an existing one adds no "Captions" track. The three titles are title
    // 9 and the two phrases that are not blank.
    EXPECT_EQ(design.titleTracks.size(), 1);
    ASSERT_EQ(design.titles.size(), 3);
    for (const VideoTitle& title : design.titles)
        EXPECT_EQ(title.titleTrackID, "T1");
}

TEST_F(EditorSessionClipCaptions, OnlyBlankPhrasesAddNothing)
{
    phrases = {{1.2, 2.0, QStringLiteral("  ")}};
    // This must not throw either: blank phrases count as nothing to do, not as a failure.
    apply();
    EXPECT_EQ(writes, 0);
    EXPECT_FALSE(session->selection());
    EXPECT_FALSE(session->inspectorVisible());
}

TEST_F(EditorSessionClipCaptions, RefusesWhileLockedOrWhenTheClipChanged)
{
    // Each case alters one property of the sound, or removes it, so each difference alone must be
    // enough for a refusal. For example, "trimmed" moves the out point from 3.5 to 3 and "moved"
    // shifts the start from 1 to 1.5 s.
    const struct {
        const char* name;
        std::function<void(VideoDesign&)> change;
    } cases[] = {
        {"trimmed", [](VideoDesign& d) { d.audio[0].outPoint = 3; }},
        {"moved", [](VideoDesign& d) { d.audio[0].position = 1.5; }},
        {"retimed", [](VideoDesign& d) { d.audio[0].speed = 2; }},
        {"other channels", [](VideoDesign& d) { d.audio[0].sourceChannels = QList<EmbeddedAudioChannel>{{0, 1}}; }},
        {"relinked", [](VideoDesign& d) { d.audio[0].source.path = QStringLiteral("/media/other.wav"); }},
        {"deleted", [](VideoDesign& d) { d.audio.clear(); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Rebuilds everything, since the change of the case before would otherwise remain and the
        // recorded source would already include it.
        SetUp();
        edit(each.change);
        expectRefused(clipChanged);
    }

    // The lock comes first, before the other checks.
    SetUp();
    session->setExporting(true);
    // The track id does not exist either, yet the clip message is expected, which shows that the
    // lock is tested before the track.
    expectRefused(clipChanged, QStringLiteral("gone"));
    // Cleared so that the next refusal can come only from the import.
    session->setExporting(false);
    session->setImporting(true);
    expectRefused(clipChanged);
}

TEST_F(EditorSessionClipCaptions, RefusesWhenTheClipsCaptionsChangedOrTheTrackIsGone)
{
    // A caption made from the clip since the sheet opened.
    edit([this](VideoDesign& d) {
        VideoTitle made = TimelineTestProject::title(20, 1, 2);
        made.isCaption = true;
        // This link to the sound is what makes the title count among the clip's captions.
        made.captionSourceID = d.captionSourceID(sound);
        d.titles.append(made);
    });
    // Both the captions and the track are wrong here; the captions message wins, so they are
    // checked first.
    expectRefused(captionsChanged, QStringLiteral("gone"));

    SetUp();
    edit([](VideoDesign& d) { d.titleTracks.clear(); });
    expectRefused(trackGone, QStringLiteral("T1"));
    // Unchanged captions and a new track pass.
    apply();
    // One write from the `edit` and one from the successful apply; the refusal between them added
    // none.
    EXPECT_EQ(writes, 2);
}
