/*
 * Builds small widgets for the creation views and keeps no state of its own. rowList() and
 * clearRows() fit together: the list ends in a stretch, which clearRows() leaves in place with a
 * `keep` of 1 while it empties the rows above.
 */
#include "library/ui/CreationViews.h"

#include "ui/SymbolIcons.h"

#include <QBoxLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWindow>

namespace CreationViews {

QLabel* label(const QString& text, AppStyle::TextStyle style, QWidget* parent)
{
    return AppStyle::styledLabel(text, style, parent);
}

void setWarning(QLabel* label, bool warning)
{
    AppStyle::setWarning(label, warning);
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    // A plain frame line is drawn in the palette's WindowText colour, so that is the one to
    // change.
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
    // At a ratio of 2 a symbol of size 16 gets 32 by 32 real pixels and stays sharp. Without a
    // widget the ratio is 1.
    const qreal ratio = widget ? widget->devicePixelRatioF() : 1.0;
    return icon.pixmap(QSize(size, size), ratio);
}

QPushButton* panelHeader(QWidget* panel, const QString& title)
{
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    auto* header = new QHBoxLayout;
    header->addWidget(label(title, AppStyle::TextStyle::title2, panel), 1);
    auto* done = new QPushButton(QStringLiteral("Done"), panel);
    header->addWidget(done);
    layout->addLayout(header);
    return done;
}

QScrollArea* rowList(QWidget* parent, int spacing, QVBoxLayout*& rows)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(scroll);
    rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(spacing);
    rows->addStretch(1);
    scroll->setWidget(list);
    return scroll;
}

void clearRows(QBoxLayout* layout, int keep)
{
    // Items go from the front: with three rows, a stretch and a `keep` of 1, the count falls from
    // 4 to 1. takeAt() hands over the item, which must be deleted apart from its widget.
    while (layout->count() > keep) {
        QLayoutItem* item = layout->takeAt(0);
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace CreationViews
