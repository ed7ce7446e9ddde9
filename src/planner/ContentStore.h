#pragma once

#include "planner/ContentCampaign.h"
#include "planner/ContentPost.h"

#include "base/Clock.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

// The plans and posts of one account, kept in one JSON plan file. The whole state is validated
// on every load and every save; a save is refused when the file changed on disk since this
// store last read or wrote it. A file that cannot be read, or was written with another schema
// version, makes the store read-only for its lifetime and is never overwritten.
class ContentStore : public QObject {
    Q_OBJECT

public:
    static constexpr int schemaVersion = 1;

    // Loads the plan file at once; never fails. Without a file location the plan file is
    // "com.vellumtide.manager.business/content-plan-v1.json" in the application data folder.
    // The clock is "now" for today's day string and must outlive the store.
    explicit ContentStore(const std::optional<QUrl>& fileURL = std::nullopt, const Clock& clock = Clock::system(),
                          QObject* parent = nullptr);

    // The plans and the posts of all plans, in file order; empty until loaded.
    const QList<ContentCampaign>& campaigns() const { return m_campaigns; }
    const QList<ContentPost>& posts() const { return m_posts; }
    // The message of the last failed load or commit; nothing after a successful commit.
    const std::optional<QString>& error() const { return m_error; }
    // Set when the file could not be loaded; never cleared.
    bool readOnly() const { return m_readOnly; }
    const QUrl& fileURL() const { return m_fileURL; }
    const Clock& clock() const { return m_clock; }

    // Today's day string by the store's clock.
    QString today() const;

    // The first post with the id.
    std::optional<ContentPost> post(const QUuid& id) const;

    // True unless the post depends on the offer and the offer was not confirmed today.
    bool isOfferChecked(const ContentPost& post) const;

    // The plan file in the application data folder, used when no location is given.
    static QUrl defaultFileURL();

    // ---- operations ----
    // Each one checks its own preconditions on copies of the lists, stamps new revisions and
    // commits the complete new state. Refusals throw ContentError and change nothing; a failed
    // commit is also kept in error().

    // A new plan is appended; a stored plan is replaced when the revision matches, keeping its
    // source key.
    void saveCampaign(const ContentCampaign& campaign);
    // A new plan with its new drafts, in one commit.
    void saveCampaignWithPosts(const ContentCampaign& campaign, const QList<ContentPost>& posts);
    // A new draft is appended; a stored post is replaced when the revision and the posting
    // records match. A post with records may only be saved unchanged. Any change withdraws the
    // day's offer confirmation.
    void savePost(const ContentPost& post);
    // Saves a copy titled "… (copy)" without records and returns the stored copy.
    ContentPost duplicatePost(const QUuid& id);
    // Removes a post without posting records.
    void deletePost(const QUuid& id);
    // Records (or clears) the post going out on one platform. Recording again keeps the first
    // date, and an empty link keeps the stored one. Recording the last missing platform moves
    // the planned day to the day of the latest record.
    void markPosted(const QUuid& postID, ContentDestination destination, bool posted,
                    const std::optional<QString>& url = std::nullopt);
    // Moves an unfinished post to today, keeping its first planned day.
    void movePostToToday(const QUuid& id);
    // Confirms the offer for today (offer-dependent posts only) or withdraws the confirmation.
    void checkOffer(const QUuid& postID, bool checked);
    // Marks every post reference to the removed export file as unavailable; writes nothing when
    // no post uses the file.
    void markExportRemoved(const QUrl& url);

    // ---- posting files ----

    // The usable files of one platform of a post (no platform: the shared media), checked for
    // the post's kind. Throws ContentError when the post is not ready for posting.
    QList<QUrl> postingFiles(const QUuid& postID, std::optional<ContentDestination> destination) const;
    // The same for several of the post's platforms, keyed by platform raw value.
    QMap<QString, QList<QUrl>> postingFilesByDestination(const QUuid& postID,
                                                         const QList<ContentDestination>& destinations) const;

signals:
    void campaignsChanged();
    void postsChanged();
    void errorChanged();

protected:
    // Throws ContentError with the first rule the state breaks.
    static void validate(const QList<ContentCampaign>& campaigns, const QList<ContentPost>& posts);

    // The only write path: validates the complete new state, refuses when the file changed on
    // disk since the last read or write, writes atomically and publishes the new lists. A
    // failure is kept in error() and thrown; the lists, the file and the saved bytes stay.
    void commit(const QList<ContentCampaign>& campaigns, const QList<ContentPost>& posts);

private:
    void load();
    void setError(const std::optional<QString>& message);

    QList<ContentCampaign> m_campaigns;
    QList<ContentPost> m_posts;
    std::optional<QString> m_error;
    bool m_readOnly = false;
    const QUrl m_fileURL;
    const Clock& m_clock;
    // The exact bytes last read from or written to the file; nothing when no file existed at load.
    std::optional<QByteArray> m_savedData;
};
