/*
 * Keeps the view state of one post's detail, works out what its buttons and banners may show, and
 * forwards edits to two stores. Store calls run through attempt(), which turns a refusal into the
 * feedback text; they leave the held post alone, and its new value comes in through setPost().
 * Opening a platform's page is tracked by request id from startOpening() to finishOpening(), and
 * while one is pending busy() disables most actions. State changes emit changed(), after which a
 * listener reads everything again.
 */
#include "library/ContentPostDetailState.h"

#include "library/CreationStore.h"

#include "planner/ContentDates.h"
#include "planner/ContentPostNotes.h"
#include "planner/ContentStore.h"

#include "base/Clock.h"
#include "base/EnumRaw.h"
#include "base/FileTrash.h"
#include "base/Pasteboard.h"
#include "base/UserFacingError.h"

// The day is taken once here and stays put until refreshToday(), so the date rules below agree
// with each other even past midnight.
ContentPostDetailState::ContentPostDetailState(ContentStore& store, CreationStore& creations, ContentPost post,
                                               const Clock& clock, FileTrash& trash)
    : m_store(store)
    , m_creations(creations)
    , m_post(std::move(post))
    , m_clock(clock)
    , m_trash(trash)
    , m_today(ContentDates::day(clock.now()))
{
}

// Setting an equal value is silent, so a listener may write back what it has just read without
// starting a loop.
template <typename T>
void ContentPostDetailState::update(T& member, const T& value)
{
    if (member == value)
        return;
    member = value;
    emit changed();
}

// Catches UserFacingError alone; other exceptions pass through to the caller. Success leaves the
// feedback as it was, so an older message stays.
template <typename F>
bool ContentPostDetailState::attempt(F&& call)
{
    try {
        call();
        return true;
    } catch (const UserFacingError& error) {
        setFeedback(error.message());
        return false;
    }
}

// An equal post returns early and keeps the pending opens. Otherwise the request ids go, so
// finishOpening() refuses late answers, and changed() comes last, when all fields fit the new
// post.
void ContentPostDetailState::setPost(const ContentPost& post)
{
    if (post == m_post)
        return;
    m_post = post;
    m_openingIDs.clear();
    m_statuses.clear();
    m_opening.clear();
    m_offerOpeningID.reset();
    m_feedback.reset();
    emit changed();
}

// Unlike setPost(), this keeps the platform statuses and the feedback text.
void ContentPostDetailState::leave()
{
    m_openingIDs.clear();
    m_opening.clear();
    m_offerOpeningID.reset();
    emit changed();
}

void ContentPostDetailState::setFeedback(const std::optional<QString>& message) { update(m_feedback, message); }
void ContentPostDetailState::setPreparing(bool preparing) { update(m_preparing, preparing); }
void ContentPostDetailState::setLaunchVisible(bool visible) { update(m_launchVisible, visible); }
void ContentPostDetailState::setCheckedAccounts(const QSet<ContentDestination>& accounts)
{
    update(m_checkedAccounts, accounts);
}
void ContentPostDetailState::setConfirmLaunch(bool shown) { update(m_confirmLaunch, shown); }
void ContentPostDetailState::setLinkDestination(const std::optional<ContentDestination>& destination)
{
    update(m_linkDestination, destination);
}
void ContentPostDetailState::setConfirmDelete(bool shown) { update(m_confirmDelete, shown); }
void ContentPostDetailState::setTrashMedia(const std::optional<ContentAttachment>& file) { update(m_trashMedia, file); }
void ContentPostDetailState::setOfferOpeningID(const std::optional<QUuid>& request)
{
    update(m_offerOpeningID, request);
}
void ContentPostDetailState::refreshToday() { update(m_today, ContentDates::day(m_clock.now())); }

// A second start for the same platform replaces the id, so the first request's answer is then
// refused. Without a status, the platform's earlier one stays on show.
void ContentPostDetailState::startOpening(ContentDestination destination, const QUuid& request,
                                          const std::optional<QString>& status)
{
    const QString key = rawValue(destination);
    m_opening.insert(key);
    m_openingIDs.insert(key, request);
    if (status)
        m_statuses.insert(key, *status);
    emit changed();
}

bool ContentPostDetailState::finishOpening(ContentDestination destination, const QUuid& request, const QString& status)
{
    const QString key = rawValue(destination);
    // value() gives a null id for a missing key, which would equal a null request; the contains()
    // test rules that match out.
    if (m_openingIDs.value(key) != request || !m_openingIDs.contains(key))
        return false;
    m_openingIDs.remove(key);
    m_opening.remove(key);
    m_statuses.insert(key, status);
    emit changed();
    return true;
}

bool ContentPostDetailState::readOnly() const { return m_store.readOnly(); }

// Keeps the order of the post's destinations. Posting records are keyed by the platform's raw
// value, hence the conversion.
QList<ContentDestination> ContentPostDetailState::unposted() const
{
    QList<ContentDestination> result;
    for (ContentDestination destination : m_post.destinations) {
        if (!m_post.posted.contains(rawValue(destination)))
            result.append(destination);
    }
    return result;
}

bool ContentPostDetailState::isMediaReady(ContentDestination destination) const
{
    const QList<ContentAttachment> files = m_post.attachmentsFor(destination);
    // No files counts as not ready; without this test the loop would pass an empty list.
    if (files.isEmpty())
        return false;
    for (const ContentAttachment& file : files) {
        if (!file.resolvedURL())
            return false;
    }
    return true;
}

QString ContentPostDetailState::postedCounter() const
{
    return QStringLiteral("%1 of %2 posted").arg(m_post.posted.size()).arg(m_post.destinations.size());
}

// Posting records aren't consulted, so a platform already marked as posted can still pass.
bool ContentPostDetailState::canPostTo(ContentDestination destination) const
{
    return !readOnly() && !busy() && isMediaReady(destination);
}

bool ContentPostDetailState::canDetachMedia() const { return canRecord() && !m_creations.readOnly(); }

bool ContentPostDetailState::sharesMetaComposer() const
{
    return m_post.destinations.contains(ContentDestination::instagram)
        && m_post.destinations.contains(ContentDestination::facebook);
}

// Recognises an untitled file by this exact heading, so a different fallback wording from
// mediaTitle() would hide the action.
std::optional<QString> ContentPostDetailState::titleAction(const ContentAttachment& file) const
{
    if (hasRecords() || mediaTitle(file) != QStringLiteral("Untitled media"))
        return std::nullopt;
    return m_post.kind == ContentKind::video ? QStringLiteral("Title this video…") : QStringLiteral("Title this image…");
}

bool ContentPostDetailState::offerCheckedToday() const { return m_post.offerCheckedDay == m_today; }

// One platform without usable media blocks the whole launch. With two waiting and one of them
// ready, this is false while canPostTo() can be true for the ready one.
bool ContentPostDetailState::canPost() const
{
    const QList<ContentDestination> waiting = unposted();
    if (readOnly() || waiting.isEmpty() || busy())
        return false;
    for (ContentDestination destination : waiting) {
        if (!isMediaReady(destination))
            return false;
    }
    return true;
}

bool ContentPostDetailState::canEdit() const { return !readOnly() && !hasRecords() && !busy(); }
// Neither posting records nor a running hand-off prevents duplicating; history blocks editing, and
// the copy is the way on from there.
bool ContentPostDetailState::canDuplicate() const { return !readOnly(); }
bool ContentPostDetailState::canMoveToToday() const { return !readOnly() && !busy(); }
bool ContentPostDetailState::canChangeMedia() const { return !readOnly() && !hasRecords(); }

// A planned day that can't be parsed falls back to the clock's current time, so the line still
// shows a date.
QString ContentPostDetailState::summaryLine() const
{
    const QDateTime day = ContentDates::parse(m_post.plannedDay).value_or(m_clock.now());
    return ContentDates::display(day) + QStringLiteral(" · ") + label(m_post.kind) + QStringLiteral(" · ")
        + m_post.status(m_today);
}

std::optional<QString> ContentPostDetailState::originallyPlannedLine() const
{
    if (!m_post.originalPlannedDay || *m_post.originalPlannedDay == m_post.plannedDay)
        return std::nullopt;
    return QStringLiteral("Originally planned for ") + *m_post.originalPlannedDay;
}

std::optional<QString> ContentPostDetailState::overdueBanner() const
{
    // The comparison is strict, so a post planned for today isn't overdue. Days compare as text,
    // which relies on a day format that sorts by date.
    if (!(m_post.plannedDay < m_today) || m_post.isFullyPosted())
        return std::nullopt;
    return hasRecords() ? waitingBanner() : notPostedBanner();
}

bool ContentPostDetailState::showsMediaWarning() const
{
    if (m_post.isFullyPosted())
        return false;
    const QList<ContentDestination> waiting = unposted();
    // Nothing is waiting, yet the post doesn't count as fully posted; canPost() is false here too,
    // so the warning goes with a disabled button.
    if (waiting.isEmpty())
        return true;
    for (ContentDestination destination : waiting) {
        if (!isMediaReady(destination))
            return true;
    }
    return false;
}

QList<CreationProject> ContentPostDetailState::linkedCreations() const
{
    QList<CreationProject> result;
    for (const CreationProject& project : m_creations.projects()) {
        if (!project.archived && project.linkedPostIDs.contains(m_post.id))
            result.append(project);
    }
    return result;
}

namespace {

std::optional<QUrl> standardized(const ContentAttachment& file)
{
    const std::optional<QUrl> url = file.resolvedURL();
    if (!url)
        return std::nullopt;
    return url->adjusted(QUrl::NormalizePathSegments);
}

} // namespace

// Looks for the project that exported this file, so its title can serve in the heading. Archived
// projects are searched too, unlike in linkedCreations().
QString ContentPostDetailState::mediaTitle(const ContentAttachment& file) const
{
    std::optional<QString> projectTitle;
    std::optional<std::optional<QUrl>> fileURL; // resolved once, when first needed
    for (const CreationProject& project : m_creations.projects()) {
        for (const CreationExport& entry : project.exports) {
            // Empty bookmarks must not match each other, or unrelated files without one would
            // share a title.
            bool matches = !file.bookmark.isEmpty() && entry.file.bookmark == file.bookmark;
            // Names are compared first, so files are resolved just for likely matches.
            if (!matches && entry.file.name == file.name) {
                if (const std::optional<QUrl> exported = standardized(entry.file)) {
                    if (!fileURL)
                        fileURL = standardized(file);
                    // The outer optional tells whether resolving was tried, the inner one whether
                    // it worked; a file that doesn't resolve never matches by location.
                    matches = *fileURL && **fileURL == *exported;
                }
            }
            if (matches) {
                projectTitle = project.title;
                break;
            }
        }
        // The break above leaves the inner loop alone; this one ends the search, so the first
        // matching project wins.
        if (projectTitle)
            break;
    }
    return file.displayTitle(projectTitle, m_post.title);
}

// The list is a snapshot: platforms recorded as posted later stay in it until the launchpad is
// opened again.
void ContentPostDetailState::startPosting()
{
    m_launchDestinations = unposted();
    m_checkedAccounts.clear();
    m_launchVisible = true;
    emit changed();
}

void ContentPostDetailState::startPosting(ContentDestination destination)
{
    m_launchDestinations = {destination};
    m_checkedAccounts.clear();
    m_launchVisible = true;
    emit changed();
}

void ContentPostDetailState::copyCaption(ContentDestination destination, Pasteboard& pasteboard)
{
    pasteboard.replaceContents(QStringLiteral("text/plain"), m_post.captionFor(destination).toUtf8());
    setFeedback(label(destination) + QStringLiteral(" caption copied."));
}

// The result of attempt() isn't needed: a refusal is already in the feedback, and m_post changes
// when setPost() brings the saved value.
void ContentPostDetailState::setPosted(ContentDestination destination, bool posted)
{
    attempt([&] { m_store.markPosted(m_post.id, destination, posted); });
}

void ContentPostDetailState::detachKeepingFile(const ContentAttachment& file)
{
    attempt([&] { m_creations.detachSavedMedia(file, m_post.id, m_store); });
}

void ContentPostDetailState::checkOffer(bool checked)
{
    attempt([&] { m_store.checkOffer(m_post.id, checked); });
}

void ContentPostDetailState::moveToToday()
{
    attempt([this] { m_store.movePostToToday(m_post.id); });
}

void ContentPostDetailState::deleteDraft(bool trashUnused)
{
    // Closed before the store call, so the confirmation goes away even if deleting is refused.
    setConfirmDelete(false);
    attempt([this, trashUnused] { m_creations.deletePostKeepingMedia(m_post, m_store, trashUnused, m_trash); });
}

// Detaches first, then decides about the file. A refused detach skips the trash step, and a
// refused trash leaves the file detached with the reason in the feedback.
void ContentPostDetailState::detachAndTrash()
{
    if (!m_trashMedia)
        return;
    // A copy, so the file stays valid if m_trashMedia changes while the store calls run.
    const ContentAttachment file = *m_trashMedia;
    if (attempt([&] { m_creations.detachSavedMedia(file, m_post.id, m_store); })) {
        const std::optional<QUrl> fileURL = standardized(file);
        std::optional<CreationExport> record;
        // Searched after the detach, so the record reflects the library once this post has let go
        // of the file. An entry matches by id or by the same resolved location.
        for (const CreationExport& entry : m_creations.savedMedia(m_store)) {
            if (entry.file.id == file.id) {
                record = entry;
                break;
            }
            const std::optional<QUrl> entryURL = standardized(entry.file);
            // Both sides must resolve, so two missing files aren't taken for the same one.
            if (entryURL && fileURL && *entryURL == *fileURL) {
                record = entry;
                break;
            }
        }
        // The missing-record test comes first because the second half dereferences the record.
        if (!record || !m_creations.canTrashSavedMedia(*record, m_store))
            setFeedback(keptAfterDetach());
        else
            attempt([&] { m_creations.trashSavedMedia(*record, m_store, m_trash); });
    }
    // Runs whether or not the calls above succeeded, so the confirmation doesn't stay open after a
    // refusal.
    setTrashMedia(std::nullopt);
}

// Files that don't resolve are left out quietly: with one of three available, that one is returned
// and the feedback stays unchanged.
QList<QUrl> ContentPostDetailState::filesToReveal()
{
    QList<QUrl> files;
    for (const ContentAttachment& file : m_post.attachments) {
        if (const std::optional<QUrl> url = file.resolvedURL())
            files.append(*url);
    }
    if (files.isEmpty())
        setFeedback(mediaUnavailable());
    return files;
}

std::optional<QString> ContentPostDetailState::exportNotes(const QString& parent, UuidSource& uuids)
{
    const ContentPostNotes::Outcome outcome = ContentPostNotes::exportTo(m_post, parent, uuids);
    // The outcome's message is shown in either case; the returned folder tells the caller whether
    // there is something to reveal.
    setFeedback(outcome.message);
    return outcome.folder;
}
