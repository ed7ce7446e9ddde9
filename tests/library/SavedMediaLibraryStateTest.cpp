/*
 * Checks the list of saved media files: searching it, the posts shown with a file, and moving a
 * file to the trash. The state is built on the store and the content of the shared library
 * fixture, and the tests change those two directly and then read the state, which has to follow.
 * Removal takes two steps, a request and a confirmation, and the rules on which files are
 * protected are applied again at the second.
 */
#include "library/SavedMediaLibraryState.h"

#include "library/CreationLibraryFixture.h"

namespace {

// Records opened posts and takes trashed files into the fixture's trash, so no real post is shown
// and no real trash is touched.
class SavedMediaLibrary : public CreationLibraryTest {
protected:
    // The state gets a pointer to the fixture's trash and a callback that writes to opened, so it
    // must be gone before the fixture. The trash has to be set before a removal is confirmed.
    std::unique_ptr<SavedMediaLibraryState> library()
    {
        auto made = std::make_unique<SavedMediaLibraryState>(*store, *content, [this](const QUuid& id) { opened.append(id); });
        made->trash = &trash;
        return made;
    }

    QStringList names(const SavedMediaLibraryState& state) const
    {
        QStringList list;
        for (const auto& entry : state.entries())
            list.append(entry.file.file.name);
        return list;
    }

    QList<QUuid> opened;
};

} // namespace

TEST_F(SavedMediaLibrary, SearchesTitlesAndFileNamesIgnoringCase)
{
    // Made before anything is recorded, so the later checks prove that an existing state picks up
    // new files.
    auto state = library();
    EXPECT_TRUE(state->entries().isEmpty());

    const CreationProject project = creation(QStringLiteral("Teaser"));
    recorded(writeMedia(QStringLiteral("Exports/Teaser.MP4")), project.id);
    const CreationProject cover = creation(QStringLiteral("Cover"), CreationKind::graphic);
    recorded(writeMedia(QStringLiteral("Exports/Cover.png")), cover.id);
    EXPECT_EQ(names(*state), (QStringList{QStringLiteral("Teaser.MP4"), QStringLiteral("Cover.png")}));

    // Lower-case text finds the upper-case extension. The project's title holds no mp4, so this
    // match comes from the file name.
    state->setSearch(QStringLiteral("mp4"));
    EXPECT_EQ(names(*state), QStringList{QStringLiteral("Teaser.MP4")});
    state->setSearch(QStringLiteral("cover"));
    EXPECT_EQ(names(*state), QStringList{QStringLiteral("Cover.png")});
    state->setSearch(QStringLiteral("nothing like it"));
    EXPECT_TRUE(state->entries().isEmpty());
}

TEST_F(SavedMediaLibrary, ListsAFileOnceWithItsPostsAndProtectsWhatIsUsed)
{
    const CreationProject project = creation(QStringLiteral("Teaser"));
    const CreationExport made = recorded(writeMedia(QStringLiteral("Exports/Teaser.mp4")), project.id);
    // Both posts attach the same exported file, which must still appear as a single entry that
    // carries two posts.
    ContentPost first = draft(ContentKind::video, {ContentAttachment::make(*made.file.resolvedURL())});
    first.title = QStringLiteral("First");
    content->savePost(first);
    ContentPost second = draft(ContentKind::video, {ContentAttachment::make(*made.file.resolvedURL())});
    second.title = QStringLiteral("Second");
    content->savePost(second);
    // Marked for all destinations of the second post, which gives its label the ending Posted. The
    // first post stays unmarked and has none.
    for (const ContentDestination destination : second.destinations)
        content->markPosted(second.id, destination, true);
    const ContentAttachment original = ContentAttachment::make(writeMedia(QStringLiteral("Imports/Original.mov")));
    // Keeps an imported original in the library without a post or an export record.
    store->retainMedia({original}, *content);

    auto state = library();
    ASSERT_EQ(state->entries().size(), 2);
    const auto& exported = state->entries().first();
    EXPECT_EQ(exported.file.id, made.id);
    ASSERT_EQ(exported.posts.size(), 2);
    EXPECT_EQ(SavedMediaLibraryState::postLabel(exported.posts.at(0)), QStringLiteral("First · 2025-03-20"));
    // The day is read back from the saved post instead of being written out, so this checks the
    // label's form, not the date.
    EXPECT_EQ(SavedMediaLibraryState::postLabel(exported.posts.at(1)),
              QStringLiteral("Second · ") + content->post(second.id)->plannedDay + QStringLiteral(" · Posted"));
    // Blocked because posts use the file. Being in use does not stop it from being attached to
    // another post.
    EXPECT_FALSE(exported.canTrash);
    EXPECT_TRUE(state->canAttach(exported));
    const auto& kept = state->entries().last();
    EXPECT_EQ(kept.file.isManagedExport, std::optional<bool>(false));
    // No post uses this file. It is protected because it is an original and not an export made by
    // the library.
    EXPECT_FALSE(kept.canTrash);

    state->openPost(second.id);
    EXPECT_EQ(opened, QList<QUuid>{second.id});
}

TEST_F(SavedMediaLibrary, RemovalRunsOnlyWhenConfirmedAndShowsTheLibrarysSentence)
{
    const CreationProject project = creation(QStringLiteral("Teaser"));
    const CreationExport made = recorded(writeMedia(QStringLiteral("Exports/Teaser.mp4")), project.id);
    auto state = library();
    ASSERT_EQ(state->entries().size(), 1);
    EXPECT_TRUE(state->entries().first().canTrash);
    EXPECT_EQ(SavedMediaLibraryState::removalMessage(SavedMediaLibraryState::displayTitle(made)),
              QStringLiteral("Teaser will be removed from Saved media and project export lists. Original footage is kept."));

    // A request only marks the file. Keeping it clears the mark and leaves both the file and its
    // entry alone.
    state->requestTrash(made);
    state->keepFile();
    EXPECT_FALSE(state->trashTarget());
    EXPECT_TRUE(trash.trashed().isEmpty());
    EXPECT_EQ(state->entries().size(), 1);

    // A post that takes the file meanwhile makes the library refuse.
    state->requestTrash(made);
    // The file was free when removal was requested and is in use when it is confirmed. The check
    // therefore has to run at confirmation, as canTrash from the earlier listing is out of date.
    draft(ContentKind::video, {ContentAttachment::make(*made.file.resolvedURL())});
    state->confirmTrash();
    EXPECT_EQ(state->error(), QStringLiteral("Detach this file from all posts first. Imported originals and files used "
                                             "as project footage are kept."));
    // A refusal ends the request too, so trying again takes a new one.
    EXPECT_FALSE(state->trashTarget());

    // Deleting the post frees the file, and the same two steps now succeed.
    content->deletePost(content->posts().first().id);
    state->requestTrash(made);
    state->confirmTrash();
    EXPECT_EQ(trash.trashed(), QList<QUrl>{*made.file.resolvedURL()});
    EXPECT_TRUE(state->entries().isEmpty());
    // A later success keeps the last failure on show.
    EXPECT_TRUE(state->error().has_value());
}
