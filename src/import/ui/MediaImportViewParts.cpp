/*
 * Makes the labels of the import sheets, works out a sheet's height from its layout and ties keys
 * to a button. The labels and shortcuts become children of the widget passed in, so Qt deletes
 * them with it.
 */
#include "MediaImportViewParts.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QShortcut>

namespace MediaImportViewParts {

QLabel* note(const QString& text, AppStyle::TextStyle style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    AppStyle::setTextStyle(label, style);
    AppStyle::setSecondary(label);
    return label;
}

QLabel* warning(AppStyle::TextStyle style, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    AppStyle::setTextStyle(label, style);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(AppStyle::colors().warning.name()));
    // Setting a text does not show a hidden label, so the caller has to show it as well.
    label->hide();
    return label;
}

QLabel* title(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    AppStyle::setTextStyle(label, AppStyle::TextStyle::title2);
    label->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return label;
}

QSize fixedWidthHint(const QWidget& view, int width)
{
    const QLayout* layout = view.layout();
    if (!layout)
        return {width, 0};
    // Wrapped labels grow taller as the width shrinks, so the plain size hint could give the
    // height for another width.
    return {width, layout->hasHeightForWidth() ? layout->heightForWidth(width) : layout->sizeHint().height()};
}

void clickOnKeys(QWidget* view, std::initializer_list<int> keys, QAbstractButton* button)
{
    for (const int key : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), view);
        // The default context would fire from anywhere in the window, outside the view too.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
    }
}

} // namespace MediaImportViewParts
