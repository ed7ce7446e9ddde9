/*
 * Shows which platforms of one preview group share their edits and lets the user change that. The
 * group's size picks the form at construction: a single checkbox, or a button with a popover of
 * checkboxes. Clicks write through a link binding, and the host's signals run the refresh, which
 * sets the checkboxes anew. The popover goes the same way round: the button writes the group's id
 * to the state, the refresh shows or hides the popover to match, and its hide event clears the id.
 */
#include "viewer/ui/FormatLinkControl.h"

#include "viewer/PlatformLinks.h"
#include "viewer/ViewerHost.h"

#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"
#include "ui/SymbolIcons.h"

#include "base/EnumRaw.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel* captionNote(const QString& text, QWidget* parent)
{
    QLabel* label = AppStyle::styledLabel(text, AppStyle::TextStyle::caption, parent);
    AppStyle::setSecondary(label);
    return label;
}

} // namespace

// The group is fixed for the life of the control, as the widgets are built from it once; other
// platforms need a new control. The host must outlive it.
FormatLinkControl::FormatLinkControl(ViewerHost& host, VideoPreviewGroup group, QWidget* parent)
    : QWidget(parent), m_host(host), m_group(std::move(group))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Reads the member because the parameter has been moved from. An empty group takes the other
    // branch and gets a popover without checkboxes.
    if (m_group.destinations.size() == 1) {
        const VideoDestination destination = m_group.destinations.first();
        m_link = new QCheckBox(QStringLiteral("Link"), this);
        creatorHelp(m_link, QStringLiteral("Checked: share new text, graphics and edits with every linked platform"));
        m_link->setAccessibleName(QStringLiteral("Link edits for ") + displayName(destination));
        connect(m_link, &QCheckBox::clicked, this, [this, destination](bool linked) {
            PlatformLinks::formatLinkBinding(m_host, destination, m_group).setValue(linked);
        });
        row->addWidget(m_link);
    } else {
        m_checklist = new QToolButton(this);
        m_checklist->setAutoRaise(true);
        m_checklist->setIconSize(QSize(16, 16));
        creatorHelp(m_checklist, QStringLiteral("Choose which platforms share edits with all other linked formats"));
        m_checklist->setAccessibleName(QStringLiteral("Linked edits for ") + rawValue(m_group.settings.aspect));
        // Does not open the popover itself. The state holds one id at a time, so writing this one
        // also makes another group's popover close.
        connect(m_checklist, &QToolButton::clicked, this, [this] {
            const QString id = m_group.id();
            m_host.updateState([&id](ViewerState& state) { state.linksGroupID = id; });
        });
        row->addWidget(m_checklist);
        buildPopover();
    }
    connect(&m_host, &ViewerHost::designChanged, this, &FormatLinkControl::refresh);
    connect(&m_host, &ViewerHost::stateChanged, this, &FormatLinkControl::refresh);
    refresh();
}

FormatLinkControl::~FormatLinkControl()
{
    // The popover is a child and is destroyed later by the base class; its events should no longer
    // come to this object, whose own members are gone by then.
    if (m_popover)
        m_popover->removeEventFilter(this);
}

bool FormatLinkControl::anyUnlinked() const
{
    const QSet<VideoDestination>& unlinked = m_host.design().unlinkedDestinations;
    for (const VideoDestination destination : m_group.destinations)
        if (unlinked.contains(destination))
            return true;
    return false;
}

void FormatLinkControl::buildPopover()
{
    // A popup window closes by itself on a click outside it, without passing through "Done"; the
    // event filter installed below notices that.
    m_popover = new QFrame(this, Qt::Popup);
    m_popover->setFrameShape(QFrame::StyledPanel);
    m_popover->setFixedWidth(300);
    auto* stack = new QVBoxLayout(m_popover);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(12);
    stack->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    stack->addWidget(AppStyle::styledLabel(QStringLiteral("Linked edits · ") + rawValue(m_group.settings.aspect),
                                           AppStyle::TextStyle::headline, m_popover));
    stack->addWidget(captionNote(QStringLiteral("Checked platforms share new text, graphics and edits across all "
                                                "formats. Unchecked platforms keep their own version."),
                                 m_popover));
    for (const VideoDestination destination : m_group.destinations) {
        auto* box = new QCheckBox(displayName(destination), m_popover);
        connect(box, &QCheckBox::clicked, this, [this, destination](bool linked) {
            PlatformLinks::formatLinkBinding(m_host, destination, m_group).setValue(linked);
        });
        stack->addWidget(box);
        // Appended in the group's order, since the refresh pairs checkbox i with platform i.
        m_boxes.append(box);
    }
    stack->addWidget(
        captionNote(QStringLiteral("Relinking keeps existing differences. Only future edits are shared."), m_popover));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_done = new QPushButton(QStringLiteral("Done"), m_popover);
    connect(m_done, &QPushButton::clicked, this, &FormatLinkControl::closePopover);
    buttons->addWidget(m_done);
    stack->addLayout(buttons);
    m_popover->installEventFilter(this);
}

// Clears the id only, and the refresh that follows hides the popover. The comparison matters when
// popovers change over: if group B's id has just been written and group A's popover hides because
// of it, A finds B's id and leaves it alone.
void FormatLinkControl::closePopover()
{
    const QString id = m_group.id();
    if (m_host.state().linksGroupID == id)
        m_host.updateState([](ViewerState& state) { state.linksGroupID.reset(); });
}

bool FormatLinkControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_popover && event->type() == QEvent::Hide)
        closePopover();
    // The event is only observed; passing it on lets the popover handle it as usual.
    return QWidget::eventFilter(watched, event);
}

void FormatLinkControl::refresh()
{
    // Links cannot be changed from the column while the editor is locked or a preview is being
    // manipulated.
    const bool enabled = !m_host.locked() && !m_host.previewManipulating();
    if (m_link) {
        const QSignalBlocker blocker(m_link);
        m_link->setChecked(PlatformLinks::formatLinkBinding(m_host, m_group.destinations.first(), m_group).value());
        m_link->setEnabled(enabled);
        // The one-platform form ends here, because its checklist button and popover are null.
        return;
    }
    const AppStyle::Colors& colors = AppStyle::colors();
    // Made anew on each refresh because its colour depends on the current links.
    m_checklist->setIcon(SymbolIcons::icon(QStringLiteral("checklist"), 16, anyUnlinked() ? colors.orange : colors.accent));
    m_checklist->setEnabled(enabled);
    for (qsizetype i = 0; i < m_boxes.size(); ++i) {
        const QSignalBlocker blocker(m_boxes[i]);
        m_boxes[i]->setChecked(PlatformLinks::formatLinkBinding(m_host, m_group.destinations[i], m_group).value());
    }
    // An unset id equals no group's id and so counts as closed.
    const bool open = m_host.state().linksGroupID == m_group.id();
    // Acts only when state and screen differ: this runs on every design or state change, and an
    // open popover must not be placed and shown again each time.
    if (open && !m_popover->isVisible()) {
        m_popover->adjustSize();
        // The popover is a window of its own and is placed in screen coordinates; the point (0,
        // button height) is the button's lower left corner.
        m_popover->move(m_checklist->mapToGlobal(QPoint(0, m_checklist->height())));
        m_popover->show();
    } else if (!open && m_popover->isVisible()) {
        m_popover->hide();
    }
}
