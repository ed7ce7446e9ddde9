/*
 * Shows one slot as a power switch, a clickable number and name, and a menu, and passes clicks on
 * through the callbacks in the current fields. setFields() replaces the fields and calls apply(),
 * which sets spacing, texts and menu state and ends in refresh(), which updates the switch from
 * its binding. The name widget breaks its own text into lines for its width, and the menu button
 * paints its arrow beside the symbol. Callbacks are looked up when a click arrives, so new fields
 * need no new connections.
 */
#include "inspector/ui/EffectSlotHeader.h"

#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"
#include "ui/SymbolIcons.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTextLayout>

#include <algorithm>

namespace {

constexpr int symbolSize = 14;
constexpr int chevronSize = 10;
// The side of the arrow's square. sizeHint() and paintEvent() both set aside this width plus 2
// pixels and have to agree.
constexpr int arrowWidth = 7;

QFont nameFont()
{
    QFont font = AppStyle::font(AppStyle::TextStyle::caption);
    font.setWeight(QFont::DemiBold);
    return font;
}

// The small caption with digits of one width.
QFont digitFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(AppStyle::font(AppStyle::TextStyle::caption).pixelSize());
    return font;
}

// The name button: its label is the row laid out inside it, and the whole row takes clicks.
class SlotNameButton final : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The child labels draw the content, so the button itself paints nothing but the frame
        // that marks keyboard focus.
        if (!hasFocus())
            return;
        QStylePainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }
};

} // namespace

// ---- name ----

EffectSlotName::EffectSlotName(QWidget* parent) : QWidget(parent)
{
    setFont(nameFont());
    // The mouse goes through to the name button underneath, so a press on the text is a press on
    // the button.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The name comes from the effect, which may be another maker's; it is cut by design.
    setProperty("outsideText", true);
}

void EffectSlotName::setText(const QString& text)
{
    // Unchanged text returns early, so a header can set all its fields again without causing a new
    // layout pass.
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    relayout();
}

void EffectSlotName::setMaximumLines(int lines)
{
    // A maximum of 0 would never match the last-line test in linesAt() and would so lift the limit
    // instead of hiding the name.
    lines = std::max(1, lines);
    if (lines == m_maximumLines)
        return;
    m_maximumLines = lines;
    relayout();
}

QSize EffectSlotName::sizeHint() const
{
    // Asks for the whole name on one line; where the layout gives less, heightForWidth() supplies
    // the height of the wrapped text.
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_text), metrics.height()};
}

QSize EffectSlotName::minimumSizeHint() const
{
    // Room for one wide letter and the ellipsis, so a long name cannot force the row to be wide.
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(QStringLiteral("W…")), metrics.height()};
}

bool EffectSlotName::hasHeightForWidth() const
{
    // With a maximum of one line the height is the same at every width, so layouts need not ask.
    return m_maximumLines > 1;
}

int EffectSlotName::heightForWidth(int width) const
{
    const QFontMetrics metrics(font());
    // An empty name has no lines but still takes the height of one. Further lines add the line
    // spacing, as in paintEvent(): with a height of 14 and a spacing of 16, two lines need 30.
    const qsizetype lines = std::max<qsizetype>(1, linesAt(width).size());
    return metrics.height() + int(lines - 1) * metrics.lineSpacing();
}

// Works out the lines for a given width without changing the widget, because heightForWidth() also
// asks about widths it does not have.
QStringList EffectSlotName::linesAt(int width) const
{
    const QFontMetrics metrics(font());
    if (m_text.isEmpty() || width <= 0)
        return {};
    if (m_maximumLines == 1)
        return {metrics.elidedText(m_text, Qt::ElideRight, width)};
    QStringList lines;
    QTextLayout layout(m_text, font());
    QTextOption option;
    // Breaks inside a word only where the word alone is wider than the line, so a name without
    // spaces still wraps.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        // An invalid line means that all the text is placed; names that need fewer lines than the
        // maximum end here.
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // `lines` holds the finished lines only. With a maximum of 2 the test is true at the
        // second line, when one is stored, and what a third line would have held is elided with
        // it.
        if (lines.size() + 1 == m_maximumLines) {
            // The last line holds the rest of the name, cut to fit.
            lines.append(metrics.elidedText(m_text.mid(line.textStart()).trimmed(), Qt::ElideRight, width));
            break;
        }
        lines.append(m_text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

// For changes of text, line limit or font, which can alter the size hints too: updateGeometry()
// makes the parent layout ask for them again.
void EffectSlotName::relayout()
{
    m_lines = linesAt(width());
    updateGeometry();
    update();
}

void EffectSlotName::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The size hints do not depend on the width and a resize repaints by itself, so the lines
    // alone are worked out again.
    m_lines = linesAt(width());
}

void EffectSlotName::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        relayout();
}

void EffectSlotName::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QFontMetrics metrics(font());
    const int total = metrics.height() + int(std::max<qsizetype>(0, m_lines.size() - 1)) * metrics.lineSpacing();
    // Centres the block of lines; a block taller than the widget starts at the top, so its end is
    // clipped and not its beginning. drawText() takes a baseline, hence the ascent: a height of
    // 40, a block of 30 and an ascent of 11 put the first baseline at 16.
    int y = std::max(0, (height() - total) / 2) + metrics.ascent();
    for (const QString& line : m_lines) {
        painter.drawText(0, y, line);
        y += metrics.lineSpacing();
    }
}

// ---- menu button ----

EffectSlotMenuButton::EffectSlotMenuButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setPopupMode(QToolButton::InstantPopup);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void EffectSlotMenuButton::setIndicatorVisible(bool visible)
{
    if (visible == m_indicator)
        return;
    m_indicator = visible;
    updateGeometry();
    update();
}

QSize EffectSlotMenuButton::sizeHint() const
{
    QSize size = QToolButton::sizeHint();
    // The arrow's 7 pixels and a gap of 2, the same 9 that paintEvent() takes from the symbol's
    // rectangle.
    if (m_indicator)
        size.rwidth() += arrowWidth + 2;
    return size;
}

void EffectSlotMenuButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The arrow is drawn beside the symbol, not over it.
    option.features &= ~QStyleOptionToolButton::HasMenu;
    const QRect whole = option.rect;
    if (m_indicator)
        option.rect.setWidth(whole.width() - arrowWidth - 2);
    // The panel spans the whole button, so hover and pressed looks cover the arrow too. It has no
    // icon or text, as the label is drawn separately in the narrower rectangle.
    QStyleOptionToolButton panel = option;
    panel.rect = whole;
    panel.icon = QIcon();
    panel.text.clear();
    painter.drawComplexControl(QStyle::CC_ToolButton, panel);
    // Without these states a style does not shift the symbol or change its look under the mouse;
    // the panel behind it has already shown them.
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_Raised | QStyle::State_Sunken);
    painter.drawControl(QStyle::CE_ToolButtonLabel, option);
    if (m_indicator) {
        QStyleOption arrow;
        arrow.initFrom(this);
        // QRect::right() is the last pixel inside. In a button 30 wide the label takes pixels 0 to
        // 20, right() is 29, and the arrow covers 21 to 27.
        arrow.rect = QRect(whole.right() - arrowWidth - 1, whole.center().y() - arrowWidth / 2 + 1, arrowWidth,
                           arrowWidth);
        painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, arrow);
    }
}

// ---- header ----

EffectSlotHeader::EffectSlotHeader(Fields fields, QWidget* parent)
    : InspectorControl(parent)
    , m_fields(std::move(fields))
    , m_row(new QHBoxLayout(this))
    , m_switch(new QToolButton(this))
    , m_nameButton(new SlotNameButton(this))
    , m_number(new QLabel(m_nameButton))
    , m_name(new EffectSlotName(m_nameButton))
    , m_chevron(new QLabel(m_nameButton))
    , m_menuButton(new EffectSlotMenuButton(this))
    , m_menu(new QMenu(this))
{
    m_row->setContentsMargins(0, 0, 0, 0);

    m_switch->setAutoRaise(true);
    m_switch->setIconSize(QSize(symbolSize, symbolSize));
    m_switch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_switch, &QToolButton::clicked, this, [this] {
        // Works on a copy, because setting the value may lead to setFields(), which replaces
        // m_fields while the call is still running.
        const EditorBinding<bool> enabled = m_fields.enabled;
        if (enabled)
            enabled.setValue(!enabled.value());
        refresh();
    });
    m_row->addWidget(m_switch, 0, Qt::AlignVCenter);

    auto* label = new QHBoxLayout(m_nameButton);
    label->setContentsMargins(0, 0, 0, 0);
    label->setSpacing(nameSpacing);
    m_number->setFont(digitFont());
    AppStyle::setSecondary(m_number);
    m_number->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->addWidget(m_number, 0, Qt::AlignVCenter);
    label->addWidget(m_name, 1, Qt::AlignVCenter);
    m_chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->addWidget(m_chevron, 0, Qt::AlignVCenter);
    // With the name's policy the button expands and fills the row between the switch and the menu.
    m_nameButton->setSizePolicy(m_name->sizePolicy());
    connect(m_nameButton, &QAbstractButton::clicked, this, [this] {
        if (const std::function<void()> toggle = m_fields.toggle)
            toggle();
    });
    m_row->addWidget(m_nameButton, 1, Qt::AlignVCenter);

    m_menuButton->setIcon(SymbolIcons::icon(QStringLiteral("ellipsis"), symbolSize));
    m_menuButton->setIconSize(QSize(symbolSize, symbolSize));
    m_moveUp = m_menu->addAction(QStringLiteral("Move up"));
    m_moveDown = m_menu->addAction(QStringLiteral("Move down"));
    m_menu->addSeparator();
    m_remove = m_menu->addAction(SymbolIcons::icon(QStringLiteral("trash"), symbolSize, AppStyle::colors().destructive),
                                 QStringLiteral("Remove effect"));
    m_remove->setProperty("destructive", true);
    // Each runs the action of the fields shown when it is chosen; removing asks no confirmation.
    const auto run = [this](std::function<void()> Fields::* action) {
        return [this, action] {
            // The local copy keeps the function alive during the call, since a move or removal may
            // lead to setFields() and overwrite the member. An empty function is skipped.
            if (const std::function<void()> call = m_fields.*action)
                call();
        };
    };
    connect(m_moveUp, &QAction::triggered, this, run(&Fields::up));
    connect(m_moveDown, &QAction::triggered, this, run(&Fields::down));
    connect(m_remove, &QAction::triggered, this, run(&Fields::remove));
    m_menuButton->setMenu(m_menu);
    m_row->addWidget(m_menuButton, 0, Qt::AlignVCenter);

    apply();
}

void EffectSlotHeader::setFields(Fields fields)
{
    m_fields = std::move(fields);
    apply();
}

// Sets each part again, whichever field changed, and handles both values of `compact`, so a header
// can change its layout in place.
void EffectSlotHeader::apply()
{
    const Fields& f = m_fields;
    m_row->setSpacing(f.compact ? compactSpacing : fullSpacing);
    m_number->setText(QString::number(f.index + 1));
    m_number->setVisible(!f.compact);
    m_name->setText(f.name);
    m_name->setMaximumLines(f.compact ? 1 : 2);
    const QString chevron = f.expanded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down");
    // Rendered at the widget's device pixel ratio, so the symbol stays sharp on dense screens.
    m_chevron->setPixmap(SymbolIcons::icon(chevron, chevronSize).pixmap(QSize(chevronSize, chevronSize), devicePixelRatioF()));
    m_chevron->setProperty("symbol", chevron);
    m_chevron->setVisible(!f.compact);
    m_nameButton->setAccessibleName(f.name);
    creatorHelp(m_nameButton, QStringLiteral("Edit ") + f.name);

    m_menuButton->setIndicatorVisible(!f.compact);
    m_menuButton->setAccessibleName(f.name + QStringLiteral(" options"));
    creatorHelp(m_menuButton, f.name + QStringLiteral(" options"));
    m_moveUp->setEnabled(f.canUp);
    m_moveDown->setEnabled(f.canDown);
    refresh();
}

void EffectSlotHeader::refresh()
{
    // A header without a binding shows as enabled; the short circuit keeps value() from being
    // called on an empty one.
    const bool enabled = !m_fields.enabled || m_fields.enabled.value();
    const QColor& tint = enabled ? AppStyle::colors().accent : AppStyle::colors().secondaryText;
    m_switch->setIcon(SymbolIcons::icon(QStringLiteral("power"), symbolSize, tint));
    m_switch->setProperty("bypassed", !enabled);
    // Names what a click will do, not the present state: an enabled slot called Echo reads "Bypass
    // Echo".
    const QString help = (enabled ? QStringLiteral("Bypass ") : QStringLiteral("Enable ")) + m_fields.name;
    m_switch->setAccessibleName(help);
    creatorHelp(m_switch, help);
}
