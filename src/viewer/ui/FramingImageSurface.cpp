/*
 * Shows the controller's preview image for one profile and is visible only while it has one. A
 * listener under the surface's own id receives each set of images and picks out this profile's;
 * the destructor removes it if the controller still exists.
 */
#include "viewer/ui/FramingImageSurface.h"

#include "controller/VideoEditorControllerInterface.h"

#include <QPainter>

FramingImageSurface::FramingImageSurface(VideoEditorControllerInterface* controller, QString profileID,
                                         QWidget* parent)
    : QWidget(parent), m_controller(controller), m_profileID(std::move(profileID))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    refresh();
}

FramingImageSurface::~FramingImageSurface()
{
    if (m_controller)
        m_controller->removeFramingListener(m_id);
}

void FramingImageSurface::refresh()
{
    if (!m_controller)
        return;
    QPointer<FramingImageSurface> self(this);
    const QString profileID = m_profileID;
    m_controller->setFramingListener(m_id, [self, profileID](const VideoEditorControllerInterface::FramingImages& images) {
        if (self)
            self->display(images.value(profileID));
    });
    // The listener brings later images; this fetches the one already there. A profile without an
    // entry yields a null image, which hides the surface.
    display(m_controller->framingImages().value(m_profileID));
}

void FramingImageSurface::display(const QImage& image)
{
    if (image.isNull()) {
        m_shown = {};
        hide();
        return;
    }
    // Copies of an image that share their pixels have the same key, so an unchanged image causes
    // no repaint.
    if (!m_shown.isNull() && image.cacheKey() == m_shown.cacheKey())
        return;
    m_shown = image;
    ++m_shownCount;
    show();
    // Paints at once instead of waiting for the event loop.
    repaint();
}

void FramingImageSurface::paintEvent(QPaintEvent*)
{
    if (m_shown.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_shown.size() != size());
    painter.drawImage(rect(), m_shown);
}
