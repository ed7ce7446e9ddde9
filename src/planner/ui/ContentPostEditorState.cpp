/*
 * Holds the logic behind the post form: edits go through ContentSheetDraft::edit() on a private
 * draft, and the queries derive labels, hints and enabled states from that draft, the store and
 * the export values whenever they are called. The changed() signal tells listeners to read
 * everything again, whether the cause was the draft, the store or the export. save() is the one
 * path that writes to the stores. In export mode it stays shut until setPreparedMedia() has
 * delivered the media.
 */
#include "planner/ui/ContentPostEditorState.h"

#include "library/CreationStore.h"

#include "planner/ContentDates.h"
#include "planner/ContentStore.h"

#include <algorithm>

ContentPostEditorState::ContentPostEditorState(ContentStore& store, CreationStore& creations, ContentPost post,
                                               bool exportingCreation, std::function<void(const ContentPost&)> onSave,
                                               QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_creations(creations)
    , m_exporting(exportingCreation)
    , m_onSave(std::move(onSave))
    , m_sheet(std::move(post), [this] { emit changed(); })
{
    // Store changes are passed straight on as changed() and leave the draft alone. They matter
    // because heading(), canSave() and the fallback of plannedDate() read the store at call time.
    connect(&m_store, &ContentStore::postsChanged, this, &ContentPostEditorState::changed);
    connect(&m_store, &ContentStore::campaignsChanged, this, &ContentPostEditorState::changed);
}

QString ContentPostEditorState::heading() const
{
    return m_store.post(draft().id) ? QStringLiteral("Edit draft") : QStringLiteral("New post");
}

QString ContentPostEditorState::titleHeading() const
{
    return draft().kind == ContentKind::video ? QStringLiteral("Video / post title") : QStringLiteral("Post title");
}

QString ContentPostEditorState::titlePlaceholder() const
{
    return draft().kind == ContentKind::video ? QStringLiteral("Title this video")
                                              : QStringLiteral("Give this post a title");
}

QDate ContentPostEditorState::plannedDate() const
{
    const QDate stored = ContentDates::calendarDate(draft().plannedDay);
    // The fallback is for display only: the draft keeps its stored day text until setPlannedDate()
    // replaces it.
    return stored.isValid() ? stored : ContentDates::calendarDate(m_store.today());
}

QString ContentPostEditorState::exportLabel() const
{
    // Prepared media outranks any status text, so a status that arrives afterwards is stored but
    // does not change this line.
    if (m_prepared)
        return attachedStatus();
    return m_exportStatus.value_or(exportingStatus());
}

QString ContentPostEditorState::exportSymbol() const
{
    return m_prepared ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("film");
}

bool ContentPostEditorState::canSave() const
{
    // Outside export mode only the read-only flag counts. While exporting, a writable store gives
    // false until media is prepared, then true, and false again if the host clears the media.
    return !m_store.readOnly() && (!m_exporting || m_prepared);
}

QString ContentPostEditorState::mediaButtonLabel() const
{
    return draft().attachments.isEmpty() ? QStringLiteral("Choose media…") : QStringLiteral("Change media…");
}

bool ContentPostEditorState::mediaButtonEnabled() const
{
    return !m_store.readOnly();
}

std::optional<QString> ContentPostEditorState::emptyMediaHint() const
{
    if (!draft().attachments.isEmpty())
        return std::nullopt;
    if (draft().kind == ContentKind::video)
        return QStringLiteral("Choose the finished video. A cover image cannot be posted as a video.");
    return QStringLiteral("Attach images or keep this as an idea until it is ready.");
}

bool ContentPostEditorState::showsVideoChoices() const
{
    // Changing the format away from video hides the choices but leaves the variants in the draft,
    // so changing back shows them again.
    return draft().kind == ContentKind::video && draft().videoVariants && !draft().videoVariants->isEmpty();
}

QList<ContentPostEditorState::VideoChoice> ContentPostEditorState::videoChoices() const
{
    QList<VideoChoice> choices;
    for (const ContentAttachment& variant : draft().videoVariants.value_or(QList<ContentAttachment>{}))
        choices.append({variant.id, variant.displayTitle(std::nullopt, draft().title) + QStringLiteral(" · ") + variant.name});
    return choices;
}

std::optional<QUuid> ContentPostEditorState::videoChoice(ContentDestination destination) const
{
    if (draft().platformVideoIDs) {
        const auto stored = draft().platformVideoIDs->constFind(rawValue(destination));
        if (stored != draft().platformVideoIDs->constEnd())
            return *stored;
    }
    // A platform without a stored choice gets here, as does a post without any choice map. The
    // empty check must come first because first() needs at least one element.
    if (!draft().videoVariants || draft().videoVariants->isEmpty())
        return std::nullopt;
    return draft().videoVariants->first().id;
}

void ContentPostEditorState::setTitle(const QString& title)
{
    m_sheet.edit([&](ContentPost& post) { post.title = title; });
}

void ContentPostEditorState::setCampaignID(const QUuid& id)
{
    m_sheet.edit([&](ContentPost& post) { post.campaignID = id; });
}

void ContentPostEditorState::setPlannedDate(const QDate& date)
{
    m_sheet.edit([&](ContentPost& post) {
        // An invalid date leaves the planned day as it was instead of writing an unusable one.
        if (date.isValid())
            post.plannedDay = ContentDates::dayString(date);
    });
}

void ContentPostEditorState::setKind(ContentKind kind)
{
    // The format is fixed while a video export runs, so the call is dropped here too, not just
    // disabled in the form.
    if (!formatEnabled())
        return;
    m_sheet.edit([&](ContentPost& post) { post.kind = kind; });
}

// The list keeps the order in which platforms were switched on, without duplicates. Starting from
// [a, b], switching a off and on again gives [b, a], while switching b on changes nothing.
void ContentPostEditorState::setDestination(ContentDestination destination, bool on)
{
    m_sheet.edit([&](ContentPost& post) {
        if (!on)
            post.destinations.removeAll(destination);
        else if (!post.destinations.contains(destination))
            post.destinations.append(destination);
    });
}

void ContentPostEditorState::setCaption(const QString& caption)
{
    m_sheet.edit([&](ContentPost& post) { post.caption = caption; });
}

void ContentPostEditorState::setFollowsCaption(ContentDestination destination, bool follows)
{
    m_sheet.edit([&](ContentPost& post) { post.followCaption(follows, destination); });
}

void ContentPostEditorState::setPlatformCaption(ContentDestination destination, const QString& caption)
{
    m_sheet.edit([&](ContentPost& post) { post.setCaption(caption, destination); });
}

void ContentPostEditorState::setNotes(const QString& notes)
{
    m_sheet.edit([&](ContentPost& post) { post.notes = notes; });
}

void ContentPostEditorState::setOfferDependent(bool dependent)
{
    m_sheet.edit([&](ContentPost& post) { post.offerDependent = dependent; });
}

// Steps are -1 or 1. With three files, index 1 and step 1 swap items 1 and 2. Index 0 with step -1
// gives -1, and index 2 with step 1 gives 3, so both ends stay put. An unknown id changes nothing.
void ContentPostEditorState::move(const QUuid& id, int step)
{
    m_sheet.edit([&](ContentPost& post) {
        const auto found = std::find_if(post.attachments.begin(), post.attachments.end(),
                                        [&](const ContentAttachment& file) { return file.id == id; });
        if (found == post.attachments.end())
            return;
        const qsizetype index = found - post.attachments.begin();
        const qsizetype other = index + step;
        if (other >= 0 && other < post.attachments.size())
            post.attachments.swapItemsAt(index, other);
    });
}

void ContentPostEditorState::moveEarlier(const QUuid& id)
{
    move(id, -1);
}

void ContentPostEditorState::moveLater(const QUuid& id)
{
    move(id, 1);
}

void ContentPostEditorState::removeReference(const ContentAttachment& file)
{
    m_sheet.edit([&](ContentPost& post) { post.detachMedia(file); });
}

void ContentPostEditorState::chooseVideo(ContentDestination destination, const QUuid& id)
{
    m_sheet.edit([&](ContentPost& post) {
        // The choice map is optional and must exist before the insert.
        if (!post.platformVideoIDs)
            post.platformVideoIDs.emplace();
        post.platformVideoIDs->insert(rawValue(destination), id);
        // A platform with a chosen video must not stay listed as detached, so both fields change
        // in the same edit.
        if (post.detachedMediaDestinations)
            post.detachedMediaDestinations->remove(rawValue(destination));
    });
}

void ContentPostEditorState::replaceDraft(const ContentPost& post)
{
    m_sheet.edit([&](ContentPost& draft) { draft = post; });
}

void ContentPostEditorState::setPreparedMedia(const std::optional<ContentPost>& prepared)
{
    // A repeated value stops here, so a host that reports the same post twice does not merge its
    // media twice.
    if (prepared == m_prepared)
        return;
    // Stored before the edit because the edit reads it, and because listeners that react to
    // changed() ask canSave() and exportLabel(), which depend on it. Clearing it later does not
    // take merged media out of the draft.
    m_prepared = prepared;
    const bool attached =
        m_exporting && m_prepared && m_sheet.edit([this](ContentPost& post) { post.attachExportMedia(*m_prepared); });
    // Covers the cases without a successful edit: not exporting, media cleared, or edit()
    // returning false. The export label and canSave() may still differ, so listeners have to hear
    // about it.
    if (!attached)
        emit changed();
}

void ContentPostEditorState::setExportStatus(const std::optional<QString>& status)
{
    if (status == m_exportStatus)
        return;
    m_exportStatus = status;
    emit changed();
}

bool ContentPostEditorState::cancel()
{
    return m_sheet.cancel();
}

void ContentPostEditorState::keepEditing()
{
    m_sheet.keepEditing();
}

bool ContentPostEditorState::save()
{
    if (!canSave())
        return false;
    return m_sheet.save(
        [this](const ContentPost& post) {
            const ContentPost& opened = original();
            // The comparison includes order, so a mere reordering counts as a change, while a
            // caption edit skips this step. If the post opened with [a, b] and now has [a], both a
            // and b are passed on. This runs before savePost(), so the old files are dealt with
            // before the stored post loses its references.
            if (post.attachments != opened.attachments || post.videoVariants != opened.videoVariants) {
                // Keeps every file the post had in the library's saved media, even one whose
                // reference went.
                m_creations.retainMedia(opened.attachments + opened.videoVariants.value_or(QList<ContentAttachment>{}),
                                        m_store);
            }
            m_store.savePost(post);
        },
        m_onSave);
}
