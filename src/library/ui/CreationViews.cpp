#include "library/ui/CreationViews.h"

#include "app/ui/SymbolIcons.h"

#include <QLabel>
#include <QWindow>

namespace CreationViews {

QLabel* label(const QString& text, AppStyle::TextStyle style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    AppStyle::setTextStyle(label, style);
    return label;
}

void setWarning(QLabel* label, bool warning)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
                     warning ? AppStyle::colors().warning : AppStyle::colors().secondaryText);
    label->setPalette(palette);
}

QPixmap symbol(const QString& name, int size, const QColor& tint, const QWidget* widget)
{
    const QIcon icon = SymbolIcons::icon(name, size, tint);
    if (icon.isNull())
        return {};
    const qreal ratio = widget ? widget->devicePixelRatioF() : 1.0;
    return icon.pixmap(QSize(size, size), ratio);
}

} // namespace CreationViews
