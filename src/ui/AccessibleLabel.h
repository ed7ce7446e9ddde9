#pragma once

#include <QString>

class QLabel;
class QWidget;

// A field whose title is not shown (a picker with its title hidden) still has a label for screen
// readers: a hidden QLabel with the title, the field's buddy, so the field is labelled by it (Qt on
// Linux names a combo box by its value and its label through that relation). The label stays beside
// the field when a layout moves the field to another parent. Calling again changes the text.
QLabel* setAccessibleLabel(QWidget* field, const QString& title);

// The label a screen reader says for the widget: the text of the first widget it is labelled by,
// or empty.
QString accessibleLabel(QWidget* widget);

// From now on, every picker (QComboBox) that shows with an accessible name and no label is labelled
// by that name too, so a screen reader says its title with its value. Once per application.
void labelEveryNamedPicker();
