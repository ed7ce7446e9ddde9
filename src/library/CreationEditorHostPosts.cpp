// Filing finished exports into posts: recording each file, preparing the receiving post while a
// posting export runs, handing the files to the post draft editor and choosing a planned post.

#include "library/CreationEditorHost.h"

#include "library/CreationFailure.h"
#include "library/CreationMediaCleanup.h"
#include "library/CreationPostExport.h"
#include "library/CreationStore.h"

#include "planner/ContentDates.h"
#include "planner/ContentError.h"
#include "planner/ContentStore.h"

#include "base/Clock.h"

#include <QPointer>
#include <QSet>
#include <QTimer>

std::optional<ContentPost> CreationEditorHost::openLinkedPostRecord() const
{
    // With links to a deleted post, a posted one and an unposted one, in that order, the third is
    // returned.
    for (const QUuid& id : m_draft.linkedPostIDs)
        if (auto post = m_content.post(id); post && post->posted.isEmpty())
            return post;
    return std::nullopt;
}

ContentCampaign CreationEditorHost::generalPlan()
{
    const QString title = QStringLiteral("General");
    // The comparison is case-sensitive, so a plan titled "general" does not match and a new one is
    // made.
    for (const ContentCampaign& plan : m_content.campaigns())
        if (plan.title == title)
            return plan;
    ContentCampaign plan{.id = QUuid::createUuid(), .title = title, .notes = {}};
    // Saving comes before returning so that a post given this id refers to a stored plan. An
    // exception passes to the caller, which runs this method inside CreationFailure::of().
    m_content.saveCampaign(plan);
    return plan;
}

ContentPost CreationEditorHost::newVideoPost(const QUuid& campaignID) const
{
    // The post is built in memory only and starts without attachments; nothing is written to the
    // content store here.
    ContentPost post;
    post.id = QUuid::createUuid();
    post.campaignID = campaignID;
    post.title = m_draft.title;
    post.plannedDay = ContentDates::day((clock ? *clock : Clock::system()).now());
    post.kind = ContentKind::video;
    post.destinations = CreationPostExport::destinations(m_draft.video);
    return post;
}

void CreationEditorHost::exported(const QUrl& url)
{
    // The save below covers any pending one, so the timer is stopped first.
    m_saveTimer.stop();
    m_saveScheduled = false;
    const auto failure = CreationFailure::of([&] {
        // addExport() gets only the creation's id and its result replaces the draft, so edits have
        // to reach the store before it runs.
        m_draft = m_store.save(m_draft);
        m_draft = m_store.addExport(url, m_draft.id);
        // The kept edit and the old error are cleared only after both store calls succeed; an
        // exception skips these lines.
        m_store.clearPending(m_recoverySession);
        m_error.reset();
        m_lastUnregisteredExport.reset();
        // This return leaves only the lambda and counts as success. Video files are filed together
        // later by createPostFromExports().
        if (m_draft.kind != CreationKind::graphic)
            return;
        if (auto post = openLinkedPostRecord()) {
            // The new file replaces all attachments, but only in this copy of the post, which then
            // goes to the draft editor.
            post->attachments = {ContentAttachment::make(url)};
            post->kind = ContentKind::images;
            m_preparingExportPost = false;
            m_exportPostDraft = std::move(post);
        } else {
            m_showExports = true;
        }
    });
    if (failure) {
        // The file exists although its record does not, so its URL is kept along with the draft.
        // The error set here also makes a following createPostFromExports() refuse.
        m_store.retainPending(m_draft, m_recoverySession);
        m_lastUnregisteredExport = url;
        m_error = QStringLiteral("The file was exported, but its library record could not be saved: ") + *failure;
    }
    emit changed();
}

void CreationEditorHost::preparePostDuringExport(bool createsNewPost, bool replacing)
{
    // Cleared before anything can fail, so candidates of an earlier export are not offered after
    // this one.
    m_replacedExportCandidates.clear();
    std::optional<ContentCampaign> plan;
    if (const auto failure = CreationFailure::of([&] { plan = generalPlan(); })) {
        setError(failure);
        return;
    }
    m_preparedPostMedia.reset();
    m_postExportStatus = exportingStatus();
    m_preparingExportPost = true;

    std::optional<ContentPost> existing;
    // A post picked through choose() comes first; if it has been deleted since, the open linked
    // post is used instead.
    if (m_exportPostTarget)
        existing = m_content.post(*m_exportPostTarget);
    if (!existing)
        existing = openLinkedPostRecord();

    std::optional<ContentPost> receiving;
    if (!createsNewPost) {
        receiving = existing;
        if (replacing && existing) {
            // Exports and post files are matched by resolved path. If the post uses a.mp4 and the
            // draft has exports a.mp4 and b.mp4, only a.mp4 becomes a candidate.
            QSet<QString> used;
            for (const ContentAttachment& file : CreationMediaCleanup::postFiles(*existing))
                if (const auto location = CreationMediaCleanup::resolvedPath(file))
                    used.insert(*location);
            for (const CreationExport& made : std::as_const(m_draft.exports))
                if (const auto location = CreationMediaCleanup::resolvedPath(made.file); location && used.contains(*location))
                    m_replacedExportCandidates.append(made);
        }
    }
    m_exportPostDraft = receiving ? *receiving : newVideoPost(plan->id);
    // The chosen target serves one export only; left set, it would also receive the next one.
    m_exportPostTarget.reset();
    emit changed();
}

void CreationEditorHost::createPostFromExports(const QList<QUrl>& urls)
{
    std::optional<ContentPost> built;
    const auto failure = CreationFailure::of([&] {
        // Each video profile must have its file: two files for three profiles are refused, as is
        // any run after a recording error.
        if (m_error || urls.isEmpty() || urls.size() != m_draft.video.profiles().size())
            throw ContentError(filesKeptMessage());
        const ContentCampaign plan = generalPlan();
        built = CreationPostExport::draft(m_draft, urls, plan.id, clock ? *clock : Clock::system());
    });
    if (failure) {
        m_error = failure;
        m_postExportStatus = failure;
        if (!m_exportPostDraft)
            m_showExports = true;
    } else if (m_preparingExportPost && m_exportPostDraft) {
        // The editor is open on a draft the user may have changed, so the files are handed over
        // beside it instead of replacing it.
        m_preparedPostMedia = std::move(built);
        m_postExportStatus.reset();
    } else if (m_preparingExportPost) {
        // The editor was closed or its post saved while the export ran, so the exports panel is
        // shown and the editor is not reopened.
        m_showExports = true;
    } else {
        m_exportPostDraft = std::move(built);
    }
    emit changed();
}

void CreationEditorHost::postExportFailed(const QString& message)
{
    m_postExportStatus = message;
    emit changed();
}

void CreationEditorHost::choosePlannedPost(std::function<void()> begin)
{
    m_beginSelectedPostExport = std::move(begin);
    m_choosingExportPost = true;
    emit changed();
}

void CreationEditorHost::choose(const ContentPost& post)
{
    m_exportPostTarget = post.id;
    m_choosingExportPost = false;
    // Emptying the member makes the callback run at most once, and hasSelectedPostExport() is
    // already false when changed() is emitted.
    std::function<void()> begin = std::exchange(m_beginSelectedPostExport, nullptr);
    emit changed();
    // Starting the export needs nothing of the host, so it runs even when the host is gone.
    QTimer::singleShot(postStepDelayMilliseconds, [begin = std::move(begin)] {
        if (begin)
            begin();
    });
}

void CreationEditorHost::onCancel()
{
    m_choosingExportPost = false;
    m_beginSelectedPostExport = nullptr;
    emit changed();
}

void CreationEditorHost::savedExportPost(const ContentPost& post)
{
    m_exportPostDraft.reset();
    if (!m_draft.linkedPostIDs.contains(post.id)) {
        m_draft.linkedPostIDs.append(post.id);
        persist();
    }
    // Taking the candidates out of the member means they are offered once.
    const QList<CreationExport> candidates = std::exchange(m_replacedExportCandidates, {});
    emit changed();
    // The clean-up question comes before the post opens. openPost is captured as a copy, so the
    // post opens even if the host is gone by then.
    QTimer::singleShot(postStepDelayMilliseconds,
                       [self = QPointer<CreationEditorHost>(this), candidates, open = openPost, id = post.id] {
                           if (self && !self->m_left)
                               self->offerOldExportCleanup(candidates);
                           if (open)
                               open(id);
                       });
}

void CreationEditorHost::closeExportPostEditor()
{
    if (!m_exportPostDraft)
        return;
    m_exportPostDraft.reset();
    emit changed();
}
