#include "timeline/ui/TimelineLanes.h"

#include "timeline/TimelineBlockMenu.h"
#include "timeline/TimelineBlockPlacement.h"
#include "timeline/TimelineClipboard.h"
#include "timeline/TitlePieceLinks.h"
#include "timeline/VideoTimelineEditing.h"
#include "timeline/VideoTimelineLookup.h"
#include "timeline/VideoTimelineViewState.h"
#include "timeline/ui/TimelineBlockHandlers.h"

#include "model/ClipTiming.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QMenu>
#include <QPainter>

#include <algorithm>

namespace {

// What the block shows for the item and the handlers it calls.
TimelineClipBlock makeBlock(VideoTimelineViewState& state, const TimelineBlockPlacement::Block& placed,
                            const VideoDesign& design, const QSet<VideoTimelineSelection>& effective,
                            const QSet<VideoTimelineSelection>& expanded, EditorTool tool)
{
    const VideoTimelineSelection item = placed.item;
    const std::optional<QString>& profileID = state.inputs().activeProfileID;
    const TimelineBlockPlacement::Reach reach = TimelineBlockPlacement::reach(item, placed.track, state.layout());
    const qsizetype clipIndex =
        item.kind == VideoTimelineSelection::Kind::video ? VideoTimelineLookup::clipIndex(design, item.id) : -1;
    const VideoClip* clip = clipIndex < 0 ? nullptr : &design.clips.at(clipIndex);

    TimelineBlockContext context;
    context.item = item;
    context.range = placed.range;
    context.dragGroup = effective.contains(item) ? effective : TitlePieceLinks::expanded({item}, design);
    context.frameHold = TimelineBlockPlacement::frameHold(item, design);
    context.pieceGroup = TitlePieceLinks::members(item, design).size() > 1;
    const bool linked = VideoTimelineEditing::isLinked(item, design);
    if (linked)
        context.companion = VideoTimelineEditing::companion(item, design);
    context.track = placed.track;
    context.heights = reach.heights;
    context.trackIndex = reach.trackIndex;
    context.trackGroup = reach.group;

    TimelineClipBlock block;
    block.motion = state.dragPreview().signal(item).get();
    block.item = item;
    block.range = placed.range;
    block.label = TimelineBlockPlacement::label(placed.title, item, placed.range, design);
    block.color = TimelineBlockPlacement::color(placed.tint);
    block.symbol = placed.symbol;
    block.source = placed.source;
    block.blockHeight = placed.rect.height();
    block.captionAction = state.captionAction(item);
    if (item.kind == VideoTimelineSelection::Kind::audio) {
        block.captionsExist = !design.sourceCaptionIDs(item, profileID).isEmpty();
        block.captionsVisible = design.sourceCaptionsVisible(item, profileID);
    }
    block.speedTool = tool == EditorTool::speed;
    block.blade = tool == EditorTool::blade;
    if (clip) {
        block.sourceSampleTime = clip->inPoint;
        block.thumbnailRaw = clip->raw;
    }
    block.selected = effective.contains(item);
    block.companionSelected = expanded.contains(item);
    if (context.pieceGroup) {
        block.hasCompanion = true;
        block.linked = true;
    } else {
        block.hasCompanion = !(clip && clip->freezeDuration) && VideoTimelineEditing::companion(item, design);
        block.linked = linked;
    }
    if (!placed.track)
        block.muted = state.overlayHidden(item);
    else
        block.muted = placed.track->kind == VideoTrackKind::video ? placed.track->hidden : placed.track->muted;
    block.pixelsPerSecond = state.pixelsPerSecond();
    block.minY = reach.minY;
    block.maxY = reach.maxY;
    block.onSelect = [&state, item](bool extending) { state.selectItem(item, extending); };
    const VideoTimelineRange range = placed.range;
    block.onClickTime = [&state, range](double x) { state.clickTime(range, x); };
    TimelineBlockHandlers::wireDrag(block, state, context);
    TimelineBlockHandlers::wireEdits(block, state, context);
    return block;
}

} // namespace

void TimelineLanes::rebuildBlocks()
{
    const VideoDesign design = m_state.design();
    const std::optional<VideoTimelineSelection> selection = m_state.selection();
    const QSet<VideoTimelineSelection> effective = m_state.effectiveSelection();
    const QSet<VideoTimelineSelection> expanded = VideoTimelineEditing::expandedSelection(effective, design);
    const EditorTool tool = m_state.inputs().tool.get ? m_state.inputs().tool.get() : EditorTool::select;

    QList<Placed> blocks;
    QSet<VideoTimelineSelection> shown;
    for (const TimelineBlockPlacement::Block& placed :
         TimelineBlockPlacement::blocks(design, m_state.layout(), m_state.pixelsPerSecond(),
                                        m_state.inputs().activeProfileID, selection)) {
        Placed entry{makeBlock(m_state, placed, design, effective, expanded, tool), placed.rect.topLeft(),
                     placed.laneOrder, placed.order};
        shown.insert(placed.item);
        if (entry.block.motion)
            connect(entry.block.motion, &TimelineClipMotion::presentationChanged, this,
                    qOverload<>(&QWidget::update), Qt::UniqueConnection);
        blocks.append(std::move(entry));
    }
    // The selected track's lane above the others, the selected block above its neighbours.
    std::stable_sort(blocks.begin(), blocks.end(), [](const Placed& a, const Placed& b) {
        return std::pair(a.laneOrder, a.order) < std::pair(b.laneOrder, b.order);
    });
    forgetBlocks(shown);
    m_blocks = std::move(blocks);
    for (const Placed& placed : std::as_const(m_blocks))
        m_states.refreshThumbnail(placed.block);
    update();
}

// Blocks whose items are no longer shown give up their gestures and states.
void TimelineLanes::forgetBlocks(const QSet<VideoTimelineSelection>& keep)
{
    for (const Placed& placed : std::as_const(m_blocks)) {
        if (keep.contains(placed.block.item))
            continue;
        m_blockGesture.leave(placed.block);
        m_states.forget(placed.block.item);
        if (m_hovered == placed.block.item)
            m_hovered.reset();
    }
}

const TimelineLanes::Placed* TimelineLanes::blockAt(const QPointF& point) const
{
    for (auto it = m_blocks.crbegin(); it != m_blocks.crend(); ++it)
        if (it->block.partAt(point, it->origin, m_states.state(it->block.item).hovering)
            != TimelineClipBlock::Part::none)
            return &*it;
    return nullptr;
}

QList<TimelineClipBlockElements::Element> TimelineLanes::accessibleBlocks() const
{
    QList<Element> elements;
    for (const Placed& placed : m_blocks)
        elements.append({placed.block.item, placed.block.accessibility(),
                         placed.block.frame(placed.origin).toAlignedRect(), placed.block.selected});
    return elements;
}

void TimelineLanes::paintBlocks(QPainter& painter, const QRect& exposed, const QRectF& row, bool inside) const
{
    for (const Placed& placed : m_blocks)
        if (row.contains(placed.origin) == inside && placed.block.paintedRect(placed.origin).intersects(exposed))
            placed.block.paint(painter, placed.origin, m_states.state(placed.block.item));
}

QMenu* TimelineLanes::backgroundMenu()
{
    auto* menu = new QMenu(this);
    QAction* paste = menu->addAction(tr("Paste at playhead · Ctrl+V"));
    paste->setEnabled(m_state.canPasteRegions());
    connect(paste, &QAction::triggered, this, [this] {
        m_state.pasteAtPlayhead();
        rebuildBlocks();
    });
    return menu;
}

// Adds the entries to the menu; every action ends with the blocks built again.
void TimelineLanes::fillMenu(QMenu* menu, const QList<TimelineMenuEntry>& entries)
{
    for (const TimelineMenuEntry& entry : entries) {
        switch (entry.role) {
        case TimelineMenuEntry::Role::divider: menu->addSeparator(); break;
        case TimelineMenuEntry::Role::submenu: fillMenu(menu->addMenu(entry.label), entry.entries); break;
        case TimelineMenuEntry::Role::action: {
            QAction* action = menu->addAction(entry.label);
            action->setEnabled(entry.enabled);
            if (entry.destructive)
                action->setIcon(SymbolIcons::icon(QStringLiteral("trash"), 14, AppStyle::colors().destructive));
            connect(action, &QAction::triggered, this, [this, run = entry.action] {
                run();
                rebuildBlocks();
            });
            break;
        }
        }
    }
}

QMenu* TimelineLanes::blockMenu(const VideoTimelineSelection& item)
{
    QList<TimelineMenuEntry> speed;
    for (const double preset : ClipTiming::presets()) {
        const QString text = preset == 1 ? tr("Normal · 100%") : ClipTiming::label(preset);
        speed.append(TimelineMenuEntry::button(text, [this, item, preset] { m_state.retimeItem(item, preset); }));
    }
    const auto placed = std::find_if(m_blocks.cbegin(), m_blocks.cend(),
                                     [&](const Placed& each) { return each.block.item == item; });
    const std::optional<VideoTimelineRange> range = placed != m_blocks.cend()
                                                        ? std::optional(placed->block.range)
                                                        : VideoTimelineEditing::range(item, m_state.design());
    auto* menu = new QMenu(this);
    if (range)
        fillMenu(menu, TimelineBlockMenu(m_state).entries(item, *range, speed));
    return menu;
}
