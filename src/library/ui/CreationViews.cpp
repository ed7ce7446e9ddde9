#include "library/ui/CreationViews.h"

#include "app/ui/SymbolIcons.h"

#include <QFrame>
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
    // A colour of the label's own style sheet: the application's style sheet overrides its palette.
    const QColor& colour = warning ? AppStyle::colors().warning : AppStyle::colors().secondaryText;
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, AppStyle::colors().separator);
    line->setPalette(palette);
    return line;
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
