/*
 * Runs the plan editor on a private draft held by m_sheet. The setters change the draft through
 * edit(), whose callback emits changed(), and save() hands the finished draft to the store. The
 * derived getters combine the draft with the store's current contents.
 */
#include "planner/ContentCampaignEditorState.h"

#include "planner/ContentDates.h"
#include "planner/ContentStore.h"

#include <algorithm>

ContentCampaignEditorState::ContentCampaignEditorState(ContentStore& store, ContentCampaign original,
                                                       std::function<void(const ContentCampaign&)> onSave,
                                                       QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_onSave(std::move(onSave))
    , m_sheet(std::move(original), [this] { emit changed(); })
{
    // heading() and other getters read the store, so a change of its plans must refresh the view
    // too.
    connect(&m_store, &ContentStore::campaignsChanged, this, &ContentCampaignEditorState::changed);
}

QString ContentCampaignEditorState::heading() const
{
    const QList<ContentCampaign>& campaigns = m_store.campaigns();
    // The match is by id, so a new plan's heading switches once the store holds it.
    const bool stored = std::any_of(campaigns.begin(), campaigns.end(),
                                    [this](const ContentCampaign& campaign) { return campaign.id == draft().id; });
    return stored ? QStringLiteral("Edit plan") : QStringLiteral("Create a plan");
}

QDate ContentCampaignEditorState::releaseTarget() const
{
    // A missing day and a day string that does not parse both end as an invalid QDate, which the
    // next line replaces with today; the draft is not changed by this.
    const QDate stored = hasReleaseTarget() ? ContentDates::calendarDate(*draft().song->targetReleaseDay) : QDate();
    return stored.isValid() ? stored : ContentDates::calendarDate(m_store.today());
}

bool ContentCampaignEditorState::canSave() const
{
    return !m_store.readOnly();
}

void ContentCampaignEditorState::setTitle(const QString& title)
{
    m_sheet.edit([&](ContentCampaign& plan) { plan.title = title; });
}

void ContentCampaignEditorState::setNotes(const QString& notes)
{
    m_sheet.edit([&](ContentCampaign& plan) { plan.notes = notes; });
}

void ContentCampaignEditorState::setReleaseTargetOn(bool on)
{
    m_sheet.edit([&](ContentCampaign& plan) {
        // When the switch already matches the draft, nothing is written, so turning it on again
        // keeps the chosen day instead of resetting it to today.
        if (!plan.song || plan.song->targetReleaseDay.has_value() == on)
            return;
        plan.song->targetReleaseDay = on ? std::optional<QString>(m_store.today()) : std::nullopt;
    });
}

void ContentCampaignEditorState::setReleaseTarget(const QDate& date)
{
    m_sheet.edit([&](ContentCampaign& plan) {
        // A date is taken only while the target is on, so a late signal from a date picker cannot
        // switch it on again.
        if (plan.song && plan.song->targetReleaseDay && date.isValid())
            plan.song->targetReleaseDay = ContentDates::dayString(date);
    });
}

bool ContentCampaignEditorState::cancel()
{
    return m_sheet.cancel();
}

void ContentCampaignEditorState::keepEditing()
{
    m_sheet.keepEditing();
}

bool ContentCampaignEditorState::save()
{
    return m_sheet.save([this](const ContentCampaign& plan) { m_store.saveCampaign(plan); }, m_onSave);
}
