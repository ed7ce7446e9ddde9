/*
 * Builds the labels of a sheet's header and finds a title for its window. nameAfterHeading uses
 * heading to search the sheet's labels by style, weight and size, so the labels must exist before
 * it is called.
 */
#include "SheetParts.h"

#include "AppStyle.h"
#include "SymbolIcons.h"

#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

namespace SheetParts {

QLabel* caption(const QString& text, QWidget* parent, bool secondary)
{
    auto* label = AppStyle::styledLabel(text, AppStyle::TextStyle::caption, parent);
    if (secondary)
        AppStyle::setSecondary(label);
    return label;
}

QLabel* symbolIcon(const QString& name, const QFont& font, QWidget* parent)
{
    auto* icon = new QLabel(parent);
    const int size = QFontMetrics(font).height();
    icon->setPixmap(SymbolIcons::icon(name, size).pixmap(size, size));
    return icon;
}

void addTitle(QHBoxLayout* header, const QString& symbol, const QString& title, QWidget* parent)
{
    QFont titleFont = AppStyle::font(AppStyle::TextStyle::title2);
    titleFont.setBold(true);
    header->addWidget(symbolIcon(symbol, titleFont, parent));
    auto* label = AppStyle::styledLabel(title, AppStyle::TextStyle::title2, parent);
    label->setFont(titleFont);
    // A style sheet's font settings take precedence over setFont, so the weight is given in both.
    label->setStyleSheet(QStringLiteral("font-weight: bold;"));
    label->setWordWrap(false);
    header->addWidget(label);
}

QString heading(const QWidget& sheet)
{
    static const QStringList titleStyles{QStringLiteral("largeTitle"), QStringLiteral("title"), QStringLiteral("title2"),
                                         QStringLiteral("title3"), QStringLiteral("headline")};
    for (const QLabel* label : sheet.findChildren<QLabel*>()) {
        const QString text = label->text().trimmed();
        // Rich text is passed over, since its markup would appear literally in a window title.
        if (text.isEmpty() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(text))
            continue;
        const QFont font = label->font();
        // pixelSize() is -1 for a font set in points, so the size test can match only fonts set in
        // pixels.
        if (titleStyles.contains(label->property("textStyle").toString()) || font.bold() ||
            font.weight() >= QFont::DemiBold || font.pixelSize() >= 15)
            return text;
    }
    return {};
}

void nameAfterHeading(QDialog& sheet)
{
    if (!sheet.windowTitle().isEmpty())
        return;
    // Fonts from style sheets take effect when widgets are polished, which normally waits until
    // they show. Without this call, heading could judge labels by their earlier fonts.
    sheet.ensurePolished();
    const QString title = heading(sheet);
    if (!title.isEmpty())
        sheet.setWindowTitle(title);
}

} // namespace SheetParts
