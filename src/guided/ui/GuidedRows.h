#pragma once

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>

class QHBoxLayout;
class QToolButton;
class QVBoxLayout;

// One line of outside text (a file name, a title), elided with "…" when it does not fit.
class GuidedElidedLabel final : public QLabel {
    Q_OBJECT
public:
    explicit GuidedElidedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return m_text; }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString m_text;
};

// A plain button whose label is a column of one or two lines taking the row's remaining width.
class GuidedRowButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit GuidedRowButton(QWidget* parent = nullptr);

    GuidedElidedLabel* titleLabel() const { return m_title; }
    // The caption line; hidden until it has text.
    QLabel* detailLabel() const { return m_detail; }
    void setLines(const QString& title, const QString& detail = {});

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GuidedElidedLabel* m_title;
    QLabel* m_detail;
};

// A list row on a rounded rectangle, filled with the accent at 12 % while its item is selected.
class GuidedItemRow final : public QFrame {
    Q_OBJECT
public:
    GuidedItemRow(int inset, double unselectedOpacity, QWidget* parent = nullptr);

    GuidedRowButton* selectButton() const { return m_select; }
    // Adds a symbol button at the row's end.
    QToolButton* addSymbolButton(const QString& symbol, const QString& name);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_radius;
    double m_unselectedOpacity;
    bool m_selected = false;
    QHBoxLayout* m_layout;
    GuidedRowButton* m_select;
};

// The detail panel of the selected clip: a column inset by 10 on a faint rounded rectangle.
class GuidedPanel final : public QFrame {
    Q_OBJECT
public:
    explicit GuidedPanel(QWidget* parent = nullptr);

    QVBoxLayout* column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_column;
};
