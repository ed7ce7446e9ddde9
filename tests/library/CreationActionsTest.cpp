/*
 * Covers how a creation gets started, in two layers. One is a small object whose start and open
 * calls are forwarded to callbacks that its owner may or may not have set. The other is a free
 * function that builds a project from an optional post, lets an optional shape callback adjust it
 * and saves it. The returned project is compared with what the store gives back for its id.
 */
#include "CreationLibraryFixture.h"

#include "library/CreationActions.h"
#include "planner/ContentError.h"

#include "support/FailureMessage.h"

namespace {

class CreationActionsTest : public CreationLibraryTest {};

TEST_F(CreationActionsTest, ActionsDoNothingUntilTheWorkspaceSuppliesThem)
{
    // No callback is set yet, and both calls must still return. The recorders are attached only
    // afterwards, so the exact lists at the end also prove that these early requests are not
    // replayed later.
    CreationActions actions;
    actions.start(CreationKind::video, QUuid::createUuid());
    actions.open(QUuid::createUuid());

    QList<std::pair<CreationKind, std::optional<QUuid>>> started;
    QList<QUuid> opened;
    actions.startCreation = [&](CreationKind kind, const std::optional<QUuid>& post) { started.append({kind, post}); };
    actions.openCreation = [&](const QUuid& id) { opened.append(id); };
    const QUuid post = QUuid::createUuid();
    actions.start(CreationKind::graphic, post);
    actions.start(CreationKind::video, std::nullopt);
    actions.open(post);
    EXPECT_EQ(started, (QList<std::pair<CreationKind, std::optional<QUuid>>>{{CreationKind::graphic, post},
                                                                            {CreationKind::video, std::nullopt}}));
    EXPECT_EQ(opened, QList<QUuid>{post});
}

TEST_F(CreationActionsTest, TakesThePostsTitleElseTheFallbackAndLinksEveryGivenPost)
{
    const ContentPost post = draft();
    // This id is in no plan. The title then falls back, but the id is still linked.
    const QUuid missing = QUuid::createUuid();
    struct Case {
        const char* name;
        CreationKind kind;
        std::optional<QUuid> postID;
        QString title;
        QList<QUuid> links;
    };
    const QList<Case> cases{
        {"stored post", CreationKind::video, post.id, QStringLiteral("Teaser"), {post.id}},
        {"post no longer stored", CreationKind::video, missing, QStringLiteral("Untitled video"), {missing}},
        {"no post", CreationKind::graphic, std::nullopt, QStringLiteral("Untitled video"), {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const CreationProject saved = saveStartedCreation(*store, *content, each.kind, each.postID,
                                                          QStringLiteral("Untitled video"));
        EXPECT_EQ(saved.title, each.title);
        EXPECT_EQ(saved.kind, each.kind);
        EXPECT_EQ(saved.linkedPostIDs, each.links);
        // The caller gets the saved value with its revision, which later saves and deletions need.
        EXPECT_TRUE(saved.revision);
        ASSERT_TRUE(store->project(saved.id));
        EXPECT_EQ(*store->project(saved.id), saved);
    }
    // Three cases give three projects, so each call saves exactly once.
    EXPECT_EQ(store->projects().size(), cases.size());
}

TEST_F(CreationActionsTest, TheShapeAppliesBeforeTheSaveAndARefusalSavesNothing)
{
    const CreationProject album = saveStartedCreation(*store, *content, CreationKind::graphic, std::nullopt,
                                                      QStringLiteral("Untitled graphic"), [](CreationProject& project) {
                                                          // The fallback "Untitled graphic" is already in
                                                          // place when this runs, and the new title replaces
                                                          // it before the store sees the project.
                                                          project.title = QStringLiteral("Album artwork");
                                                          project.graphic.format = GraphicFormat::albumArt;
                                                      });
    EXPECT_EQ(store->project(album.id)->title, QStringLiteral("Album artwork"));
    EXPECT_EQ(store->project(album.id)->graphic.format, GraphicFormat::albumArt);

    // A blank fallback reaches the store, which refuses it.
    EXPECT_EQ(failureMessage<ContentError>([&] {
                  saveStartedCreation(*store, *content, CreationKind::video, std::nullopt, QStringLiteral("  "));
              }),
              QStringLiteral("Give this creation a name."));
    // Only the album is left, so the refused video was not stored in part.
    EXPECT_EQ(store->projects().size(), 1);
}

} // namespace
