/*
 * Walks the tree of visible widgets under a root and returns a sentence for each layout fault it
 * finds. The recursive walk tests text, scrolling and geometry for each visible child, then
 * compares the children placed by a layout pair by pair. Each test yields an optional description,
 * empty when nothing is wrong, and the walk puts the widget's name in front of it. Nothing is kept
 * between calls; the faults gather in one list passed down the recursion. Sizes are read as they
 * stand, so the widgets must be shown and their layouts settled before the walk starts.
 */
#include "LayoutFaults.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

namespace {

const QChar ellipsis(0x2026);

// A widget without the property gives an invalid QVariant, which reads as false, so text is
// checked unless a widget opts out. Only the text check asks this; geometry and scrolling are
// still checked.
bool outsideText(const QWidget& widget)
{
    return widget.property("outsideText").toBool();
}

QString name(const QWidget& widget)
{
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        text = button->text();
    else if (const auto* label = qobject_cast<const QLabel*>(&widget))
        text = label->text();
    else if (const auto* combo = qobject_cast<const QComboBox*>(&widget))
        text = combo->currentText();
    // An icon-only button or a plain container has no text of its own, so the accessible name and
    // then the object name stand in to make the report traceable.
    if (text.isEmpty())
        text = widget.accessibleName();
    if (text.isEmpty())
        text = widget.objectName();
    QString parents;
    // The 80-character limit is tested before each ancestor is added, so the chain stops growing
    // once past it but the last name stays whole.
    for (const QWidget* up = widget.parentWidget(); up && parents.size() < 80; up = up->parentWidget()) {
        const QString named = up->objectName().isEmpty() ? QString::fromLatin1(up->metaObject()->className())
                                                         : up->objectName();
        parents = parents.isEmpty() ? named : parents + QStringLiteral(" < ") + named;
    }
    // One arg() call with three strings replaces all the places in a single pass, so a "%1" inside
    // a widget's own text is not taken for a placeholder.
    return QStringLiteral("%1 \"%2\" (in %3)")
        .arg(QString::fromLatin1(widget.metaObject()->className()), text.left(60), parents);
}

// Goes down into nested layouts but not into child widgets, because a child's own layout places
// that child's children and not this parent's.
bool holds(const QLayout& layout, const QWidget* widget)
{
    for (int index = 0; index < layout.count(); ++index) {
        QLayoutItem* item = layout.itemAt(index);
        if (item->widget() == widget)
            return true;
        if (item->layout() && holds(*item->layout(), widget))
            return true;
    }
    return false;
}

// Placed by its parent's layout, not by hand (overlays, floating handles and popups place themselves).
bool laidOut(const QWidget& widget)
{
    const QWidget* parent = widget.parentWidget();
    return parent && parent->layout() && holds(*parent->layout(), &widget);
}

// Lines are measured one by one and the widest counts, since a line break starts a new row instead
// of adding width.
int textWidth(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// "shows "9:1…" of "9:16 TikTok"" when the text is the tooltip elided by code.
std::optional<QString> elidedFrom(const QString& shown, const QString& tip)
{
    if (!shown.endsWith(ellipsis) || tip.isEmpty())
        return std::nullopt;
    // For "9:1…" the kept part is "9:1", which begins the longer tip "9:16 TikTok", so the tip is
    // returned. Trimming allows for a space left before the ellipsis. A tip equal to the shown
    // text means the ellipsis belongs to the wording, and nothing is returned.
    const QString kept = shown.chopped(1).trimmed();
    if (tip.size() > kept.size() && tip.startsWith(kept) && tip != shown)
        return tip;
    return std::nullopt;
}

std::optional<QString> textFault(const QWidget& widget)
{
    if (outsideText(widget))
        return std::nullopt;
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        const QString text = label->text();
        // Rich text is skipped because its tags would be measured as if they were visible
        // characters. A label set to plain text is measured even when it contains such tags.
        if (text.isEmpty() || (label->textFormat() != Qt::PlainText && Qt::mightBeRichText(text)))
            return std::nullopt;
        if (const auto whole = elidedFrom(text, label->toolTip()))
            return QStringLiteral("shows \"%1\" of \"%2\"").arg(text, *whole);
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                           -label->margin());
        // A wrapping label answers a lack of width by growing taller, so its height at the present
        // width is compared instead of the text's width.
        if (label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height())
                return QStringLiteral("needs %1 px of height for \"%2\", has %3")
                    .arg(label->heightForWidth(label->width()))
                    .arg(text)
                    .arg(label->height());
            return std::nullopt;
        }
        const int needed = textWidth(label->fontMetrics(), text);
        if (needed > room.width())
            return QStringLiteral("needs %1 px for \"%2\", has %3").arg(needed).arg(text).arg(room.width());
        return std::nullopt;
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        const QString text = combo->currentText();
        if (text.isEmpty())
            return std::nullopt;
        // The option repeats the combo box's state so that the style can work out the edit field,
        // the part left for text beside the arrow and frame.
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        option.currentText = text;
        option.currentIcon = combo->itemIcon(combo->currentIndex());
        option.iconSize = combo->iconSize();
        QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        int needed = textWidth(combo->fontMetrics(), text);
        if (!option.currentIcon.isNull())
            needed += option.iconSize.width() + 4;
        if (needed > field.width())
            return QStringLiteral("needs %1 px for \"%2\", has %3").arg(needed).arg(text).arg(field.width());
        return std::nullopt;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        const QString text = button->text();
        const auto* tool = qobject_cast<const QToolButton*>(button);
        const bool standard = tool || qobject_cast<const QPushButton*>(button);
        // Check boxes and radio buttons also come this way, as they are neither push buttons nor
        // tool buttons.
        if (!standard) {
            // A button drawn by its own code says the least it needs to show itself whole.
            const int least = button->minimumSizeHint().width();
            if (button->width() < least)
                return QStringLiteral("needs %1 px, has %2").arg(least).arg(button->width());
            return std::nullopt;
        }
        if (text.isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly))
            return std::nullopt;
        if (const auto whole = elidedFrom(text, button->toolTip()))
            return QStringLiteral("shows \"%1\" of \"%2\"").arg(text, *whole);
        QString shown = text;
        // The ampersand marks the shortcut key and is not drawn, so "&Save" is measured as "Save".
        shown.remove(QLatin1Char('&'));
        // The needed width adds up by parts: 40 px of text with a 16 px icon needs 40 + 8 + 16 + 4
        // = 68 px.
        int needed = textWidth(button->fontMetrics(), shown) + 8;
        if (!button->icon().isNull() && !(tool && tool->toolButtonStyle() == Qt::ToolButtonTextOnly))
            needed += button->iconSize().width() + 4;
        // In this mode the menu arrow has its own section of the button, which takes width from
        // the text.
        if (tool && tool->popupMode() == QToolButton::MenuButtonPopup)
            needed += button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button);
        if (button->width() < needed)
            return QStringLiteral("needs %1 px for \"%2\", has %3").arg(needed).arg(shown).arg(button->width());
    }
    return std::nullopt;
}

// Content past a scroll area's edge with no scroll bar to show that it goes on.
std::optional<QString> hiddenScroll(const QWidget& widget)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(&widget);
    if (!area)
        return std::nullopt;
    const QScrollBar* across = area->horizontalScrollBar();
    // A scroll bar keeps its range even when its policy hides it, so a range above zero means
    // there is content out of view. With the other policies the bar itself can tell the user. A
    // sideways fault returns first, so one area gives one report at most.
    if (area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && across->maximum() > across->minimum())
        return QStringLiteral(" hides %1 px of its content sideways with no scroll bar")
            .arg(across->maximum() - across->minimum());
    const QScrollBar* down = area->verticalScrollBar();
    if (area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && down->maximum() > down->minimum())
        return QStringLiteral(" hides %1 px of its content below with no scroll bar").arg(down->maximum() - down->minimum());
    return std::nullopt;
}

void collect(const QWidget& parent, QStringList& faults)
{
    QList<const QWidget*> laid;
    for (const QObject* object : parent.children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        // Separate windows such as dialogs lie outside this parent's area. isVisible() is also
        // false while an ancestor is hidden, so a root that was never shown reports nothing about
        // its children.
        if (!child || child->isWindow() || !child->isVisible())
            continue;
        if (laidOut(*child)) {
            laid.append(child);
            // A child's geometry is in its parent's coordinates, the same ones that rect() spans
            // from 0,0, so the two compare directly.
            if (!parent.rect().contains(child->geometry()))
                faults.append(QStringLiteral("%1 is cut off: %2,%3 %4x%5 reaches past its parent's %6x%7")
                                  .arg(name(*child))
                                  .arg(child->x())
                                  .arg(child->y())
                                  .arg(child->width())
                                  .arg(child->height())
                                  .arg(parent.width())
                                  .arg(parent.height()));
        }
        if (const std::optional<QString> fault = textFault(*child))
            faults.append(name(*child) + QStringLiteral(" cuts its text: ") + *fault);
        if (const std::optional<QString> fault = hiddenScroll(*child))
            faults.append(name(*child) + *fault);
        // Children that place themselves are entered too: their own position is not judged, but
        // their contents are.
        collect(*child, faults);
    }
    // Starting the second index after the first compares each pair once. Neighbours that only
    // touch share no pixels: one at x 0 with width 100 and one at x 100 give an empty
    // intersection.
    for (int first = 0; first < laid.size(); ++first)
        for (int second = first + 1; second < laid.size(); ++second) {
            const QRect overlap = laid[first]->geometry() & laid[second]->geometry();
            if (!overlap.isEmpty())
                faults.append(QStringLiteral("%1 overlaps %2 by %3 px")
                                  .arg(name(*laid[first]), name(*laid[second]))
                                  .arg(overlap.width()));
        }
}

} // namespace

QStringList layoutFaults(const QWidget& root)
{
    QStringList faults;
    if (const std::optional<QString> fault = textFault(root))
        faults.append(name(root) + QStringLiteral(" cuts its text: ") + *fault);
    collect(root, faults);
    return faults;
}

QStringList layoutFaultsAt(QWidget& window, const QSize& size)
{
    window.resize(size);
    // Handling a layout request can post further ones to nested widgets, so the queue is emptied
    // several times before anything is measured. The window's own minimum and maximum sizes still
    // bound the resize.
    for (int round = 0; round < 3; ++round) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    return layoutFaults(window);
}
