#pragma once

#include "planner/ContentPlannerState.h"

#include "library/CreationLibraryFixture.h"

#include "base/UuidSource.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

// The planner's state on a plan store and creation library in one temporary account folder, at
// 2025-03-14 in Chicago, with posts on known days.
class PlannerWorkspaceTest : public CreationLibraryTest {
protected:
    void SetUp() override
    {
        CreationLibraryTest::SetUp();
        makeState(*content);
    }

    void TearDown() override
    {
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.reset();
        CreationLibraryTest::TearDown();
    }

    void makeState(ContentStore& plans)
    {
        view.reset();
        state = std::make_unique<ContentPlannerState>(
            plans, [this, &plans](const QList<ContentAttachment>& files) { store->retainMedia(files, plans); }, clock,
            uuids);
    }

    // A saved post of the plan on the day.
    ContentPost postOn(const QString& day, const QString& title, ContentKind kind = ContentKind::video,
                       const QList<ContentDestination>& destinations = {})
    {
        ContentPost post{.campaignID = campaign.id, .title = title};
        post.plannedDay = day;
        post.kind = kind;
        post.destinations = destinations;
        content->savePost(post);
        return *content->post(post.id);
    }

    // Shows the view in a window of the size and lets its first refresh run.
    void show(QWidget* widget, QSize size)
    {
        view.reset(widget);
        view->resize(size);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        settle();
    }

    // Lets the deferred refreshes and the state's queued rules run.
    static void settle()
    {
        for (int turn = 0; turn < 4; ++turn) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    SequentialUuidSource uuids;
    std::unique_ptr<ContentPlannerState> state;
    std::unique_ptr<QWidget> view;
};
