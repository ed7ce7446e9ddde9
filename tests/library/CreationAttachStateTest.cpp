/*
 * Covers the state behind the sheet that attaches an exported or saved file to a planned post. The
 * state offers unpublished posts, keeps one selection and a replace switch, and reports refusals
 * through an error text. A successful attach changes the post in the content store and then shows
 * up in the fixture's list through a callback. An unwritable library or plan turns attaching off
 * altogether.
 */
#include "library/CreationAttachState.h"

#include "library/CreationLibraryFixture.h"

#include <QSignalSpy>

namespace {

class CreationAttach : public CreationLibraryTest {
protected:
    ContentPost planned(const QString& title, const QString& day, ContentKind kind = ContentKind::idea,
                        const QList<ContentAttachment>& files = {})
    {
        // The post is saved a second time with its title and day and then read back, so a test can
        // compare it with the stored post by plain equality.
        ContentPost post = draft(kind, files);
        post.title = title;
        post.plannedDay = day;
        content->savePost(post);
        return *content->post(post.id);
    }

    // The callback holds the fixture's address, so a sheet must not outlive the test that made it.
    std::unique_ptr<CreationAttachState> sheet(const CreationExport& file, std::optional<QUuid> projectID,
                                               std::optional<QUuid> preferred = std::nullopt)
    {
        return std::make_unique<CreationAttachState>(*store, *content, projectID, file, preferred,
                                                     [this](const QUuid& id) { attached.append(id); });
    }

    // Gets one id for each successful attach and stays empty when attach() returns false.
    QList<QUuid> attached;
};

} // namespace

TEST_F(CreationAttach, OffersUnpublishedPostsByDayThenPlanOrderAndPreselectsOnlyThose)
{
    const CreationProject project = creation(QStringLiteral("Teaser"));
    const CreationExport made = recorded(writeMedia(QStringLiteral("Exports/Teaser.mp4")), project.id);
    // The posts are filed as March, Late, Same day. The expected list starts with the two February
    // posts, and their shared day leaves them in plan order.
    const ContentPost march = planned(QStringLiteral("March"), QStringLiteral("2025-03-02"));
    const ContentPost lateFeb = planned(QStringLiteral("Late"), QStringLiteral("2025-02-28"));
    const ContentPost sameDay = planned(QStringLiteral("Same day"), QStringLiteral("2025-02-28"));
    // Its day is the earliest of all, so it would head the list if published posts were offered.
    const ContentPost published = planned(QStringLiteral("Out"), QStringLiteral("2025-01-01"), ContentKind::video);
    content->markPosted(published.id, ContentDestination::tikTok, true);

    // The preferred post is published and so not among the choices. It is dropped instead of being
    // selected, which leaves nothing to attach to.
    auto state = sheet(made, project.id, published.id);
    EXPECT_EQ(state->postID(), std::nullopt);
    EXPECT_FALSE(state->canAttach());
    EXPECT_EQ(state->choices(), (QList<CreationAttachState::Choice>{
                                    {lateFeb.id, QStringLiteral("2025-02-28 · Late")},
                                    {sameDay.id, QStringLiteral("2025-02-28 · Same day")},
                                    {march.id, QStringLiteral("2025-03-02 · March")},
                                }));
    EXPECT_EQ(sheet(made, project.id, march.id)->postID(), march.id);
    EXPECT_EQ(sheet(made, project.id, QUuid::createUuid())->postID(), std::nullopt);
    EXPECT_FALSE(state->attach());
    EXPECT_TRUE(attached.isEmpty());
}

TEST_F(CreationAttach, TheMediaNoticeCountsAndAnotherPostTurnsReplaceOff)
{
    const CreationProject project = creation(QStringLiteral("Teaser"));
    const CreationExport made = recorded(writeMedia(QStringLiteral("Exports/Teaser.mp4")), project.id);
    const ContentPost full = planned(QStringLiteral("Full"), QStringLiteral("2025-03-01"), ContentKind::images,
                                     {ContentAttachment::make(writeMedia(QStringLiteral("Photos/One.png"))),
                                      ContentAttachment::make(writeMedia(QStringLiteral("Photos/Two.png")))});
    const ContentPost empty = planned(QStringLiteral("Empty"), QStringLiteral("2025-03-02"));
    auto state = sheet(made, project.id);
    QSignalSpy changes(state.get(), &CreationAttachState::changed);

    state->setPostID(full.id);
    EXPECT_EQ(state->mediaNotice(), QStringLiteral("This post already has 2 media file(s)."));
    // The refusal leaves its reason in error() and the post untouched, which the comparison with
    // the earlier copy shows.
    EXPECT_FALSE(state->attach());
    EXPECT_EQ(state->error(), QStringLiteral("This post already has media. Choose Replace existing media to use this "
                                             "export, or choose another post."));
    EXPECT_EQ(content->post(full.id), full);
    state->setReplace(true);
    state->setPostID(empty.id);
    EXPECT_FALSE(state->replace());
    EXPECT_EQ(state->mediaNotice(), std::nullopt);
    // Choosing Full, turning Replace on and choosing Empty account for three signals. The bound is
    // a minimum, so additional signals are allowed.
    EXPECT_GE(changes.count(), 3);

    state->setPostID(full.id);
    // Replace has to be set again because choosing Empty cleared it. Consent to replace one post's
    // media does not carry over to another.
    state->setReplace(true);
    ASSERT_TRUE(state->attach());
    EXPECT_EQ(attached, QList<QUuid>{full.id});
    // Replacing swaps out the whole list: two images become one video, not three files.
    EXPECT_EQ(content->post(full.id)->attachments.size(), 1);
    EXPECT_EQ(content->post(full.id)->attachments.first().resolvedURL(), made.file.resolvedURL());
}

TEST_F(CreationAttach, ASavedFileFollowsTheSavedMediaRulesAndReadOnlyStoresDisableAttaching)
{
    const ContentAttachment still = ContentAttachment::make(writeMedia(QStringLiteral("Photos/Still.png")));
    // A file with no project behind it. The sheet therefore gets no project id, and the refusal
    // below has a shorter text than the one for a creation's export.
    const CreationExport saved{QUuid::createUuid(), clock.now(), still, false};
    const ContentPost video = planned(QStringLiteral("Video"), QStringLiteral("2025-03-01"), ContentKind::video,
                                      {ContentAttachment::make(writeMedia(QStringLiteral("Clips/Video.mp4")))});
    auto state = sheet(saved, std::nullopt);
    state->setPostID(video.id);
    // A media conflict does not disable the action. It is only reported once attach() is tried.
    EXPECT_TRUE(state->canAttach());
    EXPECT_FALSE(state->attach());
    EXPECT_EQ(state->error(), QStringLiteral("Choose Replace existing media to use this file."));

    auto broken = brokenLibrary();
    CreationAttachState readOnly(*broken, *content, std::nullopt, saved, video.id, {});
    // An unwritable library still allows the preselection and blocks only the attaching.
    EXPECT_EQ(readOnly.postID(), video.id);
    EXPECT_FALSE(readOnly.canAttach());
    breakPlanFile();
    // The plan file is broken before this store opens it, because the store is expected to be
    // read-only from the start.
    ContentStore unreadable(QUrl::fromLocalFile(planPath()), clock);
    ASSERT_TRUE(unreadable.readOnly());
    CreationAttachState noPlan(*store, unreadable, std::nullopt, saved, std::nullopt, {});
    noPlan.setPostID(video.id);
    EXPECT_FALSE(noPlan.canAttach());
}
