#include "planner/ContentCalendar.h"
#include "planner/ContentError.h"
#include "planner/ContentPlannerState.h"

#include "library/CreationLibraryFixture.h"

#include "support/EventLoopWait.h"
#include "support/FailureMessage.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using D = ContentDestination;

class ContentPlanner : public CreationLibraryTest {
protected:
    void SetUp() override
    {
        CreationLibraryTest::SetUp();
        state = makeState(*store);
    }

    std::unique_ptr<ContentPlannerState> makeState(CreationStore& creations)
    {
        ContentStore& plans = *content;
        return std::make_unique<ContentPlannerState>(
            plans, [&creations, &plans](const QList<ContentAttachment>& files) { creations.retainMedia(files, plans); },
            clock, uuids);
    }

    ContentCampaign plan(const QString& title, std::optional<QString> targetDay = std::nullopt)
    {
        ContentCampaign made{.title = title, .notes = {}};
        if (targetDay)
            made.song = ContentSongReference{.title = title, .targetReleaseDay = targetDay};
        content->saveCampaign(made);
        return content->campaigns().last();
    }

    ContentPost post(const QString& title, const QString& day, std::optional<QUuid> planID = std::nullopt,
                     QList<D> destinations = {}, std::optional<QUuid> id = std::nullopt)
    {
        ContentPost made{.campaignID = planID.value_or(campaign.id), .title = title};
        if (id)
            made.id = *id;
        made.plannedDay = day;
        made.kind = ContentKind::video;
        made.destinations = std::move(destinations);
        content->savePost(made);
        return *content->post(made.id);
    }

    static QStringList titles(const QList<ContentPost>& posts)
    {
        QStringList names;
        for (const ContentPost& each : posts)
            names.append(each.title);
        return names;
    }

    static QDateTime monthOf(const QString& day) { return ContentCalendar::monthStart(*ContentDates::parse(day)); }

    // Lets the queued follow rule run.
    static void settle() { QCoreApplication::processEvents(); }

    SequentialUuidSource uuids;
    std::unique_ptr<ContentPlannerState> state;
};

TEST_F(ContentPlanner, StartsOnTodayWithEverythingShown)
{
    EXPECT_EQ(state->selectedDay(), QStringLiteral("2025-03-14"));
    EXPECT_EQ(state->month(), monthOf(QStringLiteral("2025-03-14")));
    EXPECT_EQ(state->layout(), ContentPlannerLayout::calendar);
    EXPECT_EQ(state->filter(), QStringLiteral("All posts"));
    EXPECT_EQ(state->filterPicker(), (QStringList{"All posts", "Not posted", "Posted"}));
    EXPECT_EQ(allCases<ContentPlannerLayout>(),
              (QList<ContentPlannerLayout>{ContentPlannerLayout::calendar, ContentPlannerLayout::agenda}));
    EXPECT_EQ(rawValue(ContentPlannerLayout::agenda), QStringLiteral("Agenda"));
    const ContentCampaign second = plan(QStringLiteral("Tour"));
    EXPECT_EQ(state->planPicker(), (QList<ContentPlannerState::PlanRow>{{std::nullopt, QStringLiteral("All plans")},
                                                                        {campaign.id, campaign.title},
                                                                        {second.id, QStringLiteral("Tour")}}));
}

TEST_F(ContentPlanner, PostedMeansARecordForEveryDestination)
{
    ContentPost none{.title = QStringLiteral("none")};
    ContentPost four{.title = QStringLiteral("four")};
    four.destinations = allCases<D>();
    for (const D each : {D::tikTok, D::instagram, D::youtube, D::facebook})
        four.posted.insert(rawValue(each), ContentPublication{});
    ContentPost strayRecord = four;
    strayRecord.destinations = {D::tikTok, D::instagram, D::youtube, D::facebook, D::snapchat};
    strayRecord.posted.insert(QStringLiteral("myspace"), ContentPublication{});
    ContentPost all = four;
    all.posted.insert(rawValue(D::snapchat), ContentPublication{});
    EXPECT_FALSE(ContentPlannerState::isPosted(none));
    EXPECT_FALSE(ContentPlannerState::isPosted(four));
    EXPECT_FALSE(ContentPlannerState::isPosted(strayRecord));
    EXPECT_TRUE(ContentPlannerState::isPosted(all));

    post(QStringLiteral("No destinations"), QStringLiteral("2025-03-01"));
    const ContentPost partly = post(QStringLiteral("Partly"), QStringLiteral("2025-03-02"), {}, {D::tikTok, D::youtube});
    const ContentPost fully = post(QStringLiteral("Fully"), QStringLiteral("2025-03-03"), {}, {D::tikTok});
    content->markPosted(partly.id, D::tikTok, true);
    content->markPosted(fully.id, D::tikTok, true);
    const QList<std::pair<QString, QStringList>> cases{
        {QStringLiteral("All posts"), {"No destinations", "Partly", "Fully"}},
        {QStringLiteral("Not posted"), {"No destinations", "Partly"}},
        {QStringLiteral("Posted"), {"Fully"}},
    };
    for (const auto& [filter, expected] : cases) {
        state->setFilter(filter);
        EXPECT_EQ(titles(state->filteredPosts()), expected) << filter.toStdString();
    }
}

TEST_F(ContentPlanner, SearchesTitleCaptionAndNotesAsTypedAndSortsOrdinally)
{
    const ContentPost caption = post(QStringLiteral("Alpha"), QStringLiteral("2025-03-05"));
    ContentPost changed = caption;
    changed.caption = QStringLiteral("on tour now");
    content->savePost(changed);
    ContentPost notes = post(QStringLiteral("Beta"), QStringLiteral("2025-03-04"));
    notes.notes = QStringLiteral("TOUR dates");
    content->savePost(notes);
    ContentPost script = post(QStringLiteral("Gamma"), QStringLiteral("2025-03-03"));
    script.script = QStringLiteral("tour");
    content->savePost(script);
    post(QStringLiteral("b"), QStringLiteral("2025-03-01"));
    post(QStringLiteral("B"), QStringLiteral("2025-03-01"));
    post(QStringLiteral("Same"), QStringLiteral("2025-03-02"), {}, {}, QUuid(QStringLiteral("0000000b-0000-0000-0000-000000000000")));
    ContentPost later = post(QStringLiteral("Same"), QStringLiteral("2025-03-02"), {}, {},
                             QUuid(QStringLiteral("0000000a-0000-0000-0000-000000000000")));
    later.notes = QStringLiteral("second by id");
    content->savePost(later);

    const QList<std::pair<QString, QStringList>> cases{
        {QString(), {"B", "b", "Same", "Same", "Gamma", "Beta", "Alpha"}},
        {QStringLiteral("Tour"), {"Beta", "Alpha"}},
        {QStringLiteral(" "), {"B", "b", "Same", "Same", "Gamma", "Beta", "Alpha"}},
        {QStringLiteral("tour now "), {"Alpha"}},
        {QStringLiteral("Töur"), {}},
    };
    for (const auto& [search, expected] : cases) {
        state->setSearch(search);
        EXPECT_EQ(titles(state->filteredPosts()), expected) << search.toStdString();
    }
    state->setSearch({});
    EXPECT_EQ(state->filteredPosts()[2].id, later.id);

    // The plan choice narrows the list and moves nothing else.
    const ContentCampaign tour = plan(QStringLiteral("Tour"));
    const ContentPost onTour = post(QStringLiteral("On tour"), QStringLiteral("2025-04-01"), tour.id);
    state->setSelectedDay(QStringLiteral("2025-03-01"));
    state->setCampaignID(tour.id);
    EXPECT_EQ(state->campaign(), tour);
    EXPECT_EQ(titles(state->filteredPosts()), QStringList{"On tour"});
    EXPECT_EQ(state->selectedDay(), QStringLiteral("2025-03-01"));
    EXPECT_EQ(state->layout(), ContentPlannerLayout::calendar);
    state->setCampaignID(QUuid::createUuid());
    EXPECT_EQ(state->campaign(), std::nullopt);
    EXPECT_TRUE(state->filteredPosts().isEmpty());
    EXPECT_EQ(state->selectedPost(), std::nullopt);
}

TEST_F(ContentPlanner, TheSelectedPostFallsBackToTheFirstShownAndDayPostsFollowTheDay)
{
    const ContentPost first = post(QStringLiteral("First"), QStringLiteral("2025-03-01"));
    const ContentPost posted = post(QStringLiteral("Posted"), QStringLiteral("2025-03-02"), {}, {D::tikTok});
    post(QStringLiteral("Again"), QStringLiteral("2025-03-02"));
    post(QStringLiteral("Also"), QStringLiteral("2025-03-02"));
    content->markPosted(posted.id, D::tikTok, true);
    state->setSelectedPostID(posted.id);
    EXPECT_EQ(state->selectedPost()->id, posted.id);
    state->setFilter(QStringLiteral("Not posted"));
    EXPECT_EQ(state->selectedPost()->id, first.id);
    EXPECT_EQ(state->selectedPostID(), posted.id);
    state->setFilter(QStringLiteral("All posts"));
    EXPECT_EQ(state->selectedPost()->id, posted.id);

    state->setSelectedDay(QStringLiteral("2025-03-02"));
    EXPECT_EQ(titles(state->dayPosts()), (QStringList{"Again", "Also"}));
    state->setSelectedDay(QStringLiteral("2025-03-09"));
    EXPECT_TRUE(state->dayPosts().isEmpty());
}

TEST_F(ContentPlanner, ChoosingAPostMovesDayAndMonthOnceTheChangeIsApplied)
{
    const ContentPost june = post(QStringLiteral("June"), QStringLiteral("2025-06-03"));
    state->setSelectedPostID(june.id);
    EXPECT_EQ(state->selectedDay(), QStringLiteral("2025-03-14"));
    settle();
    EXPECT_EQ(state->selectedDay(), QStringLiteral("2025-06-03"));
    EXPECT_EQ(state->month(), monthOf(QStringLiteral("2025-06-01")));

    state->setSelectedPostID(QUuid::createUuid());
    state->setSelectedPostID(std::nullopt);
    settle();
    EXPECT_EQ(state->selectedDay(), QStringLiteral("2025-06-03"));
}

TEST_F(ContentPlanner, NewPostTakesTheChosenPlanElseGeneralAndPlansTheDraft)
{
    plan(QStringLiteral("general"));
    state->setSelectedDay(QStringLiteral("2025-02-30"));
    const QDateTime month = state->month();
    state->newPost();
    ASSERT_TRUE(state->startingPost());
    const QList<ContentCampaign> generals = [&] {
        QList<ContentCampaign> found;
        for (const ContentCampaign& each : content->campaigns())
            if (each.title == QStringLiteral("General"))
                found.append(each);
        return found;
    }();
    ASSERT_EQ(generals.size(), 1);
    ContentPost expected{.id = state->startingPost()->id, .campaignID = generals.first().id};
    expected.plannedDay = QStringLiteral("2025-03-14");
    expected.kind = ContentKind::video;
    EXPECT_EQ(*state->startingPost(), expected);
    EXPECT_EQ(state->selectedDay(), QStringLiteral("2025-03-14"));
    EXPECT_EQ(state->campaignID(), std::nullopt);
    EXPECT_EQ(state->month(), month);
    EXPECT_EQ(content->post(expected.id), std::nullopt);

    // A second call finds "General"; a date given wins; the chosen plan wins over "General".
    state->setStartingPost(std::nullopt);
    state->newPost(ContentDates::parse(QStringLiteral("2025-04-02")));
    EXPECT_EQ(content->campaigns().size(), 3);
    EXPECT_EQ(state->startingPost()->campaignID, generals.first().id);
    EXPECT_EQ(state->selectedDay(), QStringLiteral("2025-04-02"));
    state->setCampaignID(campaign.id);
    state->newPost();
    EXPECT_EQ(state->startingPost()->campaignID, campaign.id);
    EXPECT_EQ(state->startingPost()->plannedDay, QStringLiteral("2025-04-02"));
}

TEST_F(ContentPlanner, NewPostReportsAFailedGeneralSaveAndOpensNothing)
{
    writeBytes(planPath(), readBytes(planPath()) + "\n");
    state->setSelectedDay(QStringLiteral("2025-03-01"));
    state->newPost();
    EXPECT_EQ(state->feedback(), QStringLiteral("The plan file changed outside this window. Reopen the Manager to "
                                                "load it before saving more changes."));
    EXPECT_EQ(state->startingPost(), std::nullopt);
    EXPECT_EQ(state->selectedDay(), QStringLiteral("2025-03-01"));
}

TEST_F(ContentPlanner, DuplicateOpensTheCopyShowingEverythingOrReportsTheFailure)
{
    const ContentPost original = post(QStringLiteral("Teaser"), QStringLiteral("2025-05-20"));
    state->setFilter(QStringLiteral("Posted"));
    state->setSearch(QStringLiteral("zzz"));
    state->setLayout(ContentPlannerLayout::agenda);
    state->duplicate(original);
    ASSERT_TRUE(state->editingPost());
    EXPECT_EQ(state->editingPost()->title, QStringLiteral("Teaser (copy)"));
    EXPECT_EQ(state->selectedPostID(), state->editingPost()->id);
    EXPECT_EQ(state->filter(), QStringLiteral("All posts"));
    EXPECT_EQ(state->search(), QString());
    EXPECT_EQ(state->layout(), ContentPlannerLayout::agenda);
    settle();
    EXPECT_EQ(state->selectedDay(), QStringLiteral("2025-05-20"));
    EXPECT_EQ(state->month(), monthOf(QStringLiteral("2025-05-20")));

    const std::optional<QUuid> selected = state->selectedPostID();
    ContentPost gone = original;
    gone.id = QUuid::createUuid();
    state->duplicate(gone);
    EXPECT_EQ(state->feedback(), QStringLiteral("The post no longer exists."));
    EXPECT_EQ(state->selectedPostID(), selected);
}

TEST_F(ContentPlanner, FocusRulesBringThePlanOrThePostIntoView)
{
    const ContentCampaign single = plan(QStringLiteral("Single"));
    post(QStringLiteral("Later"), QStringLiteral("2025-06-03"), single.id);
    const ContentPost early = post(QStringLiteral("Early"), QStringLiteral("2025-05-28"), single.id);
    const ContentCampaign album = plan(QStringLiteral("Album"), QStringLiteral("2025-09-01"));
    const ContentCampaign bare = plan(QStringLiteral("Bare"));

    const QList<std::pair<QUuid, QString>> cases{
        {single.id, QStringLiteral("2025-05-28")},
        {album.id, QStringLiteral("2025-09-01")},
        {bare.id, QStringLiteral("2025-03-14")},
    };
    for (const auto& [planID, day] : cases) {
        state->setLayout(ContentPlannerLayout::agenda);
        state->setSearch(QStringLiteral("x"));
        state->setFilter(QStringLiteral("Posted"));
        state->setInitialCampaignID(planID);
        EXPECT_EQ(state->campaignID(), planID);
        EXPECT_EQ(state->selectedPostID(), std::nullopt);
        EXPECT_EQ(state->layout(), ContentPlannerLayout::calendar);
        EXPECT_EQ(state->search(), QString());
        EXPECT_EQ(state->filter(), QStringLiteral("All posts"));
        EXPECT_EQ(state->selectedDay(), day);
        EXPECT_EQ(state->month(), monthOf(day));
    }

    // Unknown targets change nothing, the layout included.
    state->setLayout(ContentPlannerLayout::agenda);
    state->setInitialCampaignID(QUuid::createUuid());
    state->setInitialPostID(QUuid::createUuid());
    settle();
    EXPECT_EQ(state->layout(), ContentPlannerLayout::agenda);
    EXPECT_EQ(state->campaignID(), bare.id);

    // Both targets: the post is applied last and wins.
    auto both = makeState(*store);
    both->setInitialCampaignID(album.id);
    both->setInitialPostID(early.id);
    both->appear();
    settle();
    EXPECT_EQ(both->campaignID(), single.id);
    EXPECT_EQ(both->selectedPostID(), early.id);
    EXPECT_EQ(both->layout(), ContentPlannerLayout::agenda);
    EXPECT_EQ(both->selectedDay(), QStringLiteral("2025-05-28"));
    EXPECT_EQ(both->month(), monthOf(QStringLiteral("2025-05-28")));
    EXPECT_EQ(both->selectedPost()->id, early.id);
}

TEST_F(ContentPlanner, EditorResultsSelectWhatWasSaved)
{
    const ContentCampaign tour = plan(QStringLiteral("Tour"));
    state->campaignSaved(tour);
    EXPECT_EQ(state->campaignID(), tour.id);

    const ContentPost saved = post(QStringLiteral("Saved"), QStringLiteral("2025-07-04"));
    state->setLayout(ContentPlannerLayout::agenda);
    state->setSearch(QStringLiteral("x"));
    state->postSaved(saved);
    EXPECT_EQ(state->campaignID(), campaign.id);
    EXPECT_EQ(state->selectedPostID(), saved.id);
    EXPECT_EQ(state->search(), QString());
    EXPECT_EQ(state->selectedDay(), QStringLiteral("2025-07-04"));
    EXPECT_EQ(state->month(), monthOf(QStringLiteral("2025-07-04")));
    EXPECT_EQ(state->layout(), ContentPlannerLayout::agenda);

    state->newPlan();
    ASSERT_TRUE(state->editingCampaign());
    EXPECT_EQ(*state->editingCampaign(), (ContentCampaign{.id = state->editingCampaign()->id, .title = {}, .notes = {}}));
}

TEST_F(ContentPlanner, ANewDraftClosesTheChooserAndOpensTheEditorLaterUnsaved)
{
    state->newPost();
    ContentPost draft = *state->startingPost();
    draft.title = QStringLiteral("From a file");
    state->newPostReady(draft);
    EXPECT_EQ(state->startingPost(), std::nullopt);
    EXPECT_EQ(state->editingPost(), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return state->editingPost().has_value(); }));
    EXPECT_EQ(*state->editingPost(), draft);
    EXPECT_EQ(content->post(draft.id), std::nullopt);
}

TEST_F(ContentPlanner, NewMediaKeepsTheOpenedMediaInTheLibraryThenSavesAndSelects)
{
    const ContentAttachment before = ContentAttachment::make(writeMedia(QStringLiteral("Clips/Before.mp4")));
    const ContentAttachment variant = ContentAttachment::make(writeMedia(QStringLiteral("Clips/Variant.mp4")));
    ContentPost opened = post(QStringLiteral("Teaser"), QStringLiteral("2025-08-08"));
    opened.attachments = {before};
    opened.videoVariants = QList<ContentAttachment>{variant};
    content->savePost(opened);
    opened = *content->post(opened.id);
    state->chooseMedia(opened);
    ContentPost updated = opened;
    updated.replacePostMedia({ContentAttachment::make(writeMedia(QStringLiteral("Clips/After.mp4")))});

    // A read-only library refuses first: nothing is saved and the chooser stays.
    auto broken = brokenLibrary(QStringLiteral("Broken"));
    auto refusing = makeState(*broken);
    refusing->chooseMedia(opened);
    EXPECT_EQ(failureMessage([&] { refusing->mediaReady(updated); }), QStringLiteral("The media library is read-only."));
    EXPECT_EQ(*content->post(opened.id), opened);
    EXPECT_TRUE(refusing->choosingMediaPost());

    state->mediaReady(updated);
    QList<QUuid> kept;
    for (const CreationExport& entry : store->savedExports())
        kept.append(entry.file.id);
    EXPECT_EQ(kept, (QList<QUuid>{before.id, variant.id}));
    EXPECT_EQ(content->post(opened.id)->attachments, updated.attachments);
    EXPECT_EQ(state->selectedPostID(), opened.id);
    EXPECT_EQ(state->choosingMediaPost(), std::nullopt);
    settle();
    EXPECT_EQ(state->selectedDay(), QStringLiteral("2025-08-08"));

    // A refused post save is thrown back too.
    state->chooseMedia(opened);
    EXPECT_EQ(failureMessage([&] { state->mediaReady(updated); }),
              QStringLiteral("This post changed while the editor was open. Reopen it to load the latest version before "
                             "saving."));
    EXPECT_TRUE(state->choosingMediaPost());
}

} // namespace
