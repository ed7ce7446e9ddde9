/*
 * Holds the current project and signals only after storing a different one, so handlers read the
 * new value.
 */
#include "editor/VideoDesignBinding.h"

VideoDesignBinding::VideoDesignBinding(VideoDesign initial, QObject* parent)
    : QObject(parent), m_value(std::move(initial))
{
}

void VideoDesignBinding::write(const VideoDesign& design)
{
    if (m_value == design)
        return;
    m_value = design;
    emit changed();
}
