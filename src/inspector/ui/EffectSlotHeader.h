#pragma once

#include "inspector/ui/InspectorFields.h"

#include <QAbstractButton>
#include <QToolButton>

#include <functional>

class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;

// A name in a given number of lines at most, wrapped at word ends and cut with "…" on the last one.
class EffectSlotName final : public QWidget {
    Q_OBJECT
public:
    explicit EffectSlotName(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    int maximumLines() const { return m_maximumLines; }
    void setMaximumLines(int lines);
    // The lines drawn at the current width.
    QStringList shownLines() const { return m_lines; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QStringList linesAt(int width) const;
    void relayout();

    QString m_text;
    int m_maximumLines = 2;
    QStringList m_lines;
};

// The slot menu's button: the symbol, with or without the small arrow that marks a menu.
class EffectSlotMenuButton final : public QToolButton {
    Q_OBJECT
public:
    explicit EffectSlotMenuButton(QWidget* parent = nullptr);

    bool indicatorVisible() const { return m_indicator; }
    void setIndicatorVisible(bool visible);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_indicator = true;
};

// The one-line header of an effect slot: the on/bypass switch, the slot's number and name (which ask
// for its editor) and a menu to move or remove it. It holds no data: it shows its fields and calls
// back; the rack decides what each action does. The compact layout of the mixer strips shows no
// number or chevron, keeps the name to one line and hides the menu's arrow.
class EffectSlotHeader final : public InspectorControl {
    Q_OBJECT
public:
    struct Fields {
        QString name;
        int index = 0; // in the chain, from 0
        EditorBinding<bool> enabled; // true: applied, false: bypassed
        bool expanded = false; // the slot's editor is open
        std::function<void()> toggle;
        std::function<void()> up;
        std::function<void()> down;
        bool canUp = false;
        bool canDown = false;
        std::function<void()> remove;
        bool compact = false;
    };

    static constexpr int fullSpacing = 7;
    static constexpr int compactSpacing = 4;
    static constexpr int nameSpacing = 5;

    explicit EffectSlotHeader(Fields fields, QWidget* parent = nullptr);

    // Shows new fields in place.
    void setFields(Fields fields);
    const Fields& fields() const { return m_fields; }
    // Reads the switch's binding again.
    void refresh() override;

    QHBoxLayout* row() const { return m_row; }
    QToolButton* switchButton() const { return m_switch; }
    QAbstractButton* nameButton() const { return m_nameButton; }
    QLabel* numberLabel() const { return m_number; }
    EffectSlotName* nameText() const { return m_name; }
    QLabel* chevron() const { return m_chevron; }
    EffectSlotMenuButton* menuButton() const { return m_menuButton; }
    QMenu* menu() const { return m_menu; }
    QAction* moveUpAction() const { return m_moveUp; }
    QAction* moveDownAction() const { return m_moveDown; }
    QAction* removeAction() const { return m_remove; }

private:
    void apply();

    Fields m_fields;
    QHBoxLayout* m_row;
    QToolButton* m_switch;
    QAbstractButton* m_nameButton;
    QLabel* m_number;
    EffectSlotName* m_name;
    QLabel* m_chevron;
    EffectSlotMenuButton* m_menuButton;
    QMenu* m_menu;
    QAction* m_moveUp;
    QAction* m_moveDown;
    QAction* m_remove;
};
