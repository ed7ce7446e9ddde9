#include "library/CreationEditorHost.h"
#include "library/CreationPostCalendarState.h"

#include "library/CreationLibraryFixture.h"

#include "planner/ContentDates.h"

#include "base/DesktopServices.h"

#include "support/EventLoopWait.h"

#include <QCoreApplication>

// Finished exports filed into new, linked and planned posts, over real stores and files.
class CreationEditorHostPosts : public CreationLibraryTest {
protected:
    void TearDown() override
    {
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        CreationLibraryTest::TearDown();
    }

    std::unique_ptr<CreationEditorHost> host(const CreationProject& project)
    {
        auto made = std::make_unique<CreationEditorHost>(*store, *content, project, false, desktop);
        made->openPost = [this](const QUuid& id) { opened.append(id); };
        made->trash = &trash;
        made->clock = &clock;
        made->confirm = [this](const CreationConfirmation& question) {
            asked.append(question);
            return false;
        };
        return made;
    }

    // A saved video "Teaser" exported for TikTok and YouTube.
    CreationProject video()
    {
        CreationProject project(QStringLiteral("Teaser"), CreationKind::video, clock);
        project.video.destinations = {VideoDestination::tikTok, VideoDestination::youtube};
        return store->save(project);
    }

    // One new file per output profile, under a run's own folder.
    QList<QUrl> files(const CreationProject& project, const QString& run)
    {
        QList<QUrl> urls;
        for (qsizetype index = 0; index < project.video.profiles().size(); ++index)
            urls.append(writeMedia(QStringLiteral("Exports/%1/%2.mp4").arg(run).arg(index)));
        return urls;
    }

    // What the video editor does in a posting run: start, each file, completion.
    static void runExport(CreationEditorHost& editor, bool createsNewPost, bool replacing, const QList<QUrl>& urls)
    {
        editor.preparePostDuringExport(createsNewPost, replacing);
        for (const QUrl& url : urls)
            editor.exported(url);
        editor.createPostFromExports(urls);
    }

    // What the post draft editor does on "Save draft": merges the prepared media and saves.
    ContentPost saveFromEditor(CreationEditorHost& editor)
    {
        ContentPost post = editor.exportPostDraft().value();
        if (editor.preparedPostMedia())
            post.attachExportMedia(*editor.preparedPostMedia());
        content->savePost(post);
        const ContentPost saved = *content->post(post.id);
        editor.savedExportPost(saved);
        return saved;
    }

    QList<ContentCampaign> generalPlans() const
    {
        QList<ContentCampaign> plans;
        for (const ContentCampaign& plan : content->campaigns())
            if (plan.title == QStringLiteral("General"))
                plans.append(plan);
        return plans;
    }

    static QStringList paths(const QList<ContentAttachment>& files)
    {
        QStringList result;
        for (const ContentAttachment& file : files)
            result.append(file.resolvedURL().value().toLocalFile());
        return result;
    }

    static QStringList paths(const QList<QUrl>& urls)
    {
        QStringList result;
        for (const QUrl& url : urls)
            result.append(url.toLocalFile());
        return result;
    }

    // Ends one path: every file recorded, the files in the post, linked once, clean-up then planner.
    void expectFiled(CreationEditorHost& editor, const QList<QUrl>& urls, const ContentPost& saved)
    {
        const CreationProject stored = *store->project(editor.draft().id);
        QStringList recorded;
        for (const CreationExport& made : stored.exports)
            recorded.append(made.file.resolvedURL().value().toLocalFile());
        for (const QString& file : paths(urls))
            EXPECT_EQ(recorded.count(file), 1) << file.toStdString();
        EXPECT_EQ(paths(content->post(saved.id)->videoVariants.value()), paths(urls));
        EXPECT_EQ(stored.linkedPostIDs.count(saved.id), 1);
        ASSERT_TRUE(waitUntil([&] { return opened.contains(saved.id); }));
        EXPECT_EQ(generalPlans().size(), 1);
        EXPECT_FALSE(editor.exportPostDraft());
    }

    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
    QList<QUuid> opened;
    QList<CreationConfirmation> asked;
};

TEST_F(CreationEditorHostPosts, ExportAndCreatePostMakesANewPostEvenWithAnOpenLinkedPost)
{
    content->saveCampaign(ContentCampaign{.title = QStringLiteral("general"), .notes = {}});
    CreationProject project = video();
    const ContentPost linked = draft(ContentKind::video);
    project.linkedPostIDs = {linked.id};
    project = store->save(project);
    auto editor = host(project);

    editor->preparePostDuringExport(true, true);
    ASSERT_EQ(generalPlans().size(), 1);
    const ContentPost& made = editor->exportPostDraft().value();
    EXPECT_NE(made.id, linked.id);
    EXPECT_EQ(made.campaignID, generalPlans().first().id);
    EXPECT_EQ(made.title, QStringLiteral("Teaser"));
    EXPECT_EQ(made.plannedDay, ContentDates::day(clock.now()));
    EXPECT_EQ(made.kind, ContentKind::video);
    EXPECT_EQ(made.destinations, (QList<ContentDestination>{ContentDestination::tikTok, ContentDestination::youtube}));
    EXPECT_TRUE(editor->preparingExportPost());
    EXPECT_EQ(editor->postExportStatus(), CreationEditorHost::exportingStatus());
    EXPECT_TRUE(editor->replacedExportCandidates().isEmpty());

    const QList<QUrl> urls = files(project, QStringLiteral("new"));
    for (const QUrl& url : urls)
        editor->exported(url);
    editor->createPostFromExports(urls);
    EXPECT_FALSE(editor->postExportStatus());
    ASSERT_TRUE(editor->preparedPostMedia());
    const ContentPost saved = saveFromEditor(*editor);
    expectFiled(*editor, urls, saved);
    EXPECT_EQ(store->project(project.id)->linkedPostIDs, (QList<QUuid>{linked.id, saved.id}));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(CreationEditorHostPosts, UpdatingTheLinkedPostOffersItsReplacedExports)
{
    CreationProject project = video();
    const QList<QUrl> earlier = files(project, QStringLiteral("earlier"));
    for (const QUrl& url : earlier)
        store->addExport(url, project.id);
    // Posted once, so skipped; a deleted id is skipped as well.
    const ContentPost posted = draft(ContentKind::video);
    content->markPosted(posted.id, ContentDestination::tikTok, true);
    QList<ContentAttachment> used;
    for (const QUrl& url : earlier)
        used.append(ContentAttachment::make(url));
    ContentPost linked = draft(ContentKind::video, used);
    linked.destinations = {ContentDestination::tikTok, ContentDestination::youtube};
    content->savePost(linked);
    project = *store->project(project.id);
    project.linkedPostIDs = {QUuid::createUuid(), posted.id, linked.id};
    project = store->save(project);
    auto editor = host(project);
    EXPECT_EQ(editor->openLinkedPostRecord()->id, linked.id);

    const QList<QUrl> urls = files(project, QStringLiteral("update"));
    runExport(*editor, false, true, urls);
    EXPECT_EQ(editor->exportPostDraft()->id, linked.id);
    EXPECT_EQ(editor->replacedExportCandidates().size(), earlier.size());
    const qsizetype linksBefore = store->project(project.id)->linkedPostIDs.size();
    const ContentPost saved = saveFromEditor(*editor);
    EXPECT_EQ(saved.id, linked.id);
    expectFiled(*editor, urls, saved);
    EXPECT_EQ(store->project(project.id)->linkedPostIDs.size(), linksBefore);
    // The offer comes before the planner opens the post.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().informative.contains(QStringLiteral("Move %1 unused").arg(earlier.size())));
}

TEST_F(CreationEditorHostPosts, ExportToAPlannedPostFillsTheChosenDraft)
{
    const CreationProject project = video();
    const ContentPost planned = draft(ContentKind::video);
    auto editor = host(project);

    int begun = 0;
    editor->choosePlannedPost([&] { ++begun; });
    EXPECT_TRUE(editor->choosingExportPost());
    editor->choose(planned);
    EXPECT_FALSE(editor->choosingExportPost());
    EXPECT_FALSE(editor->hasSelectedPostExport());
    EXPECT_EQ(editor->exportPostTarget(), planned.id);
    ASSERT_TRUE(waitUntil([&] { return begun == 1; }));

    const QList<QUrl> urls = files(project, QStringLiteral("planned"));
    runExport(*editor, false, false, urls);
    EXPECT_FALSE(editor->exportPostTarget());
    EXPECT_EQ(editor->exportPostDraft()->id, planned.id);
    EXPECT_TRUE(editor->replacedExportCandidates().isEmpty());
    const ContentPost saved = saveFromEditor(*editor);
    expectFiled(*editor, urls, saved);
    EXPECT_EQ(content->post(planned.id)->plannedDay, planned.plannedDay);
}

TEST_F(CreationEditorHostPosts, CancellingTheCalendarStartsNothing)
{
    auto editor = host(video());
    int begun = 0;
    editor->choosePlannedPost([&] { ++begun; });
    editor->onCancel();
    EXPECT_FALSE(editor->choosingExportPost());
    EXPECT_FALSE(editor->hasSelectedPostExport());
    EXPECT_FALSE(editor->exportPostTarget());
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(begun, 0);
}

TEST_F(CreationEditorHostPosts, ADeletedPlannedPostFallsBackToTheLinkedPostOrANewOne)
{
    CreationProject project = video();
    const ContentPost linked = draft(ContentKind::video);
    project.linkedPostIDs = {linked.id};
    project = store->save(project);
    auto editor = host(project);
    ContentPost gone;
    gone.id = QUuid::createUuid();
    editor->choose(gone);
    editor->preparePostDuringExport(false, true);
    EXPECT_EQ(editor->exportPostDraft()->id, linked.id);

    auto unlinked = host(video());
    unlinked->choose(gone);
    unlinked->preparePostDuringExport(false, false);
    EXPECT_NE(unlinked->exportPostDraft()->id, gone.id);
    EXPECT_FALSE(content->post(unlinked->exportPostDraft()->id));
    EXPECT_EQ(generalPlans().size(), 1);
}

TEST_F(CreationEditorHostPosts, APlanThatCannotBeSavedOpensNoPostEditor)
{
    auto editor = host(video());
    breakPlanFile();
    auto broken = std::make_unique<ContentStore>(QUrl::fromLocalFile(planPath()), clock);
    CreationEditorHost other(*store, *broken, editor->draft(), false, desktop);
    other.preparePostDuringExport(true, false);
    EXPECT_TRUE(other.error());
    EXPECT_FALSE(other.exportPostDraft());
    EXPECT_FALSE(other.preparingExportPost());
}

// Refusals of createPostFromExports: the message reaches the error and the editor's status.
struct Refusal {
    const char* name;
    bool editorOpen;
    std::function<void(CreationEditorHost&, QList<QUrl>&)> arrange;
};

class CreationEditorHostRefusals : public CreationEditorHostPosts, public ::testing::WithParamInterface<Refusal> {};

TEST_P(CreationEditorHostRefusals, KeepTheFilesAndSayWhy)
{
    const CreationProject project = video();
    auto editor = host(project);
    if (GetParam().editorOpen)
        editor->preparePostDuringExport(true, false);
    QList<QUrl> urls = files(project, QStringLiteral("run"));
    GetParam().arrange(*editor, urls);
    editor->createPostFromExports(urls);
    const QString expected = CreationEditorHost::filesKeptMessage();
    EXPECT_EQ(editor->error(), expected);
    EXPECT_EQ(editor->postExportStatus(), expected);
    EXPECT_FALSE(editor->preparedPostMedia());
    EXPECT_EQ(editor->showExports(), !GetParam().editorOpen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CreationEditorHostRefusals,
    ::testing::Values(
        Refusal{"NoFiles", true, [](CreationEditorHost&, QList<QUrl>& urls) { urls.clear(); }},
        Refusal{"OneFileShort", true, [](CreationEditorHost&, QList<QUrl>& urls) { urls.removeLast(); }},
        Refusal{"OneFileTooMany", false, [](CreationEditorHost&, QList<QUrl>& urls) { urls.append(urls.first()); }},
        Refusal{"AnErrorStands", false,
                [](CreationEditorHost& editor, QList<QUrl>&) { editor.exported(QUrl::fromLocalFile(QStringLiteral("/none"))); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CreationEditorHostPosts, AnEditorClosedBeforeCompletionGetsNothing)
{
    const CreationProject project = video();
    auto editor = host(project);
    editor->preparePostDuringExport(true, false);
    editor->closeExportPostEditor();
    const QList<QUrl> urls = files(project, QStringLiteral("closed"));
    editor->createPostFromExports(urls);
    EXPECT_FALSE(editor->preparedPostMedia());
    EXPECT_FALSE(editor->exportPostDraft());
    EXPECT_TRUE(editor->showExports());
}

TEST_F(CreationEditorHostPosts, AVideoExportOnlyRecordsTheFileOnce)
{
    const CreationProject project = video();
    auto editor = host(project);
    editor->setTitle(QStringLiteral("Teaser cut"));
    ASSERT_TRUE(editor->saveScheduled());
    const QUrl url = writeMedia(QStringLiteral("Exports/one.mp4"));
    editor->exported(url);
    editor->exported(url);
    EXPECT_FALSE(editor->saveScheduled());
    const CreationProject stored = *store->project(project.id);
    EXPECT_EQ(stored.title, QStringLiteral("Teaser cut"));
    EXPECT_EQ(stored.exports.size(), 1);
    EXPECT_FALSE(editor->exportPostDraft());
    EXPECT_FALSE(editor->showExports());
}

TEST_F(CreationEditorHostPosts, AFailedRecordKeepsTheDraftAndOffersTheFile)
{
    const CreationProject project = video();
    auto editor = host(project);
    editor->setTitle(QStringLiteral("Unsaved title"));
    const QUrl missing = QUrl::fromLocalFile(path(QStringLiteral("Exports/missing.mp4")));
    editor->exported(missing);
    ASSERT_TRUE(editor->error());
    EXPECT_TRUE(editor->error()->startsWith(
        QStringLiteral("The file was exported, but its library record could not be saved: ")));
    EXPECT_EQ(editor->lastUnregisteredExport(), missing);
    ASSERT_TRUE(store->pendingEdit(project.id));
    EXPECT_EQ(store->pendingEdit(project.id)->project.title, QStringLiteral("Unsaved title"));
}

TEST_F(CreationEditorHostPosts, AGraphicExportFillsTheOpenLinkedPostWithExactlyTheImage)
{
    CreationProject project = creation(QStringLiteral("Poster"), CreationKind::graphic);
    const ContentPost linked = draft(ContentKind::video, {ContentAttachment::make(writeMedia(QStringLiteral("old.mp4")))});
    project.linkedPostIDs = {linked.id};
    project = store->save(project);
    auto editor = host(project);
    const QUrl image = writeMedia(QStringLiteral("Exports/poster.png"));
    editor->exported(image);
    ASSERT_TRUE(editor->exportPostDraft());
    EXPECT_EQ(editor->exportPostDraft()->id, linked.id);
    EXPECT_EQ(editor->exportPostDraft()->kind, ContentKind::images);
    EXPECT_EQ(paths(editor->exportPostDraft()->attachments), QStringList{image.toLocalFile()});
    EXPECT_FALSE(editor->preparingExportPost());

    auto lone = host(creation(QStringLiteral("Flyer"), CreationKind::graphic));
    lone->exported(writeMedia(QStringLiteral("Exports/flyer.png")));
    EXPECT_FALSE(lone->exportPostDraft());
    EXPECT_TRUE(lone->showExports());
}

TEST_F(CreationEditorHostPosts, TheCalendarListsVideoDraftsThatStillNeedMedia)
{
    const QUrl kept = writeMedia(QStringLiteral("kept.mp4"));
    const QUrl removed = writeMedia(QStringLiteral("removed.mp4"));
    const ContentPost bare = draft(ContentKind::video);
    const ContentAttachment removedFile = ContentAttachment::make(removed);
    const ContentPost lostFile = draft(ContentKind::video, {removedFile});
    draft(ContentKind::video, {removedFile, ContentAttachment::make(kept)});
    ASSERT_TRUE(QFile::remove(removed.toLocalFile()));
    draft(ContentKind::images);
    draft(ContentKind::idea);
    const ContentPost posted = draft(ContentKind::video);
    content->markPosted(posted.id, ContentDestination::tikTok, true);

    CreationPostCalendarState calendar(*content, clock);
    QList<QUuid> ids;
    for (const ContentPost& post : calendar.eligible())
        ids.append(post.id);
    EXPECT_EQ(ids, (QList<QUuid>{bare.id, lostFile.id}));

    // Posts saved elsewhere while the sheet is open appear at once.
    const ContentPost later = draft(ContentKind::video);
    EXPECT_EQ(calendar.eligible().size(), 3);
    EXPECT_EQ(calendar.eligible().last().id, later.id);
}
