#pragma once

#include <QComboBox>

class ContentPlannerState;

// The plan picker: "All plans", then the store's plans; choosing one sets the planner's plan.
class PlanPicker final : public QComboBox {
    Q_OBJECT
public:
    explicit PlanPicker(ContentPlannerState& state, QWidget* parent = nullptr);
    // Shows the store's plans and the planner's choice.
    void sync();

private:
    ContentPlannerState& m_state;
};

// The filter picker: "All posts", "Not posted", "Posted"; choosing one sets the planner's filter.
class FilterPicker final : public QComboBox {
    Q_OBJECT
public:
    explicit FilterPicker(ContentPlannerState& state, QWidget* parent = nullptr);
    void sync();

private:
    ContentPlannerState& m_state;
};
