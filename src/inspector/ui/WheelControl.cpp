/*
 * Paints a hue disc with a draggable puck and ties it, two sliders and a reset button to one
 * colour wheel value held behind a binding. The disc widget keeps a copy of the value for painting
 * and passes pointer positions to callbacks that the control installs. Handlers compute a new
 * wheel from the binding's current value and hand it to write(), which stores it and calls
 * refresh() to bring the widgets back in line. The disc is drawn into a pixmap on resize, so
 * moving the puck repaints without rebuilding the gradients.
 */
#include "inspector/ui/WheelControl.h"

#include "inspector/WheelControlMath.h"

#include "ui/AccessibleValue.h"
#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"
#include "ui/DoubleSlider.h"
#include "ui/SymbolIcons.h"

#include <QConicalGradient>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double puckDiameter = 10;
constexpr double crossLength = 8;
// Both readouts get a fixed width, so the slider beside them keeps its length while the digits
// change.
constexpr int exposureReadoutWidth = 28;
constexpr int saturationReadoutWidth = 31;

// The colour is taken by value, so the caller's colour keeps its own alpha.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

// ---- wheel ----

TintWheel::TintWheel(QWidget* parent)
    : QWidget(parent)
    , m_menu(new QMenu(this))
{
    setFixedHeight(int(WheelControlMath::areaHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Reachable by Tab, so the context menu's fine steps are open to the keyboard.
    setFocusPolicy(Qt::TabFocus);
    // The control connects these actions by their position in the menu, so adding or reordering
    // one here means changing the indexes in the WheelControl constructor as well.
    m_menu->addAction(QStringLiteral("Center tint"));
    m_menu->addAction(QStringLiteral("More tint"));
    m_menu->addAction(QStringLiteral("Less tint"));
    m_menu->addAction(QStringLiteral("Rotate tint left"));
    m_menu->addAction(QStringLiteral("Rotate tint right"));
}

QSize TintWheel::sizeHint() const
{
    return {int(WheelControlMath::areaHeight), int(WheelControlMath::areaHeight)};
}

// A layout may squeeze the width down to 10 while the height stays; radius() and rebuild() then
// work from the narrower size.
QSize TintWheel::minimumSizeHint() const
{
    return {10, int(WheelControlMath::areaHeight)};
}

// Computed from the current size on each call, so painting, hit tests and drags agree on the same
// circle after a resize.
double TintWheel::radius() const
{
    return WheelControlMath::radius(QSizeF(size()));
}

void TintWheel::setWheel(const VideoColorWheel& wheel)
{
    if (wheel == m_wheel)
        return;
    m_wheel = wheel;
    update();
}

// Draws the disc at device resolution but in logical coordinates: the pixmap has side × ratio
// pixels and carries the ratio, so the painter below works with the plain side length.
void TintWheel::rebuild()
{
    const double side = WheelControlMath::side(QSizeF(size()));
    const qreal ratio = devicePixelRatioF();
    // Rounded up so a fractional ratio doesn't cut the edge: a side of 75 at ratio 1.25 needs
    // 93.75 pixels and gets 94.
    const int pixels = int(std::ceil(side * ratio));
    // With no area there is nothing to paint on; the null pixmap makes paintEvent() draw just the
    // puck.
    if (pixels <= 0) {
        m_disc = QPixmap();
        return;
    }
    m_disc = QPixmap(pixels, pixels);
    m_disc.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined, and the corners outside the circle must let the
    // background through.
    m_disc.fill(Qt::transparent);

    QPainter painter(&m_disc);
    painter.setRenderHint(QPainter::Antialiasing);
    const double r = side * 0.5;
    const QPointF centre(r, r);
    const QRectF disc(0, 0, side, side);

    // Qt's conical gradient runs counter-clockwise on screen: the hue stops go in reverse so the
    // ring runs red, magenta, blue, cyan, green, yellow clockwise from the right.
    const QColor ring[] = {Qt::red, QColor(255, 0, 255), Qt::blue, Qt::cyan, Qt::green, Qt::yellow, Qt::red};
    QConicalGradient hues(centre, 0);
    // Seven stops a sixth apart, with red at both ends to close the ring without a seam. Magenta
    // (i = 1) lands at 5/6, which is 300° counter-clockwise and so 60° clockwise from the right.
    for (int i = 0; i < 7; ++i)
        hues.setColorAt(1.0 - i / 6.0, ring[i]);
    painter.setPen(Qt::NoPen);
    painter.setBrush(hues);
    painter.drawEllipse(disc);

    const QColor grey = QColor::fromRgbF(0.27f, 0.27f, 0.27f);
    // Grey laid over the hues, solid in the centre and fading out at the rim, so colour grows
    // stronger outwards.
    QRadialGradient shade(centre, r);
    shade.setColorAt(0, grey);
    shade.setColorAt(0.5, withAlpha(grey, 0.82));
    shade.setColorAt(1, Qt::transparent);
    painter.setBrush(shade);
    painter.drawEllipse(disc);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(withAlpha(Qt::white, 0.35), 1));
    // Moved in by half the pen's width, so the one-pixel outline stays inside the pixmap.
    painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));

    painter.setPen(QPen(withAlpha(Qt::white, 0.60), 1));
    painter.drawLine(QPointF(r - crossLength / 2, r), QPointF(r + crossLength / 2, r));
    painter.drawLine(QPointF(r, r - crossLength / 2), QPointF(r, r + crossLength / 2));
}

// The disc depends on the size. Qt sends a resize event before a widget is first shown, so the
// pixmap is ready for the first paint.
void TintWheel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    rebuild();
}

void TintWheel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(QPointF(0, 0), m_disc);
    const QPointF puck = WheelControlMath::puckCenter(radius(), m_wheel);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(withAlpha(Qt::black, 0.55));
    // The two-pixel pen is centred on the outline, so the puck of diameter 10 covers 12 across.
    painter.drawEllipse(puck, puckDiameter / 2, puckDiameter / 2);
}

void TintWheel::mousePressEvent(QMouseEvent* event)
{
    // Presses off the disc go to the base class, which ignores them so the parent can take them;
    // m_dragging stays false and the moves that follow do nothing.
    if (event->button() != Qt::LeftButton || !WheelControlMath::onWheel(radius(), event->position())) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    if (onDrag)
        onDrag(event->position());
}

// There is no disc test here: a drag begun on the wheel goes on outside it, and onDrag may get
// points beyond the radius.
void TintWheel::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton) && onDrag)
        onDrag(event->position());
}

void TintWheel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

// Qt delivers the second press here instead of to mousePressEvent(). The first click has already
// written a tint through onDrag, which centring replaces; with dragging off, moving before the
// release doesn't pull the puck away again.
void TintWheel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !WheelControlMath::onWheel(radius(), event->position()))
        return;
    m_dragging = false;
    if (onCentre)
        onCentre();
}

void TintWheel::contextMenuEvent(QContextMenuEvent* event)
{
    // A menu opened from the keyboard has no useful pointer position, so it appears at the middle
    // of the disc, which is painted from the widget's top left corner.
    const QPoint centre = QPointF(radius(), radius()).toPoint();
    m_menu->popup(event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(centre) : event->globalPos());
}

// ---- control ----

WheelControl::WheelControl(const QString& title, EditorBinding<VideoColorWheel> wheel, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_wheel(std::move(wheel))
    , m_reset(new QToolButton(this))
    , m_tint(new TintWheel(this))
    , m_exposure(new DoubleSlider(this))
    , m_saturation(new DoubleSlider(this))
    , m_exposureText(new QLabel(this))
    , m_saturationText(new QLabel(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(7);

    auto* header = new QHBoxLayout;
    header->setSpacing(4);
    auto* heading = new QLabel(title, this);
    AppStyle::setTextStyle(heading, AppStyle::TextStyle::caption);
    heading->setStyleSheet(QStringLiteral("font-weight: 600;"));
    header->addWidget(heading);
    header->addStretch(1);
    const QString resetHelp = WheelControlMath::resetHelp(title);
    m_reset->setIcon(SymbolIcons::icon(QStringLiteral("arrow.counterclockwise"), 12));
    m_reset->setAutoRaise(true);
    m_reset->setAccessibleName(resetHelp);
    creatorHelp(m_reset, resetHelp);
    header->addWidget(m_reset);
    column->addLayout(header);

    // The value is read from the binding when asked for, so assistive tools get the current tint
    // and not the one at construction.
    AccessibleValue::attach(m_tint,
                            {[this] { return WheelControlMath::tintAccessibleValue(m_wheel.value()); },
                             WheelControlMath::tintAccessibleHint(),
                             {},
                             {},
                             QAccessible::Dial});
    m_tint->setAccessibleName(WheelControlMath::tintAccessibleName(title));
    m_tint->onDrag
        = [this](const QPointF& point) { write(WheelControlMath::tintAt(m_wheel.value(), m_tint->radius(), point)); };
    // The second line reads the binding again, so centring Y builds on the wheel whose X was just
    // centred; reusing the earlier value would undo the first write.
    m_tint->onCentre = [this] {
        write(WheelControlMath::withCenteredX(m_wheel.value()));
        write(WheelControlMath::withCenteredY(m_wheel.value()));
    };
    const QList<QAction*> items = m_tint->menu()->actions();
    // The menu item runs the same callback as a double-click, so both ways of centring stay alike.
    connect(items[0], &QAction::triggered, this, [this] { m_tint->onCentre(); });
    connect(items[1], &QAction::triggered, this, [this] { adjustStrength(WheelControlMath::strengthStep); });
    connect(items[2], &QAction::triggered, this, [this] { adjustStrength(-WheelControlMath::strengthStep); });
    connect(items[3], &QAction::triggered, this, [this] { rotate(-WheelControlMath::angleStep); });
    connect(items[4], &QAction::triggered, this, [this] { rotate(WheelControlMath::angleStep); });
    column->addWidget(m_tint);

    // Fixed-pitch digits at the caption's size keep the numbers from shifting sideways during a
    // drag.
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setPixelSize(AppStyle::font(AppStyle::TextStyle::caption).pixelSize());
    auto sliderRow = [&](const QString& label, DoubleSlider* slider, double minimum, double maximum, QLabel* readout,
                         int readoutWidth, const QString& accessibleName) {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        auto* name = new QLabel(label, this);
        AppStyle::setTextStyle(name, AppStyle::TextStyle::caption);
        row->addWidget(name);
        slider->setRange(minimum, maximum);
        slider->setAccessibleName(accessibleName);
        slider->setMinimumWidth(20);
        row->addWidget(slider, 1);
        readout->setFont(digits);
        readout->setFixedWidth(readoutWidth);
        readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(readout);
        column->addLayout(row);
    };
    sliderRow(QStringLiteral("Light"), m_exposure, -2, 2, m_exposureText, exposureReadoutWidth,
              title + QStringLiteral(" exposure"));
    sliderRow(QStringLiteral("Color"), m_saturation, 0, 2, m_saturationText, saturationReadoutWidth,
              title + QStringLiteral(" saturation"));

    // The handlers start from the bound wheel and change one field, so a slider move keeps the
    // tint and the other slider's value.
    connect(m_exposure, &DoubleSlider::moved, this, [this](double exposure) {
        VideoColorWheel next = m_wheel.value();
        next.exposure = exposure;
        write(next);
    });
    connect(m_saturation, &DoubleSlider::moved, this, [this](double saturation) {
        VideoColorWheel next = m_wheel.value();
        next.saturation = saturation;
        write(next);
    });
    // A default wheel replaces the whole value, so tint, exposure and saturation reset together.
    connect(m_reset, &QToolButton::clicked, this, [this] { write(VideoColorWheel()); });

    // Comes after the slider rows, so the first values are set once both ranges are in place.
    refresh();
}

void WheelControl::adjustStrength(double step)
{
    write(WheelControlMath::adjustStrength(m_wheel.value(), step));
}

void WheelControl::rotate(double step)
{
    write(WheelControlMath::rotate(m_wheel.value(), step));
}

// The widgets are filled from the binding after the write, not from the argument, so they show the
// value it really holds.
void WheelControl::write(const VideoColorWheel& wheel)
{
    m_wheel.setValue(wheel);
    refresh();
}

// Nothing here watches the binding, so a change made elsewhere shows up after this is called. The
// wheel is read once, so the widgets all show the same value.
void WheelControl::refresh()
{
    const VideoColorWheel wheel = m_wheel.value();
    m_tint->setWheel(wheel);
    m_exposure->setValue(wheel.exposure);
    m_saturation->setValue(wheel.saturation);
    m_exposureText->setText(WheelControlMath::exposureReadout(wheel.exposure));
    m_saturationText->setText(WheelControlMath::saturationReadout(wheel.saturation));
}
