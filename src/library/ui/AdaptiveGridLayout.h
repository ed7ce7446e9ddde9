#pragma once

#include <QLayout>
#include <QList>

// Items in rows of adaptive columns: as many columns of at least `minimum` as fit with `spacing`
// between them, each widened up to `maximum`; a grid narrower than the space is centred. Each row
// is as high as its highest item for the column width; hidden items take no place.
class AdaptiveGridLayout final : public QLayout {
    Q_OBJECT
public:
    struct Columns {
        int count = 1;
        int width = 0;
        int left = 0; // offset of the first column inside the width

        bool operator==(const Columns&) const = default;
    };

    AdaptiveGridLayout(int minimum, int maximum, int spacing, QWidget* parent = nullptr);
    ~AdaptiveGridLayout() override;

    // The columns for an available width (a width below the minimum gives one column as wide).
    static Columns columns(int width, int minimum, int maximum, int spacing);
    Columns columns(int width) const { return columns(width, m_minimum, m_maximum, m_spacing); }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out inside the rectangle, placing them when asked; returns the height used.
    int arrange(const QRect& rect, bool place) const;

    int m_minimum;
    int m_maximum;
    int m_spacing;
    QList<QLayoutItem*> m_items;
};
