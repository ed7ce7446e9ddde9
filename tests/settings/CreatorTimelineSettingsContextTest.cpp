/*
 * Follows one context as two editors attach, refresh and detach, checking that a refresh or detach
 * counts only when it comes from the current owner. Each accepted attach, refresh or detach raises
 * the revision by one and emits revisionChanged; an ignored call does neither.
 */
#include "settings/CreatorTimelineSettingsContext.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

class CreatorTimelineSettingsContextTest : public ::testing::Test {
protected:
    CreatorTimelineSettingsContext context;
    // Listens from before the first attach, and needs `context` to be declared ahead of it.
    QSignalSpy published{&context, &CreatorTimelineSettingsContext::revisionChanged};
    QUuid editorA = QUuid::createUuid();
    QUuid editorB = QUuid::createUuid();
    VideoDesign designA;
    VideoDesign designB;

    void SetUp() override
    {
        designA.timelineFPS = 24;
        designB.timelineFPS = 60;
    }
};

TEST_F(CreatorTimelineSettingsContextTest, LastEditorToAttachOwnsItUntilItDetaches)
{
    context.attach(editorA, bindTo(designA));
    context.attach(editorB, bindTo(designB));
    // A has already been replaced, so its detach is ignored: two attaches leave the revision at 2,
    // not 3.
    context.detach(editorA);
    ASSERT_EQ(context.owner(), editorB);
    ASSERT_TRUE(context.project());
    EXPECT_EQ(context.project().get().timelineFPS, 60);
    EXPECT_EQ(context.revision(), 2);

    context.detach(editorB);
    EXPECT_EQ(context.owner(), std::nullopt);
    EXPECT_FALSE(context.project());
    EXPECT_EQ(context.revision(), 3);
    EXPECT_EQ(published.count(), 3);
}

TEST_F(CreatorTimelineSettingsContextTest, OnlyTheOwnerRefreshes)
{
    context.refresh(editorA);
    EXPECT_EQ(context.revision(), 0);
    EXPECT_EQ(published.count(), 0);

    context.attach(editorA, bindTo(designA));
    context.refresh(editorB);
    EXPECT_EQ(context.revision(), 1);
    context.refresh(editorA);
    EXPECT_EQ(context.revision(), 2);
    ASSERT_EQ(published.count(), 2);
    EXPECT_EQ(published.last().first().toInt(), 2);

    context.detach(editorA);
    // With no owner left both calls do nothing: attach, refresh and detach gave 1, 2 and 3, and it
    // stays there.
    context.refresh(editorA);
    context.detach(editorA);
    EXPECT_EQ(context.revision(), 3);
}

TEST_F(CreatorTimelineSettingsContextTest, WritesReachTheAttachedEditor)
{
    context.attach(editorA, bindTo(designA));
    VideoDesign changed = designA;
    changed.timelineFPS = 30;
    context.project().set(changed);
    EXPECT_EQ(designA.timelineFPS, 30);
    // Compares addresses: shared() must hand out one instance.
    EXPECT_EQ(&CreatorTimelineSettingsContext::shared(), &CreatorTimelineSettingsContext::shared());
}

} // namespace
