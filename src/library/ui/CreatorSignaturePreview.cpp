/*
 * Shows a still image or the running movie's frames, with a button that toggles between them. The
 * state object owns the decision: a click toggles it, its changed signal triggers a refresh, and
 * the refresh relinks the frame signal and repaints. Painting reads only the cached images and the
 * state.
 */
#include "library/ui/CreatorSignaturePreview.h"

#include "viewer/ui/TimelinePlayerSurface.h"

#include "platform/media/MediaPlayer.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

constexpr int symbolSize = 11;

} // namespace

CreatorSignaturePreview::CreatorSignaturePreview(const QString& styleID, std::optional<QString> resources,
                                                 CreatorSignaturePreviewState::PlayerMaker makePlayer, QWidget* parent)
    : QWidget(parent)
    , m_state(std::make_unique<CreatorSignaturePreviewState>(styleID, std::move(resources), std::move(makePlayer)))
{
    // A missing or unreadable still leaves the image null, and painting then stops at the grey
    // fill.
    if (const std::optional<QString> still = m_state->resource(QStringLiteral("png"))) {
        QImageReader reader(*still);
        reader.setAutoTransform(true);
        m_still = reader.read();
    }
    m_button = new QPushButton(this);
    m_button->setFont(AppStyle::font(AppStyle::TextStyle::caption));
    m_button->setCursor(Qt::PointingHandCursor);
    connect(m_button, &QPushButton::clicked, m_state.get(), &CreatorSignaturePreviewState::toggle);
    connect(m_state.get(), &CreatorSignaturePreviewState::changed, this, &CreatorSignaturePreview::refresh);
    refresh();
}

CreatorSignaturePreview::~CreatorSignaturePreview()
{
    // Members are destroyed before QWidget drops its connections, so a late frame signal could
    // otherwise reach a dead image.
    disconnect(m_frameConnection);
}

void CreatorSignaturePreview::refresh()
{
    m_button->setText(m_state->buttonText());
    m_button->setIcon(SymbolIcons::icon(m_state->buttonSymbol(), symbolSize));
    m_button->setAccessibleName(m_state->buttonText());
    // Dropped on every refresh, so repeated changes never stack connections and a former player no
    // longer drives this widget.
    disconnect(m_frameConnection);
    if (m_state->playing() && m_state->player()) {
        m_frameConnection = connect(m_state->player().get(), &MediaPlayer::videoFrameChanged, this,
                                    &CreatorSignaturePreview::takeFrame);
    }
    // Takes the current frame without waiting for a signal, and clears the old one when playback
    // has stopped.
    takeFrame();
    placeButton();
}

void CreatorSignaturePreview::takeFrame()
{
    const bool playing = m_state->playing() && m_state->player();
    m_frame = playing ? TimelinePlayerSurface::frameImage(m_state->player()->videoFrame()) : QImage();
    update();
}

void CreatorSignaturePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.setClipPath(clip);
    painter.fillRect(rect(), QColor::fromRgbF(greyLevel, greyLevel, greyLevel));
    const bool playing = m_state->playing() && m_state->player();
    // While playing without a frame yet, the grey shows rather than the still.
    const QImage& picture = playing ? m_frame : m_still;
    if (picture.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(TimelinePlayerSurface::fittedRect(picture.size(), QRectF(rect())), picture);
}

void CreatorSignaturePreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeButton();
}

void CreatorSignaturePreview::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Qt also sends this event when an ancestor is hidden, so switching pages ends playback too.
    m_state->leave();
}

void CreatorSignaturePreview::placeButton()
{
    const QSize size = m_button->sizeHint();
    // In a 400x230 widget, a 120x24 button goes to (272, 198). Rerun on refresh because the label
    // changes the size hint.
    m_button->setGeometry(width() - buttonInset - size.width(), height() - buttonInset - size.height(), size.width(),
                          size.height());
}
