/*
 * Builds the timeline panel and keeps its widgets in step with one view state. The toolbar sits
 * above a vertical scroll area, which holds the header column beside a lane area that scrolls
 * sideways, so headers and lanes move up and down together. Design changes go to the state; its
 * layoutChanged signal leads to relayout(), which sizes both columns and then has syncHeaders()
 * place headers, grips and drag decoration. The paste sheet and the delete confirmation open on
 * signals of the state.
 */
#include "timeline/ui/VideoTimelineView.h"

#include "timeline/TimelineToolbarState.h"
#include "timeline/ui/EditorAttributeKeys.h"
#include "timeline/ui/TimelineLanes.h"
#include "timeline/ui/TimelineMediaTrackHeader.h"
#include "timeline/ui/TimelineOverlayHeaders.h"
#include "timeline/ui/TimelinePasteAttributesSheet.h"
#include "timeline/ui/TimelineResizeGrip.h"
#include "timeline/ui/TimelineToolbar.h"
#include "timeline/ui/TimelineTrackDragOverlay.h"
#include "timeline/ui/TimelineTrackGrips.h"

#include "editor/VideoDesignBinding.h"

#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Reads and writes go through the pointer on each call and nothing is copied here, so the design
// must outlive the state that uses this binding.
TimelineBinding<VideoDesign> bind(VideoDesignBinding* design)
{
    return {[design] { return design->value(); }, [design](const VideoDesign& value) { design->write(value); }};
}

} // namespace

VideoTimelineView::VideoTimelineView(Inputs inputs, Pasteboard& pasteboard, QWidget* parent) : QWidget(parent)
{
    // Taken out before `inputs` is moved from, since the binding and the changed connection below
    // both need it.
    VideoDesignBinding* design = inputs.design;
    m_state = std::make_unique<VideoTimelineViewState>(std::move(inputs).withDesign(bind(design)), pasteboard);
    VideoTimelineViewState& state = *m_state;

    setAccessibleName(tr("Multitrack video timeline"));
    editorHint(this, tr("Shared timeline: cuts and timing apply to every format. Select a track FX slot for track "
                        "controls. Resize tracks from Track size. Choose Free, Clip edges or Beat grid beside the zoom "
                        "controls."));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_toolbarState = std::make_unique<TimelineToolbarState>(state);
    m_toolbarRow = new TimelineToolbar(*m_toolbarState, this);
    column->addWidget(m_toolbarRow);

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);

    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Sideways scrolling belongs to the lanes alone, which keeps the header column in place.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    // The scroll areas are no stops of the Tab chain: the headers' controls and the lanes are.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    column->addWidget(m_scroll, 1);

    m_content = new QWidget;
    auto* row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->setAlignment(Qt::AlignTop);

    m_headers = new QWidget;
    m_headers->setObjectName(QStringLiteral("timelineHeaders"));
    row->addWidget(m_headers, 0, Qt::AlignTop);
    m_overlayHeaders = new TimelineOverlayHeaders(state, m_headers);
    m_headerLabel = new QLabel(tr("TRACKS"), m_headers);
    m_headerLabel->setTextFormat(Qt::PlainText);
    QFont labelFont = AppStyle::font(AppStyle::TextStyle::caption);
    // pixelSize() is -1 for a font sized in points, and such a font keeps its size. A 12 pixel
    // font becomes 11.
    if (labelFont.pixelSize() > 0)
        labelFont.setPixelSize(labelFont.pixelSize() - 1);
    labelFont.setWeight(QFont::DemiBold);
    m_headerLabel->setFont(labelFont);
    AppStyle::setSecondary(m_headerLabel);
    m_headerLabel->setAutoFillBackground(false);

    m_lanesScroll = new QScrollArea;
    m_lanesScroll->setFrameShape(QFrame::NoFrame);
    // The outer area does the vertical scrolling. The horizontal bar is always on, so relayout()
    // can add a constant height for it.
    m_lanesScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lanesScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_lanesScroll->setFocusPolicy(Qt::NoFocus);
    m_lanes = new TimelineLanes(state);
    m_lanesScroll->setWidget(m_lanes);
    row->addWidget(m_lanesScroll, 1, Qt::AlignTop);
    m_scroll->setWidget(m_content);
    m_headerDecoration = new TimelineTrackDragOverlay(state, m_headers);
    m_laneDecoration = new TimelineTrackDragOverlay(state, m_lanes);

    // The selection is read when a key fires, not when these callbacks are made.
    m_keys = new EditorAttributeKeys(
        this, {[this] { m_state->copyRegions(m_state->effectiveSelection()); },
               [this] { m_state->pasteAtPlayhead(); },
               [this] { m_state->duplicateRegions(m_state->effectiveSelection()); },
               [this] { m_state->showPaste(m_state->effectiveSelection()); },
               [this] { m_state->toggleSelectedTracks(); }, [this](int step) { m_state->zoom(step); }});

    connect(&state, &VideoTimelineViewState::layoutChanged, this, &VideoTimelineView::relayout);
    // A reorder drag shifts headers without changing the layout, so syncHeaders() is enough and
    // the full relayout is spared.
    connect(&m_overlayHeaders->reorder(), &TimelineTrackReorder::changed, this, &VideoTimelineView::syncHeaders);
    connect(&state, &VideoTimelineViewState::pasteAttributesVisibleChanged, this, &VideoTimelineView::syncPasteSheet);
    connect(&state, &VideoTimelineViewState::deletingMediaTrackChanged, this,
            &VideoTimelineView::syncDeleteConfirmation);
    connect(&state, &VideoTimelineViewState::focusedChanged, this,
            [this](bool focused) { m_keys->setTimelineFocused(focused); });
    // The lanes keep the keyboard focus they hold: it rests on one of their blocks.
    connect(&state, &VideoTimelineViewState::focusTaken, this, [this] {
        if (!m_lanes->hasFocus())
            m_toolbarRow->focusBadge()->setFocus(Qt::OtherFocusReason);
    });
    // The timeline is focused while the keyboard focus is on its badge, its toolbar or its lanes.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // isAncestorOf() is false for the widget itself, hence the separate test for the lanes.
        // `now` is null when the focus leaves the application, and the timeline then counts as
        // unfocused.
        m_state->setFocused(now && (now == m_lanes || m_lanes->isAncestorOf(now) || m_toolbarRow->isAncestorOf(now)));
    });
    // The viewport is watched, not this widget, because its width already excludes the vertical
    // scroll bar.
    m_scroll->viewport()->installEventFilter(this);
    connect(design, &VideoDesignBinding::changed, &state, &VideoTimelineViewState::designChanged);
    // The connections above report later changes only, so the first placement is made by hand.
    relayout();
}

VideoTimelineView::~VideoTimelineView()
{
    // The states go before the child widgets, which report losing the focus as they go. The lanes
    // go first, silently: closing the window would make them end a drag through dead states.
    disconnect(qApp, nullptr, this, nullptr);
    m_scroll->viewport()->removeEventFilter(this);
    // Members are destroyed after this body but before QWidget deletes the remaining children. The
    // toolbar and the scroll area, with the headers and lanes inside it, are therefore deleted
    // here, while both states still exist.
    delete m_toolbarRow;
    delete m_scroll;
}

void VideoTimelineView::setActiveProfileID(const std::optional<QString>& profileID)
{
    m_state->setActiveProfileID(profileID);
}

// A new position moves no rows, so only the toolbar and the lanes are told and no relayout runs.
void VideoTimelineView::setPosition(double position)
{
    m_state->setPosition(position);
    m_toolbarRow->sync();
    m_lanes->positionChanged();
}

void VideoTimelineView::setSelectedTrackKeys(const QSet<QString>& keys)
{
    m_state->setSelectedTrackKeys(keys);
    syncHeaders();
}

void VideoTimelineView::selectionChanged()
{
    // The state is told first, because the blocks and the toolbar are refreshed from it.
    m_state->selectionChanged();
    m_lanes->rebuildBlocks();
    m_toolbarRow->sync();
}

void VideoTimelineView::syncToolbar()
{
    m_toolbarRow->sync();
    m_lanes->syncToolSurfaces();
    m_lanes->rebuildBlocks();
}

bool VideoTimelineView::eventFilter(QObject* watched, QEvent* event)
{
    // The state takes the visible width as its panel width. The event is passed on, not consumed,
    // as the scroll area still has to handle it.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        m_state->setPanelWidth(m_scroll->viewport()->width());
    return QWidget::eventFilter(watched, event);
}

void VideoTimelineView::relayout()
{
    const VideoTimelineViewLayout& layout = m_state->layout();
    // Rounded up so that the last row is not cut off: 240.2 becomes 241.
    const int height = int(std::ceil(layout.contentHeight));
    // Has to come before syncHeaders(), which takes the width of headers and grips from this
    // column.
    m_headers->setFixedSize(int(layout.headerColumnWidth), height);
    m_lanes->sync();
    // The horizontal bar takes its room from the scroll area, so its height is added to keep the
    // full content height visible.
    m_lanesScroll->setFixedHeight(height + m_lanesScroll->horizontalScrollBar()->sizeHint().height());
    syncHeaders();
}

void VideoTimelineView::syncHeaders()
{
    const VideoTimelineViewLayout& layout = m_state->layout();
    const int width = m_headers->width();
    // Leaves a margin of 10 on both sides: a column 180 wide gives a label 160 wide.
    m_headerLabel->setGeometry(10, 0, width - 20, int(VideoTimelineViewLayout::rulerHeight));
    TimelineTrackGrips::place(*m_state, m_headers, m_headerGrips, width);
    m_overlayHeaders->place(width, TimelineResizeGrip::stripHeight);
    QSet<QString> shown;
    for (const VideoTimelineTrack& track : layout.mediaTracks()) {
        const QString key = VideoTimelineViewLayout::trackKey(track.id);
        shown.insert(key);
        // A header is made once for its track and after that only synced and moved, so a drag held
        // by one of its widgets survives the relayout.
        TimelineMediaTrackHeader* header = m_mediaHeaders.value(key);
        if (header) {
            header->sync();
        } else {
            header = new TimelineMediaTrackHeader(
                *m_state, m_overlayHeaders->reorder(),
                [this](VideoTrackKind kind) { m_toolbarState->addTrack(kind); }, track, m_headers);
            m_mediaHeaders.insert(key, header);
            header->show();
        }
        // The header stops one strip short of the row's lower edge, which leaves that room to the
        // resize grip.
        header->setGeometry(0, int(layout.mediaY(track.id)), width,
                            int(layout.mediaHeight(track.id)) - TimelineResizeGrip::stripHeight);
    }
    TimelineTrackGrips::prune(m_mediaHeaders, shown);
    // The grips go above the headers. A raise repaints the raised widget's whole area, and what
    // lies under it, so only when a header came above a grip.
    const QObjectList& order = m_headers->children();
    // children() lists the stack from bottom to top. With label, grip, header, grip the lowest
    // grip is at 1 and the header at 2 lies above it, so the grips are raised. Without grips the
    // index stays at the end and the loop does not run.
    qsizetype lowestGrip = order.size();
    for (TimelineResizeGrip* grip : std::as_const(m_headerGrips))
        lowestGrip = std::min(lowestGrip, order.indexOf(grip));
    bool gripsOnTop = true;
    for (qsizetype i = lowestGrip + 1; i < order.size() && gripsOnTop; ++i) {
        auto* widget = qobject_cast<QWidget*>(order[i]);
        // The drag overlay belongs above the grips, and its own sync() would raise it again. The
        // label covers only the ruler height at the top, so neither counts as a reason to raise
        // the grips.
        gripsOnTop = !widget || widget == m_headerDecoration || widget == m_headerLabel
                     || std::find(m_headerGrips.cbegin(), m_headerGrips.cend(), widget) != m_headerGrips.cend();
    }
    if (!gripsOnTop)
        for (TimelineResizeGrip* grip : std::as_const(m_headerGrips))
            grip->raise();
    // The moving header goes above its neighbours and their grips.
    for (const TimelineTrackDragOverlay::Row& row : TimelineTrackDragOverlay::rows(*m_state, width)) {
        QWidget* header = m_mediaHeaders.value(row.key);
        if (!header)
            header = m_overlayHeaders->header(row.key);
        if (!header)
            continue;
        // Runs for each row that has a header, not just the moving one, because this is also what
        // puts a header back and removes its opacity after a drag. It follows the raising of the
        // grips, which would otherwise cover the moving header.
        TimelineTrackDragOverlay::decorate(header, int(row.rect.top()), m_state->trackDragDecoration(row.key));
    }
    // Comes after the moving header was raised, so that the overlay can put itself back on top.
    m_headerDecoration->sync();
    m_laneDecoration->sync();
    // The dragged lane is drawn by the lanes themselves, while a reorder drag shows and once after.
    const bool reordering = m_state->draggingTrackID || m_state->trackDropID;
    if (reordering || m_reorderShown)
        m_lanes->update();
    m_reorderShown = reordering;
}

void VideoTimelineView::syncPasteSheet(bool visible)
{
    if (!visible) {
        // done() emits finished, which deletes the sheet. One that is already hidden has closed by
        // itself and must not be finished a second time.
        if (m_sheet && m_sheet->isVisible())
            m_sheet->done(QDialog::Rejected);
        return;
    }
    if (m_sheet)
        return;
    m_sheet = new TimelinePasteAttributesSheet(*m_state, this);
    connect(m_sheet, &QDialog::finished, m_sheet, &QObject::deleteLater);
    m_sheet->open();
}

void VideoTimelineView::syncDeleteConfirmation()
{
    const std::optional<VideoTimelineTrack>& track = m_state->deletingMediaTrack();
    // Without a track there is nothing to ask, and a change that arrives while the box is open
    // does not bring up a second one.
    if (!track || m_confirmation)
        return;
    auto* box = new QMessageBox(this);
    m_confirmation = box;
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setText(tr("Delete track and its clips?"));
    box->setInformativeText(QStringLiteral("This removes %1 and its timeline clips. Other tracks, captions, and "
                                           "original files are kept.")
                                .arg(track->name));
    // The text format set on the box covers its main text only. The informative label is a child
    // created by setInformativeText(), so it can be found by name only after that call. Plain text
    // makes a track name that contains markup appear literally.
    if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    QPushButton* remove = box->addButton(tr("Delete track"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(tr("Cancel"), QMessageBox::RejectRole);
    // Pressing Return straight away cancels, so deleting takes a deliberate choice.
    box->setDefaultButton(cancel);
    connect(box, &QMessageBox::finished, this, [this, box, remove] {
        // Anything but the delete button counts as cancel, including Escape or closing the box, so
        // the state gets an answer in each case.
        if (box->clickedButton() == remove)
            m_state->confirmDeleteTrack();
        else
            m_state->cancelDeleteTrack();
        box->deleteLater();
    });
    // open() returns at once, so the answer arrives through finished, which is why that is
    // connected first.
    box->open();
}
