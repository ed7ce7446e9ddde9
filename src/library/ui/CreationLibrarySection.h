#pragma once

#include <QHash>
#include <QList>
#include <QUuid>
#include <QWidget>

class AdaptiveGridLayout;
class CreationCard;
class CreationWorkspaceState;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The Projects tab: the headline, the search field and archive filter, the empty state and the
// grid of creation cards, rebuilt when the library or the filter changes. Keeps no state of its
// own; cards stay with their creation while it is shown.
class CreationLibrarySection final : public QWidget {
    Q_OBJECT
public:
    static constexpr int columnMinimum = 220;
    static constexpr int columnMaximum = 350;
    static constexpr int gridSpacing = 16;

    explicit CreationLibrarySection(CreationWorkspaceState& state, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_search; }
    QCheckBox* archivedBox() const { return m_archived; }
    QWidget* emptyState() const { return m_empty; }
    QLabel* emptyTitle() const { return m_emptyTitle; }
    QPushButton* browseButton() const { return m_browse; }
    QWidget* grid() const { return m_grid; }
    AdaptiveGridLayout& gridLayout() const { return *m_gridLayout; }
    // The cards shown, in grid order.
    const QList<CreationCard*>& cards() const { return m_shown; }
    CreationCard* card(const QUuid& id) const;

private:
    void rebuild();
    void refreshFilters();
    void refreshDeletable();

    CreationWorkspaceState& m_state;
    QLineEdit* m_search = nullptr;
    QCheckBox* m_archived = nullptr;
    QWidget* m_empty = nullptr;
    QLabel* m_emptyTitle = nullptr;
    QPushButton* m_browse = nullptr;
    QWidget* m_grid = nullptr;
    AdaptiveGridLayout* m_gridLayout = nullptr;
    QHash<QUuid, CreationCard*> m_cards;
    QList<CreationCard*> m_shown;
};
