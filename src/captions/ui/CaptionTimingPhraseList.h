#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>

class CaptionTimingWorkspaceState;
class QPropertyAnimation;

// The captions of the workspace, one row each.
class CaptionTimingPhraseModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { rangeRole = Qt::UserRole + 1, currentRole };

    explicit CaptionTimingPhraseModel(CaptionTimingWorkspaceState& state, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    CaptionTimingWorkspaceState& m_state;
};

// A row: the caption's text on at most three lines, its time range under it, on the accent at 20 %
// while it is the selected caption.
class CaptionTimingPhraseDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int padding = 9;
    static constexpr int spacing = 4;
    static constexpr int rowGap = 3;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The phrase list: a click selects the caption at its first word and centres the word timeline on
// it; a new selection scrolls its row to the middle.
class CaptionTimingPhraseList final : public QListView {
    Q_OBJECT
public:
    explicit CaptionTimingPhraseList(CaptionTimingWorkspaceState& state, QWidget* parent = nullptr);

    // The scroll value that puts `row` in the middle.
    int centredValue(int row) const;

private:
    void scrollToSelected();

    CaptionTimingWorkspaceState& m_state;
    CaptionTimingPhraseModel* m_model;
    QPropertyAnimation* m_scroll;
};
