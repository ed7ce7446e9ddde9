/*
 * Builds the menu as a list of entries whose labels and enabled states are fixed at build time,
 * while their actions run later against the panel's current project. entries() assembles the whole
 * list and calls the title, lane and attribute builders for its parts. The actions capture a
 * pointer to the view state and small values, not the menu object, so the menu may be destroyed
 * before an entry is chosen but the view state may not. Edits pass through a temporary
 * TimelineBlockActions, which is cheap because it holds only a reference.
 */
#include "timeline/TimelineBlockMenu.h"

#include "timeline/ClipAttributeLinks.h"
#include "timeline/TimelineBlockActions.h"
#include "timeline/TitlePieceLinks.h"
#include "timeline/VideoTimelineDelete.h"
#include "timeline/VideoTimelineEditing.h"
#include "timeline/VideoTimelinePrimaryLane.h"
#include "timeline/VideoTimelineSplit.h"
#include "timeline/VideoTimelineViewLayout.h"
#include "timeline/VideoTimelineViewState.h"

#include "model/CaptionStyle.h"

#include <algorithm>
#include <cmath>

namespace {

using Kind = VideoTimelineSelection::Kind;
using Entry = TimelineMenuEntry;

// One frame at 30 frames per second, whatever the project's rate.
constexpr double splitMargin = 1.0 / 30.0;

// The pointer leads into design.titles, so it is valid only while that design lives unchanged.
// Null means there is no title with the id.
const VideoTitle* findTitle(const VideoDesign& design, const QUuid& id)
{
    const auto it = std::find_if(design.titles.cbegin(), design.titles.cend(),
                                 [&](const VideoTitle& title) { return title.id == id; });
    return it == design.titles.cend() ? nullptr : &*it;
}

} // namespace

TimelineBlockMenu::TimelineBlockMenu(VideoTimelineViewState& view) : m_view(view) {}

QSet<VideoTimelineSelection> TimelineBlockMenu::targets(const VideoTimelineSelection& item) const
{
    const QSet<VideoTimelineSelection> selected = m_view.effectiveSelection();
    // Opening the menu on an unselected block makes it act on that block alone and leaves the
    // selection elsewhere untouched.
    return selected.contains(item) ? selected : QSet<VideoTimelineSelection>{item};
}

QSet<VideoTimelineSelection> TimelineBlockMenu::actingSet(const VideoTimelineSelection& item) const
{
    const QSet<VideoTimelineSelection> selected = m_view.effectiveSelection();
    // Differs from targets() only for an unselected item: deleting or linking then takes in the
    // title pieces tied to it, while copying and duplicating use the item alone.
    return selected.contains(item) ? selected : TitlePieceLinks::expanded({item}, m_view.design());
}

// Each member needs a known range and the margin on both sides. For a range of 2 to 5 s, 2.02 is
// refused because only 0.02 s lies before the cut, and 2.04 is accepted. If one partner is too
// short at that point, neither can be split from the menu.
bool TimelineBlockMenu::canSplitAt(const VideoTimelineSelection& item, double position, const VideoDesign& design)
{
    if (!std::isfinite(position))
        return false;
    const QList<VideoTimelineSelection> members = VideoTimelineEditing::members(item, design);
    return std::all_of(members.cbegin(), members.cend(), [&](const VideoTimelineSelection& member) {
        const auto range = VideoTimelineEditing::range(member, design);
        return range && position - range->position >= splitMargin && range->end() - position >= splitMargin;
    });
}

QList<TimelineMenuEntry> TimelineBlockMenu::laneEntries(const VideoTimelineSelection& item, bool copy) const
{
    QList<Entry> lanes;
    // Captured in place of `this`, which would tie the actions to the lifetime of the menu object.
    VideoTimelineViewState* view = &m_view;
    for (const TitleTimelineLane& lane : m_view.layout().overlayLayout.titleLanes) {
        const QString laneID = lane.id;
        lanes.append(Entry::button(lane.label, [view, item, laneID, copy] {
            // Filled inside the edit, which finishes before the next statement, so the result can
            // be used right away.
            QSet<VideoTimelineSelection> moved;
            TimelineBlockActions(*view).edit([&](VideoDesign& design) {
                moved = design.transferTitlePieces(item, laneID, copy, view->inputs().activeProfileID);
            });
            // A copy selects the new titles; a move leaves the selection as it is, since the same
            // items are still meant.
            if (copy) {
                view->inputs().selectedItems.set(moved);
                const QList<VideoTimelineSelection> ordered = VideoTimelineViewLayout::orderedItems(view->design());
                // The single selection becomes the first copy in timeline order, because the set
                // itself has no dependable order. If none is found the selection is cleared.
                const auto first = std::find_if(ordered.cbegin(), ordered.cend(),
                                                [&](const VideoTimelineSelection& each) { return moved.contains(each); });
                TimelineBlockActions(*view).select(first == ordered.cend() ? std::nullopt : std::optional(*first));
            }
            // Done for moves and copies alike, so the lane that received the titles becomes the
            // selected one.
            view->inputs().selectedTitleTrackID.set(laneID);
        }));
    }
    return lanes;
}

// The design passed in serves only to choose labels and enabled states. The actions receive a
// fresh copy from edit(), so changes made while the menu is open aren't overwritten.
QList<TimelineMenuEntry> TimelineBlockMenu::titleEntries(const VideoTimelineSelection& item, const VideoDesign& design) const
{
    QList<Entry> entries;
    const bool pieceGroup = TitlePieceLinks::members(item, design).size() > 1;
    const std::optional<QString> profileID = m_view.inputs().activeProfileID;
    VideoTimelineViewState* view = &m_view;
    const VideoTitle* title = findTitle(design, item.id);
    // An unset isCaption counts as not a caption, and so does an item whose title isn't found.
    if (title && title->isCaption.value_or(false)) {
        QList<Entry> styles;
        // One entry per caption style in the enum's table, so a style added there appears here by
        // itself. The value is captured by copy, as the loop variable is gone when the entry is
        // chosen.
        for (const auto& style : EnumTable<CaptionStyle>::entries)
            styles.append(Entry::button(QString::fromUtf8(style.raw), [view, item, profileID, value = style.value] {
                TimelineBlockActions(*view).edit([&](VideoDesign& next) {
                    next.setTitle(item.id, &VideoTitle::captionStyle, std::optional(value), profileID);
                });
            }));
        entries.append(Entry::submenu(QStringLiteral("Animation · this caption"), styles));
    }
    // Offered only when the active output has a project style for the title to follow.
    if (design.projectStyle(profileID))
        entries.append(Entry::button(QStringLiteral("Follow project style"), [view, item, profileID] {
            TimelineBlockActions(*view).edit([&](VideoDesign& next) {
                next.setTitle(item.id, &VideoTitle::followsProjectStyle, std::optional(true), profileID);
            });
        }));
    if (pieceGroup) {
        entries.append(Entry::button(QStringLiteral("Unlink title pieces"), [view, item] {
            TimelineBlockActions(*view).edit([&](VideoDesign& next) { TitlePieceLinks::unlink(item, next); });
            // The selection shrinks to this one title, so the next action doesn't still take in
            // the former pieces.
            view->inputs().selectedItems.set({item});
        }));
    } else {
        // The set is fixed when the menu is built, so the link is applied to the same items that
        // canLink() checked for the enabled state.
        const QSet<VideoTimelineSelection> acting = actingSet(item);
        entries.append(Entry::button(
            QStringLiteral("Link selected title pieces"),
            [view, acting] { TimelineBlockActions(*view).edit([&](VideoDesign& next) { TitlePieceLinks::link(acting, next); }); },
            TitlePieceLinks::canLink(acting, design)));
    }
    // Both submenus use the same lane list; the flag decides whether the titles are moved or
    // copied.
    entries.append(Entry::submenu(pieceGroup ? QStringLiteral("Move linked titles to track")
                                                   : QStringLiteral("Move title to track"),
                                  laneEntries(item, false)));
    entries.append(Entry::submenu(pieceGroup ? QStringLiteral("Copy linked titles to track")
                                                   : QStringLiteral("Copy title to track"),
                                  laneEntries(item, true)));
    return entries;
}

QList<TimelineMenuEntry> TimelineBlockMenu::attributeMenu(const VideoTimelineSelection& item,
                                                          const QSet<VideoTimelineSelection>& targets) const
{
    VideoTimelineViewState* view = &m_view;
    // The state is captured together with the label, so the action does what the label said even
    // if the link changes in between.
    const bool linked = ClipAttributeLinks::linked(item, m_view.design());
    return {
        Entry::button(QStringLiteral("Copy Attributes"), [view, item] { view->copyAttributes(item); }),
        Entry::button(QStringLiteral("Paste Attributes… · Ctrl+Shift+V"), [view, targets] { view->showPaste(targets); },
                      m_view.copiedAttributes().has_value()),
        Entry::button(linked ? QStringLiteral("Unlink clip settings") : QStringLiteral("Link settings to clips from this source"),
                      [view, item, linked] {
                          TimelineBlockActions(*view).edit([&](VideoDesign& next) { ClipAttributeLinks::setLinked(!linked, item, next); });
                      }),
    };
}

QList<TimelineMenuEntry> TimelineBlockMenu::entries(const VideoTimelineSelection& item, const VideoTimelineRange& range,
                                                    const QList<TimelineMenuEntry>& speed) const
{
    // One snapshot answers every question asked while building, so the entries agree with each
    // other.
    const VideoDesign design = m_view.design();
    const QSet<VideoTimelineSelection> targetSet = targets(item);
    const std::optional<QString> profileID = m_view.inputs().activeProfileID;
    const bool clip = !item.isOverlay();
    VideoTimelineViewState* view = &m_view;
    const auto& inputs = m_view.inputs();

    // The copy and duplicate actions keep the targets found now, whereas pasting looks at the
    // clipboard and the playhead when it is chosen.
    QList<Entry> entries{
        Entry::button(QStringLiteral("Select"), [view, item] {
            TimelineBlockActions(*view).select(item);
            view->takeFocus();
        }),
        Entry::button(QStringLiteral("Copy · Ctrl+C"), [view, targetSet] { view->copyRegions(targetSet); }),
        Entry::button(QStringLiteral("Paste at playhead · Ctrl+V"), [view] { view->pasteAtPlayhead(); },
                      m_view.canPasteRegions()),
        Entry::button(QStringLiteral("Duplicate · Ctrl+D"), [view, targetSet] { view->duplicateRegions(targetSet); }),
    };
    if (item.kind == Kind::title)
        entries += titleEntries(item, design);
    entries.append(Entry::divider());

    // An entry that needs a callback is left out when none is set, which is why the action can
    // call it without checking again.
    if (clip && inputs.onAutoCaption)
        entries.append(Entry::button(QStringLiteral("Auto-caption this clip…"), [view, item] {
            view->inputs().onAutoCaption(item);
        }));
    // Shown only if captions made from this item exist for the active output. The label follows
    // their present visibility, and the action toggles whatever state it finds.
    if (!design.sourceCaptionIDs(item, profileID).isEmpty())
        entries.append(Entry::button(design.sourceCaptionsVisible(item, profileID) ? QStringLiteral("Hide this clip's captions")
                                                                                   : QStringLiteral("Show this clip's captions"),
                                     [view, item, profileID] {
                                         TimelineBlockActions(*view).edit([&](VideoDesign& next) { next.toggleSourceCaptions(item, profileID); });
                                     }));
    // Hooks go to video clips only, the same condition that dropText() sets for a dropped hook.
    if (item.kind == Kind::video && inputs.onHook) {
        QList<Entry> hooks;
        for (const auto& hook : EnumTable<CreatorHook>::entries)
            hooks.append(Entry::button(QString::fromUtf8(hook.raw), [view, item, kind = hook.value] {
                view->inputs().onHook(kind, item);
            }));
        entries.append(Entry::submenu(QStringLiteral("Hooks"), hooks));
    }
    if (clip) {
        entries.append(Entry::submenu(QStringLiteral("Speed · ripple following clips"), speed));
        entries += attributeMenu(item, targetSet);
    }

    // The start is stored as a number, so the playhead goes to where the block was when the menu
    // opened. The seek callback is checked at the time of the call, as the entry is shown without
    // one too.
    const double start = range.position;
    entries.append(Entry::button(QStringLiteral("Move playhead to start"), [view, start] {
        if (view->inputs().onSeek)
            view->inputs().onSeek(start);
    }));
    entries.append(Entry::button(
        QStringLiteral("Heal cut"),
        [view, item] {
            // Healing is worked out again on the current project, because the result found below
            // for the enabled state may be out of date. The pair holds the healed design and the
            // item to select, so it is written directly and not through edit().
            if (const auto healed = VideoTimelineEditing::healed(item, view->design())) {
                view->writeDesign(healed->first);
                TimelineBlockActions(*view).select(healed->second);
            }
        },
        VideoTimelineEditing::healed(item, design).has_value()));
    entries.append(Entry::button(
        QStringLiteral("Split at playhead"),
        [view, item] {
            std::optional<VideoTimelineSelection> piece;
            // The playhead is read when the entry is chosen and may have moved since the menu was
            // built. The selection therefore changes only if the split returned a piece.
            TimelineBlockActions(*view).edit([&](VideoDesign& next) { piece = VideoTimelineEditing::split(item, view->inputs().position, next); });
            if (piece)
                TimelineBlockActions(*view).select(piece);
        },
        canSplitAt(item, inputs.position, design)));
    // Items without a linked or formerly linked partner get no such entry. The action passes the
    // opposite of the state shown in the label.
    if (VideoTimelineEditing::companion(item, design)) {
        const bool linked = VideoTimelineEditing::isLinked(item, design);
        entries.append(Entry::button(linked ? QStringLiteral("Unlink audio and video") : QStringLiteral("Relink audio and video"),
                                     [view, item, linked] { TimelineBlockActions(*view).setAVLinked(item, !linked); }));
    }
    entries.append(Entry::divider());

    // The acting set is computed here, at build time, so a later change of selection doesn't alter
    // what is deleted.
    Entry remove = Entry::button(QStringLiteral("Delete from timeline"), [view, acting = actingSet(item), profileID] {
        TimelineBlockActions(*view).edit([&](VideoDesign& next) { VideoTimelineEditing::deleteSelection(acting, profileID, next); });
        // The deleted items must leave both selections. The set is emptied first, so select()
        // notifies the panel when neither names them any more.
        view->inputs().selectedItems.set({});
        TimelineBlockActions(*view).select(std::nullopt);
    });
    remove.destructive = true;
    entries.append(remove);
    return entries;
}
