#pragma once

#include <QIcon>
#include <QStyledItemDelegate>
#include <QUuid>

#include <functional>

// One layer row: a rounded highlight when selected, the title elided on one line and an eye at the
// trailing edge. A click on the eye toggles the layer; a click elsewhere selects it. The eye of the
// row that has the keyboard focus wears the focus ring.
class GraphicLayerDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GraphicLayerDelegate(QObject* parent = nullptr);

    std::function<void(const QUuid&)> onSelect;
    std::function<void(const QUuid&)> onToggleVisible;

    // The eye's area inside a row.
    static QRect eyeRect(const QRect& row);
    static int rowHeight(const QFontMetrics& metrics);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    QIcon m_eye;
    QIcon m_eyeSlash;
};
