/*
 * Draws one effect's slot as a rounded frame around a flat name button and two icon buttons, and
 * passes their clicks to the callbacks it was given. The name, the enabled flags and the button
 * colours are fixed at construction, so a change to the effect needs a new slot. Pointer enter and
 * leave go through setHovering(), which shows or hides the two icon buttons and repaints the
 * frame; the context menu is filled by the owner at the moment it opens.
 */
#include "timeline/ui/TimelineEffectSlot.h"

#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"
#include "ui/SymbolIcons.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace {

constexpr int slotHeight = 23;

QToolButton* symbolButton(const QString& symbol, const QColor& tint, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFixedSize(19, slotHeight);
    button->setIcon(SymbolIcons::icon(symbol, 12, tint));
    button->setIconSize(QSize(12, 12));
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"
                                         "QToolButton:focus { border: 1px solid %1; border-radius: 3px; }")
                              .arg(AppStyle::colors().accent.name()));
    QSizePolicy policy = button->sizePolicy();
    // A hidden button keeps its place in the layout; without this the name button would widen and
    // shrink by the two buttons each time the pointer came or went.
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
    return button;
}

} // namespace

TimelineEffectSlot::TimelineEffectSlot(const QString& name, bool enabled, bool rackEnabled, Actions actions,
                                       QWidget* parent)
    : QWidget(parent), m_name(name), m_enabled(enabled), m_rackEnabled(rackEnabled)
{
    const AppStyle::Colors& colors = AppStyle::colors();
    const QColor foreground = active() ? colors.accent : colors.secondaryText;
    QFont font = this->font();
    font.setPointSizeF(10);
    font.setWeight(QFont::Medium);
    setFont(font);
    setMinimumHeight(slotHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 0, 6, 0);
    row->setSpacing(3);

    m_nameButton = new QPushButton(name, this);
    m_nameButton->setFlat(true);
    m_nameButton->setAccessibleName(name);
    m_nameButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_nameButton->setMinimumHeight(slotHeight);
    // Tab reaches the name, while a click on it leaves the focus where it was.
    m_nameButton->setFocusPolicy(Qt::TabFocus);
    m_nameButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; "
                                               "text-align: left; padding: 0; }"
                                               "QPushButton:focus { border: 1px solid %2; border-radius: 3px; }")
                                    .arg(foreground.name(QColor::HexArgb), colors.accent.name()));
    creatorHelp(m_nameButton, tr("Edit %1 in the inspector").arg(name));
    row->addWidget(m_nameButton, 1);

    auto* pair = new QHBoxLayout;
    pair->setSpacing(2);
    // The icon follows the effect's own flag, whereas the name and the minus follow active(): an
    // enabled effect in a disabled rack has an accent power icon beside a name in the secondary
    // text colour.
    m_power = symbolButton(QStringLiteral("power"), enabled ? colors.accent : colors.secondaryText, this);
    m_power->setAccessibleName(enabled ? tr("Bypass %1").arg(name) : tr("Enable %1").arg(name));
    creatorHelp(m_power, enabled ? tr("Turn off this effect; keep its settings") : tr("Turn this effect back on"));
    m_remove = symbolButton(QStringLiteral("minus"), foreground, this);
    m_remove->setAccessibleName(tr("Remove %1 from track").arg(name));
    creatorHelp(m_remove, tr("Remove only this effect from the track · Ctrl-Z to undo"));
    pair->addWidget(m_power);
    pair->addWidget(m_remove);
    row->addLayout(pair);

    // Each handler holds its own copy of the callback, and an empty one makes the click do
    // nothing.
    connect(m_nameButton, &QPushButton::clicked, this, [open = actions.open] { if (open) open(); });
    connect(m_power, &QToolButton::clicked, this, [toggle = actions.toggle] { if (toggle) toggle(); });
    connect(m_remove, &QToolButton::clicked, this, [remove = actions.remove] { if (remove) remove(); });
    // Comes last because setHovering() uses both icon buttons, which must exist by then.
    setHovering(false);
}

void TimelineEffectSlot::setHovering(bool hovering)
{
    m_hovering = hovering;
    // Hidden buttons take no clicks and are left out of the accessibility tree.
    m_power->setVisible(hovering);
    m_remove->setVisible(hovering);
    update();
}

void TimelineEffectSlot::enterEvent(QEnterEvent* event)
{
    setHovering(true);
    QWidget::enterEvent(event);
}

void TimelineEffectSlot::leaveEvent(QEvent* event)
{
    setHovering(false);
    QWidget::leaveEvent(event);
}

void TimelineEffectSlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = AppStyle::colors().text;
    QColor outline = fill;
    fill.setAlphaF(0.06);
    outline.setAlphaF(m_hovering ? 0.35 : 0.18);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(fill);
    // The half-pixel inset keeps the 1-pixel outline inside the widget: at 100 by 23 the path runs
    // from 0.5 to 99.5 and 0.5 to 22.5, so its stroke ends at the edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

void TimelineEffectSlot::contextMenuEvent(QContextMenuEvent* event)
{
    // The base handler ignores the event, which lets a parent widget offer its own menu.
    if (!fillMenu)
        return QWidget::contextMenuEvent(event);
    QMenu menu(this);
    fillMenu(menu);
    menu.exec(event->globalPos());
}
