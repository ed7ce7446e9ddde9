/*
 * Holds one optional recording take and mirrors its pose into a preview object. begin() creates
 * the take, and setManipulating(), change() and advance() pass through feed(), which publishes the
 * pose after each step. A finished result doesn't end the take: it stays until commit() or
 * cancel() drops it.
 */
#include "CreatorMotionRecorder.h"

#include "model/VideoDesign.h"

#include <QCoreApplication>

CreatorMotionRecorder::CreatorMotionRecorder(QObject* parent)
    : QObject(parent), m_preview(new CreatorMotionPreview(this))
{
}

CreatorMotionPreview* CreatorMotionRecorder::inactivePreview()
{
    static CreatorMotionPreview* const shared = [] {
        // Made without a parent, because Qt doesn't move an object that has one to another thread.
        // The static initialiser runs once even if several threads ask together.
        auto* made = new CreatorMotionPreview;
        // It belongs to the GUI thread whichever thread first asks.
        if (const QCoreApplication* application = QCoreApplication::instance())
            made->moveToThread(application->thread());
        return made;
    }();
    return shared;
}

void CreatorMotionRecorder::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
}

void CreatorMotionRecorder::begin(const VideoDesign& design, const CreatorMotionItem& item, const QString& profileID,
                                  double time, CreatorMotionRecordingMode mode)
{
    // The new recording is built completely before it replaces the old one, so a throw here leaves
    // a running take in place.
    m_take.emplace(CreatorMotionRecording(design, item, profileID, time, mode));
    m_preview->setPose(m_take->pose());
    // Comes last, so receivers of activeChanged() find the take and its pose ready. Replacing a
    // running take emits nothing, as the flag is already set.
    setActive(true);
}

bool CreatorMotionRecorder::affects(const CreatorMotionItem& item, const QString& profileID,
                                    const VideoDesign& design) const
{
    if (!m_active || !m_take || !m_take->items().contains(item))
        return false;
    const std::optional<VideoDestination> destination = design.destination(profileID);
    return destination && m_take->targets().contains(*destination);
}

CreatorMotionPose CreatorMotionRecorder::previewPose(const CreatorMotionPose& pose, VideoDestination destination,
                                                     const std::optional<CreatorMotionItem>& item) const
{
    return m_take ? m_take->previewPose(pose, destination, item) : pose;
}

template <typename Feed>
bool CreatorMotionRecorder::feed(Feed&& action)
{
    if (!m_take)
        return false;
    const bool finished = action(*m_take);
    m_preview->setPose(m_take->pose());
    return finished;
}

bool CreatorMotionRecorder::setManipulating(bool manipulating, double time)
{
    return feed([&](CreatorMotionRecording& take) { return take.setManipulating(manipulating, time); });
}

bool CreatorMotionRecorder::change(const CreatorMotionPose& pose, double time)
{
    return feed([&](CreatorMotionRecording& take) { return take.record(time, pose); });
}

bool CreatorMotionRecorder::advance(double time)
{
    // Feeds the take its own current pose, so time moves on without new input.
    return feed([&](CreatorMotionRecording& take) { return take.record(time, take.pose()); });
}

VideoDesign CreatorMotionRecorder::commit(const VideoDesign& design)
{
    if (!m_take)
        return design;
    VideoDesign result = m_take->committed(design);
    // Reached only when committed() didn't throw. The take goes before the flag, so receivers of
    // activeChanged() no longer find it.
    m_take.reset();
    setActive(false);
    return result;
}

void CreatorMotionRecorder::cancel()
{
    m_take.reset();
    setActive(false);
}
