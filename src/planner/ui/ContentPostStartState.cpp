/*
 * Holds the draft and the answers given so far, and turns them into a post with attached files, a
 * new project or a continued one. The current step is not stored but worked out from m_kind and
 * m_browsingProjects, and changed tells the view to read everything again. attach gives the draft
 * to the ready callback without saving it. create and continueProject save it first, because the
 * editor needs the stored post's id, then ask for the sheet to close and start the editor after a
 * delay. Exceptions caught on the way become the error text.
 */
#include "planner/ui/ContentPostStartState.h"

#include "library/CreationPostExport.h"
#include "library/CreationStore.h"

#include "planner/ContentError.h"
#include "planner/ContentStore.h"
#include "planner/IcuText.h"

#include "import/MediaContentType.h"

#include "base/UserFacingError.h"

#include <QFileInfo>
#include <QTimer>


#include <algorithm>
#include <exception>

namespace {

// An exception that carries a message for users supplies that text; for others what() is read as
// UTF-8.
QString failureMessage(const std::exception& failure)
{
    if (const auto* userFacing = dynamic_cast<const UserFacingError*>(&failure))
        return userFacing->message();
    return QString::fromUtf8(failure.what());
}

} // namespace

ContentPostStartState::ContentPostStartState(ContentStore& store, CreationStore& creations, Setup setup,
                                             QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_creations(creations)
    , m_draft(std::move(setup.draft))
    , m_preservePostDetails(setup.preservePostDetails)
    , m_ready(std::move(setup.ready))
    , m_leaveEditor(std::move(setup.leaveEditor))
    , m_actions(std::move(setup.actions))
    , m_fileDialogs(std::move(setup.fileDialogs))
{
    // Reads m_draft because setup.draft has already been moved from. A draft of video or images
    // then starts at the second step; an idea has no matching kind and starts at the first.
    if (m_preservePostDetails)
        m_kind = creationKind(m_draft.kind);
    // Signals are forwarded to changed directly, so an update in either store makes the view read
    // the state again.
    for (auto signal : {&CreationStore::projectsChanged, &CreationStore::readOnlyChanged})
        connect(&m_creations, signal, this, &ContentPostStartState::changed);
    connect(&m_store, &ContentStore::postsChanged, this, &ContentPostStartState::changed);
}

ContentPostStartState::~ContentPostStartState() = default;

ContentPostStartState::Step ContentPostStartState::step() const
{
    // A missing kind outranks the browsing flag: the project list needs a kind to filter by.
    if (!m_kind)
        return Step::what;
    return m_browsingProjects ? Step::projects : Step::how;
}

QString ContentPostStartState::title() const
{
    return title(step());
}

QString ContentPostStartState::title(Step step)
{
    switch (step) {
    case Step::what:
        return QStringLiteral("What are you posting?");
    case Step::how:
        return QStringLiteral("How would you like to start?");
    case Step::projects:
        return QStringLiteral("Continue a project");
    }
    return {};
}

bool ContentPostStartState::choicesEnabled() const
{
    // Both stores must be writable, since continuing a project can write to the post store and the
    // creation store.
    return !m_store.readOnly() && !m_creations.readOnly();
}

QList<ContentDestination> ContentPostStartState::platforms(CreationKind kind)
{
    if (kind == CreationKind::video)
        return allCases<ContentDestination>();
    return {ContentDestination::instagram, ContentDestination::facebook};
}

std::optional<CreationKind> ContentPostStartState::creationKind(ContentKind kind)
{
    switch (kind) {
    case ContentKind::video:
        return CreationKind::video;
    case ContentKind::images:
        return CreationKind::graphic;
    case ContentKind::idea:
        break;
    }
    return std::nullopt;
}

QString ContentPostStartState::attachTitle(CreationKind kind)
{
    return kind == CreationKind::video ? QStringLiteral("Add a video to post") : QStringLiteral("Add a photo or graphic");
}

QString ContentPostStartState::attachDetail(CreationKind kind)
{
    return kind == CreationKind::video
        ? QStringLiteral("Choose a video you\u2019ve already made, here or in another app.")
        : QStringLiteral("Choose an image you\u2019ve already made or a photo from your computer.");
}

QString ContentPostStartState::createTitle(CreationKind kind)
{
    return kind == CreationKind::video ? QStringLiteral("Create a new video project")
                                       : QStringLiteral("Create a new graphic");
}

QString ContentPostStartState::panelTitle(CreationKind kind)
{
    return kind == CreationKind::video ? QStringLiteral("Choose a finished video")
                                       : QStringLiteral("Choose a graphic or photo");
}

FileDialogRequest ContentPostStartState::panelRequest(CreationKind kind)
{
    FileDialogRequest request;
    request.title = panelTitle(kind);
    request.nameFilters = MediaContentTypes::nameFilters(
        {kind == CreationKind::video ? MediaContentType::movie : MediaContentType::image});
    // Several images may go into one post, but just one video.
    request.multipleSelection = kind == CreationKind::graphic;
    return request;
}

// ---- the Projects step ----

QList<CreationProject> ContentPostStartState::projects() const
{
    QList<CreationProject> shown;
    if (!m_kind)
        return shown;
    for (const CreationProject& project : m_creations.projects()) {
        if (!project.archived && project.kind == *m_kind)
            shown.append(project);
    }
    // Newest first; the stable sort keeps projects with equal times in the order the store gave
    // them.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const CreationProject& left, const CreationProject& right) { return left.updated > right.updated; });
    return shown;
}

QString ContentPostStartState::noProjectsText(CreationKind kind)
{
    // The label is put in lower case because it stands in the middle of the sentence.
    return QStringLiteral("No saved ") + label(kind).toLower() + QStringLiteral(" projects yet. Go back to create one.");
}

QString ContentPostStartState::projectDetail(const QDateTime& updated, const QString& locale,
                                             const std::optional<QTimeZone>& zone)
{
    return QStringLiteral("Continue editing \u00b7 ") + IcuText::localeDate(updated, locale, zone);
}

// ---- intents ----

void ContentPostStartState::choose(CreationKind kind)
{
    // Setting the kind is what moves step() on from the first question.
    m_kind = kind;
    m_draft.kind = kind == CreationKind::video ? ContentKind::video : ContentKind::images;
    // The platforms follow the kind, replacing the draft's own, unless the post's details are to
    // be kept.
    if (!m_preservePostDetails)
        m_draft.destinations = platforms(kind);
    emit changed();
}

void ContentPostStartState::back()
{
    // Goes back one level: from the projects to the second step, from there to the first. The
    // draft is not rolled back; the next choose overwrites its kind.
    if (m_browsingProjects)
        m_browsingProjects = false;
    else
        m_kind.reset();
    emit changed();
}

void ContentPostStartState::browseProjects()
{
    m_browsingProjects = true;
    emit changed();
}

void ContentPostStartState::attach(CreationKind kind, QWidget* panelParent)
{
    if (!m_fileDialogs)
        return;
    const QList<QUrl> chosen = m_fileDialogs->openFiles(panelParent, panelRequest(kind));
    // An empty selection, as after cancelling the dialog, leaves the draft and the error as they
    // were.
    if (chosen.isEmpty())
        return;
    // The attachments are collected apart from the draft, so one file that fails drops the whole
    // selection and the draft keeps its previous media.
    QList<ContentAttachment> files;
    for (const QUrl& url : chosen) {
        try {
            files.append(ContentAttachment::make(url));
        } catch (const std::exception& failure) {
            setError(failureMessage(failure));
            return;
        }
    }
    m_draft.replacePostMedia(files);
    // A title already there is kept. Otherwise the first file names the post, losing just its last
    // extension: "Summer.final.mp4" gives "Summer.final".
    if (m_draft.title.isEmpty())
        m_draft.title = QFileInfo(chosen.first().toLocalFile()).completeBaseName();
    emit changed();
    // The callback may throw, for instance when the post is refused. The draft keeps the new media
    // in that case. This path does not ask for the sheet to close; that is left to the callback's
    // side.
    try {
        if (m_ready)
            m_ready(m_draft);
    } catch (const std::exception& failure) {
        setError(failureMessage(failure));
    }
}

void ContentPostStartState::create(CreationKind kind)
{
    ContentPost saved;
    try {
        saved = saveDraft(kind == CreationKind::video ? newVideoTitle() : newGraphicTitle());
    } catch (const std::exception& failure) {
        setError(failureMessage(failure));
        return;
    }
    // The lambda copies the actions and the id rather than capturing this, because the state may
    // be gone by the time it runs.
    handOver([actions = m_actions, kind, postID = saved.id] { actions.start(kind, postID); });
}

void ContentPostStartState::continueProject(const CreationProject& project)
{
    // Graphic projects leave the destinations alone; video projects supply their own, unless the
    // details are to be kept.
    if (!m_preservePostDetails && project.kind == CreationKind::video)
        m_draft.destinations = CreationPostExport::destinations(project.video);
    ContentPost saved;
    try {
        saved = saveDraft(project.title);
    } catch (const std::exception& failure) {
        setError(failureMessage(failure));
        return;
    }
    // Links the post once: a project that already lists the id is not saved again. The link goes
    // into a copy, as the parameter is const. If this save fails, the post stored above remains,
    // the sheet stays open and the error is shown.
    if (!project.linkedPostIDs.contains(saved.id)) {
        CreationProject linked = project;
        linked.linkedPostIDs.append(saved.id);
        try {
            m_creations.save(linked);
        } catch (const std::exception& failure) {
            setError(failureMessage(failure));
            return;
        }
    }
    handOver([actions = m_actions, projectID = project.id] { actions.open(projectID); });
}

ContentPost ContentPostStartState::saveDraft(const QString& title)
{
    // The title passed in is a fallback for an untitled draft.
    if (m_draft.title.isEmpty())
        m_draft.title = title;
    // A draft whose media differ from the stored post's keeps the stored media in the library
    // first, as the post editor's own save does.
    if (const std::optional<ContentPost> stored = m_store.post(m_draft.id)) {
        // Must come before savePost, after which the store no longer gives the old attachments. A
        // post that is not stored yet has nothing to retain.
        if (stored->attachments != m_draft.attachments || stored->videoVariants != m_draft.videoVariants)
            m_creations.retainMedia(stored->attachments + stored->videoVariants.value_or(QList<ContentAttachment>()),
                                    m_store);
    }
    m_store.savePost(m_draft);
    // Reads the post back to confirm that it was stored. If it is absent this throws, and the
    // callers show the message instead of opening an editor.
    const std::optional<ContentPost> stored = m_store.post(m_draft.id);
    if (!stored)
        throw ContentError(notSavedMessage());
    // The draft takes over the stored form, so a later save compares against what the store really
    // holds.
    m_draft = *stored;
    emit changed();
    return m_draft;
}

void ContentPostStartState::setError(const QString& message)
{
    m_error = message;
    emit changed();
}

void ContentPostStartState::handOver(std::function<void()> step)
{
    // The order matters: the sheet is asked to close, the current editor is left, and then the
    // next one opens. m_leaveEditor is read after the signal, so a receiver may close the sheet
    // but must not delete this object at once.
    emit dismissRequested();
    if (m_leaveEditor)
        m_leaveEditor();
    // No context object is given, so the step still runs if this object has been destroyed in the
    // meantime. It must therefore not capture this.
    QTimer::singleShot(handOverMilliseconds, std::move(step));
}
