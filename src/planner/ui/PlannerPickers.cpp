/*
 * Two combo boxes that mirror the planner state and write the user's choice back to it. They
 * listen to activated, which Qt emits for a user's choice and not for a change made in code, and
 * sync() carries the state the other way with signals blocked. The plan list is rebuilt at each
 * sync, while the filter's entries are added once in the constructor.
 */
#include "planner/ui/PlannerPickers.h"

#include "planner/ContentPlannerState.h"

#include "ui/AccessibleLabel.h"

#include <QSignalBlocker>

PlanPicker::PlanPicker(ContentPlannerState& state, QWidget* parent)
    : QComboBox(parent)
    , m_state(state)
{
    setAccessibleName(QStringLiteral("Choose a plan"));
    setAccessibleLabel(this, accessibleName());
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(10);
    connect(this, &QComboBox::activated, this, [this](int index) {
        // A row without data is the one that stands for no particular plan, and it clears the plan
        // in the state.
        const QVariant id = itemData(index);
        m_state.setCampaignID(id.isValid() ? std::optional<QUuid>(id.toUuid()) : std::nullopt);
    });
    sync();
}

void PlanPicker::sync()
{
    const QSignalBlocker blocker(this);
    clear();
    for (const ContentPlannerState::PlanRow& row : m_state.planPicker())
        addItem(row.title, row.tag ? QVariant(*row.tag) : QVariant());
    const std::optional<QUuid> chosen = m_state.campaignID();
    // findData() gives -1 for a plan that is not in the list; max() turns that into row 0.
    setCurrentIndex(std::max(0, chosen ? findData(*chosen) : 0));
}

FilterPicker::FilterPicker(ContentPlannerState& state, QWidget* parent)
    : QComboBox(parent)
    , m_state(state)
{
    setAccessibleName(ContentPlannerState::filterAccessibleName());
    setAccessibleLabel(this, accessibleName());
    setToolTip(ContentPlannerState::filterTitle());
    addItems(m_state.filterPicker());
    connect(this, &QComboBox::activated, this, [this](int index) { m_state.setFilter(itemText(index)); });
    sync();
}

void FilterPicker::sync()
{
    const QSignalBlocker blocker(this);
    // The filter is matched by its text, and an unknown one falls back to the first entry.
    setCurrentIndex(std::max(0, findText(m_state.filter())));
}
