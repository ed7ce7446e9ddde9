/*
 * Turns the poses fed during playback into movement keys for one item, its linked formats and the
 * other members of its group. The constructor copies all it needs from the design; record and
 * setManipulating then add samples, keyed by fraction of the recorded element's length, at times
 * that must not run backwards. Samples are relative to m_initialPose, and carry moves them onto
 * each destination's own path, both in the previews and in committed. The previews and limits work
 * on copies of the take, and committed first compares the design with the constructor's copies,
 * then writes into a new design.
 */
#include "CreatorMotionRecording.h"

#include "motion/CreatorMotionKeyEditing.h"

#include "model/VideoDesign.h"
#include "model/VideoEditorError.h"

#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>

namespace {

using Keys = QList<TitleMotionKeyframe>;
using Mode = CreatorMotionRecordingMode;

const QString tooManyKeys = QStringLiteral("Use at most 2,000 valid movement keys. Simplify the path before adding more.");

// Old paths are pinned this far outside a replaced range.
constexpr double pin = 1e-9;
// Feeds this much earlier than the latest one still count as the same time.
constexpr double backwardSlack = 1e-6;

// p moved as `from` moved to `to`: position and rotation by the difference, scale by the ratio.
CreatorMotionPose carry(const CreatorMotionPose& p, const CreatorMotionPose& from, const CreatorMotionPose& to)
{
    // With p.x 0.6, from.x 0.5 and to.x 0.7 the result is 0.8; with scales 2, 1 and 1.5 it is 3.
    // Swapping `from` and `to` undoes the move, which activePose relies on. from.scale is a
    // divisor, so it must not be zero.
    return {p.x + to.x - from.x, p.y + to.y - from.y, p.scale * to.scale / from.scale,
            p.rotation + to.rotation - from.rotation};
}

bool isVideo(const CreatorMotionElement& element)
{
    return std::holds_alternative<CreatorMotionElement::Video>(element.payload());
}

double fractionIn(const CreatorMotionElement& element, double time)
{
    return (time - element.start()) / (element.end() - element.start());
}

// The element's path as its movement uses it: empty when off or missing.
Keys usedPath(const CreatorMotionElement& element)
{
    return element.enabled() ? element.path().value_or(Keys{}) : Keys{};
}

bool validKeys(const Keys& keys)
{
    // Asking for a sample at 0 serves only as a test of the whole list; the sampled value is
    // dropped. The constructor and checkKeys let an empty path through before asking, since an
    // element without movement is allowed.
    return TitleMotionKeyframe::sample(keys, 0).has_value();
}

// Poses of an element as CreatorMotionElement::pose reads them, with a title's or graphic's path
// checked once, so that a long recorded path stays cheap to sample many times.
class PoseReader {
public:
    // Keeps a reference to the element, so the element must outlive the reader; committed holds
    // each one in a local variable for that reason.
    explicit PoseReader(const CreatorMotionElement& element) : m_element(element), m_video(isVideo(element))
    {
        if (!m_video && element.enabled())
            m_path = path(element.path().value_or(Keys{}));
    }

    // The path when sampling accepts it.
    static std::optional<Keys> path(const Keys& keys)
    {
        return validKeys(keys) ? std::optional<Keys>(keys) : std::nullopt;
    }

    // A title or graphic whose movement is off, or whose keys failed the check, gives the default
    // pose at every fraction.
    CreatorMotionPose at(double fraction) const
    {
        if (m_video)
            return m_element.pose(fraction);
        return m_path ? CreatorMotionPose(TitleMotionKeyframe::interpolated(*m_path, fraction)) : CreatorMotionPose();
    }

private:
    const CreatorMotionElement& m_element;
    bool m_video;
    std::optional<Keys> m_path;
};

// Keys outside lo...hi widened by the pin, kept in order.
void removeWithin(Keys& keys, double lo, double hi)
{
    // For 0.25 to 0.5 this drops keys from 0.249999999 to 0.500000001. Pins left at those same
    // places by an earlier take go too, so the new pins do not double them.
    const double from = std::max(lo - pin, 0.0), to = std::min(hi + pin, 1.0);
    keys.removeIf([from, to](const TitleMotionKeyframe& key) { return key.fraction >= from && key.fraction <= to; });
}

void sortKeys(Keys& keys)
{
    // Stable, so keys sharing a fraction stay in the order they were appended.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const TitleMotionKeyframe& a, const TitleMotionKeyframe& b) { return a.fraction < b.fraction; });
}

void sortUnique(std::vector<double>& values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

void checkKeys(const Keys& keys)
{
    if (!keys.isEmpty() && !validKeys(keys))
        throw VideoEditorError(tooManyKeys);
}

CreatorMotionElement startElement(const VideoDesign& design, const CreatorMotionItem& item, const QString& profileID,
                                  double startTime)
{
    const std::optional<CreatorMotionElement> element = CreatorMotionElement::make(item, design);
    // The end is excluded: an element from 2 to 5 accepts a start at 2 but not at 5. Requiring
    // start < end also keeps the division in fractionIn away from zero for the recorded element.
    const bool inside = element && std::isfinite(element->start()) && std::isfinite(element->end())
        && element->start() < element->end() && std::isfinite(startTime) && element->start() <= startTime
        && startTime < element->end();
    if (!inside || !design.destination(profileID))
        throw VideoEditorError(
            QStringLiteral("Place the playhead inside a visible title or graphic before recording movement."));
    return *element;
}

} // namespace

CreatorMotionRecording::CreatorMotionRecording(const VideoDesign& design, const CreatorMotionItem& item,
                                               const QString& profileID, double startTime,
                                               CreatorMotionRecordingMode mode)
    : m_item(item), m_profileID(profileID), m_startTime(startTime), m_mode(mode),
      m_baseline(startElement(design, item, profileID, startTime))
{
    // m_items lists the whole group, while m_groupValues holds just the members an element could
    // be made for. Lookups must therefore cope with a member that has no value.
    m_items = CreatorMotionKeyEditing::members(item, design);
    for (const CreatorMotionItem& member : std::as_const(m_items)) {
        if (std::optional<CreatorMotionElement> element = CreatorMotionElement::make(member, design))
            m_groupValues.insert(member, std::move(*element));
    }
    m_baselineTracks = design.titleTracks;
    m_baselineHidden = design.hiddenOverlayTracks;
    // Dereferenced without a test because startElement has already thrown when the profile has no
    // destination.
    m_destination = *design.destination(profileID);
    m_endTime = std::min(startTime + maximumSeconds, m_baseline.end());
    m_destinations = QSet<VideoDestination>(design.destinations.cbegin(), design.destinations.cend());
    m_unlinked = design.unlinkedDestinations;
    // One sample slot per frame, with the rate held to 1 to 30 per second: 24 fps gives 1/24 s, 60
    // fps gives 1/30 s.
    m_step = 1.0 / std::min(std::max(double(design.timelineFPS), 1.0), 30.0);
    if (m_step > m_endTime - m_startTime)
        throw VideoEditorError(QStringLiteral("Leave at least one frame to record movement."));

    m_targets = m_baseline.targets(item, profileID, design);
    for (VideoDestination target : std::as_const(m_targets))
        m_targetValues.insert(target, m_baseline.resolved(target));
    // Room is set by the longest path among the targets, because the same samples are written to
    // all of them. The 4 covers the keys at both ends of a range and the two pins beside it.
    qsizetype mostKeys = 0;
    for (const CreatorMotionElement& value : std::as_const(m_targetValues)) {
        const Keys keys = usedPath(value);
        if (!keys.isEmpty() && !validKeys(keys))
            throw VideoEditorError(tooManyKeys);
        mostKeys = std::max(mostKeys, keys.size() + 4);
    }

    // The take's poses are expressed in the chosen profile's destination. This first pose is the
    // zero point: a sample equal to it means no movement.
    m_initialPose = m_pose = m_baseline.resolved(m_destination).pose(fraction(startTime));
    m_samples = {m_initialPose.key(fraction(startTime))};
    m_lastTime = m_lastObservedTime = startTime;

    // A longest path of 500 keys leaves 1999 - 504 = 1495 samples, so even add mode, which keeps
    // the old keys' places, stays under 2,000. A path of 1994 keys leaves 1 and is refused. A full
    // 60 seconds at 30 slots per second needs 1801 samples, which fits the upper cap of 1802.
    const qsizetype room = 1999 - mostKeys;
    if (room <= 1)
        throw VideoEditorError(
            QStringLiteral("This item already has too many movement keys. Simplify its path before recording."));
    m_capacity = int(std::min<qsizetype>(room, 1802));
}

double CreatorMotionRecording::fraction(double time) const
{
    return fractionIn(m_baseline, time);
}

int CreatorMotionRecording::sampleRoom() const
{
    // Outside touch mode there is a single replaced range, whose pins the capacity already counts.
    // In touch mode a capacity of 1802 with three touches, the running one included, leaves 1802 -
    // 2 * 2 = 1798.
    if (m_mode != Mode::touch)
        return m_capacity;
    const qsizetype touches = m_touchRanges.size() + (m_touchStart ? 1 : 0);
    return m_capacity - 2 * int(std::max<qsizetype>(touches - 1, 0));
}

bool CreatorMotionRecording::record(double time, const CreatorMotionPose& value)
{
    // Checked before anything is assigned, so a refused feed leaves the take as it was; limits
    // depends on that when it swallows the error.
    if (!value.valid() || !std::isfinite(time) || time < m_startTime - backwardSlack
        || time < m_lastObservedTime - backwardSlack)
        throw VideoEditorError(QStringLiteral(
            "Movement recording needs forward playback and finite position, scale and rotation values."));
    m_lastObservedTime = time;
    m_pose = value;
    // Rounds the time down to its slot. With a start of 2 and a step of 1/30, a feed at 2.05 is
    // 1.5 steps in and lands on slot 1, about 2.0333. The 1e-6 keeps a time that rounding left
    // just under a boundary from falling into the slot before.
    const double slot =
        std::min(m_startTime + m_step * std::floor((std::min(time, m_endTime) - m_startTime) / m_step + 1e-6), m_endTime);
    // A feed slightly before a slot boundary stays in the latest slot, so samples keep increasing.
    m_lastTime = std::max(slot, m_lastTime);

    const bool ended = time >= m_endTime;
    // Between touches the clock and the latest pose still advance, but nothing is sampled, so the
    // old path stays in force there.
    if (m_mode == Mode::touch && !m_manipulating)
        return ended;

    const int room = sampleRoom();
    const double f = fraction(m_lastTime);
    const TitleMotionKeyframe sample = value.key(f);
    // The constructor seeds one sample, so the list is empty here only after setSamples has
    // emptied it.
    if (m_samples.isEmpty()) {
        if (room <= 0)
            return true;
        m_samples.append(sample);
    } else if (m_samples.last().fraction == f) {
        // Several feeds within one slot leave one sample, the latest. The first feed at the start
        // time replaces the constructor's seed in the same way.
        m_samples.last() = sample;
    } else if (m_samples.size() >= room) {
        return true;
    } else {
        const qsizetype n = m_samples.size();
        // A hold costs two samples however long it lasts: with the same pose at slots 4 and 5, a
        // feed of it at slot 6 moves the second sample to 6 instead of adding a third.
        const bool held = n >= 2 && CreatorMotionPose(m_samples[n - 1]) == value
            && CreatorMotionPose(m_samples[n - 2]) == value;
        // In touch mode a hold never reaches back across the start of the running touch.
        const bool withinTouch = held
            && (m_mode != Mode::touch || (m_touchStart && fraction(*m_touchStart) <= m_samples[n - 2].fraction));
        if (withinTouch)
            m_samples.last() = sample;
        else
            m_samples.append(sample);
    }
    return ended || m_samples.size() >= room;
}

bool CreatorMotionRecording::setManipulating(bool manipulating, double time)
{
    // A repeated grab or release counts as a plain feed, so a running touch is not restarted.
    if (manipulating == m_manipulating)
        return record(time, m_pose);
    // Overwrite and add sample all the time, so the flag has no effect on what they record.
    if (m_mode != Mode::touch) {
        m_manipulating = manipulating;
        return record(time, m_pose);
    }
    if (manipulating) {
        // Still released at this point, so this feed only moves m_lastTime to the slot of the
        // grab, which becomes the start of the touch. If the take ends here, no touch begins.
        if (record(time, m_pose))
            return true;
        // Built on a copy, so that an error from the second feed leaves the take ungrabbed. Each
        // touch begins again from m_initialPose, meaning no movement yet, and so its first sample
        // shows the element where its old path has it.
        CreatorMotionRecording grabbed = *this;
        grabbed.m_manipulating = true;
        grabbed.m_touchStart = m_lastTime;
        grabbed.m_pose = m_initialPose;
        const bool finished = grabbed.record(time, m_initialPose);
        *this = std::move(grabbed);
        return finished;
    }
    // Fed while the touch is still running, so that the release gets its sample before the range
    // is closed at that same slot.
    const bool finished = record(time, m_pose);
    if (m_touchStart)
        m_touchRanges.append({*m_touchStart, m_lastTime});
    m_touchStart.reset();
    m_manipulating = false;
    return finished;
}

CreatorMotionPose CreatorMotionRecording::originalPose(VideoDestination destination, double time) const
{
    const auto found = m_targetValues.constFind(destination);
    return found == m_targetValues.cend() ? m_initialPose : found->pose(fraction(time));
}

CreatorMotionPose CreatorMotionRecording::origin(VideoDestination destination) const
{
    // Overwrite moves away from the pose at the start of the take and touch from the pose at the
    // grab, so the old path stops playing underneath. Add falls through to the pose at the latest
    // time, so the old movement keeps running below the new one.
    switch (m_mode) {
    case Mode::overwrite:
        return originalPose(destination, m_startTime);
    case Mode::add:
        break;
    case Mode::touch:
        return originalPose(destination, m_touchStart.value_or(m_lastTime));
    }
    return originalPose(destination, m_lastTime);
}

CreatorMotionPose CreatorMotionRecording::previewPose(const CreatorMotionPose& pose, VideoDestination destination,
                                                      const std::optional<CreatorMotionItem>& item) const
{
    const double t = m_lastTime;
    const CreatorMotionPose original = originalPose(destination, t);
    // Released in touch mode, the element follows its old path whatever pose is passed. Otherwise,
    // with an initial x of 0.5, a pose x of 0.6 and an origin x of 0.7, the preview shows 0.8.
    const CreatorMotionPose base = m_mode == Mode::touch && !m_manipulating
        ? original
        : carry(pose, m_initialPose, origin(destination));
    if (!item || *item == m_item)
        return base;
    const auto member = m_groupValues.constFind(*item);
    if (member == m_groupValues.cend())
        return base;
    // While it is on screen, a group member is moved from its own pose by as much as the recorded
    // element moved from its old one. Outside its time it keeps its own pose.
    const CreatorMotionPose own = member->resolved(destination).pose(fractionIn(*member, t));
    if (member->start() <= t && t <= member->end())
        return carry(base, original, own);
    return own;
}

CreatorMotionPose CreatorMotionRecording::activePose(const CreatorMotionPose& pose, VideoDestination destination,
                                                     const std::optional<CreatorMotionItem>& item) const
{
    // Undoes previewPose in reverse order: first the group member's offset, then the step from
    // m_initialPose to the origin. The 0.8 shown there comes back as 0.8 + 0.5 - 0.7 = 0.6.
    CreatorMotionPose p = pose;
    if (item && *item != m_item) {
        const auto member = m_groupValues.constFind(*item);
        if (member != m_groupValues.cend())
            p = carry(p, member->resolved(destination).pose(fractionIn(*member, m_lastTime)),
                      originalPose(destination, m_lastTime));
    }
    return carry(p, origin(destination), m_initialPose);
}

VideoDesign CreatorMotionRecording::previewDesign(const std::optional<CreatorMotionPose>& pose, double time,
                                                  const VideoDesign& design) const
{
    // The feed goes to a copy, so asking for a preview adds no sample to this take. It throws for
    // a time before the latest feed. The given pose is put in afterwards, and its result is
    // checked for each destination below.
    CreatorMotionRecording take = *this;
    take.record(time, take.m_pose);
    if (pose)
        take.m_pose = *pose;

    VideoDesign result = design;
    for (auto member = m_groupValues.cbegin(); member != m_groupValues.cend(); ++member) {
        const CreatorMotionElement& start = member.value();
        if (!m_items.contains(member.key()) || time < start.start() || time > start.end())
            continue;
        const std::optional<CreatorMotionElement> current = CreatorMotionElement::make(member.key(), design);
        if (!current)
            continue;
        QSet<VideoDestination> reached;
        try {
            reached = current->targets(member.key(), m_profileID, design);
        } catch (const VideoEditorError&) {
            continue;
        }
        // Keeps to destinations the take itself writes, so the preview does not move a format that
        // committed would leave alone.
        reached.intersect(m_targets);
        for (VideoDestination destination : std::as_const(reached)) {
            const CreatorMotionPose shown = take.previewPose(take.m_pose, destination, member.key());
            if (!shown.valid())
                throw VideoEditorError(QStringLiteral("Check the movement preview values."));
            current->resolved(destination).writeStill(shown, time, destination, member.key(), result);
        }
    }
    return result;
}

CreatorMotionLimits CreatorMotionRecording::limits(double time, const std::optional<VideoDestination>& destination,
                                                   const std::optional<CreatorMotionItem>& item,
                                                   const VideoDesign& design) const
{
    CreatorMotionRecording take = *this;
    try {
        take.record(time, take.m_pose);
    } catch (const VideoEditorError&) {
    }
    // A released touch take would show the old path for any pose, and the lowest and highest poses
    // below would coincide. The copy is therefore grabbed at this time, which gives the ranges a
    // touch starting now would have.
    if (m_mode == Mode::touch && !take.m_manipulating) {
        take.m_manipulating = true;
        take.m_touchStart = take.m_lastTime;
        take.m_pose = m_initialPose;
    }
    VideoDesign shown = design;
    try {
        shown = take.previewDesign(std::nullopt, time, design);
    } catch (const VideoEditorError&) {
    }
    const CreatorMotionLimits keyed = CreatorMotionKeyEditing::limits(time, m_item, m_profileID, shown, design);

    using Range = CreatorMotionLimits::Range;
    const CreatorMotionPose at = take.previewPose(take.m_pose, m_destination);
    // The ends of the take's own range as they appear in the preview: with an initial x of 0 and
    // an origin x of 0.5, -2 to 2 becomes -1.5 to 2.5. That is then narrowed to what the keys
    // allow.
    const CreatorMotionPose lowest = take.previewPose({-2, -2, 0.1, -360}, m_destination);
    const CreatorMotionPose highest = take.previewPose({2, 2, 5, 360}, m_destination);
    const auto within = [](double low, double high, const Range& keys, double current) {
        // When the two ranges do not meet, the result shrinks to the current value, so the lower
        // bound never exceeds the upper one for finite values.
        const Range range{std::max(low, keys.lowerBound), std::min(high, keys.upperBound)};
        return range.lowerBound <= range.upperBound ? range : Range{current, current};
    };
    CreatorMotionLimits result;
    result.x = within(lowest.x, highest.x, keyed.x, at.x);
    result.y = within(lowest.y, highest.y, keyed.y, at.y);
    result.scale = within(lowest.scale, highest.scale, keyed.scale, at.scale);
    result.rotation = within(lowest.rotation, highest.rotation, keyed.rotation, at.rotation);

    // Expressed in the preview that asks.
    const CreatorMotionPose asked = take.previewPose(take.m_pose, destination.value_or(m_destination), item);
    const auto moved = [](const Range& range, double by) { return Range{range.lowerBound + by, range.upperBound + by}; };
    result.x = moved(result.x, asked.x - at.x);
    result.y = moved(result.y, asked.y - at.y);
    result.rotation = moved(result.rotation, asked.rotation - at.rotation);
    // Scale is carried by ratio, as in carry: if the asking preview shows 2 where the take's
    // destination shows 1, a range of 0.5 to 3 becomes 1 to 6.
    const double ratio = asked.scale / at.scale;
    result.scale = {result.scale.lowerBound * ratio, result.scale.upperBound * ratio};
    return result;
}

QList<CreatorMotionRecording::TouchRange> CreatorMotionRecording::replacedRanges() const
{
    QList<TouchRange> ranges;
    if (m_mode == Mode::touch) {
        ranges = m_touchRanges;
        if (m_touchStart)
            ranges.append({*m_touchStart, m_lastTime});
    } else {
        ranges = {{m_startTime, m_lastTime}};
    }
    // Times from record lie whole steps apart, so less than half a step means that press and
    // release fell into one slot. Such a tap replaces nothing.
    ranges.removeIf([this](const TouchRange& range) { return range.upper - range.lower < m_step / 2; });
    return ranges;
}

VideoDesign CreatorMotionRecording::committed(const VideoDesign& design) const
{
    // The samples only make sense against the paths they were recorded on, so any difference in
    // the item, its group, the tracks or the linking refuses the take. Destinations are compared
    // as sets, so their order does not matter.
    const auto unchanged = [&] {
        if (QSet<VideoDestination>(design.destinations.cbegin(), design.destinations.cend()) != m_destinations
            || design.unlinkedDestinations != m_unlinked || design.destination(m_profileID) != m_destination
            || CreatorMotionElement::make(m_item, design) != m_baseline
            || CreatorMotionKeyEditing::members(m_item, design) != m_items)
            return false;
        for (auto member = m_groupValues.cbegin(); member != m_groupValues.cend(); ++member) {
            if (CreatorMotionElement::make(member.key(), design) != member.value())
                return false;
        }
        return design.titleTracks == m_baselineTracks && design.hiddenOverlayTracks == m_baselineHidden;
    };
    if (!unchanged())
        throw VideoEditorError(
            QStringLiteral("The item or its linked formats changed during this take. Cancel and record again."));
    if (m_lastTime - m_startTime < m_step / 2)
        throw VideoEditorError(QStringLiteral("Record at least one frame before keeping the take."));
    const QList<TouchRange> ranges = replacedRanges();
    // A touch take in which nothing was held long enough is kept as no change, not as an error.
    if (ranges.isEmpty())
        return design;

    const std::optional<Keys> recorded = PoseReader::path(m_samples);
    const auto recordedAt = [&recorded](double f) {
        return recorded ? CreatorMotionPose(TitleMotionKeyframe::interpolated(*recorded, f)) : CreatorMotionPose();
    };

    VideoDesign result = design;
    for (VideoDestination destination : m_targets) {
        const auto found = m_targetValues.constFind(destination);
        const std::optional<CreatorMotionElement> start =
            found == m_targetValues.cend() ? std::nullopt : std::optional<CreatorMotionElement>(*found);
        const std::optional<PoseReader> old = start ? std::optional<PoseReader>(std::in_place, *start) : std::nullopt;
        const auto oldAt = [&](double f) { return old ? old->at(f) : m_initialPose; };
        const Keys oldKeys = start ? usedPath(*start) : Keys{};
        // Ranges are cut out of this copy one after another, while oldKeys and oldAt go on
        // describing the untouched path, so a later touch is not measured against an earlier one's
        // result.
        Keys keys = oldKeys;
        for (const TouchRange& range : ranges) {
            const double a = fraction(range.lower), b = fraction(range.upper);
            // Both ends are always included, so the range has a key on each border even where no
            // sample was stored.
            std::vector<double> fractions{a, b};
            for (const TitleMotionKeyframe& sample : m_samples) {
                if (a <= sample.fraction && sample.fraction <= b)
                    fractions.push_back(sample.fraction);
            }
            // In add mode the sum also bends where the old path has a key; without keys at those
            // places the old movement would be flattened between samples.
            if (m_mode == Mode::add) {
                for (const TitleMotionKeyframe& key : oldKeys) {
                    if (a <= key.fraction && key.fraction <= b)
                        fractions.push_back(key.fraction);
                }
            }
            sortUnique(fractions);
            removeWithin(keys, a, b);
            // Pins the old pose just before the range. For a range from 0.25 to 0.5 the keys run
            // up to 0.249999999 on the old path and start the new one at 0.25; without the pin,
            // the stretch from the previous old key would slide towards the recording. At 0 there
            // is nothing earlier to protect.
            if (a > 0)
                keys.append(oldAt(std::max(a - pin, 0.0)).key(std::max(a - pin, 0.0)));
            const CreatorMotionPose fromStart = oldAt(a);
            for (double f : fractions) {
                // Matches origin: add places the movement on the old pose at the same moment, the
                // other modes on the old pose where the range begins.
                const CreatorMotionPose onto = m_mode == Mode::add ? oldAt(f) : fromStart;
                keys.append(carry(recordedAt(f), m_initialPose, onto).key(f));
            }
            if (b < 1)
                keys.append(oldAt(std::min(b + pin, 1.0)).key(std::min(b + pin, 1.0)));
            sortKeys(keys);
        }
        // Tested before writing. All writes go into the local result, so an error here leaves the
        // caller's design as it was.
        checkKeys(keys);
        const CreatorMotionElement& writer = start ? *start : m_baseline.resolved(destination);
        writer.write(keys, true, destination, m_item, result);
    }

    const double span = m_baseline.end() - m_baseline.start();
    // The other group members follow in a second pass, because their movement is worked out from
    // the recorded item's new path, which the first pass has just written into result.
    for (auto member = m_groupValues.cbegin(); member != m_groupValues.cend(); ++member) {
        if (member.key() == m_item || !m_items.contains(member.key()))
            continue;
        const CreatorMotionElement& piece = member.value();
        QSet<VideoDestination> reached;
        try {
            reached = piece.targets(member.key(), m_profileID, design);
        } catch (const VideoEditorError&) {
            continue;
        }
        reached.intersect(m_targets);
        const std::optional<CreatorMotionElement> now = CreatorMotionElement::make(m_item, result);
        const double pieceSpan = piece.end() - piece.start();
        for (VideoDestination destination : std::as_const(reached)) {
            const CreatorMotionElement own = piece.resolved(destination);
            const Keys ownKeys = usedPath(own);
            checkKeys(ownKeys);
            const auto before = m_targetValues.constFind(destination);
            if (!now || before == m_targetValues.cend())
                continue;
            const CreatorMotionElement after = now->resolved(destination);
            const PoseReader ownAt(own), beforeAt(*before), afterAt(after);
            const Keys beforeKeys = usedPath(*before), afterKeys = usedPath(after);

            Keys keys = ownKeys;
            for (const TouchRange& range : ranges) {
                // Cuts the range to the time the piece exists: a range of 2 to 6 on a piece from 4
                // to 10 gives 4 to 6, fractions 0 to 1/3. That needs a closing pin but no opening
                // one.
                const double lo = std::max(range.lower, piece.start()), hi = std::min(range.upper, piece.end());
                if (!(lo < hi))
                    continue;
                const double loF = fractionIn(piece, lo), hiF = fractionIn(piece, hi);
                std::vector<double> times{lo, hi};
                const auto collect = [&](const Keys& path, double from, double length) {
                    for (const TitleMotionKeyframe& key : path) {
                        // The paths belong to elements with different spans, so their keys are
                        // compared in timeline seconds: fraction 0.25 of an element that starts at
                        // 2 and lasts 8 is second 4.
                        const double at = from + key.fraction * length;
                        if (lo <= at && at <= hi)
                            times.push_back(at);
                    }
                };
                // The piece's new path can bend wherever its own path, the recorded item's old
                // path or its new one does, so keys are taken from all three.
                collect(beforeKeys, m_baseline.start(), span);
                collect(afterKeys, m_baseline.start(), span);
                collect(ownKeys, piece.start(), pieceSpan);
                sortUnique(times);
                removeWithin(keys, loF, hiF);
                if (loF > 0)
                    keys.append(ownAt.at(std::max(loF - pin, 0.0)).key(std::max(loF - pin, 0.0)));
                std::optional<double> previous;
                for (double at : times) {
                    // The same moment has two fractions, m on the piece and p on the recorded
                    // element. The piece's own pose at m is moved by the change between the old
                    // and new paths at p.
                    const double m = fractionIn(piece, at), p = fraction(at);
                    // Times a rounding apart can meet at one fraction of the piece: one key there.
                    if (previous == m)
                        continue;
                    previous = m;
                    keys.append(carry(ownAt.at(m), beforeAt.at(p), afterAt.at(p)).key(m));
                }
                if (hiF < 1)
                    keys.append(ownAt.at(std::min(hiF + pin, 1.0)).key(std::min(hiF + pin, 1.0)));
                sortKeys(keys);
            }
            checkKeys(keys);
            own.write(keys, true, destination, member.key(), result);
        }
    }
    return result;
}
