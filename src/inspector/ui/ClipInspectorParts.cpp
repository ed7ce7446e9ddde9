/*
 * Builds the plain widgets and layouts that the inspector's pages are put together from, so
 * spacing, text style and focus behave alike. Apart from showTracks(), which updates an existing
 * picker, each function makes something new that belongs to the host or parent passed in.
 */
#include "inspector/ui/ClipInspectorParts.h"

#include "ui/AppStyle.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ClipInspectorParts {

QVBoxLayout* column(QWidget* host, int spacing)
{
    // Constructing the layout with a host installs it there, so the host must not have a layout
    // yet.
    auto* stack = new QVBoxLayout(host);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(spacing);
    return stack;
}

QLabel* headline(QWidget* parent)
{
    return AppStyle::styledLabel(QString(), AppStyle::TextStyle::headline, parent);
}

QLabel* note(const QString& text, QWidget* parent)
{
    QLabel* label = AppStyle::styledLabel(text, AppStyle::TextStyle::caption, parent);
    AppStyle::setSecondary(label);
    return label;
}

QPushButton* smallButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    AppStyle::setTextStyle(button, AppStyle::TextStyle::caption);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

std::pair<QPushButton*, QPushButton*> buttonPair(const QString& first, const QString& second, QWidget* parent)
{
    // The row itself is not returned. A caller places it through either button's parentWidget().
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* left = new QPushButton(first, row);
    auto* right = new QPushButton(second, row);
    line->addWidget(left);
    line->addWidget(right);
    line->addStretch(1);
    return {left, right};
}

QComboBox* picker(const QString& title, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(title, row);
    AppStyle::setTextStyle(label, AppStyle::TextStyle::caption);
    layout->addWidget(label);
    auto* box = new QComboBox(row);
    box->setAccessibleName(title);
    label->setBuddy(box);
    // Sizes the box by its minimum contents length and not by its longest entry, so a long track
    // name cannot widen the panel.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    layout->addWidget(box, 1);
    return box;
}

QWidget* place(const QString& name, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(name);
    // Takes up no height while empty; whatever fills it has to lift this fixed height.
    widget->setFixedHeight(0);
    return widget;
}

void showTracks(QComboBox* picker, QList<QUuid>& ids, const QList<ClipInspectorRows::TrackChoice>& choices,
                const QUuid& current)
{
    QList<QUuid> nextIDs;
    QStringList names;
    for (const ClipInspectorRows::TrackChoice& choice : choices) {
        nextIDs << choice.id;
        names << choice.name;
    }
    // The names are compared with the picker's own entries, so a renamed track rebuilds the list
    // even when the IDs are unchanged.
    QStringList shown;
    for (int i = 0; i < picker->count(); ++i)
        shown << picker->itemText(i);
    // Clearing, filling and selecting would each signal an index change, which a listener could
    // take for the user's choice.
    const QSignalBlocker quiet(picker);
    if (nextIDs != ids || names != shown) {
        picker->clear();
        for (const QString& name : names)
            picker->addItem(name);
        ids = nextIDs;
    }
    // IDs and entries share their order, so the position in one is the index in the other: with
    // IDs A, B, C and current C it is 2. An unknown ID gives -1, which leaves the picker with
    // nothing selected.
    picker->setCurrentIndex(int(ids.indexOf(current)));
}

} // namespace ClipInspectorParts
