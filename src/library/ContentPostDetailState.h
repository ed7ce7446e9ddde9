#pragma once

#include "library/CreationProject.h"

#include "planner/ContentPost.h"

#include <QMap>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <QUuid>

#include <optional>

class Clock;
class ContentStore;
class CreationStore;
class FileTrash;
class Pasteboard;
class UuidSource;

// The state and rules of one post's detail beside the agenda, without widgets. It is held by
// shared pointer so the asynchronous hand-off and offer requests can outlive the widget; an
// answer that arrives after a reset finds no matching request id.
class ContentPostDetailState final : public QObject {
    Q_OBJECT
public:
    static QString eyebrow() { return QStringLiteral("LAUNCHPAD"); }
    static QString historyNote()
    {
        return QStringLiteral("This post has publishing history. Duplicate it to make a new version.");
    }
    static QString mediaWarning() { return QStringLiteral("Add or replace media for each platform to enable Post."); }
    static QString notPostedBanner() { return QStringLiteral("Not posted yet. Post this today?"); }
    static QString waitingBanner() { return QStringLiteral("Some platforms are still waiting. Continue today?"); }
    static QString mediaUnavailable()
    {
        return QStringLiteral("The media files are unavailable. Edit this draft and choose them again.");
    }
    static QString keptAfterDetach()
    {
        return QStringLiteral(
            "Detached. The file was kept because it is an imported original or still used by another post or project.");
    }

    // The stores, the clock and the trash must outlive the state.
    ContentPostDetailState(ContentStore& store, CreationStore& creations, ContentPost post, const Clock& clock,
                           FileTrash& trash);

    ContentStore& store() const { return m_store; }
    CreationStore& creations() const { return m_creations; }
    const ContentPost& post() const { return m_post; }
    // The planner passes the stored value after each save of this post: a different value forgets
    // the hand-off in progress and the status message, and keeps the launchpad's state.
    void setPost(const ContentPost& post);
    // The detail left the screen: pending opens are forgotten.
    void leave();

    // ---- view state ----
    const std::optional<QString>& feedback() const { return m_feedback; }
    void setFeedback(const std::optional<QString>& message);
    bool preparing() const { return m_preparing; }
    void setPreparing(bool preparing);
    const QList<ContentDestination>& launchDestinations() const { return m_launchDestinations; }
    bool launchVisible() const { return m_launchVisible; }
    void setLaunchVisible(bool visible);
    const QSet<ContentDestination>& checkedAccounts() const { return m_checkedAccounts; }
    void setCheckedAccounts(const QSet<ContentDestination>& accounts);
    bool confirmLaunch() const { return m_confirmLaunch; }
    void setConfirmLaunch(bool shown);
    const QSet<QString>& opening() const { return m_opening; }
    const QMap<QString, QUuid>& openingIDs() const { return m_openingIDs; }
    // Marks a platform's publisher page as being opened under a new request id, with its status.
    void startOpening(ContentDestination destination, const QUuid& request,
                      const std::optional<QString>& status = std::nullopt);
    // The answer of a request: ignored unless its id is still the platform's pending one.
    bool finishOpening(ContentDestination destination, const QUuid& request, const QString& status);
    const QMap<QString, QString>& statuses() const { return m_statuses; }
    const std::optional<ContentDestination>& linkDestination() const { return m_linkDestination; }
    void setLinkDestination(const std::optional<ContentDestination>& destination);
    const QString& today() const { return m_today; }
    // Reads the day from the clock again.
    void refreshToday();
    bool confirmDelete() const { return m_confirmDelete; }
    void setConfirmDelete(bool shown);
    const std::optional<ContentAttachment>& trashMedia() const { return m_trashMedia; }
    void setTrashMedia(const std::optional<ContentAttachment>& file);
    const std::optional<QUuid>& offerOpeningID() const { return m_offerOpeningID; }
    void setOfferOpeningID(const std::optional<QUuid>& request);

    // ---- derived ----
    bool readOnly() const;
    bool hasRecords() const { return !m_post.posted.isEmpty(); }
    QList<ContentDestination> unposted() const;
    bool isMediaReady(ContentDestination destination) const;
    bool busy() const { return m_preparing || !m_opening.isEmpty(); }
    bool canPost() const;
    // "Edit post" and the delete button.
    bool canEdit() const;
    bool canDuplicate() const;
    bool canMoveToToday() const;
    // "Choose media", "Change media…", "Create video" and "Design graphic".
    bool canChangeMedia() const;
    // "<medium day> · <kind label> · <status>".
    QString summaryLine() const;
    std::optional<QString> originallyPlannedLine() const;
    // The overdue banner's text, when it is shown.
    std::optional<QString> overdueBanner() const;
    bool showsMediaWarning() const;
    // The creations made for this post: not archived, in the library's order.
    QList<CreationProject> linkedCreations() const;
    // The heading of one media file.
    QString mediaTitle(const ContentAttachment& file) const;
    // "<records> of <platforms> posted".
    QString postedCounter() const;
    // One platform's "Post…": writable, idle, and every file of the platform resolves.
    bool canPostTo(ContentDestination destination) const;
    // The "Posted" and offer checkboxes and the link buttons.
    bool canRecord() const { return !readOnly() && !busy(); }
    // A version's "Media options": both stores writable and nothing running.
    bool canDetachMedia() const;
    // Instagram and Facebook are both chosen: they share one composer page.
    bool sharesMetaComposer() const;
    // "Title this video…" or "Title this image…" for an untitled file of a post without records.
    std::optional<QString> titleAction(const ContentAttachment& file) const;
    // The post's offer was confirmed on the detail's today.
    bool offerCheckedToday() const;

    // ---- actions ----
    // Opens the launchpad on the unposted platforms with no account confirmed.
    void startPosting();
    // Opens the launchpad on the one platform with no account confirmed.
    void startPosting(ContentDestination destination);
    // Replaces the pasteboard with the platform's caption as plain text, even an empty one.
    void copyCaption(ContentDestination destination, Pasteboard& pasteboard);
    // Records or clears the platform's posting record, without a link.
    void setPosted(ContentDestination destination, bool posted);
    // Detaches the file from the post, keeping it as saved media of the library.
    void detachKeepingFile(const ContentAttachment& file);
    void checkOffer(bool checked);
    void moveToToday();
    void deleteDraft(bool trashUnused);
    // Detaches the file awaiting confirmation and trashes it when nothing else needs it.
    void detachAndTrash();
    // The resolving media files to reveal; says so in feedback when none does.
    QList<QUrl> filesToReveal();
    // Writes the copy-and-notes export inside the chosen folder; the folder to reveal on success.
    std::optional<QString> exportNotes(const QString& parent, UuidSource& uuids);

signals:
    void changed();

private:
    template <typename T>
    void update(T& member, const T& value);
    // Runs a store call, putting a refusal's message in feedback.
    template <typename F>
    bool attempt(F&& call);

    ContentStore& m_store;
    CreationStore& m_creations;
    ContentPost m_post;
    const Clock& m_clock;
    FileTrash& m_trash;

    std::optional<QString> m_feedback;
    bool m_preparing = false;
    QList<ContentDestination> m_launchDestinations;
    bool m_launchVisible = false;
    QSet<ContentDestination> m_checkedAccounts;
    bool m_confirmLaunch = false;
    QSet<QString> m_opening;
    QMap<QString, QUuid> m_openingIDs;
    QMap<QString, QString> m_statuses;
    std::optional<ContentDestination> m_linkDestination;
    QString m_today;
    bool m_confirmDelete = false;
    std::optional<ContentAttachment> m_trashMedia;
    std::optional<QUuid> m_offerOpeningID;
};
