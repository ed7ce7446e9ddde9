/*
 * Keeps the list of drawn blocks in step with the timeline state and answers painting, hit
 * testing, accessibility, keyboard order and the menus from it. Block specs are derived from the
 * state first, then each changed spec is turned into a block with its handlers, while unchanged
 * blocks are carried over. The list runs back to front, so painting walks it forwards and hit
 * testing backwards. Edits made here go to the state and are followed by a rebuild, which brings
 * their result into the list. Pointers from blockAt() and placedOf() point into that list and must
 * not be kept across a rebuild.
 */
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
#include <QScrollArea>
#include <QPainter>

#include <algorithm>

namespace {

// What the block shows for the item and the handlers it calls.
TimelineClipBlock makeBlock(VideoTimelineViewState& state, const TimelineBlockSpec& spec)
{
    const TimelineBlockPlacement::Block& placed = spec.placed;
    const VideoTimelineSelection item = placed.item;

    TimelineClipBlock block;
    // The block shares the spec's motion object rather than owning a copy. The pointer can be
    // null, which refreshBlocks() tests before connecting to it.
    block.motion = const_cast<TimelineClipMotion*>(spec.motion);
    block.item = item;
    block.range = placed.range;
    block.label = spec.label;
    block.color = TimelineBlockPlacement::color(placed.tint);
    block.symbol = placed.symbol;
    block.source = placed.source;
    block.blockHeight = placed.rect.height();
    if (spec.captionAction)
        block.captionAction = state.captionAction(item);
    block.captionsExist = spec.captionsExist;
    block.captionsVisible = spec.captionsVisible;
    block.speedTool = spec.speedTool;
    block.blade = spec.blade;
    block.sourceSampleTime = spec.sourceSampleTime;
    block.thumbnailRaw = spec.thumbnailRaw;
    block.showThumbnails = spec.showThumbnails;
    block.selected = spec.selected;
    block.companionSelected = spec.companionSelected;
    block.hasCompanion = spec.hasCompanion;
    block.linked = spec.linked;
    block.muted = spec.muted;
    block.pixelsPerSecond = spec.pixelsPerSecond;
    block.minY = spec.minY;
    block.maxY = spec.maxY;
    // The item is captured by value, so the handler does not depend on the spec still existing.
    // The state is captured by reference and has to outlive the block.
    block.onSelect = [&state, item](bool extending) { state.selectItem(item, extending); };
    const VideoTimelineRange range = placed.range;
    // The range is the one known when the block was built. A block whose range changes must be
    // built again, or its clicks would be resolved against the old range.
    block.onClickTime = [&state, range](double x) { state.clickTime(range, x); };
    TimelineBlockHandlers::wireDrag(block, state, spec.context);
    TimelineBlockHandlers::wireEdits(block, state, spec.context);
    return block;
}

} // namespace

// The flag widens only the repaint: blocks with an unchanged spec are still kept, not built again.
void TimelineLanes::rebuildBlocks()
{
    refreshBlocks(true);
}

// Blocks whose spec is unchanged are kept as they are; the others are built again and, unless the
// whole area is repainted anyway, only where they were and where they are now is repainted.
void TimelineLanes::refreshBlocks(bool wholeArea)
{
    const TimelineBlockSpecs::Changes changes = m_specs.update(m_state);
    QRegion dirty;
    const QList<TimelineBlockSpec>& specs = m_specs.specs();
    // A new block, its thumbnail asked for and its area marked for repainting.
    const auto build = [&](const TimelineBlockSpec& spec) {
        const TimelineBlockPlacement::Block& placed = spec.placed;
        Placed entry{makeBlock(m_state, spec), placed.rect.topLeft(), placed.laneOrder, placed.order};
        // A rebuilt block can carry the same motion object as before; the unique connection keeps
        // one presentation change from triggering several repaint requests.
        if (entry.block.motion)
            connect(entry.block.motion, &TimelineClipMotion::presentationChanged, this,
                    qOverload<>(&QWidget::update), Qt::UniqueConnection);
        m_states.refreshThumbnail(entry.block);
        dirty += entry.block.paintedRect(entry.origin).toAlignedRect();
        return entry;
    };
    // The same blocks in the same order: only the changed ones are built again, in place.
    bool sameOrder = changes.removed.isEmpty() && specs.size() == m_blocks.size();
    // Stops at the first mismatch. With A, B, C drawn and specs for A, C, B, it ends at the second
    // position, and the slower path below reorders the list while still reusing unchanged blocks.
    for (qsizetype i = 0; sameOrder && i < specs.size(); ++i)
        sameOrder = specs[i].placed.item == m_blocks[i].block.item;
    if (sameOrder) {
        for (qsizetype i = 0; i < specs.size(); ++i) {
            if (!changes.changed.contains(specs[i].placed.item))
                continue;
            // The old area has to be recorded before the entry is overwritten; build() adds the
            // new one. Without the old area, a block that moved would leave its former image
            // behind.
            dirty += m_blocks[i].block.paintedRect(m_blocks[i].origin).toAlignedRect();
            m_blocks[i] = build(specs[i]);
        }
        if (wholeArea)
            update();
        else if (!dirty.isEmpty())
            update(dirty);
        return;
    }
    // Maps each item to its position in the old list. If an item occurs twice there, the later
    // position wins.
    QHash<VideoTimelineSelection, qsizetype> before;
    before.reserve(m_blocks.size());
    for (qsizetype i = 0; i < m_blocks.size(); ++i)
        before.insert(m_blocks[i].block.item, i);
    const QSet<VideoTimelineSelection> removed(changes.removed.cbegin(), changes.removed.cend());
    for (const VideoTimelineSelection& item : changes.removed)
        if (const qsizetype index = before.value(item, -1); index >= 0)
            dirty += m_blocks[index].block.paintedRect(m_blocks[index].origin).toAlignedRect();
    // Has to run while m_blocks still holds the old entries, because it finds the gestures and
    // states to drop by walking that list.
    forgetBlocks(removed, true);

    QList<Placed> blocks;
    blocks.reserve(specs.size());
    // Marks old entries that have been moved out. A second spec for the same item then counts as
    // new and gets its own block instead of reusing an emptied entry.
    QList<bool> taken(m_blocks.size(), false);
    for (const TimelineBlockSpec& spec : specs) {
        qsizetype index = before.value(spec.placed.item, -1);
        if (index >= 0 && taken[index])
            index = -1;
        if (index >= 0 && !changes.changed.contains(spec.placed.item)) {
            blocks.append(std::move(m_blocks[index]));
            taken[index] = true;
            continue;
        }
        if (index >= 0)
            dirty += m_blocks[index].block.paintedRect(m_blocks[index].origin).toAlignedRect();
        blocks.append(build(spec));
    }
    m_blocks = std::move(blocks);
    if (wholeArea)
        update();
    else if (!dirty.isEmpty())
        update(dirty);
}

// Blocks whose items are no longer shown give up their gestures and states: those not in `items`,
// or with `listed` those in it.
void TimelineLanes::forgetBlocks(const QSet<VideoTimelineSelection>& items, bool listed)
{
    // An empty set means opposite things in the two modes: with `listed` nothing is forgotten,
    // without it every block is.
    if (listed && items.isEmpty())
        return;
    for (const Placed& placed : std::as_const(m_blocks)) {
        if (items.contains(placed.block.item) != listed)
            continue;
        m_blockGesture.leave(placed.block);
        m_states.forget(placed.block.item);
        if (m_hovered == placed.block.item)
            m_hovered.reset();
    }
}

const TimelineLanes::Placed* TimelineLanes::blockAt(const QPointF& point) const
{
    // Walks from the front so that the topmost of several overlapping blocks wins. The hover state
    // is passed along because it takes part in deciding which part of a block the point hits.
    for (auto it = m_blocks.crbegin(); it != m_blocks.crend(); ++it)
        if (it->block.partAt(point, it->origin, m_states.state(it->block.item).hovering)
            != TimelineClipBlock::Part::none)
            return &*it;
    return nullptr;
}

QList<TimelineClipBlockElements::Element> TimelineLanes::accessibleBlocks() const
{
    // Without keyboard focus this is empty, and an empty optional equals no item, so no element is
    // reported as focused.
    const std::optional<VideoTimelineSelection> focused = focusedBlock();
    QList<Element> elements;
    for (const Placed& placed : m_blocks)
        elements.append({placed.block.item, placed.block.accessibility(),
                         placed.block.frame(placed.origin).toAlignedRect(), placed.block.selected,
                         placed.block.item == focused});
    return elements;
}

const TimelineLanes::Placed* TimelineLanes::placedOf(const VideoTimelineSelection& item) const
{
    for (const Placed& placed : m_blocks)
        if (placed.block.item == item)
            return &placed;
    return nullptr;
}

QList<VideoTimelineSelection> TimelineLanes::keyboardOrder() const
{
    QList<const Placed*> placed;
    for (const Placed& each : m_blocks)
        placed.append(&each);
    // Sorts by y, then by x: origins (300, 40), (10, 120) and (50, 40) come out as (50, 40), (300,
    // 40), (10, 120). Blocks with the same origin keep their stacking order.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed* a, const Placed* b) {
        return std::pair(a->origin.y(), a->origin.x()) < std::pair(b->origin.y(), b->origin.x());
    });
    QList<VideoTimelineSelection> items;
    for (const Placed* each : std::as_const(placed))
        items.append(each->block.item);
    return items;
}

std::optional<VideoTimelineSelection> TimelineLanes::focusedBlock() const
{
    // m_focusedBlock can outlast its block, since forgetBlocks() leaves it alone. The lookup keeps
    // an item that is no longer drawn from being reported as focused.
    if (!hasFocus() || !m_focusedBlock || !placedOf(*m_focusedBlock))
        return std::nullopt;
    return m_focusedBlock;
}

void TimelineLanes::setFocusedBlock(const std::optional<VideoTimelineSelection>& item, bool announce, bool reveal)
{
    // The margin of 4 covers the focus ring, which paintBlocks() draws 3 outside the frame with a
    // pen 1.5 wide, reaching 3.75.
    const auto repaint = [this](const std::optional<VideoTimelineSelection>& of) {
        if (const Placed* placed = of ? placedOf(*of) : nullptr)
            update(placed->block.frame(placed->origin).toAlignedRect().adjusted(-4, -4, 4, 4));
    };
    if (item != m_focusedBlock)
        repaint(m_focusedBlock);
    m_focusedBlock = item;
    const Placed* placed = item ? placedOf(*item) : nullptr;
    if (!placed)
        return;
    repaint(item);
    // Each scroll area around the lanes brings the block into its view.
    const QRect frame = placed->block.frame(placed->origin).toAlignedRect();
    // Climbs from the lanes through their ancestors, so nested scroll areas are each served. A
    // scroll area is the grandparent of its content, with the viewport in between, hence the two
    // parent steps. Without `reveal` the loop does not run.
    for (QWidget* inside = reveal ? this : nullptr; inside; inside = inside->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(inside->parentWidget() ? inside->parentWidget()->parentWidget() : nullptr);
        if (!area || area->widget() != inside)
            continue;
        const QPoint centre = mapTo(inside, frame.center());
        // The margins are half the block plus some air, capped at half the viewport. A block 100
        // wide asks for 74; one 600 wide in a viewport of 400 would ask for 324 and gets 200,
        // which centres it as far as the scroll range allows.
        area->ensureVisible(centre.x(), centre.y(), std::min(frame.width() / 2 + 24, area->viewport()->width() / 2),
                            std::min(frame.height() / 2 + 8, area->viewport()->height() / 2));
    }
    if (announce && hasFocus())
        TimelineClipBlockAccessibleHost::announceFocus(this, *item);
}

void TimelineLanes::pressBlock(const VideoTimelineSelection& item)
{
    if (!placedOf(item))
        return;
    // The selected flag is copied into the block when it is built, so the new selection shows only
    // after the rebuild that follows.
    m_state.selectItem(item, false);
    rebuildBlocks();
}

void TimelineLanes::focusBlock(const VideoTimelineSelection& item)
{
    if (!placedOf(item))
        return;
    m_focusedBlock = item;
    // Focus is requested first because setFocusedBlock() announces the block only while the lanes
    // have focus.
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    setFocusedBlock(item);
}

void TimelineLanes::paintBlocks(QPainter& painter, const QRect& exposed, const QRectF& row, bool inside) const
{
    const std::optional<VideoTimelineSelection> focused = focusedBlock();
    for (const Placed& placed : m_blocks) {
        // The origin alone decides which side of `row` a block belongs to, even if its body
        // reaches across the edge. A null `row` contains no origin, so with `inside` false it
        // filters nothing out.
        if (row.contains(placed.origin) != inside || !placed.block.paintedRect(placed.origin).intersects(exposed))
            continue;
        placed.block.paint(painter, placed.origin, m_states.state(placed.block.item));
        // The keyboard focus: a dashed ring just outside the block, apart from the selection's line.
        if (placed.block.item == focused) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(AppStyle::colors().text, 1.5, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(placed.block.frame(placed.origin).adjusted(-3, -3, 3, 3), 7, 7);
            painter.restore();
        }
    }
}

QMenu* TimelineLanes::backgroundMenu()
{
    auto* menu = new QMenu(this);
    QAction* paste = menu->addAction(tr("Paste at playhead · Ctrl+V"));
    // Read once while the menu is built; the entry does not follow later changes to what can be
    // pasted.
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
            // The action is copied into the handler because the entries may be temporaries, gone
            // by the time the menu is used. The rebuild runs after it so that the blocks reflect
            // its effect.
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
    // The range of the drawn block is preferred; an item without one falls back to its range in
    // the project.
    const auto placed = std::find_if(m_blocks.cbegin(), m_blocks.cend(),
                                     [&](const Placed& each) { return each.block.item == item; });
    const std::optional<VideoTimelineRange> range = placed != m_blocks.cend()
                                                        ? std::optional(placed->block.range)
                                                        : VideoTimelineEditing::range(item, m_state.design());
    auto* menu = new QMenu(this);
    // If neither source gives a range, the caller receives an empty menu rather than null.
    if (range)
        fillMenu(menu, TimelineBlockMenu(m_state).entries(item, *range, speed));
    return menu;
}
