#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

class ClipCaptionSheetState;

// The phrases under review: the time range, then the editable text.
class ClipCaptionPhraseModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { timeColumn, textColumn };

    explicit ClipCaptionPhraseModel(ClipCaptionSheetState& state, QObject* parent = nullptr);

    // "%.2f–%.2fs" of the phrase's start and end.
    static QString timeRange(double start, double end);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    ClipCaptionSheetState& m_state;
};

// Draws the time in the caption font and the text as a rounded-border field with the placeholder
// "Caption"; the field's editor writes the phrase at every keystroke.
class ClipCaptionPhraseDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static const QString placeholder;
    static constexpr int rowHeight = 30;
    static constexpr int fieldInset = 3;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The list, 210 high, the time column 115 wide; a click in a text starts editing it.
class ClipCaptionPhraseList final : public QTableView {
    Q_OBJECT
public:
    static constexpr int listHeight = 210;
    static constexpr int timeWidth = 115;

    explicit ClipCaptionPhraseList(ClipCaptionSheetState& state, QWidget* parent = nullptr);

    ClipCaptionPhraseModel* phraseModel() const { return m_model; }

private:
    ClipCaptionPhraseModel* m_model;
};
