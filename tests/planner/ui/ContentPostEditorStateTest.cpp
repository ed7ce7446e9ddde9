/*
 * Exercises the post editor's state object without a window, on top of the content store and media
 * library that the CreationLibraryTest fixture provides. The tests build a state from a post, call
 * the setters a form would call, and then read the working draft, the derived texts and the stored
 * post. Edits live in the draft until save() succeeds; only then does the store change and the
 * callback receive the draft. A refused save has to leave the store and the callback list as they
 * were. Most posts come from draft(), which stores them first, so a test that needs an unsaved
 * post builds one by hand.
 */
#include "planner/ui/ContentPostEditorState.h"

#include "library/CreationLibraryFixture.h"

#include <QSignalSpy>

namespace {

// Keeps the order of the files, so comparing two id lists checks the sequence as well as the
// membership.
QList<QUuid> idsOf(const QList<ContentAttachment>& files)
{
    QList<QUuid> ids;
    for (const ContentAttachment& file : files)
        ids.append(file.id);
    return ids;
}

// The states capture this fixture in their callback and refer to its stores, so they must not
// outlive the test body that creates them.
class PostEditorState : public CreationLibraryTest {
protected:
    // A null library selects the fixture's own store; passing another one lets a test make the
    // media side of a save fail while the content store still works.
    std::unique_ptr<ContentPostEditorState> editor(const ContentPost& post, bool exporting = false,
                                                   CreationStore* library = nullptr)
    {
        return std::make_unique<ContentPostEditorState>(*content, library ? *library : *store, post, exporting,
                                                        [this](const ContentPost& post) { saved.append(post); });
    }

    // Writes the media to disk first, so the attachment refers to a file that exists.
    ContentAttachment file(const QString& relative, const std::optional<QString>& title = std::nullopt)
    {
        return ContentAttachment::make(writeMedia(relative), title);
    }

    // Lists the media that saves have put into the library, in the library's order. An empty list
    // means that no save has kept any original.
    QList<QUuid> savedMediaIDs() const
    {
        QList<QUuid> ids;
        for (const CreationExport& entry : store->savedExports())
            ids.append(entry.file.id);
        return ids;
    }

    // Receives the draft as typed, once per successful save. It can differ from the stored post,
    // whose title is trimmed.
    QList<ContentPost> saved;
};

} // namespace

TEST_F(PostEditorState, HeadingsFollowTheStoreAndTheKind)
{
    // This post is already in the store, which is what makes the heading say "Edit draft" rather
    // than "New post".
    const ContentPost stored = draft(ContentKind::video);
    auto state = editor(stored);
    EXPECT_EQ(state->heading(), QStringLiteral("Edit draft"));
    EXPECT_EQ(state->titleHeading(), QStringLiteral("Video / post title"));
    EXPECT_EQ(state->titlePlaceholder(), QStringLiteral("Title this video"));
    EXPECT_EQ(state->emptyMediaHint(),
              QStringLiteral("Choose the finished video. A cover image cannot be posted as a video."));
    // Switching the kind changes the texts at once, with no save in between.
    state->setKind(ContentKind::images);
    EXPECT_EQ(state->titleHeading(), QStringLiteral("Post title"));
    EXPECT_EQ(state->titlePlaceholder(), QStringLiteral("Give this post a title"));
    EXPECT_EQ(state->emptyMediaHint(), QStringLiteral("Attach images or keep this as an idea until it is ready."));
    EXPECT_EQ(state->mediaButtonLabel(), QStringLiteral("Choose media…"));

    // This post is built by hand and unknown to the store. Its single attachment is enough to
    // change the button label and to remove the empty hint altogether, as nullopt rather than an
    // empty string.
    ContentPost fresh{.campaignID = campaign.id, .title = QStringLiteral("Fresh")};
    fresh.attachments = {file(QStringLiteral("Photos/One.png"))};
    auto unsaved = editor(fresh);
    EXPECT_EQ(unsaved->heading(), QStringLiteral("New post"));
    EXPECT_EQ(unsaved->mediaButtonLabel(), QStringLiteral("Change media…"));
    EXPECT_EQ(unsaved->emptyMediaHint(), std::nullopt);
    // The same state object must notice that its post is now stored; the heading is not fixed when
    // the editor opens.
    ASSERT_TRUE(unsaved->save());
    EXPECT_EQ(unsaved->heading(), QStringLiteral("Edit draft"));
}

// cancel() returns true when the editor may close at once and false when the user has to be asked
// first.
TEST_F(PostEditorState, CancelAsksOnlyWhenTheDraftDiffers)
{
    const ContentPost stored = draft();
    auto state = editor(stored);
    EXPECT_TRUE(state->cancel());
    // The draft is compared by value with the post it started from. A flag set by the first edit
    // would fail here, because the caption ends up empty again.
    state->setCaption(QStringLiteral("x"));
    state->setCaption({});
    EXPECT_TRUE(state->cancel()) << "typed and deleted again";

    // TikTok, Instagram: unticking TikTok and ticking it again puts it last.
    state->setDestination(ContentDestination::tikTok, false);
    state->setDestination(ContentDestination::tikTok, true);
    EXPECT_EQ(state->draft().destinations,
              (QList<ContentDestination>{ContentDestination::instagram, ContentDestination::tikTok}));
    // The same two platforms in another order still count as a change, since the order of
    // destinations is part of the post.
    EXPECT_FALSE(state->cancel());
    // After the refused cancel(), discard() answers true; once keepEditing() has run, it answers
    // false. Closing therefore needs a new cancel() first.
    EXPECT_TRUE(state->discard());
    state->keepEditing();
    EXPECT_FALSE(state->discard());
    EXPECT_EQ(content->post(stored.id), stored);
}

TEST_F(PostEditorState, SavingKeepsTheOriginalMediaOnlyWhenTheMediaChanged)
{
    const ContentAttachment one = file(QStringLiteral("Clips/One.mp4"));
    const ContentAttachment two = file(QStringLiteral("Clips/Two.mp4"));
    const ContentAttachment variant = file(QStringLiteral("Clips/Vertical.mp4"));
    // The local copy gets a variant and is stored again, then read back, so that the editor starts
    // from what the store holds.
    ContentPost post = draft(ContentKind::video, {one, two});
    post.videoVariants = QList<ContentAttachment>{variant};
    content->savePost(post);
    post = *content->post(post.id);

    auto texts = editor(post);
    // The surrounding spaces show where trimming happens: the callback gets them untouched, and
    // the stored title loses them.
    texts->setTitle(QStringLiteral("  Teaser cut  "));
    ASSERT_TRUE(texts->save());
    EXPECT_TRUE(savedMediaIDs().isEmpty()) << "texts alone keep nothing";
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().title, QStringLiteral("  Teaser cut  "));
    // The callback's post still carries the revision the editor was opened with.
    EXPECT_EQ(saved.first().revision, post.revision);
    EXPECT_EQ(content->post(post.id)->title, QStringLiteral("Teaser cut"));

    // The first save changed the stored post, so the second editor has to start from a fresh copy.
    post = *content->post(post.id);
    auto media = editor(post);
    // Reordering alone counts as a media change: [one, two] becomes [two, one] with no file added
    // or removed.
    media->moveLater(one.id);
    ASSERT_TRUE(media->save());
    // The kept originals are the attachments in their old order, followed by the variants,
    // although the stored post now has the new order.
    EXPECT_EQ(savedMediaIDs(), (QList<QUuid>{one.id, two.id, variant.id}));
    EXPECT_EQ(idsOf(content->post(post.id)->attachments), (QList<QUuid>{two.id, one.id}));
}

// An absent variant list and an empty one are different values to the media check. Treating them
// as equal would make this save look like a text edit and keep nothing.
TEST_F(PostEditorState, AbsentAndEmptyVariantsDifferForTheMediaCheck)
{
    ContentPost post = draft(ContentKind::video, {file(QStringLiteral("Clips/One.mp4"))});
    ContentPost withEmpty = post;
    withEmpty.videoVariants = QList<ContentAttachment>{};
    auto state = editor(post);
    // Only the variant list differs between the two posts, nullopt before and an empty list now,
    // so nothing else can trigger the keeping of media.
    state->replaceDraft(withEmpty);
    ASSERT_TRUE(state->save());
    EXPECT_EQ(savedMediaIDs(), idsOf(post.attachments));
}

TEST_F(PostEditorState, RefusalsShowTheirSentenceAndSaveNothing)
{
    const ContentAttachment one = file(QStringLiteral("Clips/One.mp4"));
    const ContentPost post = draft(ContentKind::video, {one});
    auto broken = brokenLibrary();
    auto state = editor(post, false, broken.get());
    // A media change is needed to reach the broken library, because saving texts alone keeps no
    // media.
    state->removeReference(one);
    EXPECT_FALSE(state->save());
    EXPECT_EQ(state->error(), QStringLiteral("The media library is read-only."));
    // The failure in the library must stop the save before the post is written, or the post would
    // lose its reference to media that was not kept.
    EXPECT_EQ(content->post(post.id), post);
    EXPECT_TRUE(saved.isEmpty());

    content->markPosted(post.id, ContentDestination::tikTok, true);
    // Reading the post again gives the editor the current version, so the refusal comes from the
    // publishing record and not from a stale copy.
    const ContentPost posted = *content->post(post.id);
    auto published = editor(posted);
    published->setNotes(QStringLiteral("More"));
    EXPECT_FALSE(published->save());
    EXPECT_EQ(published->error(), QStringLiteral("This post has publishing records. Duplicate it to create a revised "
                                                 "post and preserve its history."));
    // The refused text stays in the draft, so the user can still copy or rework it.
    EXPECT_EQ(published->draft().notes, QStringLiteral("More"));
    EXPECT_EQ(content->post(post.id), posted);
    EXPECT_TRUE(saved.isEmpty());
}

TEST_F(PostEditorState, PlatformsAreAppendedAndKeepTheirCaptionsWhenUnticked)
{
    ContentPost post = draft();
    post.caption = QStringLiteral("Shared");
    auto state = editor(post);
    // New platforms go to the end of [tikTok, instagram] in the order they are ticked. The second
    // call for YouTube must not add it twice.
    state->setDestination(ContentDestination::snapchat, true);
    state->setDestination(ContentDestination::youtube, true);
    state->setDestination(ContentDestination::youtube, true);
    EXPECT_EQ(state->draft().destinations,
              (QList<ContentDestination>{ContentDestination::tikTok, ContentDestination::instagram,
                                         ContentDestination::snapchat, ContentDestination::youtube}));

    // Unfollowing copies the shared caption only when the platform has no text of its own.
    state->setFollowsCaption(ContentDestination::tikTok, false);
    EXPECT_EQ(state->draft().captionFor(ContentDestination::tikTok), QStringLiteral("Shared"));
    // From here the platform has its own text, and the later change to the shared caption no
    // longer reaches it.
    state->setPlatformCaption(ContentDestination::tikTok, QStringLiteral("Own"));
    state->setCaption(QStringLiteral("Shared, later"));
    EXPECT_EQ(state->draft().captionFor(ContentDestination::tikTok), QStringLiteral("Own"));
    // Following again switches captionFor() to the shared text but does not erase "Own", which
    // returns on the next unfollow.
    state->setFollowsCaption(ContentDestination::tikTok, true);
    EXPECT_TRUE(state->draft().followsCaption(ContentDestination::tikTok));
    EXPECT_EQ(state->draft().captionFor(ContentDestination::tikTok), QStringLiteral("Shared, later"));
    state->setFollowsCaption(ContentDestination::tikTok, false);
    EXPECT_EQ(state->draft().captionFor(ContentDestination::tikTok), QStringLiteral("Own")) << "re-following keeps it";

    // Unticking removes the platform from the destinations only. Its caption and its independent
    // mark stay in the draft under the key "tikTok", ready for it to be ticked again.
    state->setDestination(ContentDestination::tikTok, false);
    EXPECT_FALSE(state->draft().destinations.contains(ContentDestination::tikTok));
    EXPECT_EQ(state->draft().platformCaptions->value(QStringLiteral("tikTok")), QStringLiteral("Own"));
    EXPECT_TRUE(state->draft().independentCaptions->contains(QStringLiteral("tikTok")));
}

TEST_F(PostEditorState, ReorderingSwapsNeighboursAndRemovalDetaches)
{
    const ContentAttachment a = file(QStringLiteral("Photos/A.png"));
    const ContentAttachment b = file(QStringLiteral("Photos/B.png"));
    const ContentAttachment c = file(QStringLiteral("Photos/C.png"));
    auto state = editor(draft(ContentKind::images, {a, b, c}));
    // Moving the first file earlier or the last one later is accepted and changes nothing.
    state->moveEarlier(a.id);
    state->moveLater(c.id);
    EXPECT_EQ(idsOf(state->draft().attachments), (QList<QUuid>{a.id, b.id, c.id})) << "the ends stay put";
    // One step per call: [a, b, c] becomes [a, c, b], and moving a later then gives [c, a, b].
    state->moveEarlier(c.id);
    EXPECT_EQ(idsOf(state->draft().attachments), (QList<QUuid>{a.id, c.id, b.id}));
    state->moveLater(a.id);
    EXPECT_EQ(idsOf(state->draft().attachments), (QList<QUuid>{c.id, a.id, b.id}));
    state->removeReference(a);
    state->removeReference(b);
    state->removeReference(c);
    EXPECT_TRUE(state->draft().attachments.isEmpty());
    EXPECT_EQ(state->emptyMediaHint(), QStringLiteral("Attach images or keep this as an idea until it is ready."));
}

TEST_F(PostEditorState, VideoPickersShowTheFirstVariantAndChoosingReattaches)
{
    const ContentAttachment shared = file(QStringLiteral("Clips/Shared.mp4"));
    // The names cover the label rules. A file with a title shows that title, while the generic
    // names "Video-1080x1920-1" and "Untitled" give way to the post's title.
    const ContentAttachment titled = file(QStringLiteral("Clips/clip.mp4"), QStringLiteral("Festival cut"));
    const ContentAttachment generic = file(QStringLiteral("Clips/Video-1080x1920-1.mp4"));
    const ContentAttachment placeholder = file(QStringLiteral("Clips/Untitled.mp4"));
    ContentPost post = draft(ContentKind::video, {shared});
    post.videoVariants = QList<ContentAttachment>{titled, generic, placeholder};
    // TikTok starts out detached, so the test can tell which choice attaches it again.
    post.detachedMediaDestinations = QSet<QString>{QStringLiteral("tikTok")};
    auto state = editor(post);
    ASSERT_TRUE(state->showsVideoChoices());
    // Only the variants are offered; the shared attachment is not among the choices.
    EXPECT_EQ(state->videoChoices(),
              (QList<ContentPostEditorState::VideoChoice>{
                  {titled.id, QStringLiteral("Festival cut · clip.mp4")},
                  {generic.id, QStringLiteral("Teaser · Video-1080x1920-1.mp4")},
                  {placeholder.id, QStringLiteral("Teaser · Untitled.mp4")},
              }));
    // A post title that is itself the placeholder word, here in lower case, is no help as a label,
    // so the text falls back to "Untitled media".
    state->setTitle(QStringLiteral("untitled"));
    EXPECT_EQ(state->videoChoices().at(1).label, QStringLiteral("Untitled media · Video-1080x1920-1.mp4"));

    // The first variant is shown as a default only. Reading it must not write an id into the
    // draft, or merely opening the editor would count as a change.
    EXPECT_EQ(state->videoChoice(ContentDestination::instagram), titled.id);
    EXPECT_EQ(state->draft().platformVideoIDs, std::nullopt);
    // A choice for Instagram leaves TikTok's detached mark alone.
    state->chooseVideo(ContentDestination::instagram, generic.id);
    EXPECT_EQ(state->videoChoice(ContentDestination::instagram), generic.id);
    EXPECT_EQ(state->draft().detachedMediaDestinations, QSet<QString>{QStringLiteral("tikTok")});
    // Choosing for TikTok removes its own mark and leaves an empty set, not an absent one.
    state->chooseVideo(ContentDestination::tikTok, placeholder.id);
    EXPECT_EQ(state->draft().detachedMediaDestinations, QSet<QString>{});

    auto absent = editor(draft(ContentKind::video, {shared}));
    ContentPost withVariants = absent->draft();
    withVariants.videoVariants = QList<ContentAttachment>{titled};
    absent->replaceDraft(withVariants);
    absent->chooseVideo(ContentDestination::tikTok, titled.id);
    EXPECT_EQ(absent->draft().detachedMediaDestinations, std::nullopt) << "an absent set stays absent";

    // The pickers need both the video kind and at least one variant; the two halves below take
    // away one condition at a time.
    state->setKind(ContentKind::images);
    EXPECT_FALSE(state->showsVideoChoices());
    state->setKind(ContentKind::video);
    // removeReference() finds files among the variants too, not just among the attachments.
    state->removeReference(titled);
    state->removeReference(generic);
    state->removeReference(placeholder);
    EXPECT_FALSE(state->showsVideoChoices());
}

// In export mode the editor opens before its video exists. Texts can be written meanwhile, but
// saving waits for setPreparedMedia(), and the format and media section stay locked even
// afterwards.
TEST_F(PostEditorState, ExportModeWaitsForThePreparedMedia)
{
    ContentPost post = draft(ContentKind::video);
    post.title = QStringLiteral("Complete");
    auto state = editor(post, true);
    EXPECT_FALSE(state->canSave());
    EXPECT_FALSE(state->formatEnabled());
    EXPECT_FALSE(state->showsMediaSection());
    EXPECT_EQ(state->exportLabel(), QStringLiteral("Exporting your video… You can write your post now."));
    EXPECT_EQ(state->exportSymbol(), QStringLiteral("film"));
    state->setExportStatus(QStringLiteral("Exporting 2 of 3…"));
    EXPECT_EQ(state->exportLabel(), QStringLiteral("Exporting 2 of 3…"));
    // The setter itself ignores the change in export mode, so the lock does not depend on a
    // disabled button.
    state->setKind(ContentKind::images);
    EXPECT_EQ(state->draft().kind, ContentKind::video);
    EXPECT_FALSE(state->save());
    EXPECT_TRUE(saved.isEmpty());

    ContentPost prepared = post;
    prepared.attachments = {file(QStringLiteral("Exports/Teaser.mp4"))};
    // The spy starts after the earlier edits, so it counts only the signals caused by the prepared
    // media.
    QSignalSpy changes(state.get(), &ContentPostEditorState::changed);
    state->setPreparedMedia(prepared);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(state->draft().attachments, prepared.attachments);
    EXPECT_EQ(state->draft().title, QStringLiteral("Complete"));
    EXPECT_EQ(state->exportLabel(), QStringLiteral("Your exported video is attached to this post."));
    EXPECT_EQ(state->exportSymbol(), QStringLiteral("checkmark.circle.fill"));
    EXPECT_TRUE(state->canSave());
    EXPECT_FALSE(state->formatEnabled());
    EXPECT_FALSE(state->showsMediaSection());
    state->setPreparedMedia(prepared);
    EXPECT_EQ(changes.count(), 1) << "the same value runs nothing";

    // Outside export mode the prepared media are ignored.
    auto planner = editor(post);
    planner->setPreparedMedia(prepared);
    EXPECT_TRUE(planner->draft().attachments.isEmpty());
}
