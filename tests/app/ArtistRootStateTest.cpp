/*
 * Checks which layer the artist window shows and which account's library is open as the session,
 * the library and the accepted terms change. The layer rule is first tested as a plain function
 * over a table, then through a live state object driven by sign-in, sign-out and acceptance.
 * Signing out keeps the library open; only a different account replaces it, after editor text has
 * been flushed into the old stores.
 */
#include "ArtistSessionFixture.h"

#include "app/ArtistLegal.h"
#include "app/ArtistRootState.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Layer = ArtistRootState::Layer;

// The fixture is a base class, so the session and defaults exist before state is built from them
// and are destroyed after it.
class ArtistRootStateTest : public ::testing::Test, public ArtistSessionFixture {
protected:
    ArtistRootState state{*session, defaults};
};

TEST(ArtistRootLayers, FollowTheStateTable)
{
    struct Row {
        bool ready;
        bool sessionsLibrary;
        bool accepted;
        Layer shown;
    };
    // Without a ready session the other two inputs do not matter. Once it is ready, missing
    // acceptance shows the gate with or without a library, and acceptance without the session's
    // library shows only the background.
    const QList<Row> rows{
        {false, false, false, Layer::welcome},   {false, true, true, Layer::welcome},
        {true, false, false, Layer::gate},       {true, false, true, Layer::background},
        {true, true, false, Layer::gate},        {true, true, true, Layer::workspace},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.ready << row.sessionsLibrary << row.accepted);
        EXPECT_EQ(ArtistRootState::layer(row.ready, row.sessionsLibrary, row.accepted), row.shown);
    }
}

TEST_F(ArtistRootStateTest, StartsOnTheWelcomePanelWithoutALibrary)
{
    EXPECT_EQ(state.layer(), Layer::welcome);
    EXPECT_FALSE(state.library());
    EXPECT_FALSE(state.workspaceAllowed());
    EXPECT_EQ(state.legalRevision(), 0);
    EXPECT_FALSE(state.showLegal());

    // Nobody is signed in on the website: the identity step leaves the session not ready.
    state.establishIdentity();
    ASSERT_TRUE(turnUntil([&] { return identityRequests() == 1; }));
    EXPECT_EQ(state.layer(), Layer::welcome);

    // Accepting without an account records nothing.
    state.acceptTerms();
    EXPECT_EQ(state.legalRevision(), 0);
}

TEST_F(ArtistRootStateTest, TheFirstAccountOpensItsLibraryBehindTheGateUntilTheTermsAreAccepted)
{
    ASSERT_TRUE(ArtistLegal::document()) << "the shipped terms must be installed";
    // The spy is attached before the sign-in, or it would miss the signal being counted.
    QSignalSpy switched(&state, &ArtistRootState::libraryChanged);
    signInAs(accountA);

    ASSERT_TRUE(state.library());
    EXPECT_EQ(switched.count(), 1);
    EXPECT_EQ(state.library()->userID(), accountA);
    EXPECT_EQ(CreatorAppDelegate::creationStore.data(), &state.library()->creations());
    EXPECT_EQ(state.layer(), Layer::gate);
    EXPECT_FALSE(state.workspaceAllowed());

    state.acceptTerms();
    EXPECT_EQ(state.legalRevision(), 1);
    EXPECT_TRUE(ArtistLegal::accepted(accountA, defaults));
    EXPECT_EQ(state.layer(), Layer::workspace);
    EXPECT_TRUE(state.workspaceAllowed());
}

TEST_F(ArtistRootStateTest, SigningOutKeepsTheLibraryAndTheSameAccountGetsItBack)
{
    signInAs(accountA);
    state.acceptTerms();
    // Later comparisons are by pointer, so they prove that the very same library object stays
    // open, not merely one for the same account.
    const auto library = state.library();
    QSignalSpy switched(&state, &ArtistRootState::libraryChanged);

    state.signOut();
    // Sign-out finishes in the background. Waiting for both the session state and the browser
    // removal keeps the second sign-in from overlapping it.
    ASSERT_TRUE(turnUntil([&] { return !session->ready() && browser->removals == 1; }));
    EXPECT_EQ(state.library(), library);
    EXPECT_EQ(state.layer(), Layer::welcome);
    EXPECT_FALSE(state.workspaceAllowed());
    EXPECT_EQ(CreatorAppDelegate::creationStore.data(), &library->creations());

    signInAs(accountA);
    EXPECT_EQ(state.library(), library);
    EXPECT_EQ(switched.count(), 0);
    EXPECT_EQ(state.layer(), Layer::workspace);
}

TEST_F(ArtistRootStateTest, AnotherAccountFlushesEditorTextIntoTheOldStoresThenGetsItsOwnLibrary)
{
    signInAs(accountA);
    state.acceptTerms();
    // A weak pointer does not keep the old library alive, so expired() can show that the state
    // really let go of it.
    const std::weak_ptr<ArtistLibrary> first = state.library();
    QList<const CreationStore*> storeAtFlush;
    // The callback notes which store is current when editor text is saved. Text flushed after the
    // switch would land in the new account's store.
    EditorTextBuffers::saves().insert(QUuid::createUuid(),
                                      [&] { storeAtFlush.append(CreatorAppDelegate::creationStore.data()); });
    // This address is only compared, not dereferenced, once the old library is gone.
    const CreationStore* firstStore = &state.library()->creations();

    signOut();
    // Clearing the list here leaves only the flushes made during the account switch; the one
    // expected entry is the old store.
    storeAtFlush.clear();
    signInAs(accountB);
    ASSERT_TRUE(state.library());
    EXPECT_EQ(state.library()->userID(), accountB);
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(storeAtFlush, QList<const CreationStore*>{firstStore});
    EXPECT_EQ(CreatorAppDelegate::creationStore.data(), &state.library()->creations());
    // Terms accepted by one account do not count for another.
    EXPECT_EQ(state.layer(), Layer::gate);
}

TEST_F(ArtistRootStateTest, TheAccountPageOpensInTheAccountSheet)
{
    QSignalSpy shown(session.get(), &ArtistSession::showAccountChanged);
    state.showAccountPage(QString::fromLatin1(ArtistRootState::accountPath));
    EXPECT_EQ(browser->opened, QStringList{QStringLiteral("/account")});
    EXPECT_TRUE(session->showAccount());
    EXPECT_EQ(shown.count(), 1);
}

} // namespace
