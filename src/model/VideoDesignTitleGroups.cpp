// Titles linked as pieces of one text, moved, resized and restyled together.

#include "VideoDesign.h"

#include "model/DestinationScope.h"

#include "base/Numeric.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Gives the position of the first title with the id, or -1, which callers test before indexing.
qsizetype titleIndex(const QList<VideoTitle>& titles, const QUuid& id)
{
    const auto found = std::find_if(titles.cbegin(), titles.cend(), [&](const VideoTitle& title) { return title.id == id; });
    return found == titles.cend() ? -1 : found - titles.cbegin();
}

// Also rejects NaN and infinity. Widths and sizes that pass here later serve as divisors, so zero
// must not get through.
bool validExtent(double value)
{
    return std::isfinite(value) && value > 0;
}

// Files a full title as the look of one destination. Its own variants are dropped first, so the
// stored entry holds no nested ones, and the optional map is created on first use.
void storeVariant(VideoTitle& title, VideoDestination destination, VideoTitle variant)
{
    variant.variants.reset();
    if (!title.variants)
        title.variants.emplace();
    title.variants->insert(rawValue(destination), std::move(variant));
}

} // namespace

// The same grouping as the timeline's piece links: one link id and an equal destination scope.
QList<QUuid> VideoDesign::titleGroupMembers(const QUuid& titleID) const
{
    const qsizetype index = titleIndex(titles, titleID);
    if (index < 0)
        return {};
    const VideoTitle& anchor = titles[index];
    // An unlinked title is a group of one. Without this return its empty link would equal the
    // empty link of other unlinked titles in the loop below.
    if (!anchor.pieceLinkID)
        return {titleID};
    QList<QUuid> ids;
    for (const VideoTitle& title : titles) {
        if (title.pieceLinkID == anchor.pieceLinkID && DestinationScope::equal(title.destinationScope, anchor.destinationScope))
            ids.append(title.id);
    }
    return ids;
}

QList<QUuid> VideoDesign::titleGroupSpread(const QUuid& anchorID, bool wholeSequence) const
{
    const qsizetype index = titleIndex(titles, anchorID);
    // An empty list sends setTitleGroupAppearance down its ordinary path. A caption styled for its
    // whole sequence goes that way even when it has linked pieces.
    if (index < 0 || (titles[index].isCaption == true && wholeSequence))
        return {};
    const QList<QUuid> members = titleGroupMembers(anchorID);
    return members.size() < 2 ? QList<QUuid>{} : members;
}

// Lists the pairs of member title and destination that an edit reaches: the edited destinations,
// cut down by the title's scope and by its track's scope, and served by some output.
QList<VideoDesign::TitleGroupTarget> VideoDesign::titleGroupTargets(const QList<QUuid>& memberIDs,
                                                                    const std::optional<QString>& profileID) const
{
    const QSet<VideoDestination> reached = editingDestinations(profileID);
    QMap<VideoDestination, QString> serving;
    // When several outputs serve a destination, the first in profiles() order stands for it, so a
    // title gets at most one target per destination.
    for (const VideoOutputProfile& profile : profiles()) {
        for (VideoDestination destination : profile.destinations) {
            if (!serving.contains(destination))
                serving.insert(destination, profile.id());
        }
    }

    QList<TitleGroupTarget> targets;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const VideoTitle& title = titles[i];
        if (!memberIDs.contains(title.id))
            continue;
        QSet<VideoDestination> shown = reached;
        if (title.destinationScope)
            shown.intersect(*title.destinationScope);
        if (title.titleTrackID) {
            const auto track = std::find_if(titleTracks.cbegin(), titleTracks.cend(), [&](const VideoTitleTrack& candidate) {
                return candidate.id == *title.titleTrackID;
            });
            if (track != titleTracks.cend() && track->scope)
                shown.intersect(*track->scope);
        }
        for (VideoDestination destination : allCases<VideoDestination>()) {
            const auto output = serving.constFind(destination);
            if (shown.contains(destination) && output != serving.cend())
                targets.append(TitleGroupTarget{i, destination, *output});
        }
    }
    return targets;
}

// Finds the factor nearest to scale that keeps every value within the limits; the values must be
// positive. Widths 0.5 and 0.8 with limits 0.1 and 1.0 allow factors from 0.2 to 1.25, so a scale
// of 1.5 becomes 1.25 and gives widths 0.625 and 1.0.
double VideoDesign::titleGroupRatio(double scale, const QList<double>& values, double lower, double upper)
{
    double low = values.isEmpty() ? 1 : -std::numeric_limits<double>::infinity();
    double high = values.isEmpty() ? 1 : std::numeric_limits<double>::infinity();
    for (double value : values) {
        low = std::max(low, lower / value);
        high = std::min(high, upper / value);
    }
    // Values spread too widely have no common factor: 10 and 300 with limits 12 and 240 need at
    // least 1.2 and at most 0.8. They then keep their size.
    if (low > high)
        return 1;
    return std::min(std::max(scale, low), high);
}

// Turns the anchor's new layout into a shift, a turn and a width factor, and applies these to the
// own layout of each target, so the pieces keep their offsets from one another.
void VideoDesign::setTitleGroupLayout(const QUuid& anchorID, const VideoTextLayout& layout, const QString& profileID)
{
    const qsizetype anchor = titleIndex(titles, anchorID);
    if (anchor < 0)
        return;
    const std::optional<VideoDestination> shown = destination(profileID);
    if (!shown)
        return;
    if (!std::isfinite(layout.x) || !std::isfinite(layout.y) || !std::isfinite(layout.rotation) || !validExtent(layout.width))
        return;

    const QList<QUuid> members = titleGroupMembers(anchorID);
    if (members.size() < 2) {
        QMap<QString, VideoTextLayout> layouts = titles[anchor].resolved(shown).layouts;
        layouts.insert(profileID, layout);
        setTitle(anchorID, &VideoTitle::layouts, layouts, profileID);
        return;
    }

    const VideoTextLayout before = titles[anchor].resolved(shown).layout(profileID);
    if (!validExtent(before.width))
        return;
    const QList<TitleGroupTarget> targets = titleGroupTargets(members, profileID);
    // Layouts are read and checked before the first write, so an unusable width leaves the whole
    // group untouched.
    QList<VideoTextLayout> current;
    QList<double> widths;
    for (const TitleGroupTarget& target : targets) {
        current.append(titles[target.index].resolved(target.destination).layout(target.profileID));
        if (!validExtent(current.last().width))
            return;
        widths.append(current.last().width);
    }

    const double scale = layout.width / before.width;
    // A plain move or turn skips the limits: a member that is already 1.2 wide must not shrink the
    // group when it is only dragged.
    const double ratio = scale == 1 ? 1 : titleGroupRatio(scale, widths, 0.1, 1.0);
    const double dx = layout.x - before.x;
    const double dy = layout.y - before.y;
    const double turn = Numeric::wrapAngle(layout.rotation - before.rotation);
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const TitleGroupTarget& target = targets[i];
        const VideoTextLayout& from = current[i];
        VideoTitle variant = titles[target.index].resolved(target.destination);
        variant.layouts.insert(target.profileID, VideoTextLayout{from.x + dx, from.y + dy, from.width * ratio,
                                                                 Numeric::wrapAngle(turn + from.rotation)});
        storeVariant(titles[target.index], target.destination, std::move(variant));
    }
}

// The anchor's change becomes a common factor, so pieces keep their proportions: when the anchor
// goes from 20 to 30, a piece of 40 goes to 60.
void VideoDesign::resizeTitleGroup(const QUuid& anchorID, const QList<QUuid>& memberIDs, double size,
                                   const std::optional<QString>& profileID)
{
    const qsizetype anchor = titleIndex(titles, anchorID);
    if (anchor < 0)
        return;
    const std::optional<VideoDestination> shown = profileID ? destination(*profileID) : std::nullopt;
    const double before = titles[anchor].resolved(shown).size;
    if (!validExtent(size) || !validExtent(before))
        return;

    const QList<TitleGroupTarget> targets = titleGroupTargets(memberIDs, profileID);
    QList<double> sizes;
    for (const TitleGroupTarget& target : targets) {
        sizes.append(titles[target.index].resolved(target.destination).size);
        if (!validExtent(sizes.last()))
            return;
    }

    // Computed even for an unchanged size, so that a group outside the limits is brought into them.
    const double ratio = titleGroupRatio(size / before, sizes, 12, 240);
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const TitleGroupTarget& target = targets[i];
        VideoTitle variant = titles[target.index].resolved(target.destination);
        variant.size = sizes[i] * ratio;
        storeVariant(titles[target.index], target.destination, std::move(variant));
    }
}
