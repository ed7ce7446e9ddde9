/*
 * Checks the state behind a content post's detail view: which actions it allows, which lines it
 * shows and what its actions leave in the stores. A typical test saves a post, opens a state on
 * the stored copy and calls an action. The state works on the post value it was given, so after a
 * change tests read the post from the store again and pass it in with setPost. Refusals and
 * results are read as sentences from feedback. A settable clock drives what depends on the day,
 * and the state takes up a new day through refreshToday.
 */
#include "library/ContentPostDetailState.h"

#include "library/CreationLibraryFixture.h"

#include "base/EnumRaw.h"
#include "base/Pasteboard.h"
#include "base/UuidSource.h"
#include "base/UserFacingError.h"

#include <QDir>

#include <memory>

namespace {

using D = ContentDestination;

// The fixture's clock stands at 2025-03-14, 10:00 in Chicago.
class ContentPostDetailStateTest : public CreationLibraryTest {
protected:
    // Returns the post as read back from the store, not the local value, so that tests start from
    // what was really saved.
    ContentPost saved(const QString& day, const QList<D>& destinations, const QList<ContentAttachment>& files = {})
    {
        ContentPost post{.campaignID = campaign.id, .title = QStringLiteral("Teaser")};
        post.plannedDay = day;
        post.kind = ContentKind::video;
        post.destinations = destinations;
        post.attachments = files;
        content->savePost(post);
        return *content->post(post.id);
    }

    // Replaces the state held in detail, so a reference from an earlier call is dead once this
    // returns. Passing plans swaps in another plan store, while the library, clock and trash stay
    // the fixture's.
    ContentPostDetailState& open(const ContentPost& post, ContentStore* plans = nullptr)
    {
        detail = std::make_shared<ContentPostDetailState>(plans ? *plans : *content, *store, post, clock, trash);
        return *detail;
    }

    // Writes a real file first, because readiness, revealing and trashing depend on whether the
    // file exists.
    ContentAttachment media(const QString& name) { return ContentAttachment::make(writeMedia(name)); }

    std::shared_ptr<ContentPostDetailState> detail;
};

// One row of the banner table. A banner of nullopt means that none may be shown.
struct OverdueCase {
    const char* name;
    QString day;
    QList<D> posted;
    std::optional<QString> banner;
};

class OverdueBanner : public ContentPostDetailStateTest, public ::testing::WithParamInterface<OverdueCase> {};

TEST_P(OverdueBanner, ComparesThePlannedDayWithToday)
{
    const OverdueCase& c = GetParam();
    const ContentPost post = saved(c.day, {D::tikTok, D::youtube});
    for (D destination : c.posted)
        content->markPosted(post.id, destination, true);
    // markPosted changed the stored post, so the value saved above is out of date and the post is
    // read again.
    const ContentPostDetailState& state = open(*content->post(post.id));
    EXPECT_EQ(state.overdueBanner(), c.banner);
    EXPECT_EQ(state.today(), QStringLiteral("2025-03-14"));
}

// The last two rows fix the boundary: a post planned for today is not yet overdue. With two
// destinations, one posted on the 13th leaves the other waiting, and two posted clear the banner.
// The names become part of the test names, so they are plain letters without spaces.
INSTANTIATE_TEST_SUITE_P(
    Days, OverdueBanner,
    ::testing::Values(
        OverdueCase{"YesterdayNothingPosted", "2025-03-13", {}, ContentPostDetailState::notPostedBanner()},
        OverdueCase{"YesterdayOneOfTwoPosted", "2025-03-13", {D::tikTok}, ContentPostDetailState::waitingBanner()},
        OverdueCase{"YesterdayAllPosted", "2025-03-13", {D::tikTok, D::youtube}, std::nullopt},
        OverdueCase{"Today", "2025-03-14", {}, std::nullopt},
        OverdueCase{"Tomorrow", "2025-03-15", {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentPostDetailStateTest, HeaderFollowsMovesAndMidnightInChicago)
{
    ContentPostDetailState& state = open(saved(QStringLiteral("2025-03-10"), {D::tikTok}));
    // The line stays absent until the post has been moved away from its first day.
    EXPECT_EQ(state.originallyPlannedLine(), std::nullopt);
    EXPECT_TRUE(state.summaryLine().endsWith(QStringLiteral(" · ") + label(ContentKind::video) + QStringLiteral(" · ")
                                             + state.post().status(state.today())))
        << state.summaryLine().toStdString();

    state.moveToToday();
    // The move is written to the store; setPost then gives the state the new planned day.
    state.setPost(*content->post(state.post().id));
    EXPECT_EQ(state.post().plannedDay, QStringLiteral("2025-03-14"));
    EXPECT_EQ(state.originallyPlannedLine(), QStringLiteral("Originally planned for 2025-03-10"));
    EXPECT_EQ(state.overdueBanner(), std::nullopt);

    // 00:00:30 on the 15th in Chicago (UTC-5): the view's timer or activation refreshes today.
    clock.set(QDateTime(QDate(2025, 3, 15), QTime(5, 0, 30), QTimeZone::utc()));
    // Moving the clock alone changes nothing, because the state keeps the day it last worked out
    // until refreshToday runs.
    EXPECT_EQ(state.overdueBanner(), std::nullopt);
    state.refreshToday();
    EXPECT_EQ(state.today(), QStringLiteral("2025-03-15"));
    // The post was moved to the 14th and today is now the 15th, so it is overdue again with
    // nothing posted.
    EXPECT_EQ(state.overdueBanner(), ContentPostDetailState::notPostedBanner());

    state.moveToToday();
    state.setPost(*content->post(state.post().id));
    // A second move keeps the first planned day: the 10th, not the 14th it was moved to in
    // between.
    EXPECT_EQ(state.originallyPlannedLine(), QStringLiteral("Originally planned for 2025-03-10"));
}

TEST_F(ContentPostDetailStateTest, GatesTheActions)
{
    const ContentAttachment clip = media(QStringLiteral("Posts/clip.mov"));

    // No platform: nothing to post, and the media warning asks for media.
    ContentPostDetailState& bare = open(saved(QStringLiteral("2025-03-20"), {}, {clip}));
    EXPECT_FALSE(bare.canPost());
    EXPECT_TRUE(bare.showsMediaWarning());
    EXPECT_TRUE(bare.canEdit());

    ContentPost ready = saved(QStringLiteral("2025-03-20"), {D::tikTok, D::instagram}, {clip});
    ContentPostDetailState& state = open(ready);
    EXPECT_TRUE(state.canPost());
    EXPECT_FALSE(state.showsMediaWarning());

    // The Instagram version was detached: shared media alone does not make it ready.
    ContentPost detached = ready;
    detached.detachedMediaDestinations = QSet<QString>{rawValue(D::instagram)};
    state.setPost(detached);
    // TikTok still has its media, yet posting is off as a whole: one waiting destination without
    // media is enough to block it.
    EXPECT_FALSE(state.canPost());
    EXPECT_TRUE(state.showsMediaWarning());
    state.setPost(ready);

    state.setPreparing(true);
    EXPECT_FALSE(state.canPost());
    EXPECT_FALSE(state.canEdit());
    EXPECT_FALSE(state.canMoveToToday());
    // Duplicating stays possible while files are prepared, unlike posting, editing and moving the
    // day.
    EXPECT_TRUE(state.canDuplicate());
    // Preparing is switched off first, so that the opening alone accounts for the two refusals
    // that follow.
    state.setPreparing(false);
    state.startOpening(D::tikTok, QUuid::createUuid());
    EXPECT_FALSE(state.canPost());
    EXPECT_FALSE(state.canEdit());

    // A posting record: history, no editing or media changes, duplicating stays.
    content->markPosted(ready.id, D::tikTok, true);
    // The new state replaces the one behind the earlier references, which must not be used from
    // here on.
    ContentPostDetailState& posted = open(*content->post(ready.id));
    EXPECT_TRUE(posted.hasRecords());
    EXPECT_FALSE(posted.canEdit());
    EXPECT_FALSE(posted.canChangeMedia());
    EXPECT_TRUE(posted.canDuplicate());
    EXPECT_TRUE(posted.canPost()) << "Instagram is still waiting and ready";
    // TikTok has its record, so Instagram is what remains, and canPost looks at that remainder.
    EXPECT_EQ(posted.unposted(), QList<D>{D::instagram});

    // A read-only plan store disables every changing action, "Duplicate" too.
    breakPlanFile();
    ContentStore unreadable(QUrl::fromLocalFile(planPath()), clock);
    // Confirms that the damaged file really produced a read-only store; without that, the refusals
    // below would prove nothing.
    ASSERT_TRUE(unreadable.readOnly());
    ContentPostDetailState& locked = open(ready, &unreadable);
    EXPECT_FALSE(locked.canPost());
    EXPECT_FALSE(locked.canEdit());
    EXPECT_FALSE(locked.canDuplicate());
    EXPECT_FALSE(locked.canMoveToToday());
    EXPECT_FALSE(locked.canChangeMedia());
}

TEST_F(ContentPostDetailStateTest, AChangedPostForgetsTheHandOffAndLateAnswersChangeNothing)
{
    const ContentPost post = saved(QStringLiteral("2025-03-20"), {D::tikTok, D::youtube});
    ContentPostDetailState& state = open(post);
    state.startPosting();
    EXPECT_TRUE(state.launchVisible());
    EXPECT_EQ(state.launchDestinations(), (QList<D>{D::tikTok, D::youtube}));
    state.setCheckedAccounts({D::tikTok});
    state.setPreparing(true);
    // The ID ties an answer to the opening that asked for it. It is kept here so that the answer
    // can be sent after the post has changed.
    const QUuid request = QUuid::createUuid();
    state.startOpening(D::tikTok, request);
    state.setOfferOpeningID(QUuid::createUuid());
    state.setFeedback(QStringLiteral("Opening…"));

    // The same value again changes nothing.
    state.setPost(post);
    // An equal post must not count as a change, or a plain refresh would drop an opening still in
    // progress.
    EXPECT_EQ(state.opening().size(), 1);

    ContentPost changed = post;
    changed.caption = QStringLiteral("New caption");
    // The caption alone differs, and that is enough to drop openings, statuses, the offer opening
    // and feedback, since they belonged to the earlier content.
    state.setPost(changed);
    EXPECT_TRUE(state.opening().isEmpty());
    EXPECT_TRUE(state.openingIDs().isEmpty());
    EXPECT_TRUE(state.statuses().isEmpty());
    EXPECT_EQ(state.offerOpeningID(), std::nullopt);
    EXPECT_EQ(state.feedback(), std::nullopt);
    // Preparing, the visible launch and the checked accounts survive the change, unlike the
    // hand-off values checked above.
    EXPECT_TRUE(state.preparing());
    EXPECT_TRUE(state.launchVisible());
    EXPECT_EQ(state.checkedAccounts(), QSet<D>{D::tikTok});

    // The change removed this request, so its answer is refused and leaves no status behind.
    EXPECT_FALSE(state.finishOpening(D::tikTok, request, QStringLiteral("Opened")));
    EXPECT_TRUE(state.statuses().isEmpty());

    // Leaving keeps statuses and feedback.
    const QUuid next = QUuid::createUuid();
    state.startOpening(D::youtube, next);
    // Here the ID matches an opening that is still registered, so the answer is accepted and its
    // status stored.
    EXPECT_TRUE(state.finishOpening(D::youtube, next, QStringLiteral("Opened")));
    state.startOpening(D::tikTok, QUuid::createUuid());
    state.setFeedback(QStringLiteral("Kept"));
    // Leaving drops the TikTok opening that is still running but keeps the finished YouTube
    // status, whereas a changed post clears both.
    state.leave();
    EXPECT_TRUE(state.opening().isEmpty());
    EXPECT_EQ(state.statuses().value(rawValue(D::youtube)), QStringLiteral("Opened"));
    EXPECT_EQ(state.feedback(), QStringLiteral("Kept"));
}

TEST_F(ContentPostDetailStateTest, DeletingAndTrashingReportTheStoresSentences)
{
    const ContentAttachment shared = media(QStringLiteral("Posts/shared.mov"));
    const ContentPost post = saved(QStringLiteral("2025-03-20"), {D::tikTok}, {shared});
    // A second post uses the same file. That is why the file must stay on disk when the first post
    // detaches it.
    saved(QStringLiteral("2025-03-21"), {D::tikTok}, {shared});

    ContentPostDetailState& state = open(post);
    state.setTrashMedia(shared);
    // Works on the attachment set through setTrashMedia and clears that choice afterwards. The
    // detaching succeeds although the trashing is withheld, and feedback says so.
    state.detachAndTrash();
    EXPECT_EQ(state.feedback(), ContentPostDetailState::keptAfterDetach());
    EXPECT_EQ(state.trashMedia(), std::nullopt);
    EXPECT_TRUE(content->post(post.id)->attachments.isEmpty());
    EXPECT_TRUE(QFile::exists(shared.resolvedURL()->toLocalFile()));
    EXPECT_TRUE(trash.trashed().isEmpty());

    // The detail still holds the earlier value: deleting it is refused.
    state.setConfirmDelete(true);
    state.deleteDraft(false);
    // The confirmation closes even when the deletion is refused.
    EXPECT_FALSE(state.confirmDelete());
    EXPECT_EQ(state.feedback(), QStringLiteral("This post changed. Reopen it before deleting."));
    // An ASSERT, because the next step dereferences this post.
    ASSERT_TRUE(content->post(post.id));

    // Once the state holds the stored value again, the same call goes through.
    state.setPost(*content->post(post.id));
    state.deleteDraft(false);
    EXPECT_FALSE(content->post(post.id));
}

TEST_F(ContentPostDetailStateTest, MediaTitlesLinkedCreationsAndReveal)
{
    CreationProject first = creation(QStringLiteral("Hook cut"));
    CreationProject archived = creation(QStringLiteral("Old cut"));
    CreationProject second = creation(QStringLiteral("Cover"), CreationKind::graphic);
    const QUrl render = writeMedia(QStringLiteral("Exports/render.mp4"));
    // A reference made separately from the one the export will hold, so that the title lookup has
    // to match two references to the same file.
    const ContentAttachment renderFile = ContentAttachment::make(render);
    ContentAttachment titled = media(QStringLiteral("Posts/titled.mov"));
    titled.mediaTitle = QStringLiteral("Chorus teaser");
    const ContentAttachment missing = media(QStringLiteral("Posts/missing.mov"));
    const ContentAttachment kept = media(QStringLiteral("Posts/kept.png"));
    const ContentPost post =
        saved(QStringLiteral("2025-03-20"), {D::tikTok}, {renderFile, titled, missing, kept});
    // save returns the stored version, which is written back into the variable so that later uses,
    // such as archiving below, start from the current value.
    for (CreationProject* project : {&first, &archived, &second}) {
        project->linkedPostIDs.append(post.id);
        *project = store->save(*project);
    }
    archived.archived = true;
    store->save(archived);
    const CreationExport exported = recorded(render, first.id);
    // The file is removed after its attachment was made, which leaves a reference whose target is
    // gone.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Posts/missing.mov"))));


    ContentPostDetailState& state = open(post);
    QStringList linked;
    for (const CreationProject& project : state.linkedCreations())
        linked.append(project.title);
    // "Old cut" is linked too but archived, so it is left out; the other two keep their order.
    EXPECT_EQ(linked, (QStringList{QStringLiteral("Hook cut"), QStringLiteral("Cover")}));

    // Matched by its bookmark, and by name and file when the post made its own reference.
    EXPECT_EQ(state.mediaTitle(exported.file), QStringLiteral("Hook cut"));
    EXPECT_EQ(state.mediaTitle(renderFile), QStringLiteral("Hook cut"));
    // The attachment's own title is used, although the file is named "titled".
    EXPECT_EQ(state.mediaTitle(titled), QStringLiteral("Chorus teaser"));
    // With neither a title nor a matching export, the file name without its extension is used:
    // kept.png gives "kept".
    EXPECT_EQ(state.mediaTitle(kept), QStringLiteral("kept"));

    // Three of the four attachments still exist. The missing one is skipped without a message,
    // because there is something left to reveal.
    EXPECT_EQ(state.filesToReveal().size(), 3);
    EXPECT_EQ(state.feedback(), std::nullopt);
    ContentPost gone = post;
    gone.attachments = {missing};
    state.setPost(gone);
    // With the missing file as the sole attachment the result is empty, and now feedback has to
    // say why.
    EXPECT_TRUE(state.filesToReveal().isEmpty());
    EXPECT_EQ(state.feedback(), ContentPostDetailState::mediaUnavailable());
}

TEST_F(ContentPostDetailStateTest, ExportNotesReportsInFeedback)
{
    ContentPostDetailState& state = open(saved(QStringLiteral("2025-03-20"), {D::tikTok}));
    SequentialUuidSource uuids;
    const std::optional<QString> folder = state.exportNotes(base(), uuids);
    ASSERT_TRUE(folder);
    EXPECT_TRUE(QFileInfo::exists(QDir(*folder).filePath(QStringLiteral("Posting-notes.txt"))));
    EXPECT_EQ(state.feedback(), QStringLiteral("Caption, script and notes exported. Media stays in its original folders."));
    // The second export into the same base fails: it returns nullopt instead of a folder, and the
    // reason follows a fixed opening in feedback.
    EXPECT_FALSE(state.exportNotes(base(), uuids));
    EXPECT_TRUE(state.feedback()->startsWith(QStringLiteral("Export could not finish: ")));
}

TEST_F(ContentPostDetailStateTest, PostingRecordsAreTheArtistsOwn)
{
    const ContentAttachment clip = media(QStringLiteral("Posts/clip.mov"));
    const ContentPost post = saved(QStringLiteral("2025-03-20"), {D::tikTok, D::youtube}, {clip});
    ContentPostDetailState& state = open(post);
    // setPosted writes to the store, so the counter and records are checked after the stored post
    // has been handed back to the state.
    auto reload = [&] { state.setPost(*content->post(post.id)); };
    EXPECT_EQ(state.postedCounter(), QStringLiteral("0 of 2 posted"));

    state.setPosted(D::tikTok, true);
    reload();
    EXPECT_EQ(state.postedCounter(), QStringLiteral("1 of 2 posted"));
    EXPECT_EQ(state.post().posted.value(rawValue(D::tikTok)).url, std::nullopt);

    // Unticking forgets the record and its link; ticking again gives a new date and no link.
    content->markPosted(post.id, D::tikTok, true, QStringLiteral("https://www.tiktok.com/@artist/video/1"));
    const QDateTime first = content->post(post.id)->posted.value(rawValue(D::tikTok)).date;
    state.setPosted(D::tikTok, false);
    reload();
    EXPECT_FALSE(state.post().posted.contains(rawValue(D::tikTok)));
    // The test's clock is set by hand, so without this hour the new record could not be later than
    // the first.
    clock.set(clock.now().addSecs(3600));
    state.setPosted(D::tikTok, true);
    reload();
    const ContentPublication again = state.post().posted.value(rawValue(D::tikTok));
    EXPECT_GT(again.date, first);
    EXPECT_EQ(again.url, std::nullopt);
    EXPECT_EQ(state.feedback(), std::nullopt);

    // The store's refusal goes to feedback unchanged.
    ContentPost idea{.campaignID = campaign.id, .title = QStringLiteral("Idea")};
    idea.destinations = {D::tikTok};
    content->savePost(idea);
    // Opening this post ends the earlier state, so neither state nor reload may be used below.
    ContentPostDetailState& ideaState = open(*content->post(idea.id));
    ideaState.setPosted(D::tikTok, true);
    EXPECT_EQ(ideaState.feedback(), QStringLiteral("Choose a video or image format before recording a published post."));
}

TEST_F(ContentPostDetailStateTest, VersionsCopyCaptionsAndGatePostingPerPlatform)
{
    const ContentAttachment clip = media(QStringLiteral("Posts/clip.mov"));
    const ContentAttachment gone = media(QStringLiteral("Posts/gone.mov"));
    ContentPost post = saved(QStringLiteral("2025-03-20"), {D::tikTok, D::instagram}, {clip});
    ContentPostDetailState& state = open(post);

    EXPECT_FALSE(state.sharesMetaComposer());
    ContentPost meta = post;
    // YouTube sits between the two Meta platforms to show that neither their order nor another
    // destination matters. TikTok with Instagram, above, is not enough.
    meta.destinations = {D::facebook, D::youtube, D::instagram};
    state.setPost(meta);
    EXPECT_TRUE(state.sharesMetaComposer());
    state.setPost(post);

    // An empty caption still replaces everything on the pasteboard.
    MemoryPasteboard pasteboard;
    // Image data is put there first, so that the check on types can show it was removed and not
    // merely added to.
    pasteboard.addData(QStringLiteral("image/png"), "png");
    state.copyCaption(D::instagram, pasteboard);
    EXPECT_EQ(pasteboard.types(), QStringList{QStringLiteral("text/plain")});
    EXPECT_EQ(pasteboard.data(QStringLiteral("text/plain")), QByteArray());
    EXPECT_EQ(state.feedback(), QStringLiteral("Instagram caption copied."));

    EXPECT_TRUE(state.canPostTo(D::instagram));
    state.startPosting(D::instagram);
    // Starting with one destination limits the launch to it, although TikTok is waiting too.
    EXPECT_EQ(state.launchDestinations(), QList<D>{D::instagram});
    EXPECT_TRUE(state.checkedAccounts().isEmpty());
    EXPECT_TRUE(state.launchVisible());

    // Detached for one platform: only that one cannot post. A missing file stops every platform.
    ContentPost detached = post;
    detached.detachedMediaDestinations = QSet<QString>{rawValue(D::instagram)};
    state.setPost(detached);
    EXPECT_FALSE(state.canPostTo(D::instagram));
    EXPECT_TRUE(state.canPostTo(D::tikTok));
    ContentPost missing = post;
    missing.attachments = {clip, gone};
    // The file is deleted before setPost, so that the state meets the attachment with its file
    // already gone.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Posts/gone.mov"))));
    state.setPost(missing);
    EXPECT_FALSE(state.canPostTo(D::tikTok));
    state.setPost(post);
    state.setPreparing(true);
    EXPECT_FALSE(state.canPostTo(D::tikTok));
    EXPECT_FALSE(state.canRecord());
    EXPECT_FALSE(state.canDetachMedia());
    state.setPreparing(false);
    EXPECT_TRUE(state.canDetachMedia());
    const std::unique_ptr<CreationStore> lockedLibrary = brokenLibrary(QStringLiteral("Locked"));
    // Built directly and not through open(), which would use the fixture's library and end the
    // state that is still needed below. Recording a post works with a locked library, while
    // detaching media does not.
    const ContentPostDetailState locked(*content, *lockedLibrary, post, clock, trash);
    EXPECT_TRUE(locked.canRecord());
    EXPECT_FALSE(locked.canDetachMedia());

    // Detaching keeps the file as saved media of the library.
    state.detachKeepingFile(clip);
    EXPECT_EQ(state.feedback(), std::nullopt);
    EXPECT_TRUE(content->post(post.id)->attachments.isEmpty());
    // The saved media may hold other entries, so the loop looks for one with the clip's name and
    // does not rely on its position.
    bool kept = false;
    for (const CreationExport& entry : store->savedMedia(*content))
        kept |= entry.file.name == clip.name;
    EXPECT_TRUE(kept);
}

TEST_F(ContentPostDetailStateTest, OfferConfirmationLastsUntilMidnightInChicago)
{
    const ContentAttachment clip = media(QStringLiteral("Posts/clip.mov"));
    ContentPost promo{.campaignID = campaign.id, .title = QStringLiteral("Pass promo")};
    promo.plannedDay = QStringLiteral("2025-03-14");
    promo.kind = ContentKind::video;
    promo.destinations = {D::tikTok};
    promo.attachments = {clip};
    promo.offerDependent = true;
    content->savePost(promo);
    ContentPostDetailState& state = open(*content->post(promo.id));
    auto reload = [&] { state.setPost(*content->post(promo.id)); };
    EXPECT_FALSE(state.offerCheckedToday());

    state.checkOffer(true);
    reload();
    EXPECT_EQ(state.post().offerCheckedDay, QStringLiteral("2025-03-14"));
    EXPECT_TRUE(state.offerCheckedToday());
    // The store makes its own check of the confirmation, so preparing files must work on the day
    // it was given.
    EXPECT_NO_THROW(content->postingFilesByDestination(promo.id, {D::tikTok}));

    // Just before and just after midnight in Chicago (UTC-5 in March 2025).
    clock.set(QDateTime(QDate(2025, 3, 15), QTime(4, 59, 50), QTimeZone::utc()));
    state.refreshToday();
    // 04:59:50 UTC is 23:59:50 on the 14th in Chicago, so the confirmation still holds ten seconds
    // before midnight.
    EXPECT_TRUE(state.offerCheckedToday());
    clock.set(QDateTime(QDate(2025, 3, 15), QTime(5, 0, 10), QTimeZone::utc()));
    state.refreshToday();
    EXPECT_FALSE(state.offerCheckedToday());
    // The stored day is not erased at midnight. The confirmation lapses because the 14th no longer
    // equals today.
    EXPECT_EQ(state.post().offerCheckedDay, QStringLiteral("2025-03-14"));
    try {
        content->postingFilesByDestination(promo.id, {D::tikTok});
        // Reached only when the call does not throw, which would mean that a confirmation from the
        // 14th still counts on the 15th.
        ADD_FAILURE() << "a stale confirmation was accepted";
    } catch (const UserFacingError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Check the current Harborlight Pass offer and confirm it is still "
                                                  "open today before preparing this promo."));
    }
    state.checkOffer(true);
    reload();
    EXPECT_TRUE(state.offerCheckedToday());
    // Taking the confirmation back clears the stored day instead of leaving an older one.
    state.checkOffer(false);
    reload();
    EXPECT_EQ(state.post().offerCheckedDay, std::nullopt);
}

// One row of the title table. An action of nullopt means that the file gets no offer to be titled.
struct TitleCase {
    const char* name;
    QString file;
    QString postTitle;
    ContentKind kind;
    bool posted;
    std::optional<QString> action;
};

class TitleAction : public ContentPostDetailStateTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleAction, OnlyUntitledMediaOfAnUnpublishedPost)
{
    const TitleCase& c = GetParam();
    const ContentAttachment file = media(QStringLiteral("Posts/") + c.file);
    ContentPost post{.campaignID = campaign.id, .title = c.postTitle};
    post.plannedDay = QStringLiteral("2025-03-20");
    post.kind = c.kind;
    post.destinations = {D::tikTok};
    post.attachments = {file};
    content->savePost(post);
    // The posting is recorded after the save and before the post is read again, so the state opens
    // with the record in place.
    if (c.posted)
        content->markPosted(post.id, D::tikTok, true);
    EXPECT_EQ(open(*content->post(post.id)).titleAction(file), c.action);
}

// The offer needs a generic file name, a generic post title and no posting record; the last three
// rows each break one of these. "video.mp4" in "New post" gets it, while "chorus.mp4" in the same
// post does not. The post's kind decides between "video" and "image" in the wording.
INSTANTIATE_TEST_SUITE_P(
    Files, TitleAction,
    ::testing::Values(
        TitleCase{"UntitledVideo", "video.mp4", "New post", ContentKind::video, false, QStringLiteral("Title this video…")},
        TitleCase{"UntitledImage", "untitled.png", "New graphic post", ContentKind::images, false, QStringLiteral("Title this image…")},
        TitleCase{"NamedFile", "chorus.mp4", "New post", ContentKind::video, false, std::nullopt},
        TitleCase{"NamedPost", "video.mp4", "Chorus teaser", ContentKind::video, false, std::nullopt},
        TitleCase{"Posted", "video.mp4", "New post", ContentKind::video, true, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
