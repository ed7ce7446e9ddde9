#pragma once

#include <QDialog>
#include <QList>

#include <functional>

class Clock;
class ContentStore;
class CreationPostCalendarState;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
struct ContentPost;

// The window-modal sheet in which the artist picks the planned video draft that an export fills:
// a month of days marked with their drafts that still need media, and the selected day's drafts.
// It changes nothing itself; the result comes only through `choose` and `onCancel`.
class CreationPostCalendar final : public QDialog {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 570;

    CreationPostCalendar(const ContentStore& content, std::function<void()> onCancel,
                         std::function<void(const ContentPost&)> choose, const Clock& clock, QWidget* parent = nullptr);
    ~CreationPostCalendar() override;

    CreationPostCalendarState& state() const { return *m_state; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    QLabel* monthLabel() const { return m_month; }
    QLabel* dayLabel() const { return m_day; }
    QLabel* emptyLabel() const { return m_empty; }
    // One per grid entry; blank entries are null.
    const QList<QPushButton*>& dayButtons() const { return m_dayButtons; }
    const QList<QPushButton*>& postButtons() const { return m_postButtons; }

private:
    void refresh();
    void fillGrid();
    void fillPosts();

    CreationPostCalendarState* m_state = nullptr;
    std::function<void()> m_onCancel;
    std::function<void(const ContentPost&)> m_choose;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QLabel* m_month = nullptr;
    QGridLayout* m_grid = nullptr;
    QWidget* m_gridHost = nullptr;
    QLabel* m_day = nullptr;
    QVBoxLayout* m_posts = nullptr;
    QLabel* m_empty = nullptr;
    QList<QPushButton*> m_dayButtons;
    QList<QPushButton*> m_postButtons;
    QList<QWidget*> m_gridCells;
};
