/*
 * Lays out the inspector as a header, a navigation row and a scrolling frame whose content changes
 * with the page kind. InspectorPanelState decides what is shown: the buttons call it, and its
 * signals come back here. A pageChanged signal runs rebuildPage(), which makes new widgets from
 * the factory table, and then sync(); a changed signal runs sync() alone, which updates texts and
 * enabled states and refreshes the controls already there. Controls therefore live as long as
 * their page and must take new values through refresh().
 */
#include "inspector/ui/InspectorPanel.h"

#include "inspector/InspectorPanelState.h"
#include "inspector/ui/ClipInspectorParts.h"
#include "inspector/ui/InspectorFields.h"
#include "inspector/ui/InspectorFrame.h"
#include "inspector/ui/InspectorStack.h"

#include "editor/VideoTimelineEditorSession.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using ClipInspectorParts::smallButton;

namespace {

// The navigation row's small buttons: four of them fit the inspector's narrowest width.
QPushButton* navigationButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setProperty("compact", true);
    // Tab reaches the button, but a click on it leaves the keyboard focus where it is.
    button->setFocusPolicy(Qt::TabFocus);
    AppStyle::setTextStyle(button, AppStyle::TextStyle::caption);
    return button;
}

// Callers cast this widget's layout to QVBoxLayout without a check, so it must stay one.
QWidget* column(int spacing, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    auto* stack = new QVBoxLayout(widget);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(spacing);
    stack->setAlignment(Qt::AlignTop);
    return widget;
}

} // namespace

// The state is a child of the panel and is made first, because the buttons below connect to it.
InspectorPanel::InspectorPanel(VideoTimelineEditorSession& session, InspectorPageTable pages, QWidget* parent)
    : QWidget(parent), m_state(new InspectorPanelState(session, this)), m_pages(std::move(pages))
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(14, 14, 14, 14);
    m_header = new QLabel(this);
    m_header->setTextFormat(Qt::PlainText);
    AppStyle::setTextStyle(m_header, AppStyle::TextStyle::headline);
    headerRow->addWidget(m_header);
    headerRow->addStretch(1);
    m_close = new QToolButton(this);
    m_close->setIcon(SymbolIcons::icon(QStringLiteral("xmark"), 12));
    m_close->setAutoRaise(true);
    m_close->setAccessibleName(QStringLiteral("Close inspector"));
    connect(m_close, &QToolButton::clicked, m_state, &InspectorPanelState::close);
    headerRow->addWidget(m_close);
    root->addLayout(headerRow);

    m_navigation = new QWidget(this);
    auto* row = new QHBoxLayout(m_navigation);
    row->setContentsMargins(12, 0, 12, 10);
    row->setSpacing(8);
    m_clip = navigationButton(QStringLiteral("Clip"), m_navigation);
    connect(m_clip, &QPushButton::clicked, m_state, &InspectorPanelState::showClip);
    // The menu opens below the button, which leaves out the menu arrow: its symbol says it opens
    // a list, and the row keeps room for its four buttons.
    m_tracks = navigationButton(QStringLiteral("Tracks"), m_navigation);
    m_tracks->setIcon(SymbolIcons::icon(QStringLiteral("square.stack.3d.up"), 12));
    m_tracksMenu = new QMenu(m_tracks);
    // The menu is filled at each click, so it lists the tracks as they are then. The popup's
    // corner is the button's lower left in global coordinates.
    connect(m_tracks, &QPushButton::clicked, this, [this] {
        fillTracksMenu();
        m_tracksMenu->popup(m_tracks->mapToGlobal(QPoint(0, m_tracks->height())));
    });
    m_format = navigationButton(QStringLiteral("Format"), m_navigation);
    connect(m_format, &QPushButton::clicked, m_state, &InspectorPanelState::showFormat);
    m_mixer = navigationButton(QStringLiteral("Audio mixer"), m_navigation);
    connect(m_mixer, &QPushButton::clicked, m_state, &InspectorPanelState::openAudioMixer);
    row->addWidget(m_clip);
    row->addWidget(m_tracks);
    row->addWidget(m_format);
    row->addWidget(m_mixer);
    row->addStretch(1);
    root->addWidget(m_navigation);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    divider->setFixedHeight(1);
    root->addWidget(divider);

    m_frame = new InspectorFrame(this);
    root->addWidget(m_frame, 1);

    // The order matters: sync() has to find the new page's controls, not those of the page being
    // replaced.
    connect(m_state, &InspectorPanelState::pageChanged, this, [this] {
        rebuildPage();
        sync();
    });
    connect(m_state, &InspectorPanelState::changed, this, &InspectorPanel::sync);
    connect(m_state, &InspectorPanelState::revealRequested, m_frame, &InspectorFrame::scrollToTop);
    // The first page is built directly rather than waiting for a signal from the state.
    rebuildPage();
    sync();
}

VideoTimelineEditorSession& InspectorPanel::session() const
{
    return m_state->session();
}

void InspectorPanel::rebuildPage()
{
    // The old page may be running the click that changed the page: it goes once that is done.
    if (m_holder) {
        // Deletion waits for the event loop, so the old page leaves the layout and is hidden now;
        // otherwise it could show together with the new one.
        m_frame->stack()->removeWidget(m_holder);
        m_holder->hide();
        m_holder->deleteLater();
    }
    // Both pointed into the old holder. The null also matters below, where m_trackEffects is
    // tested to see whether this page kind has a link.
    m_page = nullptr;
    m_trackEffects = nullptr;
    QWidget* content = m_frame->widget();
    m_holder = column(17, content);
    auto* stack = static_cast<QVBoxLayout*>(m_holder->layout());
    const InspectorPage page = m_state->page();
    int spacing = 14;
    // Graphic and title pages get a link to their track above the page itself; for other kinds the
    // pointer stays null.
    switch (page.kind) {
    case InspectorPageKind::graphic:
        m_trackEffects = smallButton(QStringLiteral("Graphics track effects →"), m_holder);
        connect(m_trackEffects, &QPushButton::clicked, m_state, &InspectorPanelState::showGraphicsTrack);
        break;
    case InspectorPageKind::title:
        m_trackEffects = smallButton(QStringLiteral("Title track effects →"), m_holder);
        connect(m_trackEffects, &QPushButton::clicked, m_state, &InspectorPanelState::showTitleTrack);
        spacing = 16;
        break;
    default: break;
    }
    if (m_trackEffects)
        stack->addWidget(m_trackEffects, 0, Qt::AlignLeft);
    // The prompt is built here and skips the factory table, so an entry under that kind would not
    // be used.
    if (page.kind == InspectorPageKind::prompt) {
        m_page = buildPrompt(m_holder);
    } else {
        m_page = column(spacing, m_holder);
        // A kind without an entry, an empty function and a factory that returns null all end the
        // same way: m_page is an empty column, not null.
        const auto factory = m_pages.constFind(page.kind);
        if (factory != m_pages.cend() && *factory)
            if (QWidget* made = (*factory)(*this, m_page))
                m_page->layout()->addWidget(made);
    }
    stack->addWidget(m_page);
    m_frame->stack()->addWidget(m_holder);
    // At once, not when the layout gets to it: the page is read and grabbed right away.
    m_holder->show();
}

QWidget* InspectorPanel::buildPrompt(QWidget* parent)
{
    QWidget* prompt = column(AppStyle::Spacing::medium, parent);
    auto* stack = static_cast<QVBoxLayout*>(prompt->layout());
    stack->setContentsMargins(0, 25, 0, 0);
    // The symbol takes its size from the large title font, so it follows the text style.
    const int size = AppStyle::font(AppStyle::TextStyle::largeTitle).pixelSize();
    auto* symbol = new QLabel(prompt);
    symbol->setPixmap(SymbolIcons::icon(QStringLiteral("cursorarrow.click"), size, AppStyle::colors().disabledText)
                          .pixmap(size, size));
    symbol->setAccessibleName(QStringLiteral("Select"));
    stack->addWidget(symbol, 0, Qt::AlignLeft);
    QLabel* text = AppStyle::styledLabel(QStringLiteral("Select a clip in the timeline to edit it."),
                                         AppStyle::TextStyle::body, prompt);
    AppStyle::setSecondary(text);
    stack->addWidget(text);
    QPushButton* mixer = smallButton(QStringLiteral("Open audio mixer"), prompt);
    connect(mixer, &QPushButton::clicked, m_state, &InspectorPanelState::openMixer);
    stack->addWidget(mixer, 0, Qt::AlignLeft);
    return prompt;
}

void InspectorPanel::fillTracksMenu()
{
    QMenu* menu = m_tracksMenu;
    // Clearing deletes the actions the menu owns, and their connections with them, so entries do
    // not pile up from one opening to the next.
    menu->clear();
    for (const InspectorPanelState::TrackEntry& entry : m_state->trackEntries()) {
        QAction* action = menu->addAction(entry.label);
        // The entry is captured by value because the loop's list is gone by the time an action is
        // chosen.
        connect(action, &QAction::triggered, m_state, [state = m_state, entry] { state->chooseTrack(entry); });
    }
}

void InspectorPanel::sync()
{
    m_header->setText(m_state->header());
    m_navigation->setEnabled(m_state->navigationEnabled());
    m_clip->setEnabled(m_state->clipEnabled());
    // Locking disables the frame's content widget and so everything on the page, while the header
    // with its close button stays usable.
    m_frame->setLocked(!m_state->contentEnabled());
    if (!m_holder)
        return;
    // A refresh may take controls away (a removed slot's row): those are skipped.
    QList<QPointer<InspectorControl>> controls;
    // The search goes to any depth and covers the current holder only, so a replaced page still
    // waiting for deletion is not refreshed. The list is complete before the first refresh, so
    // controls made during the loop are not visited.
    for (InspectorControl* control : m_holder->findChildren<InspectorControl*>())
        controls.append(control);
    for (const QPointer<InspectorControl>& control : controls)
        if (control)
            control->refresh();
}
