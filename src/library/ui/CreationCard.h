#pragma once

#include "library/CreationProject.h"

#include <QAbstractButton>

class CreationCover;
class QAction;
class QLabel;
class QMenu;
class QToolButton;

// The card of one creation in the library grid: its cover, title (at most two lines), kind and
// export count, and when it was edited. Clicking it opens the creation; its corner button and its
// context menu ask for the deletion, which neither performs.
class CreationCard final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int coverHeight = 140;
    static constexpr int padding = 14;
    static constexpr int spacing = 12;
    static constexpr int cornerRadius = 16;
    static constexpr int coverRadius = 12;
    static constexpr int deleteSize = 30;
    static constexpr int deleteInset = 22;

    explicit CreationCard(const CreationProject& project, QWidget* parent = nullptr);

    const CreationProject& project() const { return m_project; }
    // Shows the creation as saved now; a graphic's cover is read from disk again.
    void setProject(const CreationProject& project);
    // Both delete controls follow whether the library can be changed.
    void setDeletable(bool deletable);

    CreationCover* cover() const { return m_cover; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* summaryLabel() const { return m_summary; }
    QLabel* editedLabel() const { return m_edited; }
    QToolButton* deleteButton() const { return m_delete; }
    QAction* deleteAction() const { return m_deleteAction; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    void openRequested(const QUuid& id);
    void deletionRequested(const CreationProject& project);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void showProject();
    // Places the cover, the texts and the delete button for the current width.
    void place();

    CreationProject m_project;
    QWidget* m_coverArea = nullptr;
    CreationCover* m_cover = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_edited = nullptr;
    QToolButton* m_delete = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_deleteAction = nullptr;
};
