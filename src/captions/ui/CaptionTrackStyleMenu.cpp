/*
 * Offers a style switch and a drop-down of caption styles for the titles of one timeline lane. The
 * design binding holds the truth: sync() reads the style from it and sets the button to match.
 * Edits made here go through change(), which edits a copy of the design, writes it back and syncs.
 * New lanes, new profiles and edits in the text style sheet end in sync() too, which restyles the
 * button only when its on or enabled state differs from last time.
 */
#include "captions/ui/CaptionTrackStyleMenu.h"

#include "model/CaptionStyles.h"
#include "captions/ui/CaptionTrackTextEditor.h"

#include "ui/AccessibleValue.h"
#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"
#include "ui/SymbolIcons.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace {

// The given alpha replaces the colour's own. Red 10, green 20, blue 30 with alpha 1 becomes
// "rgba(10, 20, 30, 1)".
QString rgba(QColor colour, double alpha)
{
    colour.setAlphaF(alpha);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alphaF());
}

} // namespace

CaptionTrackStyleMenu::CaptionTrackStyleMenu(EditorBinding<VideoDesign> design, TitleTimelineLane lane,
                                             std::optional<QString> profileID, bool compact, QWidget* parent)
    : QWidget(parent), m_design(std::move(design)), m_lane(std::move(lane)), m_profileID(std::move(profileID)),
      m_compact(compact)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_toggle = new QToolButton(this);
    // First: an interface made for a change of the text or name would be kept instead.
    AccessibleValue::attach(m_toggle, {[toggle = m_toggle] { return toggle->isChecked() ? QStringLiteral("On") : QStringLiteral("Off"); },
                                       QString(), {}, {}, QAccessible::Button});
    m_toggle->setText(QStringLiteral("Text Style"));
    m_toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toggle->setCheckable(true);
    m_toggle->setAutoRaise(true);
    m_toggle->setFont(AppStyle::font(AppStyle::TextStyle::caption));
    m_toggle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    creatorHelp(m_toggle, QStringLiteral("Click to turn this track's style on or off. Off restores its original appearance."));
    // Uses clicked and not toggled, because sync() calls setChecked(), which would send toggled
    // and start another edit. The click flips the button first, and sync() then sets it to what
    // the design really says.
    connect(m_toggle, &QToolButton::clicked, this,
            [this] { change([this](VideoDesign& next) { CaptionStyles::toggleTrackStyle(next, ids(), m_profileID); }); });
    row->addWidget(m_toggle);

    m_menu = new QToolButton(this);
    m_menu->setIcon(SymbolIcons::icon(QStringLiteral("chevron.down"), 9));
    m_menu->setIconSize(QSize(9, 9));
    m_menu->setAutoRaise(true);
    m_menu->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_menu->setPopupMode(QToolButton::InstantPopup);
    // The icon is already a chevron, so Qt's own menu arrow is hidden.
    m_menu->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    m_menu->setAccessibleName(QStringLiteral("Choose track style"));
    m_menu->setMenu(new QMenu(m_menu));
    // Filled anew at each opening, so the last entry offers on or off according to the design at
    // that moment.
    connect(m_menu->menu(), &QMenu::aboutToShow, this, [this] {
        m_menu->menu()->clear();
        fillMenu(*m_menu->menu());
    });
    row->addWidget(m_menu);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    sync();
}

// An empty lane gives an empty set; sync() disables the whole control in that case.
QSet<QUuid> CaptionTrackStyleMenu::ids() const
{
    QSet<QUuid> ids;
    for (const VideoTitle& title : m_lane.titles)
        ids.insert(title.id);
    return ids;
}

bool CaptionTrackStyleMenu::styleOn() const
{
    return CaptionStyles::hasTrackStyle(m_design.get(), ids(), m_profileID);
}

void CaptionTrackStyleMenu::setLane(const TitleTimelineLane& lane)
{
    if (lane == m_lane)
        return;
    m_lane = lane;
    sync();
}

void CaptionTrackStyleMenu::setProfileID(const std::optional<QString>& profileID)
{
    if (profileID == m_profileID)
        return;
    m_profileID = profileID;
    sync();
}

void CaptionTrackStyleMenu::change(const std::function<void(VideoDesign&)>& operation)
{
    VideoDesign next = m_design.get();
    operation(next);
    // Writing the design may lead to this widget being destroyed, so sync() runs only if it is
    // still there.
    const QPointer<CaptionTrackStyleMenu> self(this);
    m_design.set(next);
    if (self)
        sync();
}

void CaptionTrackStyleMenu::fillMenu(QMenu& menu)
{
    const bool on = styleOn();
    menu.addAction(QStringLiteral("Edit text style…"), this, &CaptionTrackStyleMenu::openSheet);
    // A disabled entry that serves as a heading for the styles below it.
    menu.addAction(QStringLiteral("Word animation presets"))->setEnabled(false);
    // Each CaptionStyle case becomes an entry labelled with its raw value, so a new case shows up
    // without a change here.
    for (CaptionStyle style : allCases<CaptionStyle>())
        menu.addAction(rawValue(style), this, [this, style] {
            change([this, style](VideoDesign& next) { CaptionStyles::applyTitleStyle(next, style, ids(), m_profileID); });
        });
    menu.addSeparator();
    menu.addAction(on ? QStringLiteral("Turn style off") : QStringLiteral("Turn style on"), this, [this] {
        change([this](VideoDesign& next) { CaptionStyles::toggleTrackStyle(next, ids(), m_profileID); });
    });
}

void CaptionTrackStyleMenu::openSheet()
{
    if (m_sheet) {
        m_sheet->raise();
        return;
    }
    // A child of the control, so it never outlives the track it styles.
    m_sheet = new CaptionTrackTextEditor(m_design, ids(), m_profileID, this);
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_sheet, &CaptionTrackTextEditor::edited, this, &CaptionTrackStyleMenu::sync);
    connect(m_sheet, &QDialog::finished, this, [this] {
        // Cleared before sync(), which would otherwise call into the sheet that is just closing.
        m_sheet = nullptr;
        sync();
    });
    // open() returns at once, so the result arrives through the connections above.
    m_sheet->open();
}

void CaptionTrackStyleMenu::sync()
{
    const bool on = styleOn();
    // Must come before the isEnabled() calls below, which also turn false when a parent is
    // disabled.
    setEnabled(!m_lane.titles.isEmpty());
    m_toggle->setChecked(on);
    m_toggle->setAccessibleName(on ? QStringLiteral("Turn track style off") : QStringLiteral("Turn track style on"));
    // m_styled is empty on the first call, so the starting state is not announced as a change.
    if (m_styled && m_styled->first != on) {
        QAccessibleValueChangeEvent event(m_toggle, on ? QStringLiteral("On") : QStringLiteral("Off"));
        QAccessible::updateAccessibility(&event);
    }
    // An empty m_styled never equals the pair, so the first call always styles the button. Later
    // calls with the same state skip the style sheet work but still sync an open sheet, whose
    // details may have changed.
    if (m_styled == std::pair{on, isEnabled()}) {
        if (m_sheet)
            m_sheet->sync();
        return;
    }
    m_styled = {on, isEnabled()};
    const AppStyle::Colors& colours = AppStyle::colors();
    const QColor text = on ? colours.accent : colours.text;
    // The :disabled rule below recolours only the label, so the icon's disabled colour is chosen
    // here.
    m_toggle->setIcon(SymbolIcons::icon(QStringLiteral("textformat.size"), 12, isEnabled() ? text : colours.disabledText));
    m_toggle->setStyleSheet(QStringLiteral("QToolButton { padding: 4px 6px; border: none; border-radius: 4px; "
                                           "color: %1; background: %2; } QToolButton:disabled { color: %3; }")
                                .arg(rgba(text, 1), on ? rgba(colours.accent, 0.16) : QStringLiteral("transparent"),
                                     rgba(colours.disabledText, 1)));
    if (m_sheet)
        m_sheet->sync();
}
