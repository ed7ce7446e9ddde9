/*
 * Adds, replaces, deletes, resets and previews movement keys, carrying each edit to the item's
 * linked members in the destinations both reach. An edit finds the chosen element and its targets,
 * then visits the members; new poses are passed on relative to the chosen item's pose at that
 * time. Elements are read from the original design while writes go to a copy, so one member's
 * write does not influence the next. The copy is handed over only at the end, so a throw midway
 * leaves the caller's design as it was. Times are timeline seconds, keys are fractions of each
 * element's own span.
 */
#include "CreatorMotionKeyEditing.h"

#include "motion/CreatorMotionElement.h"

#include "model/VideoDesign.h"
#include "model/VideoEditorError.h"

#include "timeline/TitlePieceLinks.h"

#include "base/Numeric.h"

#include <algorithm>
#include <cmath>

namespace CreatorMotionKeyEditing {
namespace {

using Range = CreatorMotionLimits::Range;

const QString outsideItem = QStringLiteral("Place the playhead inside this item before editing a movement key.");
const QString tooManyKeys = QStringLiteral("Use at most 2,000 valid movement keys. Simplify the path before adding more.");

double framesPerSecond(const VideoDesign& design)
{
    // A frame rate of zero or less counts as 1, which keeps the divisions by it valid.
    return double(std::max(design.timelineFPS, 1));
}

// Half a frame: key times this close are one key.
double keyTolerance(const VideoDesign& design)
{
    // At 25 frames per second this is 0.02 seconds.
    return 0.5 / framesPerSecond(design);
}

bool inside(const CreatorMotionElement& element, double time)
{
    return element.start() <= time && time <= element.end();
}

double fractionAt(const CreatorMotionElement& element, double time)
{
    // For a span from 4 to 12, time 6 gives 0.25. The end must lie after the start, since the
    // length is the divisor.
    return (time - element.start()) / (element.end() - element.start());
}

bool sampleable(const QList<TitleMotionKeyframe>& keys)
{
    // Whether sampling yields a pose at all is the test of the list; the fraction 0 is just a
    // place to ask.
    return TitleMotionKeyframe::sample(keys, 0).has_value();
}

// The member's pose when the chosen element, at base pose `base`, takes `pose`.
CreatorMotionPose carried(const CreatorMotionPose& pose, const CreatorMotionPose& member, const CreatorMotionPose& base)
{
    // Positions and rotation carry over as differences, scale as a ratio. If the chosen x goes
    // from 0.1 to 0.3, a member at -0.2 goes to 0; if the chosen scale goes from 2 to 3, a member
    // at 1 goes to 1.5. A member that sits at the base pose takes the new pose itself.
    return {pose.x + member.x - base.x, pose.y + member.y - base.y, pose.scale * member.scale / base.scale,
            pose.rotation + member.rotation - base.rotation};
}

// The chosen element in the design, the destination of the edited output, and the destinations
// its edits reach.
struct Edit {
    CreatorMotionElement element;
    VideoDestination shown;
    QSet<VideoDestination> targets;

    // The element is kept unresolved, so the base pose is always read in the form the edited
    // output shows.
    CreatorMotionPose base(double time) const { return element.resolved(shown).pose(fractionAt(element, time)); }
};

// None when the element is missing; throws the targets' errors, also for an output without destination.
std::optional<Edit> edit(const CreatorMotionItem& item, const QString& profileID, const VideoDesign& design)
{
    std::optional<CreatorMotionElement> element = CreatorMotionElement::make(item, design);
    if (!element)
        return std::nullopt;
    QSet<VideoDestination> targets = element->targets(item, profileID, design);
    // The destination can be dereferenced because targets() has already thrown for an output
    // without one. The targets are also worked out before the element is moved from.
    return Edit{std::move(*element), *design.destination(profileID), std::move(targets)};
}

// Visits every member, as an element, in every destination that both it and the chosen item reach.
// Members that are missing, whose targets fail, or (with a time) whose span misses the time are skipped.
template <typename Visit>
void forEachTarget(const CreatorMotionItem& item, const QSet<VideoDestination>& itemTargets, const QString& profileID,
                   const VideoDesign& design, std::optional<double> time, Visit&& visit)
{
    // Members and destinations come from sets, so the order of visits is not fixed and a visitor
    // must not depend on it.
    for (const CreatorMotionItem& member : members(item, design)) {
        const std::optional<CreatorMotionElement> element = CreatorMotionElement::make(member, design);
        if (!element || (time && !inside(*element, *time)))
            continue;
        QSet<VideoDestination> reached;
        // A member hidden in the edited output makes targets() throw; that skips the member and
        // does not stop the edit. The visitor runs outside this try, so its own errors reach the
        // caller and end the whole edit.
        try {
            reached = element->targets(member, profileID, design);
        } catch (const VideoEditorError&) {
            continue;
        }
        reached.intersect(itemTargets);
        for (VideoDestination destination : std::as_const(reached))
            visit(member, *element, destination);
    }
}

// The ranges a member may take in the destination its form `shown` stands for.
CreatorMotionLimits ownLimits(const CreatorMotionElement& shown)
{
    if (const std::optional<VideoFraming> framing = shown.videoFrame()) {
        const double zoom = framing->zoom;
        // A clip's scale must fit both the 0.1 to 5 factor that keys allow and the range 0.1 to 5
        // itself. A framing zoom of 2 gives 0.2 to 5, and 0.5 gives 0.1 to 2.5.
        if (std::isfinite(zoom) && zoom >= 0.1 && zoom <= 5)
            return {{-1, 1}, {-1, 1}, {std::max(zoom * 0.1, 0.1), std::min(zoom * 5, 5.0)}, {-180, 180}};
    }
    return {};
}

// The part of `current` that keeps a value at `base` within `own` when it sits at `member`.
Range narrowed(const Range& current, const Range& own, double base, double member)
{
    // Moves the member's range into the chosen item's terms. With base 0.2, member 0.5 and own
    // range -1 to 1, the chosen value may run from -1.3 to 0.7, and a current range of -1 to 1
    // becomes -1 to 0.7.
    return {std::max(current.lowerBound, base + (own.lowerBound - member)),
            std::min(current.upperBound, base + (own.upperBound - member))};
}

Range narrowedScale(const Range& current, const Range& own, double base, double member)
{
    // The same with ratios, because scale is carried as a ratio: base 1, member 2 and own range
    // 0.2 to 5 allow 0.1 to 2.5.
    return {std::max(current.lowerBound, base * (own.lowerBound / member)),
            std::min(current.upperBound, base * (own.upperBound / member))};
}

// An empty intersection fixes the value at the base pose.
Range fixedWhenEmpty(const Range& range, double base)
{
    // Bounds that have crossed, such as 0.4 to 0.3, become a single point at the base value, which
    // a slider row reports as fixed.
    return range.lowerBound <= range.upperBound ? range : Range{base, base};
}

} // namespace

QSet<CreatorMotionItem> members(const CreatorMotionItem& item, const VideoDesign& design)
{
    QSet<CreatorMotionItem> result;
    for (const VideoTimelineSelection& each : TitlePieceLinks::members(item.selection(), design)) {
        // Linked selections that do not convert to a movement item are left out.
        if (const std::optional<CreatorMotionItem> member = CreatorMotionItem::from(each))
            result.insert(*member);
    }
    return result;
}

std::optional<Range> range(const CreatorMotionItem& item, const VideoDesign& design)
{
    const std::optional<CreatorMotionElement> element = CreatorMotionElement::make(item, design);
    if (!element)
        return std::nullopt;
    const double start = element->start(), end = element->end();
    // A returned range is finite and longer than zero, so callers may divide by its length.
    if (!std::isfinite(start) || !std::isfinite(end) || !(end > start))
        return std::nullopt;
    return Range{start, end};
}

QList<TitleMotionKeyframe> keys(const CreatorMotionItem& item, const QString& profileID, const VideoDesign& design)
{
    const std::optional<CreatorMotionElement> element = CreatorMotionElement::make(item, design);
    const std::optional<VideoDestination> shown = design.destination(profileID);
    if (!element || !shown)
        return {};
    // The path is returned even when the movement is switched off, and a missing item or
    // destination looks the same as an item without keys.
    return element->resolved(*shown).path().value_or(QList<TitleMotionKeyframe>{});
}

CreatorMotionPose pose(double time, const CreatorMotionItem& item, const QString& profileID, const VideoDesign& design)
{
    const std::optional<CreatorMotionElement> element = CreatorMotionElement::make(item, design);
    const std::optional<VideoDestination> shown = design.destination(profileID);
    // An empty span has no fractions, so it gets the default pose instead of a division by zero.
    if (!element || !shown || !(element->end() > element->start()))
        return {};
    return element->resolved(*shown).pose(fractionAt(*element, time));
}

CreatorMotionLimits limits(double time, const CreatorMotionItem& item, const QString& profileID,
                           const VideoDesign& design, const VideoDesign& constraints)
{
    const CreatorMotionLimits wide;
    std::optional<Edit> chosen;
    try {
        chosen = edit(item, profileID, design);
    } catch (const VideoEditorError&) {
        // Asking for limits does not fail when the item cannot be edited in this output; the
        // default limits are returned instead.
        return wide;
    }
    if (!chosen || !std::isfinite(time) || !inside(chosen->element, time))
        return wide;
    const CreatorMotionPose base = chosen->base(time);
    if (!base.valid())
        return wide;

    // Intersecting is independent of the order; an empty result fixes the value at the end.
    CreatorMotionLimits result = wide;
    forEachTarget(item, chosen->targets, profileID, design, time,
                  [&](const CreatorMotionItem& member, const CreatorMotionElement& element, VideoDestination destination) {
                      // The pose comes from the design, the permitted range from the constraints.
                      // preview() writes the scale into a clip's framing zoom, so ranges taken
                      // from a previewed design would shift with the edit; separate constraints
                      // keep them still.
                      const std::optional<CreatorMotionElement> limiting = CreatorMotionElement::make(member, constraints);
                      if (!limiting)
                          return;
                      const CreatorMotionPose at = element.resolved(destination).pose(fractionAt(element, time));
                      if (!at.valid())
                          return;
                      const CreatorMotionLimits own = ownLimits(limiting->resolved(destination));
                      result.x = narrowed(result.x, own.x, base.x, at.x);
                      result.y = narrowed(result.y, own.y, base.y, at.y);
                      result.scale = narrowedScale(result.scale, own.scale, base.scale, at.scale);
                      result.rotation = narrowed(result.rotation, own.rotation, base.rotation, at.rotation);
                  });
    // Done after all visits: fixing a range earlier would let later members narrow the single
    // point again.
    result.x = fixedWhenEmpty(result.x, base.x);
    result.y = fixedWhenEmpty(result.y, base.y);
    result.scale = fixedWhenEmpty(result.scale, base.scale);
    result.rotation = fixedWhenEmpty(result.rotation, base.rotation);
    return result;
}

CreatorMotionLimits limits(double time, const CreatorMotionItem& item, const QString& profileID,
                           const VideoDesign& design)
{
    return limits(time, item, profileID, design, design);
}

double frameTime(double time, const CreatorMotionItem& item, const VideoDesign& design)
{
    const std::optional<Range> span = range(item, design);
    // A missing item has no range and gets the same error as a time outside the span.
    if (!std::isfinite(time) || !span || time < span->lowerBound || time > span->upperBound)
        throw VideoEditorError(outsideItem);
    const double fps = framesPerSecond(design);
    // At 30 frames per second, 1.02 is 30.6 frames and goes to frame 31, about 1.0333 seconds.
    const double onGrid = Numeric::roundHalfAwayFromZero(time * fps) / fps;
    // Rounding can leave the span: at 10 frames per second, an item starting at 0.51 would round
    // to 0.5, so the result is held at 0.51.
    return std::min(std::max(onGrid, span->lowerBound), span->upperBound);
}

VideoDesign preview(double time, const CreatorMotionPose& pose, const CreatorMotionItem& item,
                    const QString& profileID, const VideoDesign& design)
{
    const std::optional<CreatorMotionElement> element = CreatorMotionElement::make(item, design);
    // The tests for a missing element and destination come first so that the result of edit() can
    // be used below without another check.
    if (!std::isfinite(time) || !pose.valid() || !element || !design.destination(profileID) || !inside(*element, time))
        throw VideoEditorError(QStringLiteral("Place the playhead inside this item to preview a movement key."));
    const std::optional<Edit> chosen = edit(item, profileID, design);
    const CreatorMotionPose base = chosen->base(time);

    VideoDesign copy = design;
    forEachTarget(item, chosen->targets, profileID, design, time,
                  [&](const CreatorMotionItem& member, const CreatorMotionElement& element, VideoDestination destination) {
                      const CreatorMotionElement shown = element.resolved(destination);
                      const CreatorMotionPose held = carried(pose, shown.pose(fractionAt(element, time)), base);
                      // One member that cannot take the carried pose refuses the whole preview,
                      // not just its own part.
                      if (!held.valid())
                          throw VideoEditorError(QStringLiteral("Check the movement preview values."));
                      // The still pose goes into the copy alone, so the stored path in the
                      // caller's design survives the preview.
                      shown.writeStill(held, time, destination, member, copy);
                  });
    return copy;
}

double add(double time, const CreatorMotionPose& pose, const CreatorMotionItem& item, const QString& profileID,
           VideoDesign& design)
{
    // All later steps use the snapped time, and it is returned so the caller knows where the key
    // went.
    const double at = frameTime(time, item, design);
    if (!pose.valid() || !CreatorMotionElement::make(item, design) || !design.destination(profileID))
        throw VideoEditorError(QStringLiteral("Check the movement values and selected format."));
    const std::optional<Edit> chosen = edit(item, profileID, design);
    const CreatorMotionPose base = chosen->base(at);
    const double tolerance = keyTolerance(design);

    VideoDesign copy = design;
    forEachTarget(
        item, chosen->targets, profileID, design, at,
        [&](const CreatorMotionItem& member, const CreatorMotionElement& element, VideoDestination destination) {
            const double fraction = fractionAt(element, at);
            const double span = element.end() - element.start();
            const CreatorMotionElement shown = element.resolved(destination);
            // Movement that is off starts a fresh path.
            const QList<TitleMotionKeyframe> old =
                shown.enabled() ? shown.path().value_or(QList<TitleMotionKeyframe>{}) : QList<TitleMotionKeyframe>{};
            // An empty path is a normal start, so only one that has keys must be sampleable.
            if (!old.isEmpty() && !sampleable(old))
                throw VideoEditorError(tooManyKeys);
            const CreatorMotionPose target = carried(pose, shown.pose(fraction), base);
            if (!target.valid())
                throw VideoEditorError(
                    QStringLiteral("This change exceeds a linked format or group member's movement limits."));
            QList<TitleMotionKeyframe> path;
            for (const TitleMotionKeyframe& key : old) {
                // The fraction difference is turned into seconds before it is compared. At 25
                // frames per second and a span of 10 seconds, keys at 0.5 and 0.501 are 0.01
                // seconds apart, so the new key replaces the old one.
                if (std::abs((key.fraction - fraction) * span) > tolerance)
                    path.append(key);
            }
            path.append(target.key(fraction));
            // The new key was appended last and has to move to its place in time.
            std::stable_sort(path.begin(), path.end(), [](const TitleMotionKeyframe& a, const TitleMotionKeyframe& b) {
                return a.fraction < b.fraction;
            });
            // Checked again because the added key may be the one that takes the path over what can
            // be sampled.
            if (!sampleable(path))
                throw VideoEditorError(tooManyKeys);
            // Adding a key also switches the movement on in this destination.
            shown.write(path, true, destination, member, copy);
        });
    design = std::move(copy);
    return at;
}

double updateKey(double time, const CreatorMotionPose& pose, const CreatorMotionItem& item,
                 const QString& profileID, VideoDesign& design)
{
    // Adding is enough for an update, since add() replaces a key within half a frame. The
    // replacement sits on the snapped frame time.
    return add(time, pose, item, profileID, design);
}

bool deleteKey(double time, const CreatorMotionItem& item, const QString& profileID, VideoDesign& design)
{
    const double at = frameTime(time, item, design);
    const std::optional<Edit> chosen = edit(item, profileID, design);
    if (!chosen)
        return false;
    const double tolerance = keyTolerance(design);

    VideoDesign copy = design;
    bool changed = false;
    // No time filter here, because the comparison below picks the keys. A member that ends less
    // than half a frame before the time can still lose its last key.
    forEachTarget(item, chosen->targets, profileID, design, std::nullopt,
                  [&](const CreatorMotionItem& member, const CreatorMotionElement& element, VideoDestination destination) {
                      const CreatorMotionElement shown = element.resolved(destination);
                      const QList<TitleMotionKeyframe> current = shown.path().value_or(QList<TitleMotionKeyframe>{});
                      QList<TitleMotionKeyframe> kept;
                      for (const TitleMotionKeyframe& key : current) {
                          // Keys are compared in timeline seconds, as linked members may start at
                          // different times and differ in length.
                          const double keyTime = element.start() + (element.end() - element.start()) * key.fraction;
                          if (std::abs(keyTime - at) > tolerance)
                              kept.append(key);
                      }
                      // No key was near the time, so nothing is written and this member alone does
                      // not count as a change.
                      if (kept == current)
                          return;
                      // Deleting the last key leaves an empty path, which is allowed and is
                      // written as no movement path.
                      if (!kept.isEmpty() && !sampleable(kept))
                          throw VideoEditorError(tooManyKeys);
                      // Only a reset clears a clip's keys outside its used range.
                      shown.write(kept, shown.enabled(), destination, member, copy,
                                  CreatorMotionElement::OutsideKeys::keep);
                      changed = true;
                  });
    // Without a change the caller's design is not even reassigned, and the false result says so.
    if (changed)
        design = std::move(copy);
    return changed;
}

bool reset(const CreatorMotionItem& item, const QString& profileID, VideoDesign& design)
{
    const std::optional<Edit> chosen = edit(item, profileID, design);
    if (!chosen)
        return false;

    VideoDesign copy = design;
    bool changed = false;
    // A reset has no time, so linked members are reached wherever they lie on the timeline.
    forEachTarget(item, chosen->targets, profileID, design, std::nullopt,
                  [&](const CreatorMotionItem& member, const CreatorMotionElement& element, VideoDestination destination) {
                      const CreatorMotionElement shown = element.resolved(destination);
                      // Skipping items without a path avoids storing an empty variant for them. A
                      // clip whose keys all lie outside its used range still has a path through
                      // its sampled ends, so it is reset too.
                      if (shown.path().value_or(QList<TitleMotionKeyframe>{}).isEmpty())
                          return;
                      // The default for outside keys applies here, so an empty path clears every
                      // key of a clip in that output.
                      shown.write({}, false, destination, member, copy);
                      changed = true;
                  });
    if (changed)
        design = std::move(copy);
    return changed;
}

} // namespace CreatorMotionKeyEditing
