/*
 * Shows one tile per output profile in a row that can scroll sideways.
 * GuidedPreviewMosaic::refresh matches the number of tiles to the profiles, hands each tile its
 * profile through showProfile and then sizes the tiles in layoutTiles. Tiles are reused by
 * position, so the profile id of a tile can change and its button handlers read it at the time of
 * the click. Those clicks go to the session; the tile itself shows the new state when showProfile
 * runs again.
 */
#include "guided/ui/GuidedPreviewMosaic.h"

#include "guided/GuidedEditorSession.h"

#include "viewer/ui/TimelinePlayerSurface.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

GuidedPreviewTile::GuidedPreviewTile(GuidedEditorSession& session, QWidget* parent)
    : QFrame(parent), m_session(session)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    m_aspect = new QToolButton(this);
    m_aspect->setAutoRaise(true);
    m_aspect->setFont(AppStyle::font(AppStyle::TextStyle::headline));
    connect(m_aspect, &QToolButton::clicked, this, [this] { m_session.setProfileID(m_profileID); });
    header->addWidget(m_aspect);
    header->addStretch(1);
    m_eye = new QToolButton(this);
    m_eye->setAutoRaise(true);
    m_eye->setToolTip(QStringLiteral("Show or hide this preview without changing exports"));
    m_eye->setAccessibleName(QStringLiteral("Show or hide this preview"));
    connect(m_eye, &QToolButton::clicked, this, [this] { m_session.toggleHidden(m_profileID); });
    header->addWidget(m_eye);
    column->addLayout(header);

    m_destinations = AppStyle::styledLabel(QString(), AppStyle::TextStyle::caption, this);
    m_destinations->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    // The fixed height keeps the preview at the same offset in neighbouring tiles, however long
    // their destination texts are.
    m_destinations->setFixedHeight(38);
    column->addWidget(m_destinations);

    m_area = new QWidget(this);
    m_area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The column layout sizes this area, but no layout places the frame inside it, so the area's
    // resize events are watched to fit the frame again.
    m_area->installEventFilter(this);
    column->addWidget(m_area, 1);
    m_frame = new QWidget(m_area);
    m_frame->setAutoFillBackground(true);
    QPalette black = m_frame->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_frame->setPalette(black);
    auto* stack = new QVBoxLayout(m_frame);
    // Surface and placeholder share this layout without margins; showProfile keeps one of them
    // visible, and that one fills the frame.
    stack->setContentsMargins(0, 0, 0, 0);
    // The frame takes the fitted size, however small.
    stack->setSizeConstraint(QLayout::SetNoConstraint);
    m_surface = new TimelinePlayerSurface(m_frame);
    stack->addWidget(m_surface);
    m_placeholder = new QWidget(m_frame);
    auto* placeholder = new QVBoxLayout(m_placeholder);
    placeholder->setSpacing(10);
    placeholder->addStretch(1);
    m_placeholderIcon = new QLabel(m_placeholder);
    m_placeholderIcon->setAlignment(Qt::AlignCenter);
    placeholder->addWidget(m_placeholderIcon);
    m_placeholderText = AppStyle::styledLabel(QString(), AppStyle::TextStyle::caption, m_placeholder);
    m_placeholderText->setAlignment(Qt::AlignCenter);
    QPalette dim = m_placeholderText->palette();
    dim.setColor(QPalette::WindowText, QColor(255, 255, 255, 178));
    m_placeholderText->setPalette(dim);
    m_placeholderText->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 178);"));
    placeholder->addWidget(m_placeholderText);
    placeholder->addStretch(1);
    stack->addWidget(m_placeholder);

    m_detail = AppStyle::styledLabel(QString(), AppStyle::TextStyle::caption, this);
    AppStyle::setSecondary(m_detail);
    column->addWidget(m_detail);
}

void GuidedPreviewTile::showProfile(const VideoOutputProfile& profile, bool current)
{
    m_profileID = profile.id();
    // A height of 0 counts as 1, so the division is always defined. An output of 1080 x 1920 gives
    // 0.5625.
    m_ratio = double(profile.settings.width()) / double(std::max(profile.settings.height(), 1));
    m_current = current;
    const QString aspect = rawValue(profile.settings.aspect);
    m_aspect->setText(aspect);
    m_aspect->setAccessibleName(aspect);
    const bool hidden = m_session.isHidden(m_profileID);
    m_eye->setIcon(SymbolIcons::icon(hidden ? QStringLiteral("eye.slash") : QStringLiteral("eye"), 16));
    m_eye->setEnabled(!m_session.controller().busy());
    m_destinations->setText(GuidedEditorSession::destinationText(profile));
    m_detail->setText(GuidedEditorSession::detailText(profile));

    // A profile without an entry yields a null player, and the placeholder then takes the place of
    // the surface.
    const std::shared_ptr<MediaPlayer> player = m_session.controller().players().value(m_profileID);
    m_surface->setPlayer(player);
    m_surface->setVisible(bool(player));
    m_placeholder->setVisible(!player);
    if (!player) {
        m_placeholderIcon->setPixmap(
            SymbolIcons::icon(hidden ? QStringLiteral("eye.slash") : QStringLiteral("film"), 28, QColor(255, 255, 255, 178))
                .pixmap(28, 28));
        // The hidden state is tested first, so a hidden preview says so even when the design has
        // no clips. Of the others, a design with clips asks for an update and one without asks for
        // footage.
        m_placeholderText->setText(hidden                                 ? QStringLiteral("Preview hidden")
                                   : !m_session.design().clips.isEmpty() ? QStringLiteral("Update previews")
                                                                          : QStringLiteral("Add footage"));
    }
    // The ratio may have changed while the area kept its size, in which case no resize event would
    // fit the frame.
    layoutPreview();
    update();
}

// Centres the fitted size by halving what is left over on both axes. In an area of 300 x 400, a
// fitted size of 225 x 400 is placed at x = 37, from 75 / 2 in whole pixels, and y = 0.
void GuidedPreviewTile::layoutPreview()
{
    const QSizeF fitted = GuidedEditorSession::fittedPreviewSize(m_area->width(), m_area->height(), m_ratio);
    const QSize size = fitted.toSize();
    m_frame->setGeometry(QRect(QPoint((m_area->width() - size.width()) / 2, (m_area->height() - size.height()) / 2),
                               size));
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), AppStyle::Spacing::cornerRadius,
                           AppStyle::Spacing::cornerRadius);
    // The mask clips the frame together with its children, so the player's picture gets round
    // corners too. It is made for one size in pixels and has to be rebuilt whenever the frame's
    // size changes.
    m_frame->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
}

// Only observes the area: the event is passed on, so the area still handles its own resize.
bool GuidedPreviewTile::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area && event->type() == QEvent::Resize)
        layoutPreview();
    return QFrame::eventFilter(watched, event);
}

void GuidedPreviewTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette().color(QPalette::WindowText);
    fill.setAlphaF(0.025f);
    // The inset of half a pixel puts the 1 pixel outline on pixel centres and inside the widget,
    // where it is neither blurred nor cut off.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(m_current ? QPen(AppStyle::colors().accent, 1) : Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(bounds, 12, 12);
}

GuidedPreviewMosaic::GuidedPreviewMosaic(GuidedEditorSession& session, QWidget* parent)
    : QScrollArea(parent), m_session(session)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    m_row = new QWidget;
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // With widgetResizable off, the row takes its size from its layout rather than from the
    // viewport. It can therefore grow wider than the viewport, which is what makes the area
    // scroll.
    row->setSizeConstraint(QLayout::SetFixedSize);
    m_empty = AppStyle::styledLabel(QStringLiteral("Choose your destinations to create the output previews."),
                                    AppStyle::TextStyle::body, m_row);
    m_empty->setAlignment(Qt::AlignCenter);
    AppStyle::setSecondary(m_empty);
    row->addWidget(m_empty);
    setWidget(m_row);
    refresh();
}

void GuidedPreviewMosaic::refresh()
{
    const QList<VideoOutputProfile> profiles = m_session.design().profiles();
    auto* row = static_cast<QHBoxLayout*>(m_row->layout());
    // Surplus tiles go from the end; the remaining ones keep their widgets and players' surfaces
    // and are given new profiles below.
    while (m_tiles.size() > profiles.size()) {
        GuidedPreviewTile* tile = m_tiles.takeLast();
        row->removeWidget(tile);
        delete tile;
    }
    while (m_tiles.size() < profiles.size()) {
        auto* tile = new GuidedPreviewTile(m_session, m_row);
        // The index equals the number of tiles so far, which puts a new tile after the others and
        // before the empty text, the last item of the row.
        row->insertWidget(int(m_tiles.size()), tile, 0, Qt::AlignTop);
        m_tiles.append(tile);
    }
    const std::optional<VideoOutputProfile> current = m_session.profile();
    // Both lists have the same length here, so tile i shows profile i. Without a current profile
    // no tile is marked.
    for (qsizetype i = 0; i < profiles.size(); ++i)
        m_tiles[i]->showProfile(profiles[i], current && current->id() == profiles[i].id());
    m_empty->setVisible(profiles.isEmpty());
    layoutTiles();
}

void GuidedPreviewMosaic::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    layoutTiles();
}

void GuidedPreviewMosaic::layoutTiles()
{
    const int width = viewport()->width();
    // The row's height leaves room for the scroll bar so that it never covers the tiles.
    const qsizetype count = m_tiles.size();
    // The widths of 180 and the gaps of 12 between them are summed: three tiles need 540 + 24 =
    // 564, so a viewport 560 wide scrolls and one 564 wide does not.
    const bool scrolls = count > 0 && 180 * count + 12 * (count - 1) > width;
    // Starts from the height of the whole widget, as the viewport's own height changes when the
    // scroll bar comes or goes and would feed back into this result.
    const int height = this->height() - (scrolls ? horizontalScrollBar()->sizeHint().height() : 0);
    const int tileWidth = int(GuidedEditorSession::tileWidth(width, m_tiles.size()));
    for (GuidedPreviewTile* tile : std::as_const(m_tiles)) {
        tile->setFixedSize(tileWidth, std::max(height - 10, 0));
        // Fits the frame to the area's present size; if the tile's layout resizes the area later,
        // the event filter fits it again.
        tile->layoutPreview();
    }
    // The text gets the full viewport width, so that its centred alignment also centres it in the
    // view.
    m_empty->setFixedSize(width, std::max(height, 0));
    m_row->adjustSize();
}
