#pragma once

#include "planner/ContentAttachment.h"
#include "planner/ContentCampaign.h"
#include "planner/ContentPlannerLayout.h"
#include "planner/ContentPost.h"

#include "base/Clock.h"
#include "base/UuidSource.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

class ContentStore;

// What the planner screen shows and where its selection is: which plan, which posts in which
// order, which day, month and post, which sheet is open and the last failure. Nothing of it is
// stored. The derived lists are computed on every read, so they follow the store. Used on the GUI
// thread; the store, clock and identifier source must outlive it.
class ContentPlannerState final : public QObject {
    Q_OBJECT
public:
    // Keeps the files in the creation library's saved media; throws its refusal (a
    // UserFacingError) unchanged.
    using RetainMedia = std::function<void(const QList<ContentAttachment>&)>;

    // One row of the plan picker: no tag stands for all plans.
    struct PlanRow {
        std::optional<QUuid> tag;
        QString title;
        bool operator==(const PlanRow&) const = default;
    };

    static QString allPosts() { return QStringLiteral("All posts"); }
    static QString notPosted() { return QStringLiteral("Not posted"); }
    static QString posted() { return QStringLiteral("Posted"); }
    // The filter values in picker order.
    static QStringList filterValues() { return {allPosts(), notPosted(), posted()}; }
    static QString filterTitle() { return QStringLiteral("Show"); }
    static QString filterAccessibleName() { return QStringLiteral("Filter posts"); }
    static QString allPlans() { return QStringLiteral("All plans"); }
    // The plan a new post joins when no plan is chosen.
    static QString fallbackPlanTitle() { return QStringLiteral("General"); }
    static QString feedbackTitle() { return QStringLiteral("Could not finish"); }
    // How long after a sheet closed the next sheet opens.
    static constexpr int handOverMilliseconds = 300;

    ContentPlannerState(ContentStore& store, RetainMedia retainMedia, const Clock& clock = Clock::system(),
                        UuidSource& uuids = UuidSource::system(), QObject* parent = nullptr);
    ~ContentPlannerState() override;

    ContentStore& store() const { return m_store; }

    // ---- what the screen was asked to bring into view ----
    const std::optional<QUuid>& initialPostID() const { return m_initialPostID; }
    const std::optional<QUuid>& initialCampaignID() const { return m_initialCampaignID; }
    // A changed plan target runs focusSongPlan, a changed post target focusImportedPost.
    void setInitialCampaignID(const std::optional<QUuid>& id);
    void setInitialPostID(const std::optional<QUuid>& id);
    // The screen is shown: focusSongPlan, then focusImportedPost.
    void appear();

    // ---- song plan actions of the workspace (both optional) ----
    void setSongPlanActions(std::function<void()> onCreateSongPlan,
                            std::function<void(const ContentCampaign&)> onLinkPlanSong);
    bool canCreateSongPlan() const { return bool(m_onCreateSongPlan); }
    bool canLinkPlanSong() const { return bool(m_onLinkPlanSong); }
    void createSongPlan() const;
    void linkPlanSong(const ContentCampaign& plan) const;

    // ---- state ----
    const std::optional<QUuid>& campaignID() const { return m_campaignID; }
    const std::optional<QUuid>& selectedPostID() const { return m_selectedPostID; }
    const QString& search() const { return m_search; }
    const QString& filter() const { return m_filter; }
    const std::optional<ContentCampaign>& editingCampaign() const { return m_editingCampaign; }
    const std::optional<ContentPost>& editingPost() const { return m_editingPost; }
    const std::optional<ContentPost>& startingPost() const { return m_startingPost; }
    const std::optional<ContentPost>& choosingMediaPost() const { return m_choosingMediaPost; }
    const std::optional<QString>& feedback() const { return m_feedback; }
    ContentPlannerLayout layout() const { return m_layout; }
    const QDateTime& month() const { return m_month; }
    const QString& selectedDay() const { return m_selectedDay; }

    void setCampaignID(const std::optional<QUuid>& id);
    // A new post id moves the day and month to that post afterwards (queued), whoever set it.
    void setSelectedPostID(const std::optional<QUuid>& id);
    void setSearch(const QString& search);
    void setFilter(const QString& filter);
    void setEditingCampaign(const std::optional<ContentCampaign>& campaign);
    void setEditingPost(const std::optional<ContentPost>& post);
    void setStartingPost(const std::optional<ContentPost>& post);
    void setChoosingMediaPost(const std::optional<ContentPost>& post);
    void setFeedback(const std::optional<QString>& message);
    void setLayout(ContentPlannerLayout layout);
    void setMonth(const QDateTime& month);
    void setSelectedDay(const QString& day);

    // ---- derived ----
    // Now and today's day string by the clock.
    QDateTime now() const;
    QString today() const;
    // The chosen plan while it exists.
    std::optional<ContentCampaign> campaign() const;
    // The posts passing plan, search and filter, by day, title and upper-case id.
    QList<ContentPost> filteredPosts() const;
    // The chosen post while it passes, else the first filtered post.
    std::optional<ContentPost> selectedPost() const;
    // The filtered posts on the selected day.
    QList<ContentPost> dayPosts() const;
    // "All plans", then every plan in store order.
    QList<PlanRow> planPicker() const;
    QStringList filterPicker() const { return filterValues(); }
    // Every destination has a posting record, and there is at least one.
    static bool isPosted(const ContentPost& post);

    // ---- actions ----
    // Opens the new-post chooser on a fresh draft for the chosen plan (else "General", made when
    // missing) on the date (else the selected day, else today).
    void newPost(const std::optional<QDateTime>& on = std::nullopt);
    // Stores a copy of the post and opens the post editor on it.
    void duplicate(const ContentPost& post);
    void focusSongPlan();
    void focusImportedPost();
    void editPost(const ContentPost& post) { setEditingPost(post); }
    void chooseMedia(const ContentPost& post) { setChoosingMediaPost(post); }
    // Opens the plan editor on a new empty plan.
    void newPlan();
    void backToCalendar() { setLayout(ContentPlannerLayout::calendar); }

    // ---- sheet results ----
    void campaignSaved(const ContentCampaign& campaign);
    void postSaved(const ContentPost& post);
    // The new-post chooser's draft: closes the chooser, then opens the post editor on the draft.
    void newPostReady(const ContentPost& draft);
    // The media chooser's post: keeps the media the post had when the chooser opened, saves the
    // post and selects it, closing the chooser. A refusal is thrown back to the chooser.
    void mediaReady(const ContentPost& post);

signals:
    void campaignIDChanged();
    void selectedPostIDChanged();
    void searchChanged();
    void filterChanged();
    void editingCampaignChanged();
    void editingPostChanged();
    void startingPostChanged();
    void choosingMediaPostChanged();
    void feedbackChanged();
    void layoutChanged();
    void monthChanged();
    void selectedDayChanged();
    // After any of the above, and when the store publishes new plans or posts.
    void changed();

private:
    template <typename T>
    void update(T& member, const T& value, void (ContentPlannerState::*signal)());
    // Moves the selected day and month to the post, when it exists with a real day.
    void follow(const QUuid& postID);
    void showDay(const QString& day);

    ContentStore& m_store;
    const RetainMedia m_retainMedia;
    const Clock& m_clock;
    UuidSource& m_uuids;
    std::optional<QUuid> m_initialPostID;
    std::optional<QUuid> m_initialCampaignID;
    std::function<void()> m_onCreateSongPlan;
    std::function<void(const ContentCampaign&)> m_onLinkPlanSong;

    std::optional<QUuid> m_campaignID;
    std::optional<QUuid> m_selectedPostID;
    QString m_search;
    QString m_filter = allPosts();
    std::optional<ContentCampaign> m_editingCampaign;
    std::optional<ContentPost> m_editingPost;
    std::optional<ContentPost> m_startingPost;
    std::optional<ContentPost> m_choosingMediaPost;
    std::optional<QString> m_feedback;
    ContentPlannerLayout m_layout = ContentPlannerLayout::calendar;
    QDateTime m_month;
    QString m_selectedDay;
};
