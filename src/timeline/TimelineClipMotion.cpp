/*
 * Holds one item's preview and signals only real changes, so publishing an equal value again is
 * silent.
 */
#include "TimelineClipMotion.h"

TimelineClipMotion::TimelineClipMotion(QObject* parent)
    : QObject(parent)
{
}

void TimelineClipMotion::setPresentation(const std::optional<Presentation>& presentation)
{
    if (presentation == m_presentation)
        return;
    m_presentation = presentation;
    emit presentationChanged();
}
