/*
 * Builds the font row and ties its combo box to a binding. Choices and finished edits go through
 * one commit step, while outside changes come in through the sync function, which finds the box by
 * its object name.
 */
#include "captions/ui/CaptionFontField.h"

#include "assets/GraphicFonts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

QWidget* captionFontField(EditorBinding<QString> font, QWidget* parent)
{
    auto* field = new QWidget(parent);
    auto* row = new QHBoxLayout(field);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("Font"), field);
    label->setTextFormat(Qt::PlainText);
    row->addWidget(label);
    auto* names = new QComboBox(field);
    names->setObjectName(QStringLiteral("font"));
    names->setEditable(true);
    // Typed names are used without being added to the list.
    names->setInsertPolicy(QComboBox::NoInsert);
    names->addItems(GraphicFonts::names());
    names->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    names->setAccessibleName(QStringLiteral("Font"));
    row->addWidget(names, 1);
    syncCaptionFontField(field, font.get());

    const auto commit = [names, font](const QString& text) {
        const QString chosen = text.trimmed();
        // Pressing Enter can raise both signals below; the comparison keeps the second from
        // writing the same font again. Blank text is ignored.
        if (!chosen.isEmpty() && chosen != font.get())
            font.set(chosen);
    };
    QObject::connect(names, &QComboBox::textActivated, field, commit);
    QObject::connect(names->lineEdit(), &QLineEdit::editingFinished, field,
                     [names, commit] { commit(names->currentText()); });
    return field;
}

void syncCaptionFontField(QWidget* field, const QString& font)
{
    auto* names = field ? field->findChild<QComboBox*>(QStringLiteral("font")) : nullptr;
    // Leaving equal text alone also keeps the cursor and selection of someone typing.
    if (!names || names->currentText() == font)
        return;
    const QSignalBlocker quiet(names);
    const int index = names->findText(font);
    // A font missing from the list is still shown, as free text.
    if (index >= 0)
        names->setCurrentIndex(index);
    else
        names->setEditText(font);
}
