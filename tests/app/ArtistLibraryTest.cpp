/*
 * Checks that each account's library keeps its content plan and creations in a folder derived from
 * the user id, apart from other accounts. The libraries work on the real application support path,
 * so tests use fresh ids and remove those folders afterwards. The last test covers the link to the
 * quit guard, whose static pointer must follow the library's lifetime.
 */
#include "app/ArtistLibrary.h"
#include "app/CreatorAppDelegate.h"

#include "library/CreationStore.h"
#include "planner/ContentStore.h"

#include "base/AppPaths.h"
#include "base/StoredJson.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ArtistLibraryTest : public ::testing::Test {
protected:
    // This runs after a failed assertion too. A test that saved nothing has no folder, and
    // removing a missing one does no harm.
    void TearDown() override
    {
        for (const QUuid& each : {user, other})
            QDir(ArtistLibrary::folder(each)).removeRecursively();
    }

    QUuid user = QUuid::createUuid();
    QUuid other = QUuid::createUuid();
};

TEST_F(ArtistLibraryTest, OpensTheAccountsStoresInItsOwnFolderWithoutMakingIt)
{
    const ArtistLibrary library(user);
    const QString account = QDir(AppPaths::applicationSupport()).filePath(QStringLiteral("com.vellumtide.manager.artist/Accounts/"))
        + StoredJson::uuidText(user);
    EXPECT_EQ(ArtistLibrary::folder(user), account + QLatin1Char('/'));
    EXPECT_TRUE(account.endsWith(user.toString(QUuid::WithoutBraces).toUpper()));

    EXPECT_EQ(library.userID(), user);
    EXPECT_EQ(library.content().fileURL(), QUrl::fromLocalFile(account + QStringLiteral("/content-plan-v1.json")));
    EXPECT_EQ(library.creations().root(), QUrl::fromLocalFile(account + QStringLiteral("/Creations")));
    EXPECT_FALSE(library.content().readOnly());
    EXPECT_FALSE(library.creations().readOnly());
    // Opening alone must leave the disk untouched; this check comes last, so the getters above are
    // covered as well.
    EXPECT_FALSE(QFileInfo::exists(account));
}

TEST_F(ArtistLibraryTest, EachAccountReadsBackOnlyItsOwnCreations)
{
    CreationProject project;
    project.title = QStringLiteral("Spring single");
    {
        ArtistLibrary library(user);
        // The value returned by save replaces the local project, so the lookups below use the id
        // under which it was stored. The block then destroys the library, and the title has to be
        // read from disk.
        project = library.creations().save(project);
    }
    const ArtistLibrary reopened(user);
    ASSERT_TRUE(reopened.creations().project(project.id));
    EXPECT_EQ(reopened.creations().project(project.id)->title, QStringLiteral("Spring single"));

    const ArtistLibrary another(other);
    EXPECT_TRUE(another.creations().projects().isEmpty());
}

TEST_F(ArtistLibraryTest, TheDelegatesReferenceEmptiesWithTheLibrary)
{
    auto library = std::make_unique<ArtistLibrary>(user);
    CreatorAppDelegate::creationStore = &library->creations();
    EXPECT_EQ(CreatorAppDelegate::creationStore.data(), &library->creations());
    // Destroying the library destroys its store, and the static pointer must become null by itself
    // instead of dangling.
    library.reset();
    EXPECT_TRUE(CreatorAppDelegate::creationStore.isNull());
}

} // namespace
