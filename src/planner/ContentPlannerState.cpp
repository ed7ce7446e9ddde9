/*
 * Holds what the planner screen shows: the chosen plan, search, filter, month, day, layout,
 * selected post and the records its sheets work on. Setters pass through update, which stores a
 * new value and then emits its own signal followed by changed(). Lists such as filteredPosts are
 * worked out from the store at each call, so nothing cached can go stale. The focus functions and
 * sheet results are fixed sequences of these setters, while choosing a post also queues a call to
 * follow that moves the day and month afterwards.
 */
#include "planner/ContentPlannerState.h"

#include "planner/ContentCalendar.h"
#include "planner/ContentDates.h"
#include "planner/ContentStore.h"

#include "base/LocaleSearch.h"
#include "base/UserFacingError.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace {

// Plain ordinal order of the texts, code point by code point.
int compareOrdinal(const QString& left, const QString& right)
{
    // QString compares UTF-16 units, which would put U+1F600 (first unit D83D) before U+FF01;
    // whole code points give the true order.
    const QList<uint> a = left.toUcs4();
    const QList<uint> b = right.toUcs4();
    if (std::lexicographical_compare(a.cbegin(), a.cend(), b.cbegin(), b.cend()))
        return -1;
    return a == b ? 0 : 1;
}

QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QString failureMessage(const std::exception& failure)
{
    // Only a UserFacingError carries a ready sentence; other exceptions fall back to their what()
    // text, read as UTF-8.
    if (const auto* userFacing = dynamic_cast<const UserFacingError*>(&failure))
        return userFacing->message();
    return QString::fromUtf8(failure.what());
}

} // namespace

ContentPlannerState::ContentPlannerState(ContentStore& store, RetainMedia retainMedia, const Clock& clock,
                                         UuidSource& uuids, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_retainMedia(std::move(retainMedia))
    , m_clock(clock)
    , m_uuids(uuids)
    , m_month(ContentCalendar::monthStart(clock.now()))
    , m_selectedDay(ContentDates::day(clock.now()))
{
    // Plans and posts are read from the store on demand, so its signals are passed on as changed()
    // for views to read again.
    connect(&m_store, &ContentStore::campaignsChanged, this, &ContentPlannerState::changed);
    connect(&m_store, &ContentStore::postsChanged, this, &ContentPlannerState::changed);
}

ContentPlannerState::~ContentPlannerState() = default;

// ---- targets and song plan actions ----

void ContentPlannerState::setInitialCampaignID(const std::optional<QUuid>& id)
{
    // Setting the same target again does nothing, so it does not pull the user back after they
    // moved elsewhere.
    if (m_initialCampaignID == id)
        return;
    m_initialCampaignID = id;
    focusSongPlan();
}

void ContentPlannerState::setInitialPostID(const std::optional<QUuid>& id)
{
    if (m_initialPostID == id)
        return;
    m_initialPostID = id;
    focusImportedPost();
}

void ContentPlannerState::appear()
{
    // The post target runs second, so when both targets can be found, its plan, day and agenda
    // layout win over the song plan's.
    focusSongPlan();
    focusImportedPost();
}

void ContentPlannerState::setSongPlanActions(std::function<void()> onCreateSongPlan,
                                             std::function<void(const ContentCampaign&)> onLinkPlanSong)
{
    m_onCreateSongPlan = std::move(onCreateSongPlan);
    m_onLinkPlanSong = std::move(onLinkPlanSong);
    // Function objects cannot be compared for equality, so this is announced at every call, unlike
    // the setters that use update.
    emit changed();
}

void ContentPlannerState::createSongPlan() const
{
    if (m_onCreateSongPlan)
        m_onCreateSongPlan();
}

void ContentPlannerState::linkPlanSong(const ContentCampaign& plan) const
{
    if (m_onLinkPlanSong)
        m_onLinkPlanSong(plan);
}

// ---- state ----

template <typename T>
void ContentPlannerState::update(T& member, const T& value, void (ContentPlannerState::*signal)())
{
    // Equal values end here without a signal, which also stops a view that writes back what it was
    // just told from looping. The member is stored before the signals, so slots already read the
    // new value.
    if (member == value)
        return;
    member = value;
    emit(this->*signal)();
    emit changed();
}

void ContentPlannerState::setCampaignID(const std::optional<QUuid>& id)
{
    update(m_campaignID, id, &ContentPlannerState::campaignIDChanged);
}

void ContentPlannerState::setSearch(const QString& search)
{
    update(m_search, search, &ContentPlannerState::searchChanged);
}

void ContentPlannerState::setFilter(const QString& filter)
{
    update(m_filter, filter, &ContentPlannerState::filterChanged);
}

void ContentPlannerState::setEditingCampaign(const std::optional<ContentCampaign>& campaign)
{
    update(m_editingCampaign, campaign, &ContentPlannerState::editingCampaignChanged);
}

void ContentPlannerState::setEditingPost(const std::optional<ContentPost>& post)
{
    update(m_editingPost, post, &ContentPlannerState::editingPostChanged);
}

void ContentPlannerState::setStartingPost(const std::optional<ContentPost>& post)
{
    update(m_startingPost, post, &ContentPlannerState::startingPostChanged);
}

void ContentPlannerState::setChoosingMediaPost(const std::optional<ContentPost>& post)
{
    update(m_choosingMediaPost, post, &ContentPlannerState::choosingMediaPostChanged);
}

void ContentPlannerState::setFeedback(const std::optional<QString>& message)
{
    update(m_feedback, message, &ContentPlannerState::feedbackChanged);
}

void ContentPlannerState::setMonth(const QDateTime& month)
{
    update(m_month, month, &ContentPlannerState::monthChanged);
}

void ContentPlannerState::setSelectedDay(const QString& day)
{
    update(m_selectedDay, day, &ContentPlannerState::selectedDayChanged);
}

void ContentPlannerState::setLayout(ContentPlannerLayout layout)
{
    update(m_layout, layout, &ContentPlannerState::layoutChanged);
}


void ContentPlannerState::setSelectedPostID(const std::optional<QUuid>& id)
{
    if (m_selectedPostID == id)
        return;
    m_selectedPostID = id;
    emit selectedPostIDChanged();
    emit changed();
    if (!id)
        return;
    // The day follows once the change that chose the post is complete.
    QMetaObject::invokeMethod(this, [this, postID = *id] { follow(postID); }, Qt::QueuedConnection);
}

void ContentPlannerState::follow(const QUuid& postID)
{
    // The post is read when the queued call runs, so one deleted in between, or one whose day does
    // not parse, leaves the view where it is.
    const std::optional<ContentPost> post = m_store.post(postID);
    if (!post || !ContentDates::parse(post->plannedDay))
        return;
    showDay(post->plannedDay);
}

void ContentPlannerState::showDay(const QString& day)
{
    // The day is selected even when its text does not parse; only the month then stays as it was.
    setSelectedDay(day);
    if (const std::optional<QDateTime> date = ContentDates::parse(day))
        setMonth(ContentCalendar::monthStart(*date));
}

// ---- derived ----

QDateTime ContentPlannerState::now() const
{
    return m_clock.now();
}

QString ContentPlannerState::today() const
{
    return ContentDates::day(m_clock.now());
}

std::optional<ContentCampaign> ContentPlannerState::campaign() const
{
    if (!m_campaignID)
        return std::nullopt;
    // An id whose plan is no longer in the store gives nothing, just as if no plan were chosen.
    for (const ContentCampaign& plan : m_store.campaigns()) {
        if (plan.id == *m_campaignID)
            return plan;
    }
    return std::nullopt;
}

bool ContentPlannerState::isPosted(const ContentPost& post)
{
    // all_of is true for an empty set, so without this check a post with no platforms would count
    // as posted.
    if (post.destinations.isEmpty())
        return false;
    return std::all_of(post.destinations.cbegin(), post.destinations.cend(),
                       [&post](ContentDestination destination) { return post.posted.contains(rawValue(destination)); });
}

QList<ContentPost> ContentPlannerState::filteredPosts() const
{
    QList<ContentPost> kept;
    for (const ContentPost& post : m_store.posts()) {
        if (m_campaignID && post.campaignID != *m_campaignID)
            continue;
        if (!m_search.isEmpty()) {
            // The three texts are searched as one, so a search can match across the space between
            // title and caption.
            const QString text = post.title + QLatin1Char(' ') + post.caption + QLatin1Char(' ') + post.notes;
            if (!LocaleSearch::contains(text, m_search))
                continue;
        }
        // Any filter other than the "all" and "posted" texts keeps the posts that are not fully
        // posted: for a posted one, true != false skips it.
        if (m_filter != allPosts() && isPosted(post) != (m_filter == posted()))
            continue;
        kept.append(post);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const ContentPost& left, const ContentPost& right) {
        // The "yyyy-MM-dd" form makes text order the same as date order.
        if (const int day = compareOrdinal(left.plannedDay, right.plannedDay))
            return day < 0;
        if (const int title = compareOrdinal(left.title, right.title))
            return title < 0;
        // The id settles equal days and titles, so the list does not depend on the store's order.
        return compareOrdinal(idText(left.id), idText(right.id)) < 0;
    });
    return kept;
}

std::optional<ContentPost> ContentPlannerState::selectedPost() const
{
    const QList<ContentPost> posts = filteredPosts();
    if (posts.isEmpty())
        return std::nullopt;
    if (m_selectedPostID) {
        for (const ContentPost& post : posts) {
            if (post.id == *m_selectedPostID)
                return post;
        }
    }
    // The fallback does not touch m_selectedPostID, so a selection hidden by a filter returns once
    // the filter is cleared.
    return posts.first();
}

QList<ContentPost> ContentPlannerState::dayPosts() const
{
    QList<ContentPost> onDay;
    // Search, plan and filter apply here too, so a day can look empty while the store holds posts
    // for it.
    for (const ContentPost& post : filteredPosts()) {
        if (post.plannedDay == m_selectedDay)
            onDay.append(post);
    }
    return onDay;
}

QList<ContentPlannerState::PlanRow> ContentPlannerState::planPicker() const
{
    // The first row has no id; choosing it clears the plan choice.
    QList<PlanRow> rows{{std::nullopt, allPlans()}};
    for (const ContentCampaign& plan : m_store.campaigns())
        rows.append({plan.id, plan.title});
    return rows;
}

// ---- actions ----

void ContentPlannerState::newPost(const std::optional<QDateTime>& on)
{
    std::optional<ContentCampaign> plan = campaign();
    if (!plan) {
        for (const ContentCampaign& each : m_store.campaigns()) {
            if (each.title == fallbackPlanTitle()) {
                plan = each;
                break;
            }
        }
    }
    if (!plan) {
        ContentCampaign general;
        general.id = m_uuids.make();
        general.title = fallbackPlanTitle();
        try {
            // The plan is saved before the draft refers to its id. If that fails, the message is
            // shown and neither the day nor the draft changes.
            m_store.saveCampaign(general);
        } catch (const std::exception& failure) {
            setFeedback(failureMessage(failure));
            return;
        }
        plan = general;
    }

    // The day asked for comes first, then the selected day if it parses, then the present moment.
    QDateTime date;
    if (on)
        date = *on;
    else if (const std::optional<QDateTime> selected = ContentDates::parse(m_selectedDay))
        date = *selected;
    else
        date = m_clock.now();
    // Selecting first lets the draft take m_selectedDay below, so the highlighted day and the
    // post's day agree.
    setSelectedDay(ContentDates::day(date));

    ContentPost draft;
    draft.id = m_uuids.make();
    draft.campaignID = plan->id;
    draft.plannedDay = m_selectedDay;
    draft.kind = ContentKind::video;
    setStartingPost(draft);
}

void ContentPlannerState::duplicate(const ContentPost& post)
{
    ContentPost copy;
    try {
        copy = m_store.duplicatePost(post.id);
    } catch (const std::exception& failure) {
        setFeedback(failureMessage(failure));
        return;
    }
    setSelectedPostID(copy.id);
    // A remaining filter or search could hide the copy, and selectedPost would then fall back to
    // another post.
    setFilter(allPosts());
    setSearch(QString());
    setEditingPost(copy);
}

void ContentPlannerState::focusSongPlan()
{
    if (!m_initialCampaignID)
        return;
    std::optional<ContentCampaign> plan;
    for (const ContentCampaign& each : m_store.campaigns()) {
        if (each.id == *m_initialCampaignID) {
            plan = each;
            break;
        }
    }
    // The target id is kept, so a plan that is not in the store yet can still be found at the next
    // appear().
    if (!plan)
        return;
    setCampaignID(plan->id);
    setSelectedPostID(std::nullopt);
    setLayout(ContentPlannerLayout::calendar);
    setSearch(QString());
    setFilter(allPosts());

    std::optional<QString> day;
    for (const ContentPost& post : m_store.posts()) {
        // Keeps the earliest planned day: with posts on 2025-03-14 and 2025-03-07 the view opens
        // on the 7th.
        if (post.campaignID == plan->id && (!day || compareOrdinal(post.plannedDay, *day) < 0))
            day = post.plannedDay;
    }
    // A plan without posts opens on its song's release day, and without that on today.
    if (!day && plan->song && plan->song->targetReleaseDay)
        day = *plan->song->targetReleaseDay;
    showDay(day.value_or(today()));
}

void ContentPlannerState::focusImportedPost()
{
    if (!m_initialPostID)
        return;
    const std::optional<ContentPost> post = m_store.post(*m_initialPostID);
    if (!post)
        return;
    // Checked before any setter runs, so a post with an unreadable day leaves the whole view
    // untouched.
    const std::optional<QDateTime> day = ContentDates::parse(post->plannedDay);
    if (!day)
        return;
    setCampaignID(post->campaignID);
    setSelectedPostID(post->id);
    setSelectedDay(post->plannedDay);
    setLayout(ContentPlannerLayout::agenda);
    setMonth(ContentCalendar::monthStart(*day));
    setFilter(allPosts());
    setSearch(QString());
}

void ContentPlannerState::newPlan()
{
    ContentCampaign plan;
    plan.id = m_uuids.make();
    setEditingCampaign(plan);
}

// ---- sheet results ----

void ContentPlannerState::campaignSaved(const ContentCampaign& campaign)
{
    setCampaignID(campaign.id);
}

void ContentPlannerState::postSaved(const ContentPost& post)
{
    // The view moves to the post's own plan, which may differ from the one shown, and the filter
    // and search are cleared so the saved post is in the list.
    setCampaignID(post.campaignID);
    setSelectedPostID(post.id);
    setFilter(allPosts());
    setSearch(QString());
    showDay(post.plannedDay);
}

void ContentPlannerState::newPostReady(const ContentPost& draft)
{
    // The starting sheet's post is cleared at once and the editor's is set only after the delay,
    // so the two are not set together. The draft is captured by value because the caller's
    // reference may be gone by then.
    setStartingPost(std::nullopt);
    QPointer<ContentPlannerState> self(this);
    QTimer::singleShot(handOverMilliseconds, [self, draft] {
        // The timer has no context object and fires even after this one is destroyed; the QPointer
        // is null then.
        if (self)
            self->setEditingPost(draft);
    });
}

void ContentPlannerState::mediaReady(const ContentPost& post)
{
    // Taken before savePost, since afterwards the store would no longer give the earlier record.
    // The post as it was when choosing began is preferred to the stored one.
    std::optional<ContentPost> opened = m_choosingMediaPost;
    if (!opened)
        opened = m_store.post(post.id);
    if (opened && m_retainMedia) {
        QList<ContentAttachment> media = opened->attachments;
        // Variants are added to the attachments so that one call covers all of the earlier media.
        if (opened->videoVariants)
            media += *opened->videoVariants;
        m_retainMedia(media);
    }
    // An exception is not caught here: it reaches the caller with the selection and the media
    // choice unchanged.
    m_store.savePost(post);
    setSelectedPostID(post.id);
    setChoosingMediaPost(std::nullopt);
}
