/*
 * Lets the user drag a box over a still image and hands it to a callback. The canvas turns mouse
 * positions into a box in display points and emits boxChanged(), on which the dialog decides
 * whether its confirm button is enabled. Confirming converts the box to normalised coordinates and
 * leaves the dialog open.
 */
#include "reframe/ui/ReframeSubjectPicker.h"

#include "reframe/ReframeSubjectPickerGeometry.h"

#include "ui/AppStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int margin = 24;
constexpr int spacing = 14;
constexpr double lineWidth = 3;
constexpr double fillOpacity = 0.12;

Geometry::Point point(const QPointF& p)
{
    return {p.x(), p.y()};
}

} // namespace

ReframeSubjectCanvas::ReframeSubjectCanvas(const QImage& image, QWidget* parent)
    : QWidget(parent), m_display(ReframeSubjectPickerGeometry::displaySize({double(image.width()), double(image.height())}))
{
    // Rounds up to whole units so that the widget covers a fractional display size: 533.3 by 300
    // gives 534 by 300. The box is still measured against the exact m_display.
    const QSize shown(int(std::ceil(m_display.width)), int(std::ceil(m_display.height)));
    const qreal ratio = devicePixelRatioF();
    if (!image.isNull() && !shown.isEmpty()) {
        // Scaled to device pixels and then tagged with the ratio, so the picture stays sharp on
        // dense screens: 534 by 300 at ratio 2 is stored as 1068 by 600 pixels. A null image skips
        // this and leaves the pixmap null.
        m_picture = QPixmap::fromImage(image.scaled(shown * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_picture.setDevicePixelRatio(ratio);
    }
    setFixedSize(shown);
    setCursor(Qt::CrossCursor);
}

QSize ReframeSubjectCanvas::sizeHint() const
{
    return QSize(int(std::ceil(m_display.width)), int(std::ceil(m_display.height)));
}

void ReframeSubjectCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(QRectF(0, 0, m_display.width, m_display.height), m_picture, m_picture.rect());
    if (!m_box)
        return;
    const QRectF box(m_box->origin.x, m_box->origin.y, m_box->size.width, m_box->size.height);
    QColor fill = AppStyle::colors().teal;
    fill.setAlphaF(float(fillOpacity));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(box, fill);
    painter.setPen(QPen(AppStyle::colors().teal, lineWidth));
    painter.drawRect(box);
}

void ReframeSubjectCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Only the start point is noted. An earlier box stays until the new drag is long enough to
    // replace it, so a plain click does not clear it.
    m_press = point(event->position());
    m_dragging = false;
}

void ReframeSubjectCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_press || !(event->buttons() & Qt::LeftButton))
        return;
    const Geometry::Point current = point(event->position());
    // The distance counts only until the drag has begun; after that the pointer may come back
    // close to the start and the box still follows. A move by 3 across and 4 down is a distance of
    // 5.
    if (!m_dragging && std::hypot(current.x - m_press->x, current.y - m_press->y)
                           < ReframeSubjectPickerGeometry::dragDistance)
        return;
    m_dragging = true;
    m_box = ReframeSubjectPickerGeometry::box(*m_press, current, m_display);
    update();
    emit boxChanged();
}

void ReframeSubjectCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Ends the drag but keeps m_box, which the dialog reads when the subject is confirmed.
        m_press.reset();
        m_dragging = false;
    }
}

ReframeSubjectPicker::ReframeSubjectPicker(const QImage& image, std::function<void(const Geometry::Rect&)> chosen,
                                           QWidget* parent)
    : QDialog(parent), m_chosen(std::move(chosen))
{
    setWindowTitle(QStringLiteral("Choose the subject to follow"));
    setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(spacing);
    column->setSizeConstraint(QLayout::SetFixedSize);

    auto* title = AppStyle::styledLabel(QStringLiteral("Choose the subject to follow"), AppStyle::TextStyle::title2, this);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    title->setWordWrap(false);
    column->addWidget(title);
    auto* line = AppStyle::styledLabel(QStringLiteral("Drag a box around one person or object in the first frame."),
                                       AppStyle::TextStyle::body, this);
    line->setWordWrap(false);
    column->addWidget(line);

    m_canvas = new ReframeSubjectCanvas(image, this);
    column->addWidget(m_canvas, 0, Qt::AlignLeft);

    auto* row = new QHBoxLayout;
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setAutoDefault(false);
    m_use = new QPushButton(QStringLiteral("Use this subject"), this);
    m_use->setProperty("accent", true);
    m_use->setProperty("tint", QStringLiteral("teal"));
    // Stays disabled until a boxChanged() signal brings a box that usable() accepts.
    m_use->setEnabled(false);
    row->addWidget(m_cancel);
    row->addStretch(1);
    row->addWidget(m_use);
    column->addLayout(row);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_canvas, &ReframeSubjectCanvas::boxChanged, this,
            [this] { m_use->setEnabled(ReframeSubjectPickerGeometry::usable(m_canvas->box())); });
    connect(m_use, &QPushButton::clicked, this, [this] {
        const std::optional<Geometry::Rect> box = m_canvas->box();
        // Checks the box again before it is dereferenced, and an empty callback is not called.
        if (!ReframeSubjectPickerGeometry::usable(box) || !m_chosen)
            return;
        m_chosen(ReframeSubjectPickerGeometry::normalized(*box, m_canvas->displaySize()));
    });
}
