/*
 * Checks the state behind the artist workspace: the area shown, the selected creation, post or
 * plan, the open sheets and the current error. Actions on the state are followed to their effects
 * in the library's stores and in two fake browsers, one for the music pages and one for the
 * account and support pages. The fixture signs in a first account and registers its creation store
 * with the quit guard, because the session reads that store when signing out.
 */
#include "ArtistSessionFixture.h"

#include "app/ArtistWorkspaceState.h"
#include "planner/ContentStore.h"

#include "support/FailureMessage.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class ArtistWorkspaceStateTest : public ::testing::Test, public ArtistSessionFixture {
protected:
    // The member initialisers run before this body, so the library already exists when its store
    // is registered, while state is built before the sign-in takes place.
    ArtistWorkspaceStateTest()
    {
        signInAs(accountA);
        CreatorAppDelegate::creationStore = &library->creations();
    }

    // The plan is saved first and its id goes into the post, so the stored post belongs to a
    // stored plan.
    ContentPost storedPost(const QString& title)
    {
        ContentCampaign plan{.title = QStringLiteral("Spring single")};
        library->content().saveCampaign(plan);
        ContentPost post{.campaignID = plan.id, .title = title};
        library->content().savePost(post);
        return post;
    }

    std::shared_ptr<ArtistLibrary> library = std::make_shared<ArtistLibrary>(accountA);
    ArtistWorkspaceState state{*session, library};
};

TEST_F(ArtistWorkspaceStateTest, OpensOnPostsWithNothingSelected)
{
    EXPECT_EQ(state.area(), ArtistArea::posts);
    EXPECT_EQ(state.creationID(), std::nullopt);
    EXPECT_EQ(state.postID(), std::nullopt);
    EXPECT_EQ(state.campaignID(), std::nullopt);
    EXPECT_EQ(state.songPlanTarget(), std::nullopt);
    EXPECT_FALSE(state.showMusicPicker() || state.showLegal() || state.showSongPlan());
    EXPECT_EQ(state.error(), std::nullopt);
    // The order of the areas is checked as well as their number.
    EXPECT_EQ(allCases<ArtistArea>(), (QList<ArtistArea>{ArtistArea::posts, ArtistArea::create, ArtistArea::music,
                                                           ArtistArea::albums}));
    EXPECT_EQ(fromRaw<ArtistArea>(QStringLiteral("My music")), ArtistArea::music);
    // Raw names match by exact case, so "my music" gives no area instead of falling back to one.
    EXPECT_EQ(fromRaw<ArtistArea>(QStringLiteral("my music")), std::nullopt);
}

TEST_F(ArtistWorkspaceStateTest, MusicAndAlbumsLoadTheirPageOnEveryPress)
{
    // The second press on the area already shown must load its page again, which is why
    // /dashboard/songs is expected twice.
    state.select(ArtistArea::music);
    state.select(ArtistArea::music);
    state.select(ArtistArea::posts);
    state.select(ArtistArea::create);
    state.select(ArtistArea::albums);
    EXPECT_EQ(state.area(), ArtistArea::albums);
    EXPECT_EQ(music->opened, (QStringList{QStringLiteral("/dashboard/songs"), QStringLiteral("/dashboard/songs"),
                                          QStringLiteral("/dashboard/albums")}));
    state.uploadMusic();
    state.createAlbum();
    // The first three entries come from the presses above, so mid(3) leaves just the two pages
    // opened here.
    EXPECT_EQ(music->opened.mid(3), (QStringList{QStringLiteral("/dashboard/songs/new"), QStringLiteral("/dashboard/albums/new")}));
    EXPECT_TRUE(browser->opened.isEmpty());
}

TEST_F(ArtistWorkspaceStateTest, NewCreationsAreSavedAndOpenInCreate)
{
    const ContentPost post = storedPost(QStringLiteral("  Tour teaser "));
    const QUuid missing = QUuid::createUuid();
    // The fields kind, postID and album are passed to newCreation; title and links are what the
    // saved project must then contain.
    struct Case {
        const char* name;
        CreationKind kind;
        std::optional<QUuid> postID;
        bool album;
        QString title;
        QList<QUuid> links;
    };
    // A stored post lends its title without the surrounding spaces: "  Tour teaser " becomes "Tour
    // teaser". When the post is not stored, the title falls back to "Untitled video", but the link
    // to its id is kept.
    const QList<Case> cases{
        {"album art", CreationKind::graphic, std::nullopt, true, QStringLiteral("Album artwork"), {}},
        {"stored post", CreationKind::video, post.id, false, QStringLiteral("Tour teaser"), {post.id}},
        {"post no longer stored", CreationKind::video, missing, false, QStringLiteral("Untitled video"), {missing}},
        {"graphic without a post", CreationKind::graphic, std::nullopt, false, QStringLiteral("Untitled graphic"), {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // The previous round ended in the create area, so going back to posts makes the area check
        // below meaningful for every case.
        state.select(ArtistArea::posts);
        state.newCreation(each.kind, each.postID, each.album);
        ASSERT_EQ(state.error(), std::nullopt);
        EXPECT_EQ(state.area(), ArtistArea::create);
        ASSERT_TRUE(state.creationID());
        const auto saved = library->creations().project(*state.creationID());
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->title, each.title);
        EXPECT_EQ(saved->kind, each.kind);
        EXPECT_EQ(saved->linkedPostIDs, each.links);
        // Comparing two booleans tests both directions: album art must have this format and the
        // other creations must not. The destinations on the next line work the same way.
        EXPECT_EQ(saved->graphic.format == GraphicFormat::albumArt, each.album);
        EXPECT_EQ(saved->graphic.destinations == QList<GraphicDestination>{GraphicDestination::albumArt}, each.album);
    }
}

TEST_F(ArtistWorkspaceStateTest, ARefusedCreationOnlyShowsTheStoresSentence)
{
    // An index the store cannot read leaves it read-only.
    const QString creations = ArtistLibrary::folder(accountB) + QString::fromLatin1(ArtistLibrary::creationsFolderName);
    ASSERT_TRUE(QDir().mkpath(creations));
    QFile index(QDir(creations).filePath(QStringLiteral("projects-v1.json")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("not an index");
    index.close();
    const auto damaged = std::make_shared<ArtistLibrary>(accountB);
    ASSERT_TRUE(damaged->creations().readOnly());
    // The store's own wording is captured from a direct save, so the test compares against it
    // without repeating the sentence.
    const QString refusal = failureMessage<UserFacingError>([&] { damaged->creations().save(CreationProject(QStringLiteral("Poster"))); });
    ArtistWorkspaceState refused(*session, damaged);
    // This gives the state a selected creation, and the next line leaves the create area. The
    // refused start can then be seen to change neither the selection nor the area.
    refused.openCreation(QUuid::createUuid());
    refused.select(ArtistArea::posts);
    const auto selected = refused.creationID();

    refused.actions().start(CreationKind::video, std::nullopt);
    EXPECT_EQ(refused.error(), refusal);
    EXPECT_EQ(refused.area(), ArtistArea::posts);
    EXPECT_EQ(refused.creationID(), selected);
    EXPECT_TRUE(damaged->creations().projects().isEmpty());

    refused.clearError();
    EXPECT_EQ(refused.error(), std::nullopt);
}

TEST_F(ArtistWorkspaceStateTest, SignOutIsRefusedWhileACreationHoldsUnsavedEdits)
{
    // The edit is held under a session id of its own. The sign-out finds it because the fixture
    // registered this store with the quit guard.
    library->creations().retainPending(CreationProject(QStringLiteral("Poster")), QUuid::createUuid());
    state.signOut();
    EXPECT_EQ(state.error(), QStringLiteral("Save your pending creation edits before signing out."));
    EXPECT_TRUE(session->ready());

    // Pending edits are keyed by that session id, so the first key releases the only edit held.
    library->creations().clearPending(library->creations().pendingEdits().firstKey());
    state.clearError();
    state.signOut();
    ASSERT_TRUE(turnUntil([&] { return browser->removals == 1; }));
    EXPECT_FALSE(session->ready());
    EXPECT_EQ(state.error(), std::nullopt);
}

TEST_F(ArtistWorkspaceStateTest, TheAreasAndSheetsReachEachOther)
{
    // No creation is stored under this id; the state selects it without asking the library.
    const QUuid creation = QUuid::createUuid();
    state.actions().open(creation);
    EXPECT_EQ(state.area(), ArtistArea::create);
    EXPECT_EQ(state.creationID(), creation);

    const QUuid post = QUuid::createUuid();
    state.openPost(post);
    EXPECT_EQ(state.area(), ArtistArea::posts);
    EXPECT_EQ(state.postID(), post);

    const ContentCampaign plan{.title = QStringLiteral("Spring single")};
    state.linkPlanSong(plan);
    EXPECT_TRUE(state.showSongPlan());
    EXPECT_EQ(state.songPlanTarget(), plan);
    // The sheet is closed by hand so that createSongPlan has to open it again. It must also drop
    // the plan left as target by linkPlanSong, or the new song plan would still be tied to it.
    state.setShowSongPlan(false);
    state.createSongPlan();
    EXPECT_TRUE(state.showSongPlan());
    EXPECT_EQ(state.songPlanTarget(), std::nullopt);

    state.openPlan(plan.id);
    EXPECT_EQ(state.area(), ArtistArea::posts);
    EXPECT_EQ(state.campaignID(), plan.id);
    // A post was selected earlier in this test, so the empty value shows that opening a plan
    // clears that selection.
    EXPECT_EQ(state.postID(), std::nullopt);

    state.openUpload();
    EXPECT_EQ(state.area(), ArtistArea::music);
    EXPECT_EQ(music->opened.last(), QStringLiteral("/dashboard/songs/new"));

    state.requestFeature();
    EXPECT_EQ(browser->opened.last(), QStringLiteral("/support/contact?category=feature"));
    EXPECT_TRUE(session->showAccount());
    // Closing the sheet first makes the last check prove that showAccount opens it by itself.
    session->setShowAccount(false);
    state.showAccount();
    EXPECT_EQ(browser->opened.last(), QStringLiteral("/account"));
    EXPECT_TRUE(session->showAccount());
}

} // namespace
